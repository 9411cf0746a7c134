#pragma once
#include <QString>
#include <QStringList>
#include <utility>

// The codes the field application and this program share, with the texts shown for them.
namespace codigos {

// prestacaoconta.codForma: the payment form of an entry.
QStringList formasPagamento(); // "DINHEIRO", "CARTÃO", "PIX", "TRANFERÊNCIA", "DEPÓSITO": code = position
QString formaPagamento(int codForma); // empty text for any other code

// prestacaoconta.repasse: the kind of an entry.
inline constexpr char repasseCobranca = 'N';
inline constexpr char repasseTransferencia = 'S';

// despesas.tipoLanc, 0 to 8. The expense-type chooser and the breakdown write code 3 as
// "DEPÓSITO DE CLIENTE"; lists and the expense query as "DEPÓSITO DE CLIENTES".
QStringList tiposDespesa();     // chooser texts: code = position
QString tipoLanc(int tipoLanc); // list text; empty outside 0 to 8

// usuarios.nivel: only this level opens the user and product registries.
inline constexpr int nivelSuper = 1;
inline constexpr int nivelAuxiliar = 2;
inline constexpr int nivelVendedor = 5; // a new user's level
// The levels a user can be given, in their order: 1 "SUPER", 2 "AUXILIAR", 5 "VENDEDOR".
QList<std::pair<int, QString>> niveis();

} // namespace codigos
