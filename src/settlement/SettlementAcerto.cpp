// The seller's balance of a route, from the lists the route search filled.
#include "platform/db/Query.h"
#include "settlement/Acerto.h"
#include "settlement/Settlement.h"

namespace {

const int formaDinheiro = 0;

// Where an expense of type `tipoLanc` goes; nowhere for a code outside 0 to 8.
Money* conta(Acerto& a, int tipoLanc)
{
    switch (tipoLanc) {
    case 0: // ALIMENTAÇÃO
    case 1: // COMBUTÍVEL
    case 5: // HOSPEDAGEM
    case 8: // OUTROS
        return &a.custos;
    case 2: // DEPÓSITO
    case 3: // DEPÓSITO DE CLIENTE
    case 4: // DINHEIRO
        return &a.entregue;
    case 6: // VALE DO VENDEDOR
    case 7: // VALE DO AJUDANTE
        return &a.vales;
    default:
        return nullptr;
    }
}

// Calls `f` with the values of fields `chave` and `valor` of every row of `q`, its cursor left
// where it is (the grids keep their rows).
template <class F> void cadaLinha(const db::Query* q, const char* chave, const char* valor, F f)
{
    if (!q->active())
        return;
    const int k = q->fieldIndex(QLatin1String(chave));
    const int v = q->fieldIndex(QLatin1String(valor));
    for (int linha = 0; linha < q->recordCount(); ++linha)
        f(q->value(linha, k), q->value(linha, v).toDouble());
}

// Adds the amounts of the entries of `q` paid in cash to `total`.
void somaEmDinheiro(const db::Query* q, Money& total)
{
    cadaLinha(q, "codForma", "prestouconta", [&total](const QVariant& forma, double valor) {
        if (!forma.isNull() && forma.toInt() == formaDinheiro)
            total += valor;
    });
}

} // namespace

Acerto Acerto::de(const Settlement& s)
{
    Acerto a;
    somaEmDinheiro(s.qryCobrancas, a.cobrancasDinheiro);
    somaEmDinheiro(s.qryAvista, a.aVistaDinheiro);
    cadaLinha(s.qryDespesas, "tipoLanc", "valor", [&a](const QVariant& tipo, double valor) {
        if (Money* destino = tipo.isNull() ? nullptr : conta(a, tipo.toInt()))
            *destino += valor;
    });
    a.comissaoFichas = s.ValorComissao;
    a.comissaoAVista = s.ComissaoAv;
    return a;
}
