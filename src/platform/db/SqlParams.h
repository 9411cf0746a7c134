#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace db {

// A statement with ":name" parameters turned into positional "?" markers for the server.
// Names may repeat; markers inside quotes, back-quotes and comments are left alone.
struct PositionalSql {
    QString text;
    QStringList names; // one per marker, in order
};

PositionalSql toPositional(const QString& sql);
// The same, but where `literal` gives a parameter's value as SQL text, that text takes the place of
// the marker (the name is then not listed); where it gives an empty text, the marker stays.
PositionalSql toPositional(const QString& sql, const std::function<QString(const QString& name)>& literal);

} // namespace db
