#include "platform/db/Connection.h"

#include "platform/db/DbError.h"
#include "platform/db/ServerWait.h"
#include "platform/db/Tls.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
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

// A session on the server: its id, unique only while that server runs, when that server started,
// and which of the connection's servers it is on.
struct Session {
    qulonglong id = 0;
    qint64 serverStarted = 0;
    QString host;
};

// Per connection: its session on the server, by the connection's name, which no two threads share;
// a connection opened on one thread may go on on another (handOver). How deep its transactions go
// is the using thread's alone.
QMutex sessionsLock;
QHash<QString, Session> sessions;
thread_local QHash<QString, int> transactionDepth;

Session sessionOf(const QString& name)
{
    QMutexLocker lock(&sessionsLock);
    return sessions.value(name);
}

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

// The servers each connection may open on, and the one it is on (or tries first); copies on worker
// threads read them, hence the lock.
struct Servers {
    QList<Host> hosts;
    qsizetype current = 0;
};
QMutex serversLock;
QHash<QString, Servers> servers;

Servers serversOf(const QString& name)
{
    QMutexLocker lock(&serversLock);
    return servers.value(name);
}

void setCurrent(const QString& name, qsizetype current)
{
    QMutexLocker lock(&serversLock);
    servers[name].current = current;
}

// A server of a list gets a short wait so a dead one does not hold up the others for the time-out.
constexpr int kSecondsPerHost = 5;

