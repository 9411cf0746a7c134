#include "platform/db/Query.h"

#include "platform/db/BackgroundRead.h"
#include "platform/db/Columns.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlParams.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace db {

namespace {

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

// FLOAT, DOUBLE and DECIMAL columns come back alike as double, whichever protocol carried them;
// a FLOAT keeps the digits the server shows for it, not its binary tail.
QVariant normalised(const QVariant& v, FieldKind kind)
{
    if (v.isNull() || kind != FieldKind::Float)
        return v;
    if (v.typeId() == QMetaType::Float)
        return QString::number(v.toFloat(), 'g', 7).toDouble();
    return v.toDouble();
}

// A value that can only be digits or a date goes into the statement's text: one round trip to the
// server where a bound value costs three (prepare, reset, execute). Text and fractions stay bound.
QString literalOf(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    switch (kindOf(v.metaType())) {
    case FieldKind::Integer: {
        const QString digits = v.typeId() == QMetaType::ULongLong ? QString::number(v.toULongLong())
                                                                   : QString::number(v.toLongLong());
        // a negative number in brackets, so that no "-" before the marker makes a comment of it
        return digits.startsWith(QLatin1Char('-')) ? QLatin1Char('(') + digits + QLatin1Char(')') : digits;
    }
    case FieldKind::Date:
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("''yyyy-MM-dd''")) : QString();
    default:
        return QString();
    }
}

QString rowDeleted() { return QStringLiteral("Este registro foi excluído por outro usuário."); }

} // namespace

Query::Query(QObject* parent, const QString& connectionName)
    : Dataset(parent), m_connection(connectionName)
{
}

QSqlQuery Query::run(const QString& statement, const QVariantList& values, Repeat repeat)
{
    for (int attempt = 0;; ++attempt) {
        QSqlDatabase db = connection(m_connection);
        if (!db.isValid())
            throw DbError(QStringLiteral("Sem conexão com o banco de dados"));
        if (!db.isOpen())
            reconnect(m_connection);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok;
        if (values.isEmpty()) {
            ok = q.exec(statement);
        } else {
            ok = q.prepare(statement);
            if (ok) {
                for (const QVariant& v : values)
                    q.addBindValue(v);
                ok = q.exec();
            }
        }
        if (ok)
            return q;
        const QSqlError e = q.lastError();
        if (!connectionLost(e))
            throw DbError(e);
        // a transaction dies with its session: none of it may run again on its own
        const bool retry = repeat == Repeat::Once && attempt == 0 && !inTransaction(m_connection);
        q = QSqlQuery();
        reconnect(m_connection);
        if (!retry)
            throw DbError(reconnectedMessage());
    }
}

QSqlQuery Query::runSql(Repeat repeat)
{
    const PositionalSql p = toPositional(sql.join(QLatin1Char('\n')), [this](const QString& name) {
        return literalOf(m_params.value(name.toLower()));
    });
    QVariantList values;
    for (const QString& name : p.names)
        values.append(m_params.value(name.toLower()));
    return run(p.text, values, repeat);
}

void Query::open()
{
    if (active())
        close();
    if (BackgroundReads::wanted(m_connection)) {
        Query reader;
        reader.sql = sql;
        reader.m_params = m_params;
        BackgroundReads::run([&reader](const QString& connection) {
            reader.m_connection = connection;
            reader.open();
        });
        m_rowsAffected = 0;
        takeRowsOf(reader);
        return;
    }
    QSqlQuery q = runSql(Repeat::Once);
    const QSqlRecord rec = q.record();
    QVector<FieldDef> fields;
    QHash<QString, int> repeats; // a name that comes again is told apart as name_1, name_2, ...
    for (int i = 0; i < rec.count(); ++i) {
        QString name = rec.fieldName(i);
        if (const int n = repeats[name.toLower()]++; n > 0)
            name += QLatin1Char('_') + QString::number(n);
        fields.append(FieldDef{name, kindOf(rec.field(i).metaType()), QString(), false});
    }
    QVector<QVector<QVariant>> rows;
    rows.reserve(std::max(0, q.size()));
    while (q.next()) {
        QVector<QVariant> r;
        r.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            r.append(normalised(q.value(i), fields.at(i).kind));
        rows.append(std::move(r));
    }
    if (q.lastError().isValid())
        throw DbError(q.lastError());
    m_rowsAffected = 0;
    setFields(std::move(fields));
    setRows(std::move(rows));
}

void Query::execSql()
{
    QSqlQuery q = runSql(Repeat::Never);
    m_rowsAffected = q.numRowsAffected();
    m_lastInsertId = q.lastInsertId();
}

void Query::execDelete(const std::function<void()>& atualiza)
{
    execSql();
    const bool apagou = m_rowsAffected > 0;
    atualiza();
    if (!apagou)
        throw DbError(rowDeleted());
}

