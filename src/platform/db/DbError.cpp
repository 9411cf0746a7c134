#include "platform/db/DbError.h"

#include <QSqlError>

namespace db {

Fault faultOf(const QSqlError& e)
{
    switch (e.nativeErrorCode().toInt()) {
    case 2006: // gone away
    case 2013: // lost during a query
    case 2055: // lost before the statement
    case 1927: // killed on the server
    case 4031: // ended by the server for inactivity
    case 1053: // server shutting down
        return Fault::Lost;
    case 2002: // no socket
    case 2003: // nothing listens on the port
    case 2005: // unknown host
    case 1040: // too many connections
    case 1129: // host blocked
        return Fault::Refused;
    case 1044: // no rights on the database
    case 1045: // wrong user or password
    case 1130: // host not allowed
    case 1142: // no rights on the table
    case 1143: // no rights on the column
    case 1227: // no rights for the command
    case 1698: // no password given
        return Fault::Denied;
    case 1049:
        return Fault::UnknownDatabase;
    case 1021: // disk full
    case 1114: // table full
        return Fault::DiskFull;
    case 1205: // lock wait time-out
    case 1213: // deadlock
        return Fault::LockWait;
    default:
        return Fault::Other;
    }
}

QString faultText(Fault f)
{
    switch (f) {
    case Fault::Lost: return QStringLiteral("A conexão com o banco de dados foi perdida.");
    case Fault::Refused:
        return QStringLiteral("O servidor do banco de dados não aceitou a conexão. "
                              "Verifique se ele está ligado e se a rede está funcionando.");
    case Fault::TimedOut: return QStringLiteral("O servidor do banco de dados não respondeu a tempo.");
    case Fault::Denied:
        return QStringLiteral("O banco de dados recusou o acesso. "
                              "Verifique o usuário, a senha e as permissões da configuração.");
    case Fault::UnknownDatabase:
        return QStringLiteral("O banco de dados indicado na configuração não existe no servidor.");
    case Fault::DiskFull:
        return QStringLiteral("O disco do servidor do banco de dados está cheio. "
                              "Nada foi gravado: avise o responsável pelo servidor.");
    case Fault::LockWait:
        return QStringLiteral("Outro usuário está alterando estes mesmos dados. "
                              "Nada foi gravado: tente de novo em instantes.");
    case Fault::Other: break;
    }
    return QStringLiteral("O banco de dados recusou a operação.");
}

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

DbError::DbError(const QString& message, const QString& detail, Fault fault)
    : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail), m_fault(fault)
{
}

QString DbError::fullText() const
{
    return m_detail.isEmpty() ? m_message : m_message + QStringLiteral("\n") + m_detail;
}

DbError::DbError(const QSqlError& error) : DbError(faultText(faultOf(error)), serverText(error), faultOf(error)) {}

} // namespace db
