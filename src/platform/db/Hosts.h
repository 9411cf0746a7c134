#pragma once
#include <QList>
#include <QString>

namespace db {

// One server of the `server` setting.
struct Host {
    QString name;
    int port = 0;
    // "name:port", as a message names it ("[name]:port" for an IPv6 address)
    QString text() const;
    bool operator==(const Host&) const = default;
};

// The servers of setting `server`: entries separated by commas, each "host" or "host:port"
// ("[address]:port" for an IPv6 address with a port), `port` for an entry that names none. An
// empty entry, or a port that is no port, throws DbError naming the setting.
QList<Host> parseHosts(const QString& server, int port);

} // namespace db
