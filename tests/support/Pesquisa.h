#pragma once
#include "Entrada.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"

#include <QStringList>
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