void Query::refresh()
{
    const int keep = recNo();
    open();
    if (keep > 0)
        moveTo(keep);
}

void Query::close()
{
    if (active())
        clear();
}

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (QVariant::compare(a, b) == QPartialOrdering::Equivalent)
        return true;
    return a.toString() == b.toString();
}

} // namespace

void Query::checkWritable() const
{
    if (m_updateTable.isEmpty())
        throw DbError(QStringLiteral("%1 não pode ser alterado").arg(objectName()));
    if (fieldIndex(QStringLiteral("id")) < 0)
        throw DbError(QStringLiteral("%1 não tem o campo id").arg(objectName()));
}

int Query::maxLength(const QString& field) const
{
    if (m_updateTable.isEmpty())
        return 0;
    return int(columnsOf(m_updateTable, m_connection).value(field.toLower()).maxLength);
}

void Query::writeRecord(bool inserting)
{
    checkWritable();
    const QVector<bool> modified = modifiedFields();
    const int idCol = fieldIndex(QStringLiteral("id"));
    const QHash<QString, ColumnInfo> table = columnsOf(m_updateTable, m_connection);
    QVector<int> changed;
    for (int c = 0; c < fieldCount(); ++c) {
        if (!modified.at(c) || c == idCol || m_fields.at(c).calculated)
            continue;
        const QString& name = m_fields.at(c).name;
        const auto column = table.constFind(name.toLower());
        if (column != table.constEnd()) {
            const QString wrong = checkFits(*column, editBuffer().at(c), name.toUpper());
            if (!wrong.isEmpty())
                throw DbError(wrong);
        }
        changed.append(c);
    }
    QStringList columns;
    QVariantList values;
    for (int c : changed) {
        columns.append(QLatin1Char('`') + m_fields.at(c).name + QLatin1Char('`'));
        values.append(editBuffer().at(c));
    }
    if (inserting) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        QSqlQuery q = run(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                              .arg(m_updateTable, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values, Repeat::Never);
        m_lastInsertId = q.lastInsertId();
        setBufferValue(idCol, m_lastInsertId.toLongLong());
        readBackInserted();
        return;
    }
    const QVariant id = row(recNo()).at(idCol);
    {
        // the row as it stands, locked until the update: the columns the user changed must still
        // hold what was read, or the update would wipe out someone else's change
        Transaction transaction(m_connection);
        // with nothing changed, saving still tells the user when the row is gone
        QSqlQuery current = run(QStringLiteral("SELECT %1 FROM `%2` WHERE id=? FOR UPDATE")
                                    .arg((QStringList{QStringLiteral("id")} + columns).join(QLatin1Char(',')),
                                         m_updateTable),
                                {id}, Repeat::Never);
        if (!current.next())
            throw DbError(rowDeleted());
        if (columns.isEmpty())
            return;
        bool same = true;
        for (int i = 0; i < changed.size() && same; ++i) {
            const int c = changed.at(i);
            same = sameValue(normalised(current.value(i + 1), m_fields.at(c).kind), row(recNo()).at(c));
        }
        if (same) {
            current = QSqlQuery();
            for (QString& c : columns)
                c += QStringLiteral("=?");
            values.append(id);
            run(QStringLiteral("UPDATE `%1` SET %2 WHERE id=?").arg(m_updateTable, columns.join(QLatin1Char(','))),
                values, Repeat::Never);
            transaction.commit();
            return;
        }
    }
    // the edit is dropped and the row shown as it is now
    cancel();
    refresh();
    locate(QStringLiteral("id"), id);
    throw DbError(QStringLiteral("Este registro foi alterado por outro usuário. Os dados foram recarregados."));
}

void Query::readBackInserted()
{
    try {
        QSqlQuery stored = run(QStringLiteral("SELECT * FROM `%1` WHERE id=?").arg(m_updateTable), {m_lastInsertId},
                               Repeat::Never);
        if (!stored.next())
            return;
        const QSqlRecord rec = stored.record();
        for (int i = 0; i < rec.count(); ++i) {
            const int c = fieldIndex(rec.fieldName(i));
            if (c >= 0 && !m_fields.at(c).calculated)
                setBufferValue(c, normalised(stored.value(i), m_fields.at(c).kind));
        }
    } catch (const DbError&) {
        // the row is stored; it keeps the values as they were sent
    }
}

void Query::removeRecord(int r)
{
    checkWritable();
    QSqlQuery q = run(QStringLiteral("DELETE FROM `%1` WHERE id=?").arg(m_updateTable),
                      {row(r).at(fieldIndex(QStringLiteral("id")))}, Repeat::Never);
    if (q.numRowsAffected() == 0)
        throw DbError(rowDeleted());
}

Table::Table(const QString& table, QObject* parent) : Query(parent)
{
    sql = QStringList{QStringLiteral("select * from ") + table};
    setUpdateTable(table);
}

} // namespace db
