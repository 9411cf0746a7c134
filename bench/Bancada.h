#pragma once
// What the benchmarks share: the settings of a server started by scripts/db, medians and timings.
#include "platform/db/DbError.h"
#include "shell/Settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QVector>

#include <algorithm>
#include <functional>

namespace bancada {

inline QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll()).trimmed();
}

// The server in folder `dir` (its env and app-password), database `database`.
inline DbSettings serverSettings(const QString& dir, const QString& database)
{
    DbSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.database = database;
    s.password = readFile(dir + QStringLiteral("/app-password"));
    for (const QString& line : readFile(dir + QStringLiteral("/env")).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("DB_PORT=")))
            s.port = line.section(QLatin1Char('='), 1).toInt();
        else if (line.startsWith(QStringLiteral("DB_USER=")))
            s.user = line.section(QLatin1Char('='), 1);
    }
    return s;
}

inline double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
}

inline double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace bancada
