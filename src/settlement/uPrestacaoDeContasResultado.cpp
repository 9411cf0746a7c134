// The "RESULTADO DA ROTA" and "DIÁRIO" tabs: the route's figures side by side over what was sold,
// taken back and left; and one day of the route at a time.
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Guard.h"
#include "settlement/Paineis.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Returns a layout rather than a finished page, so that several headed lists can share one row.
QVBoxLayout* comFaixa(const QString& header, QWidget* body)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(0);
    box->addWidget(paineis::faixa(header));
    box->addWidget(body, 1);
    return box;
}

// The daily collections and transfers share their columns.
QVector<db::Column> colunasDoDia()
{
    return {{"idPedido", "PEDIDO"},        {"dataCadastro", "DATA", 115}, {"prestouconta", "VALOR"},
            {"nome", "CLIENTE", 167},      {"cidade", "CIDADE", 197},     {"endereco", "ENDEREÇO", 164},
            {"bairro", "BAIRRO", 126},     {"contato1", "CONTATO 1", 98}, {"contato2", "CONTATO 2", 90}};
}

} // namespace

// Puts the route's figures and the seller's balance above three product lists. The lists show
// datasets of the stock tab again, cut down to name and quantity.
QWidget* TfrmPrestacaoDeContas::montaResultado()
{
    auto* figures = new QGridLayout;
    figures->setVerticalSpacing(2);
    Label27 = paineis::totalAoLado(figures, 0, 0, QStringLiteral("VENDAS"), QStringLiteral("Label27"));
    Label28 = paineis::totalAoLado(figures, 1, 0, QStringLiteral("DESPESAS"), QStringLiteral("Label28"));
    Label29 = paineis::totalAoLado(figures, 2, 0, QStringLiteral("COBRANÇAS"), QStringLiteral("Label29"));
    Label30 = paineis::totalAoLado(figures, 3, 0, QStringLiteral("DEVOLUÇÕES"), QStringLiteral("Label30"));
    // The empty row 4 takes the spare height, which keeps the four figures together at the top and
    // the print button in row 5 at the bottom.
    figures->setRowStretch(4, 1);
    AdvGlowButton4 = paineis::botao(QStringLiteral("AdvGlowButton4"), QStringLiteral("Imprimir"), ImagensHot.at(7));
    figures->addWidget(AdvGlowButton4, 5, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    // Spans all six rows beside the figures. This call also creates the labels that mostraAcerto
    // fills, so the tab must be built before the first balance is shown.
    figures->addWidget(montaAcerto(), 0, 2, 6, 1);
    figures->setColumnStretch(2, 1);

    const Settlement& s = *settlement;
    DBGrid13 = paineis::grade(QStringLiteral("DBGrid13"), s.memVendas, {{"nome", "DESCRIÇÃO", 174}, {"qnt", "QTDE", 47}});
    DBGrid12 =
        paineis::grade(QStringLiteral("DBGrid12"), s.memDevolucoes, {{"nome", "DESCRIÇÃO", 174}, {"qnt", "QTDE", 47}});
    // Here the quantity is the "SaldoFinal" field, not "qnt" as in the two lists before.
    DBGrid14 = paineis::grade(QStringLiteral("DBGrid14"), s.memEstoque,
                              {{"nome", "DESCRIÇÃO", 174}, {"SaldoFinal", "QTDE", 47}});
    auto* lists = new QHBoxLayout;
    // Equal stretch factors give the three lists a third of the width each.
    lists->addLayout(comFaixa(QStringLiteral("ITENS VENDIDOS"), DBGrid13), 1);
    lists->addLayout(comFaixa(QStringLiteral("ITENS DEVOLVIDOS"), DBGrid12), 1);
    lists->addLayout(comFaixa(QStringLiteral("ESTOQUE FINAL"), DBGrid14), 1);

    auto* box = new QVBoxLayout;
    box->addLayout(figures);
    box->addLayout(lists, 1);
    return paineis::aba(box);
}

// Places the calendar and the day's counts on the left and three lists on the right. Each change
// of the selected day, by click or by turning the month, ends in CalendarView1Change.
QWidget* TfrmPrestacaoDeContas::montaDiario()
{
    CalendarView1 = new QCalendarWidget;
    CalendarView1->setObjectName(QStringLiteral("CalendarView1"));
    CalendarView1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    CalendarView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    CalendarView1->setFixedWidth(250);
    connect(CalendarView1, &QCalendarWidget::selectionChanged, this, [this] { CalendarView1Change(); });
    // another month shows the same day of that month (its last day when shorter), never the lists
    // of a day it does not show
    connect(CalendarView1, &QCalendarWidget::currentPageChanged, this, [this](int ano, int mes) {
        // If the selected day already lies in the month now shown, there is nothing to move, and
        // the day the user picked is kept.
        const QDate dia = CalendarView1->selectedDate();
        if (dia.year() == ano && dia.month() == mes)
            return;
        const QDate primeiro(ano, mes, 1);
        // With 31 January selected, turning to February 2023 gives min(31, 28) - 1 = 27 days after
        // the 1st, so the 28th. Going on to March then selects the 28th, since the earlier 31 is
        // not remembered. The new selection emits selectionChanged, which loads the lists.
        CalendarView1->setSelectedDate(primeiro.addDays(std::min(dia.day(), primeiro.daysInMonth()) - 1));
    });
    auto* counts = new QGridLayout;
    // The three counts follow the order of the tabs on the right: sheets, collections, transfers.
    Label22 = paineis::totalAoLado(counts, 0, 0, QStringLiteral("FICHAS"), QStringLiteral("Label22"));
    Label23 = paineis::totalAoLado(counts, 1, 0, QStringLiteral("COBRANÇAS"), QStringLiteral("Label23"));
    Label24 = paineis::totalAoLado(counts, 2, 0, QStringLiteral("REPASSES"), QStringLiteral("Label24"));
    auto* left = new QVBoxLayout;
    left->addWidget(CalendarView1);
    lblResumoDia = paineis::faixa(QStringLiteral("RESUMO DO DIA"));
    lblResumoDia->setObjectName(QStringLiteral("lblResumoDia"));
    left->addWidget(lblResumoDia);
    left->addLayout(counts);
    left->addStretch(1);

    const Settlement& s = *settlement;
    DBGrid5 = paineis::grade(QStringLiteral("DBGrid5"), s.qryPed,
                             {{"ficha", "FICHA", 49}, {"emissao", "DATA", 67}, {"valor1", "VALOR", 90}, {"nome", "CLIENTE", 241}});
    // The two grids use the same columns but separate queries, one for the day's collections and
    // one for its transfers.
    DBGrid8 = paineis::grade(QStringLiteral("DBGrid8"), s.qryCobDia, colunasDoDia());
    DBGrid9 = paineis::grade(QStringLiteral("DBGrid9"), s.qryRepDia, colunasDoDia());
    PageControl3 = new QTabWidget;
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    // The grids are tab pages themselves, without a wrapper. abas() still finds them, because its
    // search up the parents starts with the grid, and so their titles enter the export file names.
    PageControl3->addTab(DBGrid5, QStringLiteral("FICHAS"));
    PageControl3->addTab(DBGrid8, QStringLiteral("COBRANÇAS"));
    PageControl3->addTab(DBGrid9, QStringLiteral("REPASSES"));

    auto* box = new QHBoxLayout;
    box->addLayout(left);
    box->addWidget(PageControl3, 1);
    return paineis::aba(box);
}

// Runs for both ways of changing the day, as setSelectedDate in the month handler raises the same
// signal as a click.
void TfrmPrestacaoDeContas::CalendarView1Change()
{
    // Has to be set before Diario(), which takes no date argument. It stays outside ui::guarded,
    // so the new day remains set even when loading fails.
    settlement->DataDiario = CalendarView1->selectedDate();
    ui::guarded([this] { settlement->Diario(); });
}
