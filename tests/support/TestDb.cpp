/*
 * Gives tests a throwaway database and the program's data module on top of it, then lets them add
 * and read rows and script the answers to message boxes. Connection details come from files in the
 * server's folder, and the account depends on whether RETAGUARDA_TEST_ROLE restricts the program.
 * Fixture statements go through a separate application-user connection in that case, and through
 * the program's own otherwise. DataModule1 is global state that must be open before a fixture
 * runs. Failed SQL and commands end in qFatal, which aborts the whole test program.
 */
#include "TestDb.h"

#include "platform/db/Connection.h"
#include "shell/uDados.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace testdb {

namespace {

QString dbDir()
{
    const QString dir = qEnvironmentVariable("RETAGUARDA_TEST_DBDIR");
    if (dir.isEmpty())
        qFatal("RETAGUARDA_TEST_DBDIR is not set: run the tests through ctest");
    return dir;
}

QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(f.readAll());
}

// Splitting is purely textual: "A;\nB;" gives "A" and "B;", and a semicolon that ends a line
// inside a string literal would split there too. Lines starting with -- are dropped after the
// split, so a chunk holding nothing else comes out empty and is skipped.
void run(QSqlDatabase db, const QString& statements)
{
    QSqlQuery q(db);
    for (const QString& s : statements.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        QStringList lines;
        for (const QString& l : s.split(QLatin1Char('\n')))
            if (!l.trimmed().startsWith(QStringLiteral("--")))
                lines.append(l);
        const QString sql = lines.join(QLatin1Char('\n')).trimmed();
        if (sql.isEmpty())
            continue;
        if (!q.exec(sql))
            qFatal("SQL failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
    }
}

QString role() { return qEnvironmentVariable("RETAGUARDA_TEST_ROLE"); }

// The account of database `name` that holds only role() (created by freshDatabase): named after it.
bool restricted(const QString& name, const QString& serverDir)
{
    // An empty name is never restricted, so settings() without arguments yields the application
    // user even when a role is set. The "t_" prefix must match the names freshDatabase builds.
    return !role().isEmpty() && !name.isEmpty() && serverDir.isEmpty() && name.startsWith(QStringLiteral("t_"));
}

// What fixtures read and write with: the application user's connection to the program's database.
QSqlDatabase fixtures()
{
    const QSqlDatabase program = db::connection();
    if (!restricted(program.databaseName(), QString()))
        return program;
    return applicationConnection(QStringLiteral("testfixtures"));
}

} // namespace

DbSettings settings(const QString& name, const QString& serverDir)
{
    const QString dir = serverDir.isEmpty() ? dbDir() : serverDir;
    DbSettings s;
    const QString env = readFile(dir + QStringLiteral("/env"));
    for (const QString& line : env.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first '=', so a value may itself contain that sign.
        const QString value = line.section(QLatin1Char('='), 1);
        if (key == QStringLiteral("DB_PORT"))
            s.port = value.toInt();
        else if (key == QStringLiteral("DB_USER"))
            s.user = value;
    }
    s.server = QStringLiteral("127.0.0.1");
    s.password = readFile(dir + QStringLiteral("/app-password")).trimmed();
    s.database = name;
    // The password stays the application user's, because accountWithRole creates the account with
    // that same one.
    if (restricted(name, serverDir))
        s.user = name;
    return s;
}

QString freshDatabase(const QString& serverDir)
{
    static int counter = 0;
    // The process id separates test programs running at once and the counter separates calls
    // within one, for example t_tst_x_4711_2. Cutting the application name to 20 characters keeps
    // the result within the server's 64-character limit for database names.
    const QString name = QStringLiteral("t_%1_%2_%3")
                             .arg(QCoreApplication::applicationName().left(20))
                             .arg(QCoreApplication::applicationPid())
                             .arg(++counter);
    closeDataModule();
    {
        const DbSettings s = settings(QString(), serverDir);
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("testadmin"));
        admin.setHostName(s.server);
        admin.setPort(s.port);
        admin.setUserName(s.user);
        admin.setPassword(s.password);
        if (!admin.open())
            qFatal("test server: %s", qPrintable(admin.lastError().text()));
        // USE makes the new database current on this connection, so the schema statements that
        // follow land in it.
        run(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;\nUSE `%1`")
                       .arg(name));
        run(admin, readFile(sourcePath(QStringLiteral("db/schema.sql"))));
        admin.close();
        // The rights script and the account must be in place before DataModule1 opens, since
        // settings() will then name that account as its user.
        if (restricted(name, serverDir)) {
            asAdministrator(QStringLiteral("USE `%1`;\n").arg(name) + readFile(sourcePath(QStringLiteral("db/permissoes.sql"))));
            accountWithRole(name, role());
        }
    }
    // Qt requires that no QSqlDatabase handle to a connection is left when it is removed; the
    // block above ends the life of `admin` first.
    QSqlDatabase::removeDatabase(QStringLiteral("testadmin"));
    DataModule1 = new TDataModule1(settings(name, serverDir));
    return name;
}

