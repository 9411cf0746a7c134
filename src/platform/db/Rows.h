#pragma once
#include "platform/db/Dataset.h"

#include <QVariant>
#include <QVector>

class QSqlQuery;

namespace db {

FieldKind kindOf(QMetaType type);

// FLOAT, DOUBLE and DECIMAL columns come back alike as double, whichever protocol carried them;
// a FLOAT keeps the digits the server shows for it, not its binary tail.
QVariant normalised(const QVariant& v, FieldKind kind);

struct Rows {
    QVector<FieldDef> fields; // a name that comes again is told apart as name_1, name_2, ...
    QVector<QVector<QVariant>> rows;
};

// Every row of the statement `q` ran, each value as QSqlQuery::value() gives it, normalised.
// A statement sent as text, without bound values, is read straight from the client library's rows,
// without a text copy of each number and date on the way: the same values for a fraction of the work.
Rows readRows(QSqlQuery& q, bool sentAsText);

} // namespace db
