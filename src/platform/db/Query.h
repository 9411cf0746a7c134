#pragma once
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"

#include <QMap>
#include <QStringList>
#include <functional>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace db {

// A statement on a connection, built as lines: clear sql, add lines, set param("name"), then
// open() (rows are read into memory) or execSql(). With an update table set, the current row
// can be edited, appended, posted (INSERT or UPDATE by id; a new id is read back) and deleted.
// Every failure throws DbError with the server's text. A lost connection is opened again at once;
// the action is then refused with a message, except a statement that only reads, run once more.
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr, const QString& connectionName = QString());

    QStringList sql;
    QVariant& param(const QString& name) { return m_params[name.toLower()]; }
    void clearParams() { m_params.clear(); }

    void open();
    void execSql();
    // Runs a statement that deletes the row the user picked, then `atualiza` (what the window shows,
    // read again). A statement that deleted nothing found the row already gone: another clerk deleted
    // it; that ends, after `atualiza`, in DbError "Este registro foi excluído por outro usuário.".
    void execDelete(const std::function<void()>& atualiza);
    void refresh();
    void close();

    int rowsAffected() const { return m_rowsAffected; }
    QVariant lastInsertId() const { return m_lastInsertId; }

    // The table whose rows this query edits; its key is "id".
    void setUpdateTable(const QString& table) { m_updateTable = table; }
    const QString& updateTable() const { return m_updateTable; }

    // The longest text the update table's column `field` holds; 0 when not known or not text.
    int maxLength(const QString& field) const override;

    // Locks the current row where it is stored (run inside a transaction) and tells whether every
    // column still holds what was read: what a save checks, for a delete of the row too. A row that
    // is gone throws rowDeletedMessage().
    bool lockUnchanged();
    static QString rowChangedMessage();
    static QString rowDeletedMessage();
    // What open() and execSql() send: the text, values that can only be digits or a date written
    // into it, and the values bound to its markers.
    struct Sent {
        QString text;
        QVariantList values;
        bool operator==(const Sent&) const = default;
    };
    Sent sent() const;

protected:
    // Every value is checked against its column before anything is sent. An update or delete of a
    // row that is gone, or an update over a column someone else changed since it was read, is
    // refused with a message; in the second case the fresh row is shown.
    void writeRecord(bool inserting) override;
    void removeRecord(int row) override;

private:
    friend class ReadAhead;
    // Once: a statement that only reads runs again, once, on the connection opened again after a lost one.
    enum class Repeat { Never, Once };
    // One exchange on the connection, sent again on the connection opened again after a lost one
    // when `repeat` allows; `call` returns its failure, an invalid error when there was none.
    void send(Repeat repeat, const std::function<QSqlError(const QSqlDatabase&)>& call);
    QSqlQuery run(const QString& statement, const QVariantList& values, Repeat repeat);
    QSqlQuery runSql(Repeat repeat);
    // The server's refusal of a statement; one about a column names it by its label.
    DbError refusal(const QSqlError& e) const;
    void checkWritable() const;
    // The row just inserted as the server stored it (defaults, rounding): what a later edit compares with.
    void readBackInserted();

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
