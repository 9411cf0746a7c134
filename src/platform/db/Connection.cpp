#include "platform/db/Connection.h"

#include "platform/db/DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {
QString& defaultName()
{
    static QString name = QStringLiteral("UniConnection1");
    return name;
}
} // namespace

QString defaultConnectionName() { return defaultName(); }
void setDefaultConnectionName(const QString& name) { defaultName() = name; }

QSqlDatabase connection(const QString& name)
{
    return QSqlDatabase::database(name.isEmpty() ? defaultName() : name, false);
}

void prepareSession(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4")) || !q.exec(QStringLiteral("SELECT @@SESSION.sql_mode")) || !q.next())
        throw DbError(q.lastError());
    QStringList modes = q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (modes.removeAll(QStringLiteral("ONLY_FULL_GROUP_BY")) == 0)
        return;
    q.prepare(QStringLiteral("SET SESSION sql_mode = ?"));
    q.addBindValue(modes.join(QLatin1Char(',')));
    if (!q.exec())
        throw DbError(q.lastError());
}

Transaction::Transaction(const QString& connectionName) : m_name(connectionName)
{
    QSqlDatabase db = connection(m_name);
    if (!db.transaction())
        throw DbError(db.lastError());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        connection(m_name).rollback();
}

void Transaction::commit()
{
    QSqlDatabase db = connection(m_name);
    if (!db.commit())
        throw DbError(db.lastError());
    m_open = false;
}

} // namespace db

namespace db {

QSqlDatabase openCopy(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::cloneDatabase(defaultName(), name);
    try {
        if (!db.open())
            throw DbError(db.lastError());
        prepareSession(db);
    } catch (...) {
        db = QSqlDatabase();
        closeCopy(name);
        throw;
    }
    return db;
}

void closeCopy(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace db
