/*
 * Kills each of two programs with SIGSEGV while it waits on a database server that stays silent,
 * then checks that its working folder holds no core file. Mudo plays that server on a loopback
 * port, and its accepted connection is the signal that the program has got as far as connecting.
 * Every run gets a temporary folder and its own environment, so the rows share nothing.
 */
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A server that takes connections and never answers.
class Mudo {
public:
    // The port is left at 0, so the system picks a free one and getsockname tells which. If a step
    // fails, m_porta stays 0, which the test checks before going on.
    Mudo()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&a), n) == 0 && listen(m_fd, 4) == 0
            && getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            m_porta = ntohs(a.sin_port);
    }
    ~Mudo()
    {
        if (m_cliente >= 0)
            close(m_cliente);
        close(m_fd);
    }
    int porta() const { return m_porta; }
    // False on timeout or error. The accepted socket is kept open in m_cliente, since closing it
    // would end the client's wait and let the program move on before it is killed.
    bool esperaConexao(int ms)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, ms) != 1)
            return false;
        m_cliente = accept(m_fd, nullptr, nullptr);
        return m_cliente >= 0;
    }

private:
    int m_fd = -1;
    int m_cliente = -1;
    int m_porta = 0;
};

} // namespace

// A crash must not write the database password to a core file: each program that reads the
// settings is crashed while it holds them, with core files allowed, and leaves none.
class TestCoreDump : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void crashLeavesNoCore_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::newRow("retaguarda") << QStringLiteral("retaguarda");
        QTest::newRow("retaguarda-relatorios") << QStringLiteral("retaguarda-relatorios");
    }
    void crashLeavesNoCore()
    {
        QFETCH(QString, programa);
        // a server that takes the connection and never answers: the program waits there with the
        // password read
        Mudo servidor;
        QVERIFY(servidor.porta() > 0);
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The new folder holds no such file, so the connection values are the ones given in the
        // variables below.
        env.insert("RETAGUARDA_CONFIG", pasta.filePath("nenhum.ini"));
        env.insert("RETAGUARDA_DB_SERVER", "127.0.0.1");
        env.insert("RETAGUARDA_DB_PORT", QString::number(servidor.porta()));
        env.insert("RETAGUARDA_DB_NAME", "retaguarda");
        env.insert("RETAGUARDA_DB_USER", "escritorio");
        env.insert("RETAGUARDA_DB_PASSWORD", "segredo-do-banco");
        env.insert("RETAGUARDA_DB_TIMEOUT", "60");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(pasta.path()); // where a core file would go
        // Runs in the child before the program is loaded, so the test's own limit is untouched.
        // Under an inherited limit of zero no core would appear whatever the program did, and the
        // check would prove nothing.
        p.setChildProcessModifier([] {
            const rlimit semLimite{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_CORE, &semLimite);
        });
        QStringList args;
        if (programa == QLatin1String("retaguarda-relatorios"))
            args << "--rota" << "1" << "--relatorio" << "fichas" << "--usuario" << "ADMIN";
        // The programs are expected one folder above the one this test runs from.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../") + programa, args);
        QVERIFY(p.waitForStarted());
        QVERIFY2(servidor.esperaConexao(30000), "the program did not connect");

        ::kill(pid_t(p.processId()), SIGSEGV);
        QVERIFY(p.waitForFinished(30000));
        // Shows that the signal really ended the program; after a normal exit the absence of a
        // core file would mean nothing.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(pasta.path()).entryList({"core*"}, QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCoreDump)
#include "tst_coredump.moc"
