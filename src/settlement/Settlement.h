#pragma once
#include "platform/format/Money.h"
#include "platform/format/Relogio.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace db {
class Query;
class MemTable;
class ReadAhead;
} // namespace db

// The settlement of one route, without widgets: the route list, the route search and its steps,
// the datasets they fill and the money totals. The settlement window owns one and shows it; the
// reports and the tests use it alone. Its datasets are its children, so a window that owns it
// finds them among its own (number formats, closing on exit).
class Settlement : public QObject {
    Q_OBJECT
public:
    // Its datasets read on `connection` (the shared one when empty): a worker's connection lets a
    // Settlement made on that worker's thread search there.
    explicit Settlement(QObject* parent = nullptr, const QString& connection = QString());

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

    // Stock and returns. The stock loaded, and the stock history (loaded products never sold,
    // then loaded and sold ones), in name order.
    db::Query* qryRotaIn;
    db::Query* qryRotaFn;
    // Quantity taken back on the route per product: id, nome, qnt.
    db::Query* qryDevolvidos;
    // Sheets with goods taken back on the route, and the items taken back from the current one.
    db::Query* qryCliDev;
    db::Query* qItensDev;
    // id, nome, preco, qnt (loaded), qtvendida, qtDevolvida (empty until something comes back)
    // and SaldoFinal = qnt - qtvendida + qtDevolvida, calculated.
    db::MemTable* memEstoque;
    db::MemTable* memVendas;     // idProduto, nome, qnt: sold on the route's sheets
    db::MemTable* memDevolucoes; // idProduto, nome, qnt: taken back on the route

    // Expenses of the route in payment-date order, and their sum per type: codDespesa, despesa,
    // valor; always the nine types, in code order.
    db::Query* qryDespesas;
    db::MemTable* memDespesas;

    // The daily view of DataDiario: sheets issued, collections and transfers recorded that day.
    db::Query* qryPed;
    db::Query* qryCobDia;
    db::Query* qryRepDia;
    QDate DataDiario = relogio::hoje();
    // The days of DataDiario's month on which the daily view lists something; set with it.
    QSet<QDate> DiasComMovimento;

    // The value of each item taken back on the route: devolveu times its sheet price.
    db::Query* qryValorDevolucoes;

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
    // Set by each expense totals step.
    Money VlDespesas;
    // The route's result as the last search left it; saving or deleting later changes neither.
    Money DespesasResultado; // VlDespesas
    Money ValorDevolucoes;   // what the goods taken back on the route are worth at their sheet price

    Money LiquidoVendas() const { return ValorVendas - ValorComissao; }

    // Opens the route list on the newest route.
    void AbreLista();
    // Whether a route is chosen; without one the search and its steps do nothing.
    bool temRota() const;
    qint64 rota() const;     // the chosen route's id (cod)
    qint64 vendedor() const; // its seller (idRef)

    // The route search: every step, in order, for the chosen route. An error stops it at the failing
    // step (DbError, or std::overflow_error from a total out of range); that step and the later
    // ones are left empty and their totals zero. Where reads go to the background
    // (db::BackgroundReads), every statement of the search is read at once on the worker
    // connections; the steps take their rows, and stop at a failing one, in the same order.
    void Pesquisar();
    // The collections step alone (also run by the search).
    void Cobranca();
    // The stock and returns step alone (also run by the search).
    void EstoqueDevolucoes();
    // Deletes the returned item that is the current row of qItensDev, if there is one, and
    // reloads the items; the stock figures stay as they are until the next stock step.
    void ExcluiDevolucao();
    // The expense totals step alone; also run after every save and deletion.
    void AtualizaDespesas();
    // Records an expense of the chosen route; `valor` is the amount as typed.
    void SalvaDespesa(const QString& valor, int tipoLanc, const QDate& dtPagamento, const QString& Detalhes);
    // Deletes the expense that is the current row of qryDespesas, if there is one.
    void ExcluiDespesa();
    // The daily view alone, for DataDiario.
    void Diario();

    // The stock step's first statement, the quantity sold per product of route `rota`.
    static QStringList sqlVendidoPorProduto(qint64 rota);

    // Whether a search or one of its steps is running (its loops let the window handle input).
    bool ocupado() const { return m_ocupado; }

Q_SIGNALS:
    // The running search or step has ended, however it ended.
    void livre();
    // A step has set its totals and (re)opened its datasets: time to show them.
    void etapaConcluida();

private:
    void etapas();
    // Each step's statements, given to its datasets for the chosen route (and DataDiario): what
    // the step then opens, and what a search reads ahead.
    void preparaVendas();
    void preparaEstoque();
    void preparaCobranca();
    void preparaDespesas();
    void preparaDiario();
    void preparaResultado();
    void leAntes(db::ReadAhead& adiante);
    // The sale route found by m_rotaDaVenda's rows; 0 when none.
    static qint64 rotaDaVendaDe(const db::Query& rotas);
    // The values of the items taken back from sheet `pedido` on route `rota` (qItensDev's statement).
    static void itensDaFicha(db::Query& q, qint64 pedido, qint64 rota);
    // The values of the sheets of sale route `venda` without any entry on route `rota` (qryNaoCobradas's).
    static void naoCobradasDe(db::Query& q, qint64 rota, qint64 venda);
    // Closes what step `desde` and the steps after it fill, and zeroes their totals.
    void esvazia(int desde);
    void Vendas();
    // The sheets of route `rota` with their values, in sheet-number order, at most 500; `filtro`
    // narrows them (lines that go after the route's join).
    static QStringList sqlFichas(qint64 rota, const QStringList& filtro = {});
    // Entries of kinds and days that `filtro` chooses, recorded on the route given as :id, in
    // customer-name order; with their payment form or without.
    static QStringList sqlEntradasPorCliente(bool comForma, const QStringList& filtro);
    void defineEstoque();
    void defineCobranca();
    void estoqueDevolucoes();
    void itensDevolvidos();
    void defineDespesas();
    void despesas();
    void atualizaDespesas();
    void defineDiario();
    void diario();
    void diasComMovimento();
    void resultado();
    void cobranca();
    void achaRotaDaVenda();
    void vendasAVista();
    void cobrancas();
    void repasses();
    void naoCobradas();

    // While a step runs, the loops that let the window handle input may let in another search or
    // collections step; that request waits, and one full search runs when the running one ends.
    template <class Step> void exclusivo(Step step);
    // Read by the steps and left closed: the quantity sold per product, the seller's routes before
    // this one, the days of the month with activity.
    db::Query* m_vendido;
    db::Query* m_rotaDaVenda;
    db::Query* m_dias;
    bool m_ocupado = false;
    bool m_pendente = false;
    // The qryCliDev row whose items qItensDev holds: its load and its row.
    quint64 m_cliDevCarga = 0;
    int m_cliDevLinha = -1;
};
