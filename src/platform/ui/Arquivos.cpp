/*
 * Helps windows deal with files and short notices: it builds file names, asks where to save or
 * open, starting in the documents folder, and shows a line of text at the bottom of a window for a
 * few seconds. The notice is a label kept in the window itself and found again by its object name,
 * so no state is held here.
 */
#include "platform/ui/Arquivos.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace ui {

QString nomeDeArquivo(const QStringList& partes)
{
    // "Vendas" and "3/4" give "Vendas - 3-4". Tabs and line breaks fall in the control range and
    // become '-' before simplified() could turn them into spaces.
    static const QRegularExpression proibidos(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])"));
    QString nome = partes.join(QStringLiteral(" - "));
    return nome.replace(proibidos, QStringLiteral("-")).simplified();
}

namespace {
// a dialog asked for a folder that is not there opens wherever the program was started
QString pastaDeDocumentos()
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(pasta).exists() ? pasta : QDir::homePath();
}
} // namespace

QString ondeSalvar(QWidget* parent, const QString& titulo, const QString& nome, const QString& sufixo,
                   const QString& filtro)
{
    // The suffix is only part of the proposed name; the result is what the user chose, or empty on
    // cancel.
    return QFileDialog::getSaveFileName(parent, titulo, QDir(pastaDeDocumentos()).filePath(nome + sufixo), filtro);
}

QString ondeAbrir(QWidget* parent, const QString& titulo, const QString& filtro)
{
    return QFileDialog::getOpenFileName(parent, titulo, pastaDeDocumentos(), filtro);
}

namespace {
const QString kLinhaDeAviso = QStringLiteral("lblAvisoBreve");
}

void avisaBreve(QWidget* perto, const QString& texto)
{
    QWidget* janela = perto->window();
    // Direct children only, so the notice of a dialog owned by this window is not taken for its
    // own.
    auto* linha = janela->findChild<QLabel*>(kLinhaDeAviso, Qt::FindDirectChildrenOnly);
    if (!linha) {
        linha = new QLabel(janela);
        linha->setObjectName(kLinhaDeAviso);
        // Clicks go through to the widgets the notice covers.
        linha->setAttribute(Qt::WA_TransparentForMouseEvents);
        linha->setStyleSheet(QStringLiteral("background: #fff8c4; color: #102060; font-weight: bold;"
                                            " border-top: 1px solid #b0a060; padding: 2px 8px;"));
        auto* relogio = new QTimer(linha);
        relogio->setSingleShot(true);
        relogio->setInterval(4000);
        QObject::connect(relogio, &QTimer::timeout, linha, &QLabel::hide);
    }
    linha->setText(texto);
    const int altura = linha->sizeHint().height();
    linha->setGeometry(0, janela->height() - altura, janela->width(), altura);
    linha->raise();
    linha->show();
    // Restarts a running timer, so a new notice gets its full 4 seconds.
    linha->findChild<QTimer*>()->start();
}

QString avisoBreve(const QWidget* janela)
{
    const auto* linha = janela->window()->findChild<QLabel*>(kLinhaDeAviso, Qt::FindDirectChildrenOnly);
    // A hidden label keeps its old text, hence the visibility test.
    return linha && linha->isVisible() ? linha->text() : QString();
}

} // namespace ui
