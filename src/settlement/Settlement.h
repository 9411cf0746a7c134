#pragma once
#include "platform/format/Money.h"

#include <QObject>

namespace db {
class Query;
class MemTable;
} // namespace db

// The settlement of one route, without widgets: the route list, the route search and its steps,
// the datasets they fill and the money totals. The settlement window owns one and shows it; the
// reports and the tests use it alone. Its datasets are its children, so a window that owns it
// finds them among its own (number formats, closing on exit).
class Settlement : public QObject {
    Q_OBJECT
public:
    explicit Settlement(QObject* parent = nullptr);

    // Every route with its seller, newest first; the current row is the chosen route.
    db::Query* qryLista;
    // The chosen route's sheets with their values, in sheet-number order, at most 500.
    db::Query* qryPedidos;
    // Entries recorded on the chosen route: cash sales, collections, transfers.
    db::Query* qryAvista;
    db::Query* qryCobrancas;
    db::Query* qryRepasses;
    // Sheets of the sale route without any entry on the chosen route (closed when there is no sale route).
    db::Query* qryNaoCobradas;
    // Collections by payment form: CODFORMA, DESCRICAO, VALOR; always the five forms, in code order.
    db::MemTable* memCobranca;

    // Set by each search.
    Money ValorVendas;   // sum of the sheets' values
    Money ValorComissao; // the seller's 30 % of ValorVendas (0 unless ValorVendas is above zero)
    // Set by each collections step.
    Money TotalAv;    // cash sales
    Money ComissaoAv; // 30 % of each cash sale
    Money LiquidoAv;  // TotalAv + ComissaoAv
    Money TotalCobrancas;
    Money TotalRepasses;
    Money TotalNaoCobrado;
    qint64 RotaDaVenda = 0; // the earlier route whose sheets are collected on this one; 0 when none

    Money LiquidoVendas() const { return ValorVendas - ValorComissao; }

    // Opens the route list on the newest route.
    void AbreLista();
    // Whether a route is chosen; without one the search and its steps do nothing.
    bool temRota() const;
    qint64 rota() const;     // the chosen route's id (cod)
    qint64 vendedor() const; // its seller (idRef)

    // The route search: every step, in order, for the chosen route. A database error stops it at
    // the failing step (DbError); what the later steps fill keeps its previous content.
    void Pesquisar();
    // The collections step alone (also run by the search).
    void Cobranca();

Q_SIGNALS:
    // A step has set its totals and (re)opened its datasets: time to show them.
    void etapaConcluida();

private:
    void etapas();
    void Vendas();
    void cobranca();
    void achaRotaDaVenda();
    void vendasAVista();
    void cobrancas();
    void repasses();
    void naoCobradas();

    // While a step runs, the loops that let the window handle input may let in another search or
    // collections step; that request waits, and one full search runs when the running one ends.
    template <class Step> void exclusivo(Step step);
    bool m_ocupado = false;
    bool m_pendente = false;
};
