#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

namespace db {

// A failed database operation. message() is shown to the user as it is: a Portuguese line, then
// the server's own text when the server refused.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    explicit DbError(const QSqlError& error);
    const QString& message() const { return m_message; }
    // The server's and the driver's text alone, for a caller that writes its own first line.
    static QString serverText(const QSqlError& error);

private:
    QString m_message;
};

} // namespace db
