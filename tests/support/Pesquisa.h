#pragma once
#include "Entrada.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControls.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTest>

// The values of `field` of every row of `ds`, in order, as a grid shows them.
inline QStringList coluna(const db::Dataset* ds, const QString& field)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->displayText(r, ds->fieldIndex(field));
    return out;
}

// Chooses route `rota` in the route list and runs the route search, without a window.
inline void pesquisa(Settlement& s, int rota)
{
    s.AbreLista();
    QVERIFY(s.qryLista->locate(QStringLiteral("cod"), rota));
    s.Pesquisar();
}

// Chooses route `rota` in the settlement window's route chooser as the user does: opens its list,
// moves to the route with the arrow keys and presses Enter, which closes the list and runs the search.
inline void escolhe(TfrmPrestacaoDeContas& w, int rota)
{
    const int index = w.DBLookupComboBox1->findData(rota);
    QVERIFY(index >= 0);
    entrada::escolhePorTeclado(w.DBLookupComboBox1, w.DBLookupComboBox1->itemText(index));
}

// Every column of `grid` (brought into view when its window is on screen) shows its whole title
// and each of its values as formatted, at the grid's fonts.
inline void mostraInteiro(ui::DBGrid* grid)
{
    if (grid->window()->isVisible())
        entrada::mostraAba(grid);
    const QHeaderView* titulos = grid->horizontalHeader();
    const int margemTitulo = 2 * titulos->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titulos);
    const int margemCelula = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        const int largura = grid->columnWidth(c);
        QVERIFY2(titulos->fontMetrics().horizontalAdvance(titulo) + margemTitulo <= largura,
                 qPrintable(QStringLiteral("%1: title %2 in %3 px").arg(grid->objectName(), titulo).arg(largura)));
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString valor = m->index(r, c).data().toString();
            QVERIFY2(grid->fontMetrics().horizontalAdvance(valor) + margemCelula <= largura,
                     qPrintable(QStringLiteral("%1: %2 \"%3\" in %4 px").arg(grid->objectName(), titulo, valor).arg(largura)));
        }
    }
}
