/*
 * Checks how loadSettings(), missingSettings(), textPrinterSetting() and the two path functions
 * combine a user's ini file, a workstation's ini file and the RETAGUARDA_ variables. Both files
 * live in temporary folders, reached through RETAGUARDA_CONFIG and XDG_CONFIG_DIRS. init() clears
 * files and variables before each test and each data row; the test then writes the files it needs,
 * sets variables and loads. The process environment and the two folders are shared by all tests,
 * so whatever a test changes lasts until the next init().
 */
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// One object runs all the slots, so both folders last for the whole run and are deleted with it.
class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The user's file, the one RETAGUARDA_CONFIG names after init(). It exists only once a test
    // calls write().
    QString path;
    QTemporaryDir machine; // stands for /etc/xdg
    // Same layout that systemSettingsPath() is expected to build: a folder of XDG_CONFIG_DIRS,
    // then retaguarda/retaguarda.ini.
    QString machinePath() const { return machine.filePath("retaguarda/retaguarda.ini"); }

    // The default mode is 0644, readable by anyone, which raises no warning as long as the text
    // holds no password. By default a failed QVERIFY returns from this helper alone: the test is
    // marked as failed, but its caller goes on.
    void writeMachine(const QByteArray& text, QFileDevice::Permissions perms = QFileDevice::ReadOwner
                                                                                | QFileDevice::WriteOwner
                                                                                | QFileDevice::ReadGroup
                                                                                | QFileDevice::ReadOther)
    {
        // QFile::open creates no folders. mkpath also succeeds when an earlier test has already
        // made this one.
        QVERIFY(QDir().mkpath(machine.filePath("retaguarda")));
        QFile f(machinePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        // The mode is set explicitly because that of a new file depends on the umask: under 077 it
        // would be 0600 and the access tests would see no other readers.
        QVERIFY(f.setPermissions(perms));
    }

    // The default text fills the whole connection but has no timeout line, which
    // timeOutHasADefault() relies on. The mode has no default, since it decides whether
    // loadSettings() warns.
    void write(QFileDevice::Permissions perms,
               const QByteArray& text = "[database]\nserver=db.local\nport=3307\ndatabase=loja\nuser=escritorio\n"
                                        "password=segredo\n")
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing flushes the buffered text, so the loader, which opens the file by itself, finds
        // it whole.
        f.close();
        QVERIFY(f.setPermissions(perms));
    }

