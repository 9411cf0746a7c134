/*
 * Turns a statement's result into Rows by two routes: readRows() goes through QSqlQuery, while
 * readText() talks to the MySQL client library on the driver's own handle. Both take the field
 * kinds from kindOf() and the names from nameFields(), so callers see the same shape. readText()
 * does not test the handle, so canReadText() must have returned true for that connection first. On
 * failure readRows() throws, whereas readText() returns the error and may leave rows already read
 * in its output.
 */
#include "platform/db/Rows.h"

#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>
#include <mysql.h>

namespace db {

FieldKind kindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Float;
    case QMetaType::QDate:
        return FieldKind::Date;
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    case QMetaType::QTime:
        return FieldKind::Time;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return FieldKind::Text;
    default:
        return FieldKind::Other;
    }
}

// Nulls pass through unchanged and so stay null instead of becoming 0. A float goes through seven
// significant digits: 0.1f widened directly would be 0.10000000149, but as the text "0.1" it
// becomes the double 0.1.
QVariant normalised(const QVariant& v, FieldKind kind)
{
    if (v.isNull() || kind != FieldKind::Float)
        return v;
    if (v.typeId() == QMetaType::Float)
        return QString::number(v.toFloat(), 'g', 7).toDouble();
    return v.toDouble();
}

namespace {

// Repeats are counted without regard to case, and the first keeps its name: id, ID, id become id,
// ID_1, id_2.
void nameFields(QVector<FieldDef>& fields)
{
    QHash<QString, int> repeats;
    for (FieldDef& f : fields)
        if (const int n = repeats[f.name.toLower()]++; n > 0)
            f.name += QLatin1Char('_') + QString::number(n);
}

} // namespace

Rows readRows(QSqlQuery& q)
{
    Rows r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.fields.append(FieldDef{rec.fieldName(i), kindOf(rec.field(i).metaType()), QString(), false});
    nameFields(r.fields);
    // size() is -1 when the driver cannot tell the number of rows.
    r.rows.reserve(std::max(0, q.size()));
    while (q.next()) {
        QVector<QVariant> row;
        row.reserve(r.fields.size());
        for (int i = 0; i < r.fields.size(); ++i)
            row.append(normalised(q.value(i), r.fields.at(i).kind));
        r.rows.append(std::move(row));
    }
    // next() returns false both at the end and on a failure; only the error tells a complete
    // result from one cut short.
    if (q.lastError().isValid())
        throw DbError(q.lastError());
    return r;
}

