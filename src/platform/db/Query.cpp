#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlParams.h"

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

} // namespace

Query::Query(QObject* parent, const QString& connectionName)
    : Dataset(parent), m_connection(connectionName)
{
}

QSqlQuery Query::run(const QString& statement, const QVariantList& values)
{
    QSqlDatabase db = connection(m_connection);
    if (!db.isOpen())
        throw DbError(QStringLiteral("Sem conexão com o banco de dados"));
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
    if (!ok)
        throw DbError(q.lastError());
    return q;
}

QSqlQuery Query::runSql()
{
    const PositionalSql p = toPositional(sql.join(QLatin1Char('\n')));
    QVariantList values;
    for (const QString& name : p.names)
        values.append(m_params.value(name.toLower()));
    return run(p.text, values);
}

void Query::open()
{
    if (active())
        close();
    QSqlQuery q = runSql();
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
    while (q.next()) {
        QVector<QVariant> r(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            r[i] = normalised(q.value(i), fields.at(i).kind);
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
    QSqlQuery q = runSql();
    m_rowsAffected = q.numRowsAffected();
    m_lastInsertId = q.lastInsertId();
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

void Query::writeRecord(bool inserting)
{
    if (m_updateTable.isEmpty())
        throw DbError(QStringLiteral("%1 não pode ser alterado").arg(objectName()));
    const QVector<bool> modified = modifiedFields();
    const int idCol = fieldIndex(QStringLiteral("id"));
    QStringList columns;
    QVariantList values;
    for (int c = 0; c < fieldCount(); ++c) {
        if (!modified.at(c) || c == idCol || m_fields.at(c).calculated)
            continue;
        columns.append(QLatin1Char('`') + m_fields.at(c).name + QLatin1Char('`'));
        values.append(editBuffer().at(c));
    }
    if (inserting) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        QSqlQuery q = run(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                              .arg(m_updateTable, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values);
        m_lastInsertId = q.lastInsertId();
        if (idCol >= 0)
            setBufferValue(idCol, m_lastInsertId.toLongLong());
        return;
    }
    if (columns.isEmpty())
        return;
    if (idCol < 0)
        throw DbError(QStringLiteral("%1 não tem o campo id").arg(objectName()));
    for (QString& c : columns)
        c += QStringLiteral("=?");
    values.append(editBuffer().at(idCol));
    run(QStringLiteral("UPDATE `%1` SET %2 WHERE id=?").arg(m_updateTable, columns.join(QLatin1Char(','))), values);
}

void Query::removeRecord(int r)
{
    if (m_updateTable.isEmpty())
        throw DbError(QStringLiteral("%1 não pode ser alterado").arg(objectName()));
    const int idCol = fieldIndex(QStringLiteral("id"));
    if (idCol < 0)
        throw DbError(QStringLiteral("%1 não tem o campo id").arg(objectName()));
    run(QStringLiteral("DELETE FROM `%1` WHERE id=?").arg(m_updateTable), {row(r).at(idCol)});
}

Table::Table(const QString& table, QObject* parent) : Query(parent)
{
    sql = QStringList{QStringLiteral("select * from ") + table};
    setUpdateTable(table);
}

} // namespace db
