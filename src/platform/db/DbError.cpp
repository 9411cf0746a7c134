#include "platform/db/DbError.h"

#include <QSqlError>

namespace db {

namespace {
QString serverText(const QSqlError& e)
{
    const QString server = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (server.isEmpty())
        return driver;
    if (driver.isEmpty())
        return server;
    return server + QStringLiteral("\n") + driver;
}
} // namespace

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

DbError::DbError(const QSqlError& error) : DbError(serverText(error)) {}

} // namespace db
