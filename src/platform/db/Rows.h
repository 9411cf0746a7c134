#pragma once
#include "platform/db/Dataset.h"

#include <QVariant>
#include <QVector>

class QSqlDatabase;
class QSqlError;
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
Rows readRows(QSqlQuery& q);

// Whether readText can run on `db`'s driver.
bool canReadText(const QSqlDatabase& db);

// Runs `statement`, sent as text without bound values, on `db` and reads its rows into `r` straight
// from the client library as the server sends them: no copy of the whole result first, no text copy
// of each number and date. The values and their types are those readRows gives. Returns the
// failure, an invalid error when there was none.
QSqlError readText(const QSqlDatabase& db, const QString& statement, Rows& r);

} // namespace db