// Why a Galera node cannot be used: it answers but is not synced with the cluster (joining, a
// donor, cut off from the others); empty when it can, or when the server is no cluster node. A
// synced node's reads wait until it has applied what the cluster committed before them, so a row
// saved on another node is read as saved, as on one server.
QString unsyncedNode(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!exchange(db, [&q] { return q.exec(QStringLiteral("SHOW GLOBAL VARIABLES LIKE 'wsrep_on'")); }))
        throw DbError(q.lastError());
    if (!q.next() || q.value(1).toString().compare(QStringLiteral("ON"), Qt::CaseInsensitive) != 0)
        return {};
    if (!exchange(db, [&q] {
            return q.exec(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN "
                                         "('wsrep_ready', 'wsrep_local_state_comment')"));
        }))
        throw DbError(q.lastError());
    QHash<QString, QString> status;
    while (q.next())
        status.insert(q.value(0).toString().toLower(), q.value(1).toString());
    const QString state = status.value(QStringLiteral("wsrep_local_state_comment"));
    const QString ready = status.value(QStringLiteral("wsrep_ready"));
    if (state != QStringLiteral("Synced"))
        return QStringLiteral("é um nó do cluster que não está sincronizado (estado: %1)").arg(state);
    if (ready.compare(QStringLiteral("ON"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("é um nó do cluster que não está pronto (wsrep_ready: %1)").arg(ready);
    if (!exchange(db, [&q] { return q.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1")); }))
        throw DbError(q.lastError());
    return {};
}

// Opens `db` on the first of its servers, from the one it was on, that answers within
// `connectSeconds` (kSecondsPerHost at most when there are several) and is usable, with the
// session set up; `onlyCurrent` tries that first one alone. Throws DbError: with one server that
// answers its own error, else a message naming each server and why it was left.
void openFirstUsable(QSqlDatabase& db, int connectSeconds, bool onlyCurrent = false)
{
    const QString name = db.connectionName();
    Servers list = serversOf(name);
    if (list.hosts.isEmpty())
        list.hosts.append(Host{db.hostName(), db.port()});
    const qsizetype count = list.hosts.size();
    const int seconds = timeoutOf(db);
    const int perHost = count > 1 ? std::min(connectSeconds, kSecondsPerHost) : connectSeconds;
    QList<std::pair<Host, DbError>> left;
    bool unsynced = false;
    for (qsizetype i = 0; i < (onlyCurrent ? 1 : count); ++i) {
        const qsizetype n = (list.current + i) % count;
        const Host& host = list.hosts.at(n);
        db.close();
        db.setHostName(host.name);
        db.setPort(host.port);
        setTimeouts(db, perHost, seconds);
        QElapsedTimer clock;
        clock.start();
        try {
            const bool opened = [&] {
                // the short wait is for greeting only; every later read gets the whole time-out
                const auto whole = qScopeGuard([&] { setTimeout(db, seconds); });
                return exchange(db, [&db] { return openEncrypted(db); });
            }();
            if (!opened) {
                if (clock.elapsed() >= perHost * 1000 - 250)
                    throw timedOut(perHost, false, DbError::serverText(db.lastError()));
                throw DbError(db.lastError());
            }
            if (const QString why = unsyncedNode(db); !why.isEmpty()) {
                unsynced = true;
                throw DbError(QStringLiteral("O servidor do banco de dados %1.").arg(why), QString(), Fault::Refused);
            }
            prepareSession(db);
            setCurrent(name, n);
            return;
        } catch (const DbError& e) {
            db.close();
            left.append({host, e});
        }
    }
    // one server's own error says it all; a node out of sync is named
    if (left.size() == 1 && !unsynced)
        throw left.first().second;
    QStringList why;
    QStringList detail;
    Fault fault = left.first().second.fault();
    for (const auto& [host, e] : left) {
        why << QStringLiteral("%1: %2").arg(host.text(), e.message());
        if (!e.detail().isEmpty())
            detail << QStringLiteral("%1: %2").arg(host.text(), e.detail());
        if (e.fault() != fault)
            fault = Fault::Refused;
    }
    throw DbError(QStringLiteral("Nenhum servidor da configuração server (RETAGUARDA_DB_SERVER) pôde ser usado:\n")
                      + why.join(QLatin1Char('\n')),
                  detail.join(QLatin1Char('\n')), fault);
}

// Opens `db` again, waiting `connectSeconds` at most for a server to greet it; `onlyCurrent` tries
// the server it was on alone, and leaves the next one to try first when that fails.
void reopen(QSqlDatabase& db, int connectSeconds, bool onlyCurrent = false)
{
    const Session lost = sessionOf(db.connectionName());
    transactionDepth.remove(db.connectionName()); // the server ended it with the session
    try {
        openFirstUsable(db, connectSeconds, onlyCurrent);
    } catch (const DbError&) {
        if (onlyCurrent) {
            const Servers list = serversOf(db.connectionName());
            if (!list.hosts.isEmpty())
                setCurrent(db.connectionName(), (list.current + 1) % list.hosts.size());
        }
        throw;
    }
    // a statement the lost session left waiting on a lock must not run after the user was told it
    // did not; a server that restarted ended it already, and may have given its id to another session
    const Session now = sessionOf(db.connectionName());
    if (lost.id != 0 && lost.id != now.id && lost.host == now.host
        && std::abs(now.serverStarted - lost.serverStarted) <= 2) {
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
    {
        QMutexLocker lock(&sessionsLock);
        sessions.insert(db.connectionName(),
                        Session{q.value(1).toULongLong(), q.value(2).toLongLong(), Host{db.hostName(), db.port()}.text()});
    }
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
        reopen(db, 1, true);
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

void openOn(QSqlDatabase& db, const QList<Host>& hosts)
{
    {
        QMutexLocker lock(&serversLock);
        servers.insert(db.connectionName(), Servers{hosts, 0});
    }
    openFirstUsable(db, timeoutOf(db));
}

QSqlDatabase openCopy(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::cloneDatabase(defaultName(), name);
    {
        QMutexLocker lock(&serversLock);
        servers.insert(name, servers.value(defaultName()));
    }
    try {
        openFirstUsable(db, timeoutOf(db));
    } catch (...) {
        db = QSqlDatabase();
        closeCopy(name);
        throw;
    }
    return db;
}

void handOver(QSqlDatabase& db, QThread* thread)
{
    // the driver is what Qt asks which thread a connection belongs to
    db.driver()->moveToThread(thread);
}

void closeCopy(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    {
        QMutexLocker lock(&sessionsLock);
        sessions.remove(name);
    }
    transactionDepth.remove(name);
    {
        QMutexLocker lock(&serversLock);
        servers.remove(name);
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace db
