#pragma once
#include "platform/format/Money.h"
#include "settlement/Acerto.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <exception>
#include <functional>

class Settlement;

// The month at a glance: every route of a period with its settlement figures and the seller's
// balance, each computed by the route search of Settlement, as the settlement window shows it.
namespace mes {

// A route of the period: its trip (from `inicio` to `fim`) overlaps the period by at least a day.
struct Rota {
    qint64 id = 0;
    QString nome;     // rotas.rota
    QString vendedor; // the seller's name
    bool aberta = false;
    QDate inicio; // the first day of its trip
};

// One route's figures, or the sum of several (a seller's subtotal, the month's total).
struct Linha {
    Rota rota;
    QString falha; // the server's message when the route's search failed; its figures are then zero
    int fichas = 0;
    Money vendas;
    Money comissao;
    Money aVista;
    Money cobrancas;
    std::array<Money, 5> porForma; // collections by payment form, in code order
    Money repasses;
    int naoCobradas = 0;
    Money valorNaoCobrado;
    Money devolucoes;
    Money despesas;
    Acerto acerto;

    Linha& operator+=(const Linha& outra);
};

// The routes whose trip overlaps the days from `de` to `ate`, by seller name and route number.
// Routes without a start date, or whose seller is missing, are not listed (the settlement lists no
// route without its seller either).
QList<Rota> rotasDoPeriodo(const QDate& de, const QDate& ate);

// The figures of route `r` as the last search of `s` left them.
Linha linhaDe(const Settlement& s, const Rota& r);

// Route `r` searched on `s`, whose route list is open: its figures, or, when the route is not
// listed or its search fails, its row with the message (our sentence, then the server's).
Linha liquidaRota(Settlement& s, const Rota& r);
// A failed search as a route's row tells it, in one line; `falha` is what it threw.
QString falhaDe(const std::exception_ptr& falha);

// Settles each route in turn on `s` (its route list is opened here). After each one `andamento`
// is told how many are done of how many; when it returns false nothing more is searched and the
// rows done so far come back. A route whose search fails keeps its row, with the message.
using Andamento = std::function<bool(int feitas, int total)>;
QList<Linha> liquida(Settlement& s, const QList<Rota>& rotas, const Andamento& andamento);

// One row per seller, in the order they first come, each the sum of that seller's routes.
QList<Linha> subtotais(const QList<Linha>& linhas);
// The sum of every route.
Linha total(const QList<Linha>& linhas);

// The first and last day of month `mes` ("AAAA-MM"); invalid dates when it is not one.
std::pair<QDate, QDate> mesInteiro(const QString& mes);

} // namespace mes
