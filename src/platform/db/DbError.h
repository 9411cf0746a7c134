#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

namespace db {

// A failed database operation. message() is the server's own text, shown to the user as it is.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    explicit DbError(const QSqlError& error);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace db
