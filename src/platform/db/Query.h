#pragma once
#include "platform/db/Dataset.h"

#include <QMap>
#include <QStringList>

class QSqlQuery;

namespace db {

// A statement on a connection, built as lines: clear sql, add lines, set param("name"), then
// open() (rows are read into memory) or execSql(). With an update table set, the current row
// can be edited, appended, posted (INSERT or UPDATE by id; a new id is read back) and deleted.
// Every failure throws DbError with the server's text.
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr, const QString& connectionName = QString());

    QStringList sql;
    QVariant& param(const QString& name) { return m_params[name.toLower()]; }
    void clearParams() { m_params.clear(); }

    void open();
    void execSql();
    void refresh();
    void close();

    int rowsAffected() const { return m_rowsAffected; }
    QVariant lastInsertId() const { return m_lastInsertId; }

    // The table whose rows this query edits; its key is "id".
    void setUpdateTable(const QString& table) { m_updateTable = table; }
    const QString& updateTable() const { return m_updateTable; }

protected:
    void writeRecord(bool inserting) override;
    void removeRecord(int row) override;

private:
    QSqlQuery run(const QString& statement, const QVariantList& values);
    QSqlQuery runSql();

    QString m_connection;
    QMap<QString, QVariant> m_params;
    QString m_updateTable;
    int m_rowsAffected = 0;
    QVariant m_lastInsertId;
};

// A record query over one whole table: its statement is "select * from <table>", and it edits
// that same table.
class Table : public Query {
    Q_OBJECT
public:
    explicit Table(const QString& table, QObject* parent = nullptr);
};

} // namespace db
