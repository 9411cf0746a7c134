/*
 * Runs the program's whole start-up inside the test process and checks which windows and message
 * boxes come up for a given configuration. Settings go in through RETAGUARDA_* environment
 * variables and a settings file path, so a test sets these first, then creates its recorders, then
 * calls runRetaguarda(). That call does not return while the login or main window is open, so the
 * user's actions are queued beforehand as timers that poll for the window they need. The
 * environment, the login's globals and the data module belong to the process, so what one run
 * leaves there would reach the next unless it is reset.
 */
#include "TestDb.h"
#include "app/Startup.h"
#include "shell/uDados.h"
#include "app/uLogin.h"
#include "app/uPrincipal.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The windows shown and hidden while the program runs, in order ("+TfrmLogin", "-TfrmLogin", ...).
class Janelas : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so windows need not be
    // known beforehand. The QApplication must already exist, and the destructor takes the filter
    // off before `vistas` goes away.
    Janelas() { qApp->installEventFilter(this); }
    ~Janelas() override { qApp->removeEventFilter(this); }
    QStringList vistas;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Child widgets get Show and Hide as well, and isWindow() leaves them out. isWidgetType()
        // comes first because it is what makes the cast valid: other objects pass through here
        // too.
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType()
            && static_cast<QWidget*>(o)->isWindow())
            vistas << (e->type() == QEvent::Show ? "+" : "-") + QString(o->metaObject()->className());
        // False lets the event go on to its receiver; true would swallow it and change the
        // behaviour being watched.
        return false;
    }
};

// Runs `step` on each turn of the event loop, whichever loop runs, until it returns true.
void quandoPronto(std::function<bool()> step)
{
    // The timer belongs to the application, not to this function, so it goes on firing inside the
    // modal loops that runRetaguarda() starts later. A step that captures locals by reference has
    // to finish before they go out of scope.
    auto* t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, [t, step] {
        if (step()) {
            // deleteLater() waits for the event loop, so the timer is stopped first and cannot run
            // the step a second time.
            t->stop();
            t->deleteLater();
        }
    });
    t->start(10);
}

// Hands the five connection settings to the next run. The values stay in the environment until
// they are overwritten or unset.
void usa(const DbSettings& s)
{
    qputenv("RETAGUARDA_DB_SERVER", s.server.toUtf8());
    qputenv("RETAGUARDA_DB_PORT", QByteArray::number(s.port));
    qputenv("RETAGUARDA_DB_NAME", s.database.toUtf8());
    qputenv("RETAGUARDA_DB_USER", s.user.toUtf8());
    qputenv("RETAGUARDA_DB_PASSWORD", s.password.toUtf8());
}

// Runs the program, which must stop before any window after one error box; `m` gets the box.
void paraAntesDeQualquerJanela(ui::Message& m)
{
    PromptRecorder prompts;
    Janelas janelas;
    // A failed check here returns from this helper only, so callers must look at
    // currentTestFailed() before they use `m`.
    QVERIFY(runRetaguarda() != 0);
    QCOMPARE(prompts.messages.size(), 1);
    // Copied out, since the recorder ends with this function.
    m = prompts.messages.first();
    QCOMPARE(m.icon, ui::Icon::Error);
    QVERIFY(janelas.vistas.isEmpty());
    QVERIFY(!DataModule1);
}

} // namespace

