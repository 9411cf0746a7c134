#include "shell/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;

    void write(QFileDevice::Permissions perms,
               const QByteArray& text = "[database]\nserver=db.local\nport=3307\ndatabase=loja\nuser=escritorio\n"
                                        "password=segredo\n")
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        QVERIFY(f.setPermissions(perms));
    }

private Q_SLOTS:
    void init()
    {
        path = dir.filePath("retaguarda.ini");
        qputenv("RETAGUARDA_CONFIG", path.toUtf8());
        for (const char* v : {"RETAGUARDA_DB_SERVER", "RETAGUARDA_DB_PORT", "RETAGUARDA_DB_NAME", "RETAGUARDA_DB_USER",
                              "RETAGUARDA_DB_PASSWORD", "RETAGUARDA_DB_TIMEOUT", "RETAGUARDA_IMPRESSORA_TEXTO"})
            qunsetenv(v);
    }

    void readsTheFileQuietlyWhenPrivate()
    {
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QStringList warnings;
        const DbSettings s = loadSettings(&warnings);
        QCOMPARE(s.server, "db.local");
        QCOMPARE(s.port, 3307);
        QCOMPARE(s.database, "loja");
        QCOMPARE(s.user, "escritorio");
        QCOMPARE(s.password, "segredo");
        QVERIFY(warnings.isEmpty());
    }

    void warnsWhenOthersCanReadWithoutShowingThePassword()
    {
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QStringList warnings;
        loadSettings(&warnings);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(path));
        QVERIFY(!warnings.first().contains("segredo"));
    }

    // Values are plain text: a password may hold commas, semicolons, "=" and quotes.
    void valuesArePlainText_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("password");
        QTest::newRow("comma") << QByteArray("password=a,b,c") << "a,b,c";
        QTest::newRow("semicolon") << QByteArray("password=x;y # z") << "x;y # z";
        QTest::newRow("equals and quote") << QByteArray("password=k=v'q") << "k=v'q";
        QTest::newRow("quoted keeps blanks") << QByteArray("password=\" a;b \"") << " a;b ";
        QTest::newRow("accents") << QByteArray("password=sEnhá") << "sEnhá";
    }
    void valuesArePlainText()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, password);
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              "; comment\n[outro]\npassword=no\n[database]\nuser=escritorio\n" + line + "\ntimeout=5\n");
        QStringList warnings;
        const DbSettings s = loadSettings(&warnings);
        QCOMPARE(s.password, password);
        QCOMPARE(s.user, "escritorio");
        QCOMPARE(s.timeout, 5);
    }

    void timeOutHasADefault()
    {
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QStringList warnings;
        QCOMPARE(loadSettings(&warnings).timeout, 60);
        qputenv("RETAGUARDA_DB_TIMEOUT", "2");
        QCOMPARE(loadSettings(&warnings).timeout, 2);
    }

    void warnsWhenOthersCanChangeIt_data()
    {
        QTest::addColumn<int>("others");
        QTest::newRow("group can write") << int(QFileDevice::WriteGroup);
        QTest::newRow("anyone can write") << int(QFileDevice::WriteOther);
    }
    void warnsWhenOthersCanChangeIt()
    {
        QFETCH(int, others);
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::Permission(others));
        QStringList warnings;
        loadSettings(&warnings);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains("alterado"));
    }

    void environmentOverridesEachKey()
    {
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("RETAGUARDA_DB_SERVER", "outro");
        qputenv("RETAGUARDA_DB_PASSWORD", "");
        QStringList warnings;
        const DbSettings s = loadSettings(&warnings);
        QCOMPARE(s.server, "outro");
        QCOMPARE(s.password, ""); // set but empty still overrides
        QCOMPARE(s.user, "escritorio");
    }

    void defaultsWithoutAFile()
    {
        qputenv("RETAGUARDA_CONFIG", dir.filePath("nao-existe.ini").toUtf8());
        QStringList warnings;
        const DbSettings s = loadSettings(&warnings);
        QCOMPARE(s.port, 3306);
        QVERIFY(s.server.isEmpty());
    }

    // The text printer is named in its own group; the database's keys do not name it.
    void textPrinter_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("printer");
        QTest::newRow("a CUPS queue") << QByteArray("[database]\nserver=a\n[impressao]\ntexto = EPSON_LX300\n") << "EPSON_LX300";
        QTest::newRow("a device file") << QByteArray("[Impressao]\ntexto=/dev/usb/lp0\n") << "/dev/usb/lp0";
        QTest::newRow("none") << QByteArray("[database]\ntexto=EPSON\n") << "";
    }
    void textPrinter()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, printer);
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner, text);
        QCOMPARE(textPrinterSetting(), printer);
        qputenv("RETAGUARDA_IMPRESSORA_TEXTO", "OUTRA");
        QCOMPARE(textPrinterSetting(), "OUTRA");
    }

    void defaultPathFollowsXdg()
    {
        qunsetenv("RETAGUARDA_CONFIG");
        qputenv("XDG_CONFIG_HOME", "/tmp/xdg");
        QCOMPARE(settingsPath(), "/tmp/xdg/retaguarda/retaguarda.ini");
    }
};

QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
