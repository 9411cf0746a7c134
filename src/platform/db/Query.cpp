#include "platform/db/Query.h"

#include "platform/db/BackgroundRead.h"
#include "platform/db/Columns.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadAhead.h"
#include "platform/db/ReadPool.h"
#include "platform/db/Rows.h"
#include "platform/db/SqlParams.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace db {

namespace {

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

void Query::send(Repeat repeat, const std::function<QSqlError(const QSqlDatabase&)>& call)
{
    for (int attempt = 0;; ++attempt) {
        if (ReadPool::cancelled())
            throw DbError(ReadPool::cancelledMessage());
        QSqlDatabase db = connection(m_connection);
        if (!db.isValid())
            throw DbError(QStringLiteral("Sem conexão com o banco de dados"));
        if (!db.isOpen())
            reconnect(m_connection);
        bool waitedOut = false;
        QSqlError e;
        if (exchange(db, [&e, &db, &call] { e = call(db); return !e.isValid(); }, &waitedOut))
            return;
        if (!connectionLost(e))
            throw refusal(e);
        // a transaction dies with its session: none of it may run again on its own
        const bool alone = !inTransaction(m_connection);
        const bool retry = repeat == Repeat::Once && attempt == 0 && alone;
        recover(m_connection, e, waitedOut, repeat == Repeat::Never && alone);
        if (!retry)
            throw DbError(reconnectedMessage());
    }
}

QSqlQuery Query::run(const QString& statement, const QVariantList& values, Repeat repeat)
{
    QSqlQuery q;
    send(repeat, [&q, &statement, &values](const QSqlDatabase& db) {
        q = QSqlQuery(db);
        q.setForwardOnly(true);
        const bool ok = [&] {
            if (values.isEmpty())
                return q.exec(statement);
            if (!q.prepare(statement))
                return false;
            for (const QVariant& v : values)
                q.addBindValue(v);
            return q.exec();
        }();
        if (ok)
            return QSqlError();
        const QSqlError e = q.lastError();
        q = QSqlQuery(); // its result goes before the connection is opened again
        return e;
    });
    return q;
}

DbError Query::refusal(const QSqlError& e) const
{
    const DbError error(e);
    // "column 'nome'", or "column `banco`.`tabela`.`nome`"
    static const QRegularExpression column(QStringLiteral("column\\s+(?:`[^`]*`\\.)*[`']([^`']+)[`']"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = column.match(error.detail());
    if (error.fault() != Fault::Other || !m.hasMatch())
        return error;
    return DbError(QStringLiteral("%1: o banco de dados não aceitou o valor.").arg(label(m.captured(1))), error.detail());
}

Query::Sent Query::sent() const
{
    PositionalSql p = toPositional(sql.join(QLatin1Char('\n')), [this](const QString& name) {
        return literalOf(m_params.value(name.toLower()));
    });
    Sent s{std::move(p.text), {}};
    for (const QString& name : p.names)
        s.values.append(m_params.value(name.toLower()));
    return s;
}

QSqlQuery Query::runSql(Repeat repeat)
{
    const Sent s = sent();
    return run(s.text, s.values, repeat);
}

void Query::open()
{
    if (active())
        close();
    if (const std::shared_ptr<Query> ahead = ReadAhead::take(*this)) {
        m_rowsAffected = 0;
        takeRowsOf(*ahead);
        return;
    }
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
    const Sent s = sent();
    Rows read;
    if (s.values.isEmpty() && canReadText(connection(m_connection))) {
        send(Repeat::Once, [&read, &s](const QSqlDatabase& db) {
            read = Rows();
            return readText(db, s.text, read);
        });
    } else {
        QSqlQuery q = run(s.text, s.values, Repeat::Once);
        read = readRows(q);
    }
    m_rowsAffected = 0;
    setFields(std::move(read.fields));
    setRows(std::move(read.rows));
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

QString Query::rowDeletedMessage()
{
    return QStringLiteral("Este registro foi excluído por outro usuário.");
}

QString Query::rowChangedMessage()
{
    return QStringLiteral("Este registro foi alterado por outro usuário. Os dados foram recarregados.");
}

bool Query::lockUnchanged()
{
    checkWritable();
    const QVector<QVariant> read = row(recNo()); // as it stands before the wait for the server
    QSqlQuery current = run(QStringLiteral("SELECT * FROM `%1` WHERE id=? FOR UPDATE").arg(m_updateTable),
                            {read.at(fieldIndex(QStringLiteral("id")))}, Repeat::Never);
    if (!current.next())
        throw DbError(rowDeletedMessage());
    const QSqlRecord rec = current.record();
    for (int i = 0; i < rec.count(); ++i) {
        const int c = fieldIndex(rec.fieldName(i));
        if (c >= 0 && !m_fields.at(c).calculated
            && !sameValue(normalised(current.value(i), m_fields.at(c).kind), read.at(c)))
            return false;
    }
    return true;
}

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
    // every statement below may wait for the server with the event loop turning, and the window
    // may close the dataset meanwhile: the row is taken as it stands now
    const QVector<bool> modified = modifiedFields();
    const QVector<QVariant> buffer = editBuffer();
    const QVector<QVariant> read = inserting ? QVector<QVariant>() : row(recNo());
    const int idCol = fieldIndex(QStringLiteral("id"));
    const QHash<QString, ColumnInfo> table = columnsOf(m_updateTable, m_connection);
    QVector<int> changed;
    for (int c = 0; c < fieldCount(); ++c) {
        if (!modified.at(c) || c == idCol || m_fields.at(c).calculated)
            continue;
        const QString& name = m_fields.at(c).name;
        const auto column = table.constFind(name.toLower());
        if (column != table.constEnd()) {
            const QString wrong = checkFits(*column, buffer.at(c), label(name));
            if (!wrong.isEmpty())
                throw DbError(wrong);
        }
        changed.append(c);
    }
    QStringList columns;
    QVariantList values;
    for (int c : changed) {
        columns.append(QLatin1Char('`') + m_fields.at(c).name + QLatin1Char('`'));
        values.append(buffer.at(c));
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
    const QVariant id = read.at(idCol);
    const QString select = QStringLiteral("SELECT %1 FROM `%2` WHERE id=?")
                               .arg((QStringList{QStringLiteral("id")} + columns).join(QLatin1Char(',')), m_updateTable);
    // whether the columns the user changed still hold what was read; a row that is gone throws
    const auto asRead = [&](const QString& lock) {
        QSqlQuery current = run(select + lock, {id}, Repeat::Never);
        if (!current.next())
            throw DbError(rowDeletedMessage());
        for (int i = 0; i < changed.size(); ++i) {
            const int c = changed.at(i);
            if (!sameValue(normalised(current.value(i + 1), m_fields.at(c).kind), read.at(c)))
                return false;
        }
        return true;
    };
    try {
        // the row as it stands, locked until the update: the columns the user changed must still
        // hold what was read, or the update would wipe out someone else's change; with nothing
        // changed, saving still tells the user when the row is gone
        Transaction transaction(m_connection);
        if (asRead(QStringLiteral(" FOR UPDATE"))) {
            if (columns.isEmpty())
                return;
            for (QString& c : columns)
                c += QStringLiteral("=?");
            values.append(id);
            run(QStringLiteral("UPDATE `%1` SET %2 WHERE id=?").arg(m_updateTable, columns.join(QLatin1Char(','))),
                values, Repeat::Never);
            transaction.commit();
            return;
        }
    } catch (const DbError& e) {
        // on a cluster another clerk's save of the same row, on another server, wins at its commit:
        // this one ends as a deadlock, at the update or at the commit; the row shows which it was
        if (e.fault() != Fault::LockWait || asRead(QString()))
            throw;
    }
    // the edit is dropped and the row shown as it is now
    cancel();
    refresh();
    locate(QStringLiteral("id"), id);
    throw DbError(rowChangedMessage());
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
        throw DbError(rowDeletedMessage());
}

Table::Table(const QString& table, QObject* parent) : Query(parent)
{
    sql = QStringList{QStringLiteral("select * from ") + table};
    setUpdateTable(table);
}

} // namespace db
