#pragma once
#include <QString>

class QSqlDatabase;

namespace db {

// Name of the connection that queries use when they are given none: the program's one shared
// connection. A worker thread opens its own connection under another name.
QString defaultConnectionName();
void setDefaultConnectionName(const QString& name);
QSqlDatabase connection(const QString& name = QString());

// The session settings every connection of the program runs with: utf8mb4, and a sql_mode
// without ONLY_FULL_GROUP_BY so the grouped statements run on servers that default to it.
void prepareSession(QSqlDatabase& db);

// Begins a transaction; rolls back on destruction unless committed.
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
};

} // namespace db

namespace db {
// A second connection with the settings of the shared one, for a worker thread: opened on the
// calling thread's side of the driver and used only by that thread. Throws DbError.
QSqlDatabase openCopy(const QString& name);
void closeCopy(const QString& name);
} // namespace db
