#pragma once
// What the benchmarks share: the settings of a server started by scripts/db, medians and timings.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "settlement/Settlement.h"
#include "shell/Settings.h"
#include "shell/uDados.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <ctime>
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

// The command line every benchmark takes: DBDIR [--database NAME] [--route ID] [--rounds N].
struct Options {
    QString dbdir;
    QString database;
    QString route;
    int rounds;
};

inline Options options(const QCoreApplication& app, int defaultRounds)
{
    QCommandLineParser args;
    args.addPositionalArgument(QStringLiteral("DBDIR"), QStringLiteral("folder of a server started by scripts/db"));
    args.addOption({QStringLiteral("database"), QStringLiteral("database name"), QStringLiteral("NAME"),
                    QStringLiteral("retaguarda")});
    args.addOption({QStringLiteral("route"), QStringLiteral("route id (default: the newest)"), QStringLiteral("ID")});
    args.addOption({QStringLiteral("rounds"), QStringLiteral("timed rounds"), QStringLiteral("N"),
                    QString::number(defaultRounds)});
    args.addHelpOption();
    args.process(app);
    if (args.positionalArguments().size() != 1)
        args.showHelp(2);
    return {args.positionalArguments().at(0), args.value(QStringLiteral("database")), args.value(QStringLiteral("route")),
            std::max(1, args.value(QStringLiteral("rounds")).toInt())};
}

// Runs `bench` and returns its exit status; a database error ends it with 2, the server's text on
// the standard error after `name`.
inline int run(const char* name, const std::function<int()>& bench)
{
    try {
        return bench();
    } catch (const db::DbError& e) {
        QTextStream(stderr) << name << ": " << e.message() << Qt::endl;
        return 2;
    }
}

// Opens DataModule1 on the benchmark's server.
inline void openDataModule(const Options& o)
{
    DataModule1 = new TDataModule1(serverSettings(o.dbdir, o.database));
}

// Opens DataModule1 on the benchmark's server and runs the route search of the chosen route.
inline void searchRoute(Settlement& s, const Options& o)
{
    openDataModule(o);
    s.AbreLista();
    if (!o.route.isEmpty() && !s.qryLista->locate(QStringLiteral("cod"), o.route.toLongLong()))
        throw db::DbError(QStringLiteral("no route %1").arg(o.route));
    if (!s.temRota())
        throw db::DbError(QStringLiteral("the database has no route"));
    s.Pesquisar();
}

// Runs a statement straight on the shared connection, forward-only, reading every value of every
// row; returns how many values were read.
inline qint64 readRaw(const QString& text, const QVariantList& values = {})
{
    QSqlQuery q(db::connection());
    q.setForwardOnly(true);
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(text);
    } else {
        ok = q.prepare(text);
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok)
        throw db::DbError(q.lastError());
    qint64 cells = 0;
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            cells += q.value(c).isValid();
    return cells;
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

// CPU time used so far, in milliseconds: by the server of folder `dir`, which runs on this machine
// (the run time of each of its threads, to the nanosecond: its connections' threads live as long as
// the connections), and by this process, every thread.
inline double serverCpuMs(const QString& dir)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(readFile(dir + QStringLiteral("/mysqld.pid"))));
    double ns = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (f.open(QIODevice::ReadOnly)) // a thread may end meanwhile
            ns += QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 0).toDouble();
    }
    return ns / 1e6;
}

inline double ownCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The time the server itself spent on the statements this program sent, on every connection it
// used (the shared one and the worker connections, their set-up included), from the server's
// statement events (performance_schema, which the server must run with: start it with
// scripts/db start DIR --performance-schema=ON). The server must serve this program alone while
// it runs. The statements that read or clear the events are left out.
class ServerClock {
public:
    ServerClock()
    {
        if (!value(QStringLiteral("select @@performance_schema")).toBool())
            throw db::DbError(QStringLiteral("the server runs without performance_schema: start it with"
                                             " scripts/db start DIR --performance-schema=ON"));
        run(QStringLiteral("update performance_schema.setup_consumers set enabled = 'YES'"
                           " where name in ('events_statements_current', 'events_statements_history_long')"));
    }

