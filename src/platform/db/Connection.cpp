#include "platform/db/Connection.h"

#include "platform/db/DbError.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>

namespace db {

namespace {
QString& defaultName()
{
    static QString name = QStringLiteral("UniConnection1");
    return name;
}

QString resolved(const QString& name) { return name.isEmpty() ? defaultName() : name; }

// A session on the server: its id, unique only while that server runs, and when that server started.
struct Session {
    qulonglong id = 0;
    qint64 serverStarted = 0;
};

// Per connection of this thread: its session on the server, and how deep its transactions go.
thread_local QHash<QString, Session> sessions;
thread_local QHash<QString, int> transactionDepth;
} // namespace

QString defaultConnectionName() { return defaultName(); }
void setDefaultConnectionName(const QString& name) { defaultName() = name; }

QSqlDatabase connection(const QString& name)
{
    return QSqlDatabase::database(resolved(name), false);
}

void prepareSession(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4"))
        || !q.exec(QStringLiteral("SELECT @@SESSION.sql_mode, CONNECTION_ID(), UNIX_TIMESTAMP() - VARIABLE_VALUE"
                                  " FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME'"))
        || !q.next())
        throw DbError(q.lastError());
    sessions.insert(db.connectionName(), Session{q.value(1).toULongLong(), q.value(2).toLongLong()});
    QStringList modes = q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (modes.removeAll(QStringLiteral("ONLY_FULL_GROUP_BY")) == 0)
        return;
    q.prepare(QStringLiteral("SET SESSION sql_mode = ?"));
    q.addBindValue(modes.join(QLatin1Char(',')));
    if (!q.exec())
        throw DbError(q.lastError());
}

bool connectionLost(const QSqlError& e)
{
    // gone away, lost during a query, lost before the statement, killed on the server
    static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                      QStringLiteral("1927"), QStringLiteral("4031")};
    return codes.contains(e.nativeErrorCode());
}

void reconnect(const QString& name)
{
    QSqlDatabase db = connection(name);
    if (!db.isValid())
        throw DbError(QStringLiteral("Sem conexão com o banco de dados"));
    const Session lost = sessions.value(db.connectionName());
    transactionDepth.remove(db.connectionName()); // the server ended it with the session
    db.close();
    if (!db.open())
        throw DbError(QStringLiteral("Sem conexão com o banco de dados.\n") + DbError::serverText(db.lastError()));
    prepareSession(db);
    // a statement the lost session left waiting on a lock must not run after the user was told it
    // did not; a server that restarted ended it already, and may have given its id to another session
    const Session now = sessions.value(db.connectionName());
    if (lost.id != 0 && lost.id != now.id && std::abs(now.serverStarted - lost.serverStarted) <= 2) {
        QSqlQuery kill(db);
        kill.exec(QStringLiteral("KILL ") + QString::number(lost.id)); // fails when that session is already gone
    }
}

QString reconnectedMessage()
{
    return QStringLiteral("A conexão com o banco de dados foi perdida e refeita.\n"
                          "A operação não foi executada: repita-a.");
}

bool inTransaction(const QString& name)
{
    return transactionDepth.value(resolved(name)) > 0;
}

Transaction::Transaction(const QString& connectionName) : m_name(resolved(connectionName))
{
    m_outer = transactionDepth.value(m_name) == 0;
    if (m_outer) {
        QSqlDatabase db = connection(m_name);
        if (!db.isOpen())
            reconnect(m_name);
        if (!db.transaction()) {
            if (!connectionLost(db.lastError()))
                throw DbError(db.lastError());
            // nothing has run yet: begin again on the new connection
            reconnect(m_name);
            if (!db.transaction())
                throw DbError(db.lastError());
        }
    }
    ++transactionDepth[m_name];
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    if (transactionDepth.value(m_name) > 0)
        --transactionDepth[m_name];
    if (m_outer)
        connection(m_name).rollback();
}

void Transaction::commit()
{
    m_open = false;
    if (transactionDepth.value(m_name) > 0)
        --transactionDepth[m_name];
    if (!m_outer)
        return;
    QSqlDatabase db = connection(m_name);
    if (!db.commit()) {
        const QSqlError e = db.lastError();
        if (!connectionLost(e))
            throw DbError(e);
        reconnect(m_name);
        throw DbError(reconnectedMessage());
    }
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
    sessions.remove(name);
    transactionDepth.remove(name);
    QSqlDatabase::removeDatabase(name);
}

} // namespace db
