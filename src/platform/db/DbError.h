#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

namespace db {

// What kind of fault stopped an operation, as the user is told it.
enum class Fault {
    Other,           // the server refused the statement
    Lost,            // the link to the server broke
    Refused,         // no server answers at that address
    TimedOut,        // the server did not answer within the time-out
    Denied,          // user, password or rights
    UnknownDatabase, // the database of the settings is not on the server
    DiskFull,
    LockWait,        // another session holds the rows (lock wait time-out, deadlock)
};

// The class of a server's or driver's error, by its error number.
Fault faultOf(const QSqlError& e);
// The sentence the user reads for a fault.
QString faultText(Fault f);

// A failed database operation. message() is shown to the user as it is, in Portuguese; detail()
// is the server's own text, shown only as a detail of the message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& detail = QString(), Fault fault = Fault::Other);
    explicit DbError(const QSqlError& error);
    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }
    Fault fault() const { return m_fault; }
    // The message with the server's words under it, for an error output read by whoever mends it.
    QString fullText() const;
    // The server's and the driver's text alone.
    static QString serverText(const QSqlError& error);

private:
    QString m_message;
    QString m_detail;
    Fault m_fault;
};

} // namespace db
