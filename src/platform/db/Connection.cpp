#include "platform/db/Connection.h"

#include "platform/db/DbError.h"
#include "platform/db/ServerWait.h"
#include "platform/db/Tls.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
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

void setTimeouts(QSqlDatabase& db, int connectSeconds, int seconds)
{
    setConnectOptions(db, QStringLiteral("MYSQL_OPT_"),
                      {QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(connectSeconds),
                       QStringLiteral("MYSQL_OPT_READ_TIMEOUT=%1").arg(seconds),
                       QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT=%1").arg(seconds)});
}

DbError timedOut(int seconds, bool written, const QString& detail)
{
    return DbError(QStringLiteral("O servidor do banco de dados não respondeu em %1 segundos.\n").arg(seconds)
                       + (written ? QStringLiteral("Não se sabe se a operação foi gravada: confira antes de repeti-la.")
                                  : QStringLiteral("A operação não foi executada.")),
                   detail, Fault::TimedOut);
}

// Opens `db` again, waiting `connectSeconds` at most for the server to greet it.
void reopen(QSqlDatabase& db, int connectSeconds)
{
    const Session lost = sessions.value(db.connectionName());
    transactionDepth.remove(db.connectionName()); // the server ended it with the session
    db.close();
    const int seconds = timeoutOf(db);
    setTimeouts(db, connectSeconds, seconds);
    bool waitedOut = false;
    const bool opened = exchange(db, [&db] { return openEncrypted(db); }, &waitedOut);
    setTimeout(db, seconds);
    if (!opened) {
        if (waitedOut)
            throw timedOut(seconds, false, DbError::serverText(db.lastError()));
        throw DbError(db.lastError());
    }
    prepareSession(db);
    // a statement the lost session left waiting on a lock must not run after the user was told it
    // did not; a server that restarted ended it already, and may have given its id to another session
    const Session now = sessions.value(db.connectionName());
    if (lost.id != 0 && lost.id != now.id && std::abs(now.serverStarted - lost.serverStarted) <= 2) {
        QSqlQuery kill(db);
        // fails when that session is already gone
        exchange(db, [&kill, &lost] { return kill.exec(QStringLiteral("KILL ") + QString::number(lost.id)); });
    }
}
} // namespace

void setTimeout(QSqlDatabase& db, int seconds)
{
    setTimeouts(db, seconds, seconds);
}

void setConnectOptions(QSqlDatabase& db, const QString& prefix, const QStringList& options)
{
    QStringList kept;
    for (const QString& o : db.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!o.trimmed().startsWith(prefix))
            kept << o;
    db.setConnectOptions((kept + options).join(QLatin1Char(';')));
}

int timeoutOf(const QSqlDatabase& db)
{
    static const QRegularExpression read(QStringLiteral("MYSQL_OPT_READ_TIMEOUT=(\\d+)"));
    return read.match(db.connectOptions()).captured(1).toInt();
}

bool exchange(const QSqlDatabase& db, const std::function<bool()>& call, bool* waitedOut)
{
    QElapsedTimer clock;
    clock.start();
    bool ok = false;
    waitForServer([&ok, &call] { ok = call(); });
    if (waitedOut) {
        const int seconds = timeoutOf(db);
        *waitedOut = !ok && seconds > 0 && clock.elapsed() >= seconds * 1000 - 250;
    }
    return ok;
}

QString defaultConnectionName() { return defaultName(); }
void setDefaultConnectionName(const QString& name) { defaultName() = name; }

QSqlDatabase connection(const QString& name)
{
    return QSqlDatabase::database(resolved(name), false);
}

void prepareSession(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!exchange(db, [&q] {
            return q.exec(QStringLiteral("SET NAMES utf8mb4"))
                   && q.exec(QStringLiteral("SELECT @@SESSION.sql_mode, CONNECTION_ID(), UNIX_TIMESTAMP() - VARIABLE_VALUE"
                                            " FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME'"));
        }) || !q.next())
        throw DbError(q.lastError());
    sessions.insert(db.connectionName(), Session{q.value(1).toULongLong(), q.value(2).toLongLong()});
    QStringList modes = q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (modes.removeAll(QStringLiteral("ONLY_FULL_GROUP_BY")) == 0)
        return;
    if (!exchange(db, [&q, &modes] {
            q.prepare(QStringLiteral("SET SESSION sql_mode = ?"));
            q.addBindValue(modes.join(QLatin1Char(',')));
            return q.exec();
        }))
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
    reopen(db, timeoutOf(db));
}

void recover(const QString& name, const QSqlError& e, bool waitedOut, bool written)
{
    if (!connectionLost(e))
        throw DbError(e);
    if (!waitedOut) {
        reconnect(name);
        return;
    }
    // a server that answers again at once gets the waiting statement ended; one that stays silent
    // is tried again by the next action
    QSqlDatabase db = connection(name);
    try {
        reopen(db, 1);
    } catch (const DbError&) {
        db.close();
        throw timedOut(timeoutOf(db), written, DbError::serverText(e));
    }
    throw DbError(reconnectedMessage(), DbError::serverText(e), Fault::Lost);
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
        bool waitedOut = false;
        if (!exchange(db, [&db] { return db.transaction(); }, &waitedOut)) {
            recover(m_name, db.lastError(), waitedOut, false);
            // nothing has run yet: begin again on the new connection
            if (!exchange(db, [&db] { return db.transaction(); }))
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
    if (m_outer) {
        QSqlDatabase db = connection(m_name);
        exchange(db, [&db] { return db.rollback(); });
    }
}

void Transaction::commit()
{
    m_open = false;
    if (transactionDepth.value(m_name) > 0)
        --transactionDepth[m_name];
    if (!m_outer)
        return;
    QSqlDatabase db = connection(m_name);
    bool waitedOut = false;
    if (!exchange(db, [&db] { return db.commit(); }, &waitedOut)) {
        recover(m_name, db.lastError(), waitedOut, true);
        throw DbError(reconnectedMessage());
    }
}

} // namespace db

namespace db {

QSqlDatabase openCopy(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::cloneDatabase(defaultName(), name);
    try {
        if (!openEncrypted(db))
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