// The whole program through runRetaguarda(), with its settings in the environment.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Points at a file that is not created, so these tests take their settings from the
        // environment alone.
        qputenv("RETAGUARDA_CONFIG", m_config.filePath("nenhum.ini").toUtf8());
    }
    void init()
    {
        // These globals outlive a run: Esc in the login leaves TerminateRequested set, and a
        // successful login fills USUARIO.
        TerminateRequested = false;
        uLogin::USUARIO.clear();
        uLogin::Nivel.clear();
    }

    // `what` names the one setting that is spoiled, `weSay` the program's own sentence and
    // `serverSays` the words of the database server.
    void connectionFailureEndsBeforeAnyWindow_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("weSay");
        QTest::addColumn<QString>("serverSays");
        QTest::newRow("server unreachable") << "port" << "O servidor do banco de dados não aceitou a conexão." << "Can't connect";
        QTest::newRow("wrong password") << "password" << "O banco de dados recusou o acesso." << "Access denied";
        QTest::newRow("missing database") << "database" << "O banco de dados indicado na configuração não existe"
                                          << "Unknown database";
    }
    void connectionFailureEndsBeforeAnyWindow()
    {
        QFETCH(QString, what);
        QFETCH(QString, weSay);
        QFETCH(QString, serverSays);
        // Starts with the name of a database that does not exist. Only the "database" case keeps
        // it; the others get a fresh database below, so that the port or the password is the only
        // thing wrong.
        DbSettings s = testdb::settings("retaguarda_inexistente");
        if (what == "port")
            s.port = 1; // nothing listens there
        if (what == "password")
            s.password = "senha-errada-8c1f";
        if (what != "database")
            s.database = testdb::freshDatabase();
        // The run is later checked to leave DataModule1 null, so the one used to prepare the
        // database must be gone first.
        testdb::closeDataModule();
        usa(s);

        ui::Message m;
        paraAntesDeQualquerJanela(m);
        if (QTest::currentTestFailed())
            return;
        // one language: the server's words only as the detail
        QVERIFY2(m.text.startsWith("Não foi possível conectar ao banco de dados.\n" + weSay), qPrintable(m.text));
        QVERIFY2(!m.text.contains(serverSays), qPrintable(m.text));
        QVERIFY2(m.detail.contains(serverSays), qPrintable(m.detail));
        // Text and detail are searched together, because the password must not show up in either.
        QVERIFY2(!(m.text + m.detail).contains(s.password), qPrintable(m.detail));
    }

    // A setting start-up cannot go without stops it before any window, naming the setting and the
    // file read; the password is never shown.
    void missingSettingEndsBeforeAnyWindow_data()
    {
        QTest::addColumn<QString>("arquivo"); // the settings file's text; empty: no file
        QTest::addColumn<QStringList>("ambiente"); // NAME=value pairs set on top
        QTest::addColumn<QStringList>("faltam");
        QTest::addColumn<QString>("sobreOArquivo");
        QTest::newRow("no settings file") << QString() << QStringList() << QStringList({"server", "database", "user"})
                                          << "não existe";
        QTest::newRow("no database name")
            << "[database]\nserver=127.0.0.1\nuser=escritorio\npassword=segredo-4f2a\n" << QStringList()
            << QStringList({"database"}) << "do arquivo";
        // A key that is present with nothing after it counts as missing, just like an absent one.
        QTest::newRow("empty database name")
            << "[database]\nserver=127.0.0.1\ndatabase=\nuser=escritorio\npassword=segredo-4f2a\n" << QStringList()
            << QStringList({"database"}) << "do arquivo";
        // The file does give a user, but a variable that is set and empty wins over it, so the
        // user is reported as missing.
        QTest::newRow("user emptied by the environment")
            << "[database]\nserver=127.0.0.1\ndatabase=loja\nuser=escritorio\npassword=segredo-4f2a\n"
            << QStringList({"RETAGUARDA_DB_USER="}) << QStringList({"user"}) << "do arquivo";
    }
    void missingSettingEndsBeforeAnyWindow()
    {
        QFETCH(QString, arquivo);
        QFETCH(QStringList, ambiente);
        QFETCH(QStringList, faltam);
        QFETCH(QString, sobreOArquivo);
        QTemporaryDir dir;
        const QString path = dir.filePath("retaguarda.ini");
        if (!arquivo.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(arquivo.toUtf8());
            f.close();
            // A file that others can write brings up a warning box of its own, and the helper
            // accepts exactly one box.
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        const QByteArray antes = qgetenv("RETAGUARDA_CONFIG");
        // Runs on every way out, including the early returns hidden in QVERIFY.
        const auto volta = qScopeGuard([&] { qputenv("RETAGUARDA_CONFIG", antes); });
        qputenv("RETAGUARDA_CONFIG", path.toUtf8());
        // Values left by an earlier test would otherwise fill in the very settings that should be
        // missing.
        for (const char* v : {"RETAGUARDA_DB_SERVER", "RETAGUARDA_DB_PORT", "RETAGUARDA_DB_NAME", "RETAGUARDA_DB_USER",
                              "RETAGUARDA_DB_PASSWORD"})
            qunsetenv(v);
        // Splits at the first equals sign: "RETAGUARDA_DB_USER=" gives the name and an empty
        // value, so the variable is set, not unset.
        for (const QString& par : ambiente)
            qputenv(par.section('=', 0, 0).toUtf8().constData(), par.section('=', 1).toUtf8());

        ui::Message m;
        paraAntesDeQualquerJanela(m);
        if (QTest::currentTestFailed())
            return;
        // Checked both ways: with only the database name missing, "database (" must be in the text
        // while "server (" and "user (" must not.
        for (const QString& chave : QStringList{"server", "database", "user"})
            QVERIFY2(m.text.contains(chave + " (") == faltam.contains(chave), qPrintable(m.text));
        QVERIFY2(m.text.contains(path) && m.text.contains(sobreOArquivo), qPrintable(m.text));
        // The beginning of the password is enough to search for, so a shortened one would be
        // caught too.
        QVERIFY2(!m.text.contains("segredo"), qPrintable(m.text));
    }

    // A settings file others can change is told once in a message box, not only on the error output.
    void settingsOthersCanChangeAreToldOnce()
    {
        const QString arquivo = m_config.filePath("aberto.ini");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[database]\n");
        f.close();
        // Write permission for others is what calls for the warning.
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteOther));
        qputenv("RETAGUARDA_CONFIG", arquivo.toUtf8());
        DbSettings s = testdb::settings("retaguarda_inexistente");
        s.port = 1; // the run ends at the connection
        usa(s);
        PromptRecorder prompts;
        QVERIFY(runRetaguarda() != 0);
        qputenv("RETAGUARDA_CONFIG", m_config.filePath("nenhum.ini").toUtf8());
        // The warning comes first and does not stop the run; the connection error follows and ends
        // it.
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(prompts.messages.first().icon, ui::Icon::Warning);
        QVERIFY(prompts.messages.first().text.contains(arquivo));
        QCOMPARE(prompts.messages.last().icon, ui::Icon::Error);
    }

    void escInTheLoginEndsWithoutTheMainWindow()
    {
        DbSettings s = testdb::settings(comUsuario());
        usa(s);
        quandoPronto([] {
            auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
            // Until the login is both the modal and the active window the step returns false and
            // is tried again 10 ms later.
            if (!login || !login->isActiveWindow())
                return false;
            QTest::keyClick(login->ValorNome, Qt::Key_Escape);
            return true;
        });
        PromptRecorder prompts;
        Janelas janelas;
        // Leaving at the login is a normal end, so the exit code is 0, unlike a failed connection.
        QCOMPARE(runRetaguarda(), 0);
        QVERIFY(TerminateRequested);
        QCOMPARE(janelas.vistas, QStringList({"+TfrmLogin", "-TfrmLogin"}));
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!DataModule1);
        QVERIFY(!frmPrincipal);
    }

    // The login first; after it the main window, maximised, until its close box ends the program.
    void loginThenMainWindowUntilItsCloseBox()
    {
        usa(testdb::settings(comUsuario()));
        quandoPronto([] {
            auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
            if (!login || !login->isActiveWindow())
                return false;
            // Typed in lower case, though the row made by comUsuario() holds the login as ADMIN.
            QTest::keyClicks(login->ValorNome, "admin");
            QTest::keyClick(login->ValorNome, Qt::Key_Return);
            QTest::keyClicks(login->ValorSenha, "admin");
            QTest::keyClick(login->ValorSenha, Qt::Key_Return);
            return true;
        });
        bool maximised = false;
        // Polls from the beginning, next to the login's timer, and does nothing until the main
        // window is visible. The state is read before close(), and `maximised` is still alive
        // because the step runs inside runRetaguarda().
        quandoPronto([&] {
            if (!frmPrincipal || !frmPrincipal->isVisible())
                return false;
            maximised = frmPrincipal->isMaximized();
            frmPrincipal->close();
            return true;
        });
        PromptRecorder prompts;
        Janelas janelas;
        QCOMPARE(runRetaguarda(), 0);
        QCOMPARE(janelas.vistas, QStringList({"+TfrmLogin", "-TfrmLogin", "+TfrmPrincipal", "-TfrmPrincipal"}));
        QVERIFY(maximised);
        QVERIFY(prompts.messages.isEmpty());
        // The global takes the user's `nome`, not the `login` that was typed.
        QCOMPARE(uLogin::USUARIO, "ADMINISTRADOR");
        QVERIFY(!DataModule1);
    }

private:
    // A fresh database with the user ADMIN / admin, the data module closed again.
    QString comUsuario()
    {
        const QString name = testdb::freshDatabase();
        testdb::exec("insert into usuarios (id, nome, login, senha, nivel, ativo)"
                     " values (1, 'ADMINISTRADOR', 'ADMIN', 'admin', 1, 1)");
        testdb::closeDataModule();
        return name;
    }

    // The directory and its files are removed together with the test object.
    QTemporaryDir m_config;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
