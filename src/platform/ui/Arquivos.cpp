#include "platform/ui/Arquivos.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolTip>
#include <QWidget>

namespace ui {

QString nomeDeArquivo(const QStringList& partes)
{
    static const QRegularExpression proibidos(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])"));
    QString nome = partes.join(QStringLiteral(" - "));
    return nome.replace(proibidos, QStringLiteral("-")).simplified();
}

QString ondeSalvar(QWidget* parent, const QString& titulo, const QString& nome, const QString& sufixo,
                   const QString& filtro)
{
    // a dialog asked for a folder that is not there opens wherever the program was started
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(pasta).exists())
        pasta = QDir::homePath();
    return QFileDialog::getSaveFileName(parent, titulo, QDir(pasta).filePath(nome + sufixo), filtro);
}

void avisaBreve(QWidget* perto, const QString& texto)
{
    QToolTip::showText(perto->mapToGlobal(QPoint(0, perto->height())), texto, perto, {}, 4000);
}

} // namespace ui
