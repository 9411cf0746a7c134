// The seller's balance on the "RESULTADO DA ROTA" tab, and its printed form.
#include "platform/db/Dataset.h"
#include "platform/ui/GlowButton.h"
#include "settlement/Acerto.h"
#include "settlement/Paineis.h"
#include "settlement/Settlement.h"
#include "settlement/reports/Acerto.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// The amounts in mostraAcerto all go through this one pattern, with grouped thousands and two
// decimals, so a balance can be checked by eye against the figures above it.
const QString dinheiro = QStringLiteral("##,##0.00");

// Makes a small wrapped label for a formula text. The text is read as UTF-8 and the label has no
// parent until a layout takes it in.
QLabel* formula(const char* texto)
{
    auto* l = new QLabel(QString::fromUtf8(texto));
    l->setWordWrap(true);
    QFont pequena = l->font();
    // A 10 pt font becomes 8.5 pt; the integer setter could not hold the half point.
    pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
    l->setFont(pequena);
    return l;
}

QLabel* quemDeve(const char* nome)
{
    QLabel* l = paineis::valor(QLatin1String(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// Lays out five columns: cash in 0 and 1, a 16 px gap in 2, commission in 3 and 4. The labels
// created here are the ones mostraAcerto writes to, so this must run first.
QWidget* TfrmPrestacaoDeContas::montaAcerto()
{
    auto* caixa = new QGroupBox(QStringLiteral("ACERTO DO VENDEDOR"));
    caixa->setObjectName(QStringLiteral("grpAcerto"));
    auto* g = new QGridLayout(caixa);
    g->setVerticalSpacing(1);
    g->setContentsMargins(6, 2, 6, 2);
    // Captions carry accents and go through fromUtf8; object names are plain ASCII, so Latin-1 is
    // enough for them.
    const auto linha = [g](int row, int col, const char* caption, const char* nome) {
        return paineis::totalAoLado(g, row, col, QString::fromUtf8(caption), QLatin1String(nome));
    };
    lblRecebido = linha(0, 0, "(+) RECEBIDO EM DINHEIRO", "lblRecebido");
    lblCustos = linha(1, 0, "(-) DESPESAS DA VIAGEM", "lblCustos");
    lblEntregue = linha(2, 0, "(-) ENTREGUE À EMPRESA", "lblEntregue");
    lblVales = linha(3, 0, "(-) VALES", "lblVales");
    lblSaldoDinheiro = linha(4, 0, "SALDO EM DINHEIRO", "lblSaldoDinheiro");
    lblQuemDeveDinheiro = quemDeve("lblQuemDeveDinheiro");
    g->addWidget(lblQuemDeveDinheiro, 5, 0, 1, 2);

    lblComissaoAcerto = linha(0, 3, "(+) COMISSÃO", "lblComissaoAcerto");
    lblValesComissao = linha(1, 3, "(-) VALES", "lblValesComissao");
    // Placed in row 4, not 2, so that both balances stand on the same line; the free rows 2 and 3
    // take the print button.
    lblSaldoComissao = linha(4, 3, "SALDO DA COMISSÃO", "lblSaldoComissao");
    lblQuemDeveComissao = quemDeve("lblQuemDeveComissao");
    g->addWidget(lblQuemDeveComissao, 5, 3, 1, 2);
    g->setColumnMinimumWidth(2, 16);

    btnImprimirAcerto = paineis::botao(QStringLiteral("btnImprimirAcerto"), QStringLiteral("Imprimir Acerto"),
                                       ImagensHot.at(7));
    g->addWidget(btnImprimirAcerto, 2, 3, 2, 2, Qt::AlignRight);
    g->addWidget(formula(formulaDinheiro), 6, 0, 1, 5);
    g->addWidget(formula(formulaComissao), 7, 0, 1, 5);
    connect(btnImprimirAcerto, &QToolButton::clicked, this, [this] { btnImprimirAcertoClick(); });
    return caixa;
}

// Takes one Acerto from the settlement and fills each label from it, so amounts, balances and the
// who-owes texts agree with each other.
void TfrmPrestacaoDeContas::mostraAcerto()
{
    const Acerto a = Acerto::de(*settlement);
    lblRecebido->setText(a.recebido().format(dinheiro));
    lblCustos->setText(a.custos.format(dinheiro));
    lblEntregue->setText(a.entregue.format(dinheiro));
    lblVales->setText(a.vales.format(dinheiro));
    lblSaldoDinheiro->setText(a.saldoDinheiro().format(dinheiro));
    lblQuemDeveDinheiro->setText(quemDeveDinheiro(a.saldoDinheiro()));
    lblComissaoAcerto->setText(a.comissao().format(dinheiro));
    lblValesComissao->setText(a.vales.format(dinheiro));
    lblSaldoComissao->setText(a.saldoComissao().format(dinheiro));
    lblQuemDeveComissao->setText(quemDeveComissao(a.saldoComissao()));
}

void TfrmPrestacaoDeContas::btnImprimirAcertoClick()
{
    // The figures are computed inside the lambda, so a report that had to wait prints the values
    // of the moment it runs, not those of the click.
    imprimeQuandoLivre([this] { 
        const relatorios::Cabecalho c = cabecalho();
        relatorios::AcertoDoVendedor({{c.rota, Acerto::de(*settlement), {}}}, c, this);
     });
}
