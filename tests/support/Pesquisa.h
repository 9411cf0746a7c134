#pragma once
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "settlement/Settlement.h"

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

// Chooses route `rota` in the route list and runs the route search.
inline void pesquisa(Settlement& s, int rota)
{
    s.AbreLista();
    QVERIFY(s.qryLista->locate(QStringLiteral("cod"), rota));
    s.Pesquisar();
}
