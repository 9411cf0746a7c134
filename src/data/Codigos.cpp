/*
 * Supplies the texts shown for the numeric codes of payments, expenses and user levels. The
 * payment and expense texts are found by position, so reordering either list changes what existing
 * codes mean.
 */
#include "data/Codigos.h"

namespace codigos {

QStringList formasPagamento()
{
    return {QStringLiteral("DINHEIRO"), QStringLiteral("CARTÃO"), QStringLiteral("PIX"),
            QStringLiteral("TRANFERÊNCIA"), QStringLiteral("DEPÓSITO")};
}

QString formaPagamento(int codForma)
{
    // value() checks the index: -1 or 5 yields an empty string instead of reading past the list.
    return formasPagamento().value(codForma);
}

QStringList tiposDespesa()
{
    return {QStringLiteral("ALIMENTAÇÃO"),       QStringLiteral("COMBUTÍVEL"),       QStringLiteral("DEPÓSITO"),
            QStringLiteral("DEPÓSITO DE CLIENTE"), QStringLiteral("DINHEIRO"),         QStringLiteral("HOSPEDAGEM"),
            QStringLiteral("VALE DO VENDEDOR"),  QStringLiteral("VALE DO AJUDANTE"), QStringLiteral("OUTROS")};
}

QString tipoLanc(int tipoLanc)
{
    if (tipoLanc == 3)
        return QStringLiteral("DEPÓSITO DE CLIENTES");
    return tiposDespesa().value(tipoLanc);
}

QList<std::pair<int, QString>> niveis()
{
    return {{nivelSuper, QStringLiteral("SUPER")}, {nivelAuxiliar, QStringLiteral("AUXILIAR")}, {nivelVendedor, QStringLiteral("VENDEDOR")}};
}

} // namespace codigos
