#pragma once
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"
#include "shell/Settings.h"

#include <QSqlDatabase>

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// The test server started by ctest (scripts/db) and a fresh database per test case.
namespace testdb {

// Settings of the test server for database `name` (TCP on 127.0.0.1, the application user): the
// server ctest shares among all tests, or the one whose files live in `serverDir` (scripts/db).
// With RETAGUARDA_TEST_ROLE set (a role of db/permissoes.sql), the program's connection to a database
// of freshDatabase() is an account of that database holding only that role, and fixture rows still go
// in with the application user (exec, scalar, carregaDemo).
DbSettings settings(const QString& name = QString(), const QString& serverDir = QString());

// Makes a new database from db/schema.sql and opens DataModule1 on it, closing any earlier one.
// A test that stops a server uses its own (scripts/db start <its own dir>), never the shared one.
QString freshDatabase(const QString& serverDir = QString());
// Loads the demo (db/demo, in file order) into the database DataModule1 is on, with the command-line
// client as scripts/demo does, its newest sheet stamped on `dia` (YYYY-MM-DD).
void carregaDemo(const QString& dia);
// A file of the source tree, by its path from the top (e.g. "db/schema.sql").
QString sourcePath(const QString& relative);
// Runs scripts/db `command` (start, stop) on the server whose files live in `serverDir`, with the server
// `options` given to start; fails the test on an error.
void serverCommand(const QString& command, const QString& serverDir, const QStringList& options = {});
void closeDataModule();
// Opens the data module again on database `name` with a time-out of `seconds` for each exchange
// (a statement left waiting then ends with an error instead of hanging the test); its settings.
DbSettings reopenDataModule(const QString& name, int seconds, const QString& serverDir = QString());

// A connection `name` of the driver alone (no session set-up of the program) with settings `s`, not yet open.
QSqlDatabase rawConnection(const QString& name, const DbSettings& s);

// Runs statements on the shared connection (fixture rows); each call may hold several
// statements separated by ";\n". Fails the test on an error.
void exec(const QString& sql);
// Makes account `user`@127.0.0.1 of the shared test server, with the application user's password and
// `role` of db/permissoes.sql as its only, default, role.
void accountWithRole(const QString& user, const QString& role);
// Whether the program's connection holds only a role of db/permissoes.sql (RETAGUARDA_TEST_ROLE).
bool restricted();
// Connection `name` as the test server's own user to the program's database, opened on first use:
// a session outside the program, with every right. Remove it with QSqlDatabase::removeDatabase.
QSqlDatabase applicationConnection(const QString& name);
// Runs statements as the server's administrator (root, on its socket), for users and their rights: the
// shared server, or the one whose files live in `serverDir`. Fails the test on an error.
void asAdministrator(const QString& sql, const QString& serverDir = QString());
// The first column of the first row of a statement.
QVariant scalar(const QString& sql);

// The message of the database error `f` threw; empty when it threw none.
template <class F> QString errorOf(F&& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return QString();
}

// The database error `f` threw, when it threw one.
template <class F> std::optional<db::DbError> failureOf(F&& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace testdb

// Captures every message box and beep for the life of the object, answering from a script.
class PromptRecorder {
public:
    PromptRecorder();
    ~PromptRecorder();
    QList<ui::Message> messages;
    QList<ui::Answer> answers; // taken in order for Yes/No questions; when empty, questions get No
    int beeps = 0;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    // The last message with its detail under it: where the server's own words are shown.
    QString lastFull() const
    {
        return messages.isEmpty() ? QString() : messages.last().text + QLatin1Char('\n') + messages.last().detail;
    }

private:
    ui::Prompt::Handler m_previous;
    std::function<void()> m_previousBeep;
};
