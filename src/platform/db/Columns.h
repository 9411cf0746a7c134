#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

namespace db {

// What one column of a table can hold, as the server describes it.
struct ColumnInfo {
    QString name;
    QString dataType;     // "varchar", "decimal", "int", "double", "date", ...
    qint64 maxLength = 0; // characters of a text column; 0 for others
    int precision = 0;    // digits of a decimal column
    int scale = 0;        // of them, after the point
    bool isUnsigned = false;
};

// The columns of `table` in the database of connection `connectionName`, by lower-cased name; read
// once per database and table. Empty when the server cannot say (the server then decides alone).
QHash<QString, ColumnInfo> columnsOf(const QString& table, const QString& connectionName = QString());

// Empty when `v` fits column `c`; otherwise the Portuguese message of what is wrong, naming `label`.
// Text typed into a number or date field (a value that did not parse) never fits.
QString checkFits(const ColumnInfo& c, const QVariant& v, const QString& label);

} // namespace db
