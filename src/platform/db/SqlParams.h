#pragma once
#include <QString>
#include <QStringList>

namespace db {

// A statement with ":name" parameters turned into positional "?" markers for the server.
// Names may repeat; markers inside quotes, back-quotes and comments are left alone.
struct PositionalSql {
    QString text;
    QStringList names; // one per marker, in order
};

PositionalSql toPositional(const QString& sql);

} // namespace db