private Q_SLOTS:
    // QTest calls this before each test function and, for tests with data, before each row.
    void init()
    {
        path = dir.filePath("retaguarda.ini");
        qputenv("RETAGUARDA_CONFIG", path.toUtf8());
        // A file left by the previous test would be merged into the next one's settings. Removing
        // a file that does not exist just returns false, which is fine here.
        QFile::remove(path);
        QFile::remove(machinePath());
        // The first folder, "vazio", is not created, so each test that uses the workstation's file
        // also checks that the search passes over a missing folder.
        qputenv("XDG_CONFIG_DIRS", (dir.filePath("vazio") + ":" + machine.path()).toUtf8());
        // These may come from the developer's shell or from an earlier test: tlsKeys(), for one,
        // leaves four of them set. A variable wins over the files, so a leftover would hide what a
        // test has written.
        for (const char* v : {"RETAGUARDA_DB_SERVER", "RETAGUARDA_DB_PORT", "RETAGUARDA_DB_NAME", "RETAGUARDA_DB_USER",
                              "RETAGUARDA_DB_PASSWORD", "RETAGUARDA_DB_TIMEOUT", "RETAGUARDA_IMPRESSORA_TEXTO",
                              "RETAGUARDA_DB_TLS", "RETAGUARDA_DB_TLS_CA", "RETAGUARDA_DB_TLS_CERT", "RETAGUARDA_DB_TLS_KEY"})
            qunsetenv(v);
    }

    void readsTheFileQuietlyWhenPrivate()
    {
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QStringList warnings;
        const DbSettings s = loadSettings(&warnings);
        QCOMPARE(s.server, "db.local");
        // 3307 rather than the default 3306, so the value can only have come from the file.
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
        // Mode 0644 opens the file to the group and to others, yet both together give a single
        // warning.
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(path));
        // "segredo" is the password in write()'s default text; the warning may end up on a
        // terminal or in a log, so it must not quote the file.
        QVERIFY(!warnings.first().contains("segredo"));
    }

    // Values are plain text: a password may hold commas, semicolons, "=" and quotes.
    void valuesArePlainText_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("password");
        QTest::newRow("comma") << QByteArray("password=a,b,c") << "a,b,c";
        // Neither ";" nor "#" starts a comment once inside a value.
        QTest::newRow("semicolon") << QByteArray("password=x;y # z") << "x;y # z";
        // Only the first "=" separates key from value: "password=k=v'q" gives "k=v'q", and a lone
        // quote stays.
        QTest::newRow("equals and quote") << QByteArray("password=k=v'q") << "k=v'q";
        // A surrounding pair of quotes is dropped and the blanks inside it are kept.
        QTest::newRow("quoted keeps blanks") << QByteArray("password=\" a;b \"") << " a;b ";
        QTest::newRow("accents") << QByteArray("password=sEnhá") << "sEnhá";
    }
    void valuesArePlainText()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, password);
        // The line under test sits between two known keys, so user and timeout show that it spoils
        // neither neighbour. The password=no under [outro] must be ignored, being in another
        // group.
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              "; comment\n[outro]\npassword=no\n[database]\nuser=escritorio\n" + line + "\ntimeout=5\n");
        QStringList warnings;
        const DbSettings s = loadSettings(&warnings);
        QCOMPARE(s.password, password);
        QCOMPARE(s.user, "escritorio");
        QCOMPARE(s.timeout, 5);
    }

    // The encryption's keys, each overridden by its variable.
    void tlsKeys()
    {
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              "[database]\nserver=db\ntls=required\ntls_ca=/etc/ssl/ca.pem\ntls_cert=/c.pem\ntls_key=/k.pem\n");
        QStringList warnings;
        DbSettings s = loadSettings(&warnings);
        QCOMPARE(s.tls.mode, "required");
        QCOMPARE(s.tls.ca, "/etc/ssl/ca.pem");
        QCOMPARE(s.tls.cert, "/c.pem");
        QCOMPARE(s.tls.key, "/k.pem");
        // The variables are set only after the file's values have been checked, so the second load
        // shows each one being replaced.
        qputenv("RETAGUARDA_DB_TLS", "verify");
        qputenv("RETAGUARDA_DB_TLS_CA", "/outra/ca.pem");
        // An empty variable counts as set: it clears the /c.pem of the file instead of letting it
        // through.
        qputenv("RETAGUARDA_DB_TLS_CERT", "");
        qputenv("RETAGUARDA_DB_TLS_KEY", "");
        s = loadSettings(&warnings);
        QCOMPARE(s.tls.mode, "verify");
        QCOMPARE(s.tls.ca, "/outra/ca.pem");
        QVERIFY(s.tls.cert.isEmpty());
        QVERIFY(s.tls.key.isEmpty());
    }

    void timeOutHasADefault()
    {
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QStringList warnings;
        // The file has no timeout line, so 60 is the built-in default. The variable set next takes
        // effect on the following call, so nothing may be cached between loads.
        QCOMPARE(loadSettings(&warnings).timeout, 60);
        qputenv("RETAGUARDA_DB_TIMEOUT", "2");
        QCOMPARE(loadSettings(&warnings).timeout, 2);
    }

    void warnsWhenOthersCanChangeIt_data()
    {
        QTest::addColumn<int>("others");
        // Only a write bit is added to 0600, giving 0620 here and 0602 below, so the warning
        // cannot come from somebody else being able to read.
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
        // Ties the test to one word of the message, which a rewording has to keep.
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
        // Points to a name that is not created; init() has also removed the workstation's file, so
        // neither file exists.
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
        // Blanks around "=" are not part of the value.
        QTest::newRow("a CUPS queue") << QByteArray("[database]\nserver=a\n[impressao]\ntexto = EPSON_LX300\n") << "EPSON_LX300";
        // The group matches in spite of its capital letter.
        QTest::newRow("a device file") << QByteArray("[Impressao]\ntexto=/dev/usb/lp0\n") << "/dev/usb/lp0";
        QTest::newRow("none") << QByteArray("[database]\ntexto=EPSON\n") << "";
    }
    void textPrinter()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, printer);
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner, text);
        // Takes no DbSettings: the function finds the files and the variable by itself.
        QCOMPARE(textPrinterSetting(), printer);
        // The variable wins in all three rows, even where no file names a printer.
        qputenv("RETAGUARDA_IMPRESSORA_TEXTO", "OUTRA");
        QCOMPARE(textPrinterSetting(), "OUTRA");
    }

    // A workstation's file serves every clerk; each one's own file overrides it key by key.
    void workstationFileUnderTheUsersOne_data()
    {
        QTest::addColumn<QByteArray>("user"); // empty: no user file
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("workstation's alone") << QByteArray() << "db.escritorio" << 3307 << "escritorio" << "";
        QTest::newRow("user adds the password") << QByteArray("[database]\npassword=minha\n") << "db.escritorio"
                                                << 3307 << "escritorio" << "minha";
        QTest::newRow("user overrides one key") << QByteArray("[database]\nserver=outro\nuser=maria\n") << "outro"
                                                << 3307 << "maria" << "";
        // "port=" hides the workstation's 3307, and the empty value then falls back to the default
        // 3306.
        QTest::newRow("an empty value still overrides") << QByteArray("[database]\nport=\n") << "db.escritorio"
                                                        << 3306 << "escritorio" << "";
    }
    void workstationFileUnderTheUsersOne()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, login);
        QFETCH(QString, password);
        // No password here, so the default 0644 is acceptable and the check for no warnings at the
        // end can hold.
        writeMachine("[database]\nserver=db.escritorio\nport=3307\ndatabase=loja\nuser=escritorio\n");
        if (!user.isEmpty())
            write(QFileDevice::ReadOwner | QFileDevice::WriteOwner, user);
        QStringList warnings;
        const DbSettings s = loadSettings(&warnings);
        QCOMPARE(s.server, server);
        QCOMPARE(s.port, port);
        QCOMPARE(s.database, "loja");
        QCOMPARE(s.user, login);
        QCOMPARE(s.password, password);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void theFirstWorkstationFolderWins()
    {
        QTemporaryDir other;
        QVERIFY(QDir().mkpath(other.filePath("retaguarda")));
        QFile f(other.filePath("retaguarda/retaguarda.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[database]\nserver=primeiro\n");
        f.close();
        writeMachine("[database]\nserver=segundo\n");
        // The order of the list decides: both files set the same key, so the server loaded tells
        // which one was read.
        qputenv("XDG_CONFIG_DIRS", (other.path() + ":" + machine.path()).toUtf8());
        QStringList warnings;
        QCOMPARE(loadSettings(&warnings).server, "primeiro");
        QCOMPARE(systemSettingsPath(), other.filePath("retaguarda/retaguarda.ini"));
    }

    // Every clerk reads the workstation's file: that is fine until it holds a password anyone can
    // read, or anyone but its owner can change it.
    void workstationFileAccess_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("perms");
        QTest::addColumn<bool>("warns");
        const int owner = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray semSenha = "[database]\nserver=db\n";
        const QByteArray comSenha = "[database]\nserver=db\npassword=segredo\n";
        QTest::newRow("no password, anyone reads") << semSenha << (owner | int(QFileDevice::ReadGroup | QFileDevice::ReadOther)) << false;
        // With a password, 0640 is accepted and 0604 is not: what counts is a reader outside the
        // group.
        QTest::newRow("password, group reads") << comSenha << (owner | int(QFileDevice::ReadGroup)) << false;
        QTest::newRow("password, anyone reads") << comSenha << (owner | int(QFileDevice::ReadOther)) << true;
        // Mode 0620 warns even without a password, since whoever can write the file can redirect
        // the connection.
        QTest::newRow("group can change it") << semSenha << (owner | int(QFileDevice::WriteGroup)) << true;
    }
    void workstationFileAccess()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, perms);
        QFETCH(bool, warns);
        writeMachine(text, QFileDevice::Permissions(perms));
        QStringList warnings;
        loadSettings(&warnings);
        QCOMPARE(!warnings.isEmpty(), warns);
        if (warns) {
            QVERIFY(warnings.first().contains(machinePath()));
            QVERIFY(!warnings.first().contains("segredo"));
        }
    }

    void missingSettingNamesEveryFileRead()
    {
        writeMachine("[database]\nserver=db\n");
        write(QFileDevice::ReadOwner | QFileDevice::WriteOwner, "[database]\nuser=maria\n");
        QStringList warnings;
        // The server comes from the workstation's file and the user from the clerk's, which leaves
        // database among the keys to be reported.
        const QString falta = missingSettings(loadSettings(&warnings));
        // The " (" ties the search to a listed key; the bare word could also turn up elsewhere in
        // the message.
        QVERIFY2(falta.contains("database") && !falta.contains("server (") && !falta.contains("user ("),
                 qPrintable(falta));
        QVERIFY2(falta.contains(machinePath()) && falta.contains(path), qPrintable(falta));
    }

    void defaultPathFollowsXdg()
    {
        // init() has set this variable, and it would take the place of the default path.
        qunsetenv("RETAGUARDA_CONFIG");
        qputenv("XDG_CONFIG_HOME", "/tmp/xdg");
        QCOMPARE(settingsPath(), "/tmp/xdg/retaguarda/retaguarda.ini");
    }
};

// Runs without creating a QCoreApplication, so the settings code must work without one.
QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