    struct Round {
        double ms;       // the program's
        double serverMs; // the server's, on the statements it was sent meanwhile, one after another
        int statements;
        int connections; // how many connections sent them
    };
    Round time(const std::function<void()>& work)
    {
        run(QStringLiteral("truncate table performance_schema.events_statements_history_long"));
        const double ms = millisecondsOf(work);
        QSqlQuery q = run(QStringLiteral("select coalesce(sum(timer_wait), 0) / 1e9, count(*), count(distinct thread_id) from %1")
                              .arg(events()));
        q.next();
        return {ms, q.value(0).toDouble(), q.value(1).toInt(), q.value(2).toInt()};
    }
    // The text of every statement `work` sent, sorted; as long as the server keeps them (1,024
    // characters unless performance_schema_max_sql_text_length says otherwise).
    QStringList sent(const std::function<void()>& work)
    {
        run(QStringLiteral("truncate table performance_schema.events_statements_history_long"));
        work();
        QSqlQuery q = run(QStringLiteral("select coalesce(sql_text, event_name) from %1").arg(events()));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        out.sort();
        return out;
    }
    int textLength() { return value(QStringLiteral("select @@performance_schema_max_sql_text_length")).toInt(); }

private:
    static QString events()
    {
        return QStringLiteral("performance_schema.events_statements_history_long where nesting_event_id is null"
                              " and coalesce(sql_text, '') not like '%performance_schema%'");
    }
    static QSqlQuery run(const QString& sql)
    {
        QSqlQuery q(db::connection());
        if (!q.exec(sql))
            throw db::DbError(q.lastError());
        return q;
    }
    static QVariant value(const QString& sql)
    {
        QSqlQuery q = run(sql);
        return q.next() ? q.value(0) : QVariant();
    }
};

// Whether `statements` are what `work` sends, as the server recorded them; prints what differs. The
// server keeps a text without its closing semicolons, and a long one cut at its text length, ending
// in "...". So a statement added to the code cannot be left out of a benchmark's list.
inline bool sameAsSent(ServerClock& clock, const std::function<void()>& work,
                       const QVector<db::Query::Sent>& statements, QTextStream& out)
{
    const int length = clock.textLength();
    QStringList listed;
    for (const db::Query::Sent& st : statements) {
        QString t = st.text.trimmed();
        while (t.endsWith(QLatin1Char(';')))
            t.chop(1);
        listed << t;
    }
    QStringList sent = clock.sent(work);
    const auto keeps = [length](const QString& whole, const QString& kept) {
        return whole == kept
               || (kept.endsWith(QStringLiteral("...")) && kept.toUtf8().size() >= length - 4
                   && whole.startsWith(kept.chopped(3)));
    };
    for (auto t = sent.begin(); t != sent.end();) {
        const auto same = std::find_if(listed.begin(), listed.end(), [&](const QString& l) { return keeps(l, *t); });
        if (same == listed.end()) {
            ++t;
            continue;
        }
        listed.erase(same);
        t = sent.erase(t);
    }
    if (sent.isEmpty() && listed.isEmpty())
        return true;
    for (const QString& t : sent)
        out << "  sent, not listed: " << t.left(160).simplified() << '\n';
    for (const QString& t : listed)
        out << "  listed, not sent: " << t.left(160).simplified() << '\n';
    return false;
}

// The routes a benchmark of the route search reports: the newest with about 100 sheets, as most
// routes have, and the newest of all, the large one; or the one given with --route.
inline QList<qint64> routesOf(const Options& o)
{
    if (!o.route.isEmpty())
        return {o.route.toLongLong()};
    QSqlQuery q(db::connection());
    if (!q.exec(QStringLiteral("select (select max(rota) from (select rota from pedidocliente where rota > 0"
                               " group by rota having count(*) between 90 and 110) t), (select max(id) from rotas)")))
        throw db::DbError(q.lastError());
    q.next();
    return {q.value(0).toLongLong(), q.value(1).toLongLong()};
}

} // namespace bancada
