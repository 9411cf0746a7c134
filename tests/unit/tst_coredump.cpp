#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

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
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("RETAGUARDA_CONFIG", pasta.filePath("nenhum.ini"));
        env.insert("RETAGUARDA_DB_SERVER", "127.0.0.1");
        env.insert("RETAGUARDA_DB_PORT", QString::number(servidor.serverPort()));
        env.insert("RETAGUARDA_DB_NAME", "retaguarda");
        env.insert("RETAGUARDA_DB_USER", "escritorio");
        env.insert("RETAGUARDA_DB_PASSWORD", "segredo-do-banco");
        env.insert("RETAGUARDA_DB_TIMEOUT", "60");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(pasta.path()); // where a core file would go
        p.setChildProcessModifier([] {
            const rlimit semLimite{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_CORE, &semLimite);
        });
        QStringList args;
        if (programa == QLatin1String("retaguarda-relatorios"))
            args << "--rota" << "1" << "--relatorio" << "fichas" << "--usuario" << "ADMIN";
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../") + programa, args);
        QVERIFY(p.waitForStarted());
        QVERIFY2(servidor.waitForNewConnection(30000), "the program did not connect");

        ::kill(pid_t(p.processId()), SIGSEGV);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(pasta.path()).entryList({"core*"}, QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCoreDump)
#include "tst_coredump.moc"
