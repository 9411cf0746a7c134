#include "platform/db/DbError.h"

#include <QSqlError>

namespace db {

QString DbError::serverText(const QSqlError& e)
{
    const QString server = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (server.isEmpty())
        return driver;
    if (driver.isEmpty())
        return server;
    return server + QStringLiteral("\n") + driver;
}

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

// What only an administrator can mend keeps the server's own words, under a line the user can read.
DbError::DbError(const QSqlError& error)
    : DbError(QStringLiteral("Erro no banco de dados:\n") + serverText(error))
{
}

} // namespace db