namespace {

// The type the driver gives each column of the text protocol.
QMetaType typeOf(const MYSQL_FIELD& f)
{
    const bool isUnsigned = f.flags & UNSIGNED_FLAG;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
        return QMetaType(isUnsigned ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT:
        return QMetaType(isUnsigned ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_YEAR:
        return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_LONGLONG:
        return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON:
        // The flag decides between raw bytes and text decoded as UTF-8 in valueOf(); both are of
        // kind Text.
        return QMetaType((f.flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    default: // TIME (its range is wider than QTime's), ENUM, SET, BIT (its bytes, as text)
        return QMetaType(QMetaType::QString);
    }
}

// Parses straight from the row's buffer, whatever the locale. Text that is no number, or is out of
// range for T, leaves 0.
template <typename T>
T number(const char* text, unsigned long length)
{
    T n{};
    std::from_chars(text, text + length, n);
    return n;
}

// Gives -1 as soon as a character is not a digit, so callers can tell a malformed part from a
// zero: "07" gives 7, "0a" gives -1.
int digits(const char* text, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

// The length is tested before the fixed positions are read. "2024-03-09" gives 2024, 3 and 9
// without a copy; "0000-00-00" passes the digit tests but yields an invalid QDate. Other forms go
// to Qt's ISO parser.
QDate dateOf(const char* text, unsigned long length)
{
    if (length == 10 && text[4] == '-' && text[7] == '-') {
        const int y = digits(text, 4), m = digits(text + 5, 2), d = digits(text + 8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return length == 0 ? QDate() : QDate::fromString(QString::fromLatin1(text, qsizetype(length)), Qt::ISODate);
}

QDateTime dateTimeOf(const char* text, unsigned long length)
{
    if (length == 0)
        return QDateTime();
    // "yyyy-MM-dd hh:mm:ss": the form the server sends, read without a text copy
    if (length == 19 && text[10] == ' ' && text[13] == ':' && text[16] == ':') {
        // Only the first ten characters are passed, which is the length dateOf() reads without a
        // copy. An invalid date or time falls through to the general parser below.
        const QDate date = dateOf(text, 10);
        const int h = digits(text + 11, 2), m = digits(text + 14, 2), sec = digits(text + 17, 2);
        if (date.isValid() && h >= 0 && m >= 0 && sec >= 0 && QTime::isValid(h, m, sec))
            return QDateTime(date, QTime(h, m, sec));
    }
    QString s = QString::fromLatin1(text, qsizetype(length));
    // Each position counts the separators already inserted: 20240309153000 becomes
    // 2024-03-09T15:30:00.
    if (s.size() == 14) // a TIMESTAMP as yyyyMMddhhmmss
        s.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
    return QDateTime::fromString(s, Qt::ISODate);
}

// A null pointer is SQL NULL and gives a null variant that still carries the column's type; an
// empty string has a pointer and length 0. The small integer types are widened to int or uint. A
// FLOAT needs no rounding here, since its text already has the server's digits.
QVariant valueOf(const QMetaType& type, const char* text, unsigned long length)
{
    if (!text)
        return QVariant(type);
    switch (type.id()) {
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int:
        return QVariant(number<int>(text, length));
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return QVariant(number<uint>(text, length));
    case QMetaType::LongLong:
        return QVariant(number<qlonglong>(text, length));
    case QMetaType::ULongLong:
        return QVariant(number<qulonglong>(text, length));
    case QMetaType::Double:
        return QVariant(number<double>(text, length));
    case QMetaType::QDate:
        return QVariant(dateOf(text, length));
    case QMetaType::QDateTime:
        return QVariant(dateTimeOf(text, length));
    case QMetaType::QByteArray:
        return QVariant(QByteArray(text, qsizetype(length)));
    default:
        return QVariant(QString::fromUtf8(text, qsizetype(length)));
    }
}

// Compares type names before reading the variant's data as a pointer. Another driver's handle has
// a different name and gives null, which canReadText() reports as false.
MYSQL* handleOf(const QSqlDatabase& db)
{
    // the driver's handle is of the client library's connection type, named as our build names it
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), QMetaType::fromType<MYSQL*>().name()) != 0)
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

// Reads the connection's current error, so it must be called before another client call replaces
// it. The text is looked up in the Qt driver's translation context, and the server's number
// becomes the native error code.
QSqlError failure(MYSQL* mysql, const char* what)
{
    return QSqlError(QCoreApplication::translate("QMYSQLResult", what), QString::fromUtf8(mysql_error(mysql)),
                     QSqlError::StatementError, QString::number(mysql_errno(mysql)));
}

// Reads every row of the result the server is sending, each as it arrives.
QSqlError readResult(MYSQL* mysql, MYSQL_RES* result, Rows& r)
{
    const unsigned int count = mysql_num_fields(result);
    QVector<QMetaType> types;
    for (unsigned int i = 0; i < count; ++i) {
        const MYSQL_FIELD* f = mysql_fetch_field_direct(result, i);
        types.append(typeOf(*f));
        r.fields.append(FieldDef{QString::fromUtf8(f->name), kindOf(types.last()), QString(), false});
    }
    nameFields(r.fields);
    // mysql_fetch_row() returns null at the end and on a lost connection alike, hence the error
    // check after the loop. The lengths belong to the current row and are fetched again for each;
    // with them, values containing zero bytes are kept whole.
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        QVector<QVariant> values;
        values.reserve(count);
        for (unsigned int i = 0; i < count; ++i)
            values.append(valueOf(types.at(i), row[i], lengths[i]));
        r.rows.append(std::move(values));
    }
    return mysql_errno(mysql) ? failure(mysql, "Unable to fetch data") : QSqlError();
}

} // namespace

bool canReadText(const QSqlDatabase& db)
{
    return handleOf(db) != nullptr;
}

// Requires a connection for which canReadText() is true. Fields and rows are appended to `r`, so
// it should come in empty.
QSqlError readText(const QSqlDatabase& db, const QString& statement, Rows& r)
{
    MYSQL* mysql = handleOf(db);
    const QByteArray text = statement.toUtf8();
    if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        return failure(mysql, "Unable to execute query");
    QSqlError error;
    // The rows are still on their way from the server, and the connection takes no other statement
    // until they have been read to the end. A null result is normal for a statement that returns
    // no columns; a non-zero field count shows that one was expected and failed.
    if (MYSQL_RES* result = mysql_use_result(mysql)) {
        error = readResult(mysql, result, r);
        mysql_free_result(result);
    } else if (mysql_field_count(mysql) != 0) {
        return failure(mysql, "Unable to store result");
    }
    // what more the statement answered (a procedure's status) is read and left, as the driver does
    while (mysql_more_results(mysql) && mysql_next_result(mysql) == 0)
        if (MYSQL_RES* more = mysql_store_result(mysql))
            mysql_free_result(more);
    // An error from reading the first result is kept through the loop above and returned only once
    // the further results have been read.
    return error;
}

} // namespace db
