/*
 * Turns the comma-separated server setting into a list of hosts with ports, keeping the order
 * written. Each entry is trimmed, then split as bracketed, single-colon or bare name; the first
 * bad one throws a DbError quoting the text at fault, so no partial list is returned.
 */
#include "platform/db/Hosts.h"

#include "platform/db/DbError.h"

#include <QStringList>

namespace db {

namespace {
const QString kSetting = QStringLiteral("server (RETAGUARDA_DB_SERVER)");

// `what` is wrong in `where`, a piece of the setting as written
DbError badEntry(const QString& what, const QString& where)
{
    return DbError(QStringLiteral("A configuração %1 tem %2 em \"%3\". Liste os servidores separados por vírgula, "
                                  "cada um como servidor ou servidor:porta.")
                       .arg(kSetting, what, where));
}

int portOf(const QString& text, const QString& entry)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // toInt must accept the whole text, so "3306x", an empty port, 0 and 65536 are all refused.
    if (!ok || port < 1 || port > 65535)
        throw badEntry(QStringLiteral("uma porta inválida"), entry);
    return port;
}
} // namespace

QString Host::text() const
{
    // A colon in the name means IPv6; the brackets keep its last group apart from the port and let
    // parseHosts read the result back.
    const QString shown = name.contains(QLatin1Char(':')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
    return shown + QLatin1Char(':') + QString::number(port);
}

QList<Host> parseHosts(const QString& server, int port)
{
    if (server.trimmed().isEmpty())
        throw DbError(QStringLiteral("A configuração %1 está vazia.").arg(kSetting));
    QList<Host> hosts;
    for (const QString& raw : server.split(QLatin1Char(','))) {
        const QString entry = raw.trimmed();
        // "a,,b" or a trailing comma ends here; the whole setting is quoted because the entry
        // itself has nothing to show.
        if (entry.isEmpty())
            throw badEntry(QStringLiteral("um servidor vazio"), server);
        Host h{entry, port};
        if (entry.startsWith(QLatin1Char('['))) {
            const qsizetype close = entry.indexOf(QLatin1Char(']'));
            const QString rest = close < 0 ? QString() : entry.mid(close + 1);
            // "[::1]:3307" gives close 4 and rest ":3307", hence name "::1" and port 3307. A
            // missing "]" gives -1 and "[]" gives 1, both below 2.
            if (close < 2 || !(rest.isEmpty() || rest.startsWith(QLatin1Char(':'))))
                throw badEntry(QStringLiteral("um endereço inválido"), entry);
            h.name = entry.mid(1, close - 1);
            if (!rest.isEmpty())
                h.port = portOf(rest.mid(1), entry);
        } else if (entry.count(QLatin1Char(':')) == 1) {
            // more than one colon is an IPv6 address without a port
            h.name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
            if (h.name.isEmpty())
                throw badEntry(QStringLiteral("um servidor sem nome"), entry);
            h.port = portOf(entry.section(QLatin1Char(':'), 1).trimmed(), entry);
        }
        hosts.append(h);
    }
    return hosts;
}

} // namespace db
