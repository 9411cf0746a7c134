#pragma once
#include "platform/db/Hosts.h"

#include <QString>
#include <functional>

class QSqlDatabase;
class QSqlError;
class QThread;

namespace db {

// Name of the connection that queries use when they are given none: the program's one shared
// connection. A worker thread opens its own connection under another name.
QString defaultConnectionName();
void setDefaultConnectionName(const QString& name);
QSqlDatabase connection(const QString& name = QString());

// The session settings every connection of the program runs with: utf8mb4, and a sql_mode
// without ONLY_FULL_GROUP_BY so the grouped statements run on servers that default to it.
void prepareSession(QSqlDatabase& db);

// How long, in seconds, one exchange with the server may wait on `db`: connecting, each read and
// each write. Set before the connection opens; a copy of it keeps it.
void setTimeout(QSqlDatabase& db, int seconds);
// Replaces the connect options of `db` whose names begin with `prefix` by `options`, keeping the others.
void setConnectOptions(QSqlDatabase& db, const QString& prefix, const QStringList& options);
int timeoutOf(const QSqlDatabase& db);

// One exchange with the server on `db` (`call` returns false when it failed), the windows kept
// painted meanwhile (ServerWait.h). `waitedOut` tells whether it failed after the whole time-out.
bool exchange(const QSqlDatabase& db, const std::function<bool()>& call, bool* waitedOut = nullptr);

// Whether an error means the link to the server is gone (server restarted, time-out, link broken).
bool connectionLost(const QSqlError& e);
// Opens connection `name` again with its own settings and session set-up, and ends the server's
// side of the lost one, so a statement it left waiting can never run later. Throws DbError.
void reconnect(const QString& name = QString());
// After an exchange on connection `name` failed with `e`: an error other than a lost link is
// thrown as it is; a lost link is opened again and this returns. When the exchange had waited the
// whole time-out, the new connection gets a second at most and the action ends here either way,
// so the user hears within the time-out and a second; `written` says that what was sent may have
// been stored, which the message then says when the server stays silent.
void recover(const QString& name, const QSqlError& e, bool waitedOut, bool written);
// The message of an action stopped by a lost connection that was opened again.
QString reconnectedMessage();
// Whether a transaction is open on connection `name` in this thread.
bool inTransaction(const QString& name = QString());

// Begins a transaction; rolls back on destruction unless committed. Inside another transaction on
// the same connection it joins that one, which alone commits or rolls back.
class Transaction {
public:
    explicit Transaction(const QString& connectionName = QString());
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    QString m_name;
    bool m_open = false;
    bool m_outer = false;
};

} // namespace db

namespace db {
// Opens `db` on the first of `hosts` that answers within its connect time-out (5 seconds at most
// for each of several) and is usable: a Galera cluster node must be synced. The list stays with
// the connection: a lost one opens again on the server it was on when that answers, else on the
// next that does, and so do its copies. Throws DbError: with one server, its error; with several,
// naming each server and why it was left. The password is in neither.
void openOn(QSqlDatabase& db, const QList<Host>& hosts);
// A second connection with the settings and servers of the shared one, for a worker thread, on the
// server the shared one is on while that is usable: opened on the calling thread's side of the
// driver and used only by that thread. Throws DbError.
QSqlDatabase openCopy(const QString& name);
void closeCopy(const QString& name);
// Gives `db`, opened on the calling thread, to `thread`, which uses it from then on and alone.
// Called on the thread that opened it.
void handOver(QSqlDatabase& db, QThread* thread);
} // namespace db
