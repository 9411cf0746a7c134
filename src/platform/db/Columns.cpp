/*
 * Reads what a table's columns can hold from information_schema and checks values against it
 * before they are written. columnsOf keeps each non-empty answer in a cache shared by the whole
 * process, and checkFits takes one ColumnInfo from it and returns a message or an empty string.
 * The two do not call each other: the caller looks the column up and passes it on.
 */
#include "platform/db/Columns.h"

#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace db {

QHash<QString, ColumnInfo> columnsOf(const QString& table, const QString& connectionName)
{
    static QMutex guard;
    static QHash<QString, QHash<QString, ColumnInfo>> known; // "database.table"
    QSqlDatabase db = connection(connectionName);
    const QString key = db.databaseName() + QLatin1Char('.') + table.toLower();
    {
        // The lock covers only the cache, not the server read below. Two threads may therefore
        // both read a new table, and the later insert replaces the earlier one.
        QMutexLocker lock(&guard);
        const auto it = known.constFind(key);
        if (it != known.constEnd())
            return *it;
    }
    QSqlQuery q(db);
    // Prepares and binds anew on each call, because the retry runs on a fresh query object; q is
    // captured by reference, so the replacement is the one used.
    const auto read = [&q, &table] {
        q.prepare(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, "
                                 "NUMERIC_SCALE, COLUMN_TYPE LIKE '%unsigned%' FROM information_schema.COLUMNS "
                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"));
        q.addBindValue(table);
        return q.exec();
    };
    QHash<QString, ColumnInfo> columns;
    bool waitedOut = false;
    if (!exchange(db, read, &waitedOut)) {
        // An error other than a lost link is not retried. The empty result is not cached either,
        // so the next call asks the server again.
        if (!connectionLost(q.lastError()))
            return columns;
        // the link is mended, or the action ends here when the server stays silent
        recover(connectionName, q.lastError(), waitedOut, false);
        q = QSqlQuery(db);
        if (!exchange(db, read))
            return columns;
    }
    while (q.next()) {
        // The values follow the order of the SELECT list and of the struct's fields, so all three
        // must change together. A NULL length or precision becomes 0.
        ColumnInfo c{q.value(0).toString(), q.value(1).toString().toLower(), q.value(2).toLongLong(), q.value(3).toInt(),
                 q.value(4).toInt(), q.value(5).toBool()};
        columns.insert(c.name.toLower(), c);
    }
    if (!columns.isEmpty()) {
        QMutexLocker lock(&guard);
        known.insert(key, columns);
    }
    return columns;
}

namespace {

bool isText(const QString& t) { return t.endsWith(QLatin1String("char")) || t.endsWith(QLatin1String("text")); }

// The largest magnitude of an integer column.
double integerLimit(const ColumnInfo& c)
{
    static const QHash<QString, int> bits = {{QStringLiteral("tinyint"), 8},  {QStringLiteral("smallint"), 16},
                                             {QStringLiteral("mediumint"), 24}, {QStringLiteral("int"), 32},
                                             {QStringLiteral("bigint"), 64}};
    const int b = bits.value(c.dataType, 0);
    // A signed type gives one bit to the sign: tinyint yields 2^7 - 1 = 127, and 255 when
    // unsigned. 0 means the type is not an integer.
    return b == 0 ? 0 : std::ldexp(1.0, c.isUnsigned ? b : b - 1) - 1;
}

} // namespace

// Checks by kind of column: text by length, dates by validity, numbers by magnitude. A type that
// fits none of these passes unchecked.
QString checkFits(const ColumnInfo& c, const QVariant& v, const QString& label)
{
    if (v.isNull())
        return QString();
    const QString& t = c.dataType;
    if (isText(t)) {
        // Counts code points rather than UTF-16 units, so an emoji stored as two units counts as
        // one character.
        if (c.maxLength > 0 && v.toString().toUcs4().size() > c.maxLength)
            return QStringLiteral("%1: o texto passa de %2 caracteres.").arg(label).arg(c.maxLength);
        return QString();
    }
    if (t == QLatin1String("date") || t == QLatin1String("datetime") || t == QLatin1String("timestamp")) {
        // a date the program wrote as ISO text fits; text typed into a date field that did not parse does not
        const bool ok = v.typeId() == QMetaType::QDate       ? v.toDate().isValid()
                        : v.typeId() == QMetaType::QDateTime ? v.toDateTime().isValid()
                                                             : QDateTime::fromString(v.toString(), Qt::ISODate).isValid()
                                                                   || QDate::fromString(v.toString(), Qt::ISODate).isValid();
        return ok ? QString() : QStringLiteral("%1: data inválida (%2).").arg(label, v.toString());
    }
    // A decimal with precision 10 and scale 2 has 8 digits before the point, so values from
    // 100000000 up are refused.
    const double limit = t == QLatin1String("decimal") ? std::pow(10.0, c.precision - c.scale)
                         : integerLimit(c) > 0          ? integerLimit(c)
                         : (t == QLatin1String("double") || t == QLatin1String("float"))
                             ? 1e15 // beyond this a double no longer holds the cents
                             : 0;
    if (limit == 0)
        return QString();
    bool ok = false;
    // Text is trimmed and read with a point as the decimal separator: " 12.5 " gives 12.5, while
    // "12,50" or empty text fails.
    const double x = v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()).toDouble(&ok) : v.toDouble(&ok);
    const bool negativeIntoUnsigned = c.isUnsigned && x < 0;
    // The finiteness test is needed because the text "nan" converts without error and no
    // comparison with the limit would catch it.
    if (!ok || !std::isfinite(x) || std::fabs(x) >= limit || negativeIntoUnsigned)
        return QStringLiteral("%1: valor inválido.").arg(label);
    return QString();
}

} // namespace db