void carregaDemo(const QString& dia)
{
    const QString banco = db::connection().databaseName();
    const DbSettings s = settings();
    const QDir pasta(sourcePath(QStringLiteral("db/demo")));
    for (const QString& arquivo : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), s.password); // not on the command line
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The client honours --no-defaults only as its first argument; it keeps option files on
        // the machine from changing the connection.
        p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-h") + s.server,
                                            QStringLiteral("-P") + QString::number(s.port), QStringLiteral("-u") + s.user, banco});
        // A user variable lives for one session and each file gets its own client process, so it
        // is set again ahead of each file's statements.
        p.write(QStringLiteral("SET @demo_hoje = '%1';\n").arg(dia).toUtf8());
        p.write(readFile(pasta.filePath(arquivo)).toUtf8());
        // The client reads until end of input; left open, the channel would keep it waiting until
        // the five-minute limit.
        p.closeWriteChannel();
        if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            qFatal("demo file %s failed", qPrintable(arquivo));
    }
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(RG_SOURCE_DIR "/") + relative;
}

void serverCommand(const QString& command, const QString& serverDir, const QStringList& options)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(RG_SOURCE_DIR "/scripts/db"), QStringList{command, serverDir} + options);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qFatal("scripts/db %s %s failed", qPrintable(command), qPrintable(serverDir));
}

void closeDataModule()
{
    if (QSqlDatabase::contains(QStringLiteral("testfixtures")))
        QSqlDatabase::removeDatabase(QStringLiteral("testfixtures"));
    delete DataModule1;
    // Resetting the pointer makes a second close harmless, which matters because freshDatabase and
    // reopenDataModule both begin with one.
    DataModule1 = nullptr;
}

DbSettings reopenDataModule(const QString& name, int seconds, const QString& serverDir)
{
    closeDataModule();
    DbSettings s = settings(name, serverDir);
    // Has to be set before the constructor receives the settings.
    s.timeout = seconds;
    DataModule1 = new TDataModule1(s);
    return s;
}

QSqlDatabase rawConnection(const QString& name, const DbSettings& s)
{
    // Reusing a registered name replaces the earlier connection. The time-out in `s` is not
    // applied here.
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    c.setHostName(s.server);
    c.setPort(s.port);
    c.setUserName(s.user);
    c.setPassword(s.password);
    c.setDatabaseName(s.database);
    return c;
}

void exec(const QString& sql)
{
    run(fixtures(), sql);
}

void accountWithRole(const QString& user, const QString& role)
{
    // Granting a role does not activate it at login, hence SET DEFAULT ROLE. The three-argument
    // arg() substitutes in one pass, so a % in the password is not taken for a placeholder.
    asAdministrator(QStringLiteral("CREATE USER IF NOT EXISTS `%1`@'127.0.0.1' IDENTIFIED BY '%2';\n"
                                   "GRANT %3 TO `%1`@'127.0.0.1';\nSET DEFAULT ROLE %3 FOR `%1`@'127.0.0.1';\n")
                        .arg(user, settings().password, role));
}

bool restricted()
{
    return restricted(db::connection().databaseName(), QString());
}

QSqlDatabase applicationConnection(const QString& name)
{
    const QString database = db::connection().databaseName();
    QSqlDatabase c = QSqlDatabase::database(name, false);
    // An open connection is reused only while it is on the program's current database. After a
    // move from t_x_1 to t_x_2 it is closed and opened again with the new name.
    if (c.isValid() && c.isOpen() && c.databaseName() == database)
        return c;
    if (!c.isValid())
        c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    c.close();
    const DbSettings s = settings();
    c.setHostName(s.server);
    c.setPort(s.port);
    c.setUserName(s.user);
    c.setPassword(s.password);
    c.setDatabaseName(database);
    if (!c.open())
        qFatal("test server: %s", qPrintable(c.lastError().text()));
    return c;
}

void asAdministrator(const QString& sql, const QString& serverDir)
{
    const QString dir = serverDir.isEmpty() ? dbDir() : serverDir;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The socket file in `dir` selects the server, so no port is needed.
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + dir + QStringLiteral("/mysqld.sock"),
                                        QStringLiteral("-uroot")});
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("as administrator: SQL failed\n%s", qPrintable(sql));
}

QVariant scalar(const QString& sql)
{
    QSqlQuery q(fixtures());
    // A statement that returns no row is fatal as well; a NULL column comes back as a null
    // QVariant.
    if (!q.exec(sql) || !q.next())
        qFatal("SQL failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
    return q.value(0);
}

} // namespace testdb

PromptRecorder::PromptRecorder()
{
    m_previous = ui::Prompt::setHandler([this](const ui::Message& m) {
        messages.append(m);
        // Boxes with only an OK button use up no scripted answer: with answers {Yes}, an OK box
        // followed by two questions gets Ok, Yes, No.
        if (m.buttons == ui::Buttons::Ok)
            return ui::Answer::Ok;
        return answers.isEmpty() ? ui::Answer::No : answers.takeFirst();
    });
    m_previousBeep = ui::setBeepHandler([this] { ++beeps; });
}

PromptRecorder::~PromptRecorder()
{
    // The handlers capture `this`, so they must be gone before the object is. Nested recorders
    // have to end in reverse order for the right handlers to return.
    ui::Prompt::setHandler(m_previous);
    ui::setBeepHandler(m_previousBeep);
}
