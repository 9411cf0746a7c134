/*
 * Runs one read-and-rewrite loop over whichever table and columns a Manutencao names. A button
 * passes its entry to executa, which starts the run or queues it; reescreve then reads the rows
 * through qryEu and writes each back through qryRotina. Events are handled between rows, so clicks
 * and close requests re-enter these methods in mid-loop. They only leave a mark in m_espera or
 * m_fechaAoTerminar, which the running loop picks up, and a non-null m_atual tells them that a run
 * is going.
 */
#include "registries/uManutencaoCadastro.h"

#include "platform/db/Query.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Paineis.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>

// The column names go into the statement both as columns and as parameter names, and the table
// must also have an id column, which picks the row to update.
const TfrmManutencaoCadastro::Manutencao TfrmManutencaoCadastro::kClientes{
    "clientes", {"nome", "rua", "bairro", "cidade", "complemento", "estado"}};
const TfrmManutencaoCadastro::Manutencao TfrmManutencaoCadastro::kCidades{"municipios", {"nome"}};

TfrmManutencaoCadastro::TfrmManutencaoCadastro(QWidget* parent) : TfrmModelo(parent)
{
    setObjectName(QStringLiteral("frmManutencaoCadastro"));
    setWindowTitle(QStringLiteral("MANUTENÇÃO DE CADASTROS"));
    tamanhoInicial(520, 170);

    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(4, 2, 4, 2);
    barra->addStretch(1);
    btnSair = paineis::botaoSair(ImagensHot.value(6));
    barra->addWidget(btnSair);

    auto* area = new QGridLayout(Panel2);
    area->setContentsMargins(12, 12, 12, 12);
    area->setHorizontalSpacing(12);
    const auto botao = [&](const char* nome, const QString& texto, int linha) {
        auto* b = new ui::GlowButton(texto, Panel2);
        b->setObjectName(QLatin1String(nome));
        b->setIcon(ImagensHot.value(8));
        b->setAutoRaise(false);
        b->setFixedSize(120, 34);
        QFont negrito = b->font();
        negrito.setBold(true);
        b->setFont(negrito);
        area->addWidget(b, linha, 0);
        return b;
    };
    AdvGlowButton1 = botao("AdvGlowButton1", QStringLiteral("CLIENTES"), 0);
    AdvGlowButton2 = botao("AdvGlowButton2", QStringLiteral("CIDADES"), 1);
    Gauge1 = new QProgressBar(Panel2);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    Gauge1->setAlignment(Qt::AlignCenter);
    area->addWidget(Gauge1, 0, 1);
    Label1 = new QLabel(QStringLiteral("Label1"), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    area->addWidget(Label1, 1, 1);
    area->setColumnStretch(1, 1);

    connect(AdvGlowButton1, &QAbstractButton::clicked, this, ui::guard([this] { AdvGlowButton1Click(); }));
    connect(AdvGlowButton2, &QAbstractButton::clicked, this, ui::guard([this] { AdvGlowButton2Click(); }));
    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TfrmManutencaoCadastro::AdvGlowButton1Click()
{
    executa(kClientes);
}

void TfrmManutencaoCadastro::AdvGlowButton2Click()
{
    executa(kCidades);
}

QString TfrmManutencaoCadastro::FormaNormal(const QString& texto)
{
    // Accents go first because the loop changes only a to z: "São" becomes "Sao", then "SAO". In
    // the other order the "ã" would be skipped and end as a small "a".
    QString out = RetiraAcentuacao(texto);
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    // A null QString leaves as an empty one, so the parameter set in reescreve never receives a
    // null string.
    return out.isNull() ? QStringLiteral("") : out;
}

void TfrmManutencaoCadastro::executa(const Manutencao& m)
{
    // the rows are written between repaints, with the window taking clicks: runs take turns
    if (m_atual) {
        // Entries are compared by address. While CLIENTES runs, two clicks on CIDADES queue it
        // once.
        if (m_atual != &m && !m_espera.contains(&m))
            m_espera.append(&m);
        return;
    }
    // Runs on every way out, exceptions included; otherwise m_atual would stay set, later clicks
    // would only queue and done would hold back every close. The base done is called here because
    // the run is over.
    const auto fim = qScopeGuard([this] {
        m_atual = nullptr;
        m_espera.clear();
        if (const std::optional<int> r = std::exchange(m_fechaAoTerminar, std::nullopt))
            TfrmModelo::done(*r);
    });
    // A close request ends this loop too, so queued runs are dropped.
    for (m_atual = &m; m_atual && !m_fechaAoTerminar; m_atual = m_espera.isEmpty() ? nullptr : m_espera.takeFirst())
        reescreve(*m_atual);
}

void TfrmManutencaoCadastro::reescreve(const Manutencao& m)
{
    qryEu->close();
    qryEu->sql = QStringList{QStringLiteral("select * from ") + QLatin1String(m.tabela)};
    qryEu->open();
    // The count feeds only the gauge and the label; the loop itself ends at eof.
    const int n = qryEu->recordCount();
    Gauge1->setRange(0, qMax(n, 1)); // a maximum of 0 would make the gauge a busy indicator
    Gauge1->setValue(0);

    // For municipios the lines are "update municipios set " and "nome=:nome". A size of 1 means no
    // column has been added yet, so only later columns get a comma, as in ",rua=:rua".
    QStringList linhas{QStringLiteral("update ") + QLatin1String(m.tabela) + QStringLiteral(" set ")};
    for (const QString& coluna : m.colunas)
        linhas << (linhas.size() == 1 ? QString() : QStringLiteral(",")) + coluna + QStringLiteral("=:") + coluna;
    for (int i = 1; !qryEu->eof() && !m_fechaAoTerminar; ++i) {
        // Starts again from the shared lines for each row, or the where lines would pile up.
        qryRotina->sql = linhas;
        qryRotina->sql << QStringLiteral("where id=") + QString::number(qryEu->asInt(QStringLiteral("id")));
        qryRotina->clearParams();
        for (const QString& coluna : m.colunas)
            qryRotina->param(coluna) = FormaNormal(qryEu->asString(coluna));
        qryRotina->execSql();
        Gauge1->setValue(i);
        Label1->setText(QStringLiteral("%1 de %2").arg(i).arg(n));
        qryEu->next();
        QCoreApplication::processEvents();
    }
}

void TfrmManutencaoCadastro::done(int r)
{
    // Closing now would end the dialog with reescreve still on the stack, so the result is kept
    // for executa to deliver; a second request replaces the first.
    if (m_atual) {
        m_fechaAoTerminar = r;
        return;
    }
    TfrmModelo::done(r);
}

bool TfrmManutencaoCadastro::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        btnSair->click();
        return true;
    }
    return TfrmModelo::FormKeyDown(e);
}
