/*
 * Opens the program's database connection under many TLS settings and checks whether each is
 * accepted, encrypted or refused. Setup makes the authorities and certificates with the openssl
 * tool, starts two servers that use them, and records each server's database and folder under the
 * short names "tls", "nome" and "sem". The cases turn such a name into settings, open the
 * connection with them, and ask the server which cipher the session uses. The last case passes the
 * same settings to the reports program and reads its error output. The data tables must use the
 * short names that setup recorded.
 */
#include "TestDb.h"
#include "platform/db/Connection.h"
#include "shell/uDados.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The encrypted link, on servers of this test's own with certificates made here: one whose certificate is
// for 127.0.0.1, one whose certificate is for another name, and the shared server, which has no TLS.
class TestTls : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QHash<QString, QString> m_bancos;   // server -> database
    QHash<QString, QString> m_pastas;   // server -> its files; empty: the shared one

    // Only builds the path. An empty name gives the folder itself, which initTestCase creates
    // before any file is written there.
    QString certs(const QString& file) const { return m_dir.filePath(QStringLiteral("certs/") + file); }

    static void openssl(const QStringList& args)
    {
        QProcess p;
        // What openssl writes to its error channel goes straight to the test's own, so the cause
        // of a failure is seen beside the failed check.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral("openssl"), args);
        QVERIFY(p.waitForFinished(60000));
        // waitForFinished only tells that the process ended, so the exit code is checked as well.
        // The arguments serve as the message, to show which call failed.
        QVERIFY2(p.exitCode() == 0, qPrintable(args.join(QLatin1Char(' '))));
    }

    // A key and a certificate `name`, for `subjectAltName`, signed by the CA `ca`.
    void certificado(const QString& name, const QString& altName, const QString& ca)
    {
        // The request made below carries only a common name, so the alternative name is added at
        // signing, from this extension file.
        QFile ext(certs(name + QStringLiteral(".ext")));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=" + altName.toUtf8() + "\n");
        // Closing writes the buffered text to disk; openssl is another process and would otherwise
        // find the file empty.
        ext.close();
        // With -nodes the key is stored without a passphrase, so a server can start with it
        // unattended.
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", certs(name + ".key"), "-subj", "/CN=" + name, "-out",
                 certs(name + ".csr")});
        // Signing reads the .crt and .key of `ca`, so autoridade must have run for that name.
        // -CAcreateserial makes the CA's serial number file when there is none yet.
        openssl({"x509", "-req", "-in", certs(name + ".csr"), "-CA", certs(ca + ".crt"), "-CAkey", certs(ca + ".key"),
                 "-CAcreateserial", "-days", "2", "-extfile", ext.fileName(), "-out", certs(name + ".crt")});
    }

    // With -x509 the request becomes a self-signed certificate at once, and certificado can then
    // sign with its key.
    void autoridade(const QString& name)
    {
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", certs(name + ".key"), "-subj",
                 "/CN=" + name, "-days", "2", "-out", certs(name + ".crt")});
    }

    // The certificate files must exist by now. The order matters: the folder is recorded first
    // because the next steps look it up, and the server has to be running before a database can be
    // made on it.
    void servidorComTls(const QString& server, const QString& cert)
    {
        m_pastas[server] = m_dir.filePath(server);
        testdb::serverCommand(QStringLiteral("start"), m_pastas[server],
                              {"--ssl-ca=" + certs("ca.crt"), "--ssl-cert=" + certs(cert + ".crt"),
                               "--ssl-key=" + certs(cert + ".key")});
        m_bancos[server] = testdb::freshDatabase(m_pastas[server]);
    }

    // Only fills in the settings and opens nothing. "sem" has no entry in m_pastas; as the method
    // is const, the lookup gives an empty folder and adds no entry, so cleanupTestCase does not
    // see one either.
    DbSettings configuracao(const QString& server, const QString& mode, const QString& ca) const
    {
        DbSettings s = testdb::settings(m_bancos[server], m_pastas[server]);
        s.tls.mode = mode;
        // An empty name has to stay empty: passed through certs it would become the path of the
        // certificates folder and count as a CA that was set.
        s.tls.ca = ca.isEmpty() ? QString() : certs(ca);
        return s;
    }

    // Opens the program's connection; the message when it could not.
    static QString abre(const DbSettings& s)
    {
        // Each attempt starts with no data module. If the constructor throws, the assignment below
        // does not happen, so DataModule1 stays as this call left it, which refuses checks.
        testdb::closeDataModule();
        return testdb::errorOf([&s] { DataModule1 = new TDataModule1(s); });
    }

    // The answer comes from the server's view of this session. The value is the second column of
    // the row, and it is empty when the link is not encrypted.
    static QString cifra(const QString& connection = QString())
    {
        QSqlQuery q(db::connection(connection));
        if (!q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) || !q.next())
            return QStringLiteral("erro: ") + q.lastError().text();
        return q.value(1).toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(certs(QString())));
        // The authorities come before the certificates they sign, and the certificates before the
        // servers that load them. "outra" signs nothing: it stands for a CA that did not issue the
        // server's certificate.
        autoridade(QStringLiteral("ca"));
        autoridade(QStringLiteral("outra"));
        certificado(QStringLiteral("servidor"), QStringLiteral("IP:127.0.0.1"), QStringLiteral("ca"));
        certificado(QStringLiteral("nome"), QStringLiteral("DNS:outro.exemplo"), QStringLiteral("ca"));
        // Signed by the same CA that servidorComTls gives the servers in --ssl-ca, so they accept
        // it from a client.
        certificado(QStringLiteral("cliente"), QStringLiteral("DNS:cliente"), QStringLiteral("ca"));
        servidorComTls(QStringLiteral("tls"), QStringLiteral("servidor"));
        servidorComTls(QStringLiteral("nome"), QStringLiteral("nome"));
        // No folder is recorded for this one, so cleanupTestCase, which goes through m_pastas,
        // leaves the shared server running.
        m_bancos[QStringLiteral("sem")] = testdb::freshDatabase();
        testdb::closeDataModule();
    }
    void cleanupTestCase()
    {
        testdb::closeDataModule();
        for (const QString& pasta : std::as_const(m_pastas))
            testdb::serverCommand(QStringLiteral("stop"), pasta);
    }

    // What each mode accepts: the shared connection, a worker's copy and the connection opened again
    // after a loss are all encrypted when the server says so.
    void opens_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("verify") << "tls" << "verify" << "ca.crt" << true;
        // With no mode set, the CA decides: with ca.crt the link is encrypted, while without it,
        // as in "nothing set" below, it stays plain even though this server offers TLS.
        QTest::newRow("a CA alone verifies") << "tls" << "" << "ca.crt" << true;
        QTest::newRow("required with a CA") << "tls" << "required" << "ca.crt" << true;
        QTest::newRow("required without a CA") << "tls" << "required" << "" << true;
        QTest::newRow("preferred without a CA") << "tls" << "preferred" << "" << true;
        // The same server and CA are refused under "verify" in refuses_data; "required" accepts
        // them because only the name is wrong.
        QTest::newRow("required checks no name") << "nome" << "required" << "ca.crt" << true;
        // "preferred" falls back to a plain link here, where "required" and "verify" refuse this
        // server.
        QTest::newRow("preferred on a server without TLS") << "sem" << "preferred" << "ca.crt" << false;
        QTest::newRow("off") << "tls" << "off" << "ca.crt" << false;
        QTest::newRow("nothing set") << "tls" << "" << "" << false;
    }
    void opens()
    {
        QFETCH(QString, server);
        QFETCH(QString, mode);
        QFETCH(QString, ca);
        QFETCH(bool, encrypted);
        const QString erro = abre(configuracao(server, mode, ca));
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(!cifra().isEmpty(), encrypted);

        const QString copia = QStringLiteral("tst_tls_copia");
        db::openCopy(copia);
        // The cipher is read while the copy is open but compared after it is closed: a failing
        // QCOMPARE returns at once and would leave the copy open.
        const QString daCopia = cifra(copia);
        db::closeCopy(copia);
        QCOMPARE(!daCopia.isEmpty(), encrypted);

        // The new session negotiates encryption afresh, so its cipher is asked for again.
        db::reconnect();
        QCOMPARE(!cifra().isEmpty(), encrypted);
    }

    // Refused before anything is read, with a message naming the setting, never the password.
    void refuses_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QString>("cert");
        QTest::addColumn<QString>("key");
        // A fragment that the error must contain, not the whole text.
        QTest::addColumn<QString>("message");
        const QString caSetting = QStringLiteral("tls_ca (RETAGUARDA_DB_TLS_CA)");
        QTest::newRow("another CA") << "tls" << "verify" << "outra.crt" << "" << "" << caSetting;
        // Given a CA, "required" does check who signed the certificate, though not the name in it.
        QTest::newRow("another CA, required") << "tls" << "required" << "outra.crt" << "" << "" << caSetting;
        QTest::newRow("another name") << "nome" << "verify" << "ca.crt" << "" << ""
                                      << "não é do nome 127.0.0.1 da configuração server (RETAGUARDA_DB_SERVER)";
        QTest::newRow("required, server without TLS")
            << "sem" << "required" << "" << "" << "" << "conexão criptografada, que a configuração tls (RETAGUARDA_DB_TLS) = required exige";
        QTest::newRow("verify, server without TLS")
            << "sem" << "verify" << "ca.crt" << "" << "" << "conexão criptografada, que a configuração tls (RETAGUARDA_DB_TLS) = verify exige";
        QTest::newRow("missing CA file") << "tls" << "verify" << "nenhum.crt" << "" << ""
                                         << "nenhum.crt da configuração " + caSetting + " não existe";
        // certs(".") is the certificates folder: it exists, so the row gets past the missing file
        // message, but it cannot be read as a file.
        QTest::newRow("unreadable CA file") << "tls" << "required" << "." << "" << ""
                                            << "da configuração " + caSetting + " não pode ser lido";
        // cliente.crt does exist, so the complaint has to be about the key.
        QTest::newRow("missing key file") << "tls" << "required" << "ca.crt" << "cliente.crt" << "nenhuma.key"
                                          << "da configuração tls_key (RETAGUARDA_DB_TLS_KEY) não existe";
        QTest::newRow("certificate without key") << "tls" << "required" << "ca.crt" << "cliente.crt" << ""
                                                 << "falta tls_key (RETAGUARDA_DB_TLS_KEY)";
        // "required" without a CA opens, as opens_data shows; "verify" has nothing to check
        // against and is refused.
        QTest::newRow("verify without CA") << "tls" << "verify" << "" << "" << "" << "falta " + caSetting;
        QTest::newRow("unknown mode") << "tls" << "sim" << "ca.crt" << "" << ""
                                      << "A configuração tls (RETAGUARDA_DB_TLS) vale \"sim\"";
    }
    void refuses()
    {
        QFETCH(QString, server);
        QFETCH(QString, mode);
        QFETCH(QString, ca);
        QFETCH(QString, cert);
        QFETCH(QString, key);
        QFETCH(QString, message);
        DbSettings s = configuracao(server, mode, ca);
        s.tls.cert = cert.isEmpty() ? QString() : certs(cert);
        s.tls.key = key.isEmpty() ? QString() : certs(key);
        const QString erro = abre(s);
        QVERIFY2(erro.contains(message), qPrintable(erro));
        QVERIFY(!erro.contains(s.password));
        QVERIFY(!DataModule1);
    }

    // A server that asks this user for a certificate gets the client's.
    void clientCertificate()
    {
        // REQUIRE X509 makes the server turn this account away unless the client presents a valid
        // certificate.
        testdb::asAdministrator(QStringLiteral("CREATE USER 'comcertificado'@'127.0.0.1' IDENTIFIED BY 'outra-senha-1' REQUIRE X509;\n"
                                               "GRANT SELECT ON `%1`.* TO 'comcertificado'@'127.0.0.1';")
                                    .arg(m_bancos[QStringLiteral("tls")]),
                                m_pastas[QStringLiteral("tls")]);
        DbSettings s = configuracao(QStringLiteral("tls"), QStringLiteral("verify"), QStringLiteral("ca.crt"));
        s.user = QStringLiteral("comcertificado");
        s.password = QStringLiteral("outra-senha-1");
        // The attempt without a certificate must fail first. It proves that the server asks for
        // one, so the success below is due to the two files added, the only settings that change.
        const QString semCertificado = abre(s);
        QVERIFY(!semCertificado.isEmpty());
        QVERIFY(!semCertificado.contains(s.password));
        s.tls.cert = certs(QStringLiteral("cliente.crt"));
        s.tls.key = certs(QStringLiteral("cliente.key"));
        const QString erro = abre(s);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QVERIFY(!cifra().isEmpty());
    }

    // The reports tool reads the same settings and keeps the same rules.
    void reportsTool()
    {
        // QVERIFY leaves a failing function with a bare return, so the lambda returns nothing and
        // hands the error text back through `erros`.
        const auto executa = [this](const QString& server, const QString& mode, const QString& ca, QString* erros) {
            const DbSettings s = configuracao(server, mode, ca);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Neither this file nor the folder below is ever created, which keeps settings stored
            // on the machine from mixing with those given in the environment.
            env.insert(QStringLiteral("RETAGUARDA_CONFIG"), m_dir.filePath(QStringLiteral("nenhum.ini")));
            env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_dir.filePath(QStringLiteral("nenhuma-pasta")));
            env.insert(QStringLiteral("RETAGUARDA_DB_SERVER"), s.server);
            env.insert(QStringLiteral("RETAGUARDA_DB_PORT"), QString::number(s.port));
            env.insert(QStringLiteral("RETAGUARDA_DB_NAME"), s.database);
            env.insert(QStringLiteral("RETAGUARDA_DB_USER"), s.user);
            env.insert(QStringLiteral("RETAGUARDA_DB_PASSWORD"), s.password);
            env.insert(QStringLiteral("RETAGUARDA_DB_TLS"), s.tls.mode);
            env.insert(QStringLiteral("RETAGUARDA_DB_TLS_CA"), s.tls.ca);
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../retaguarda-relatorios"),
                    {"--rota", "1", "--relatorio", "fichas", "--usuario", "ANA", "--formato", "texto"});
            QVERIFY(p.waitForFinished(60000));
            *erros = QString::fromUtf8(p.readAllStandardError());
            QVERIFY(!erros->contains(s.password));
        };
        QString erros;
        executa(QStringLiteral("sem"), QStringLiteral("required"), QString(), &erros);
        QVERIFY2(erros.contains(QStringLiteral("não foi possível conectar ao banco de dados: O servidor do banco de dados "
                                               "não aceitou uma conexão criptografada")),
                 qPrintable(erros));
        executa(QStringLiteral("nome"), QStringLiteral("verify"), QStringLiteral("ca.crt"), &erros);
        QVERIFY2(erros.contains(QStringLiteral("server (RETAGUARDA_DB_SERVER)")), qPrintable(erros));
        // Here the connection must succeed. Only a message about connecting counts as a failure;
        // other text on the error channel is ignored.
        executa(QStringLiteral("tls"), QStringLiteral("verify"), QStringLiteral("ca.crt"), &erros);
        QVERIFY2(!erros.contains(QStringLiteral("conectar")), qPrintable(erros));
    }
};

// The .moc file has to be included after the class, since the code moc generates for a Q_OBJECT
// class in a .cpp file needs its full definition.
QTEST_MAIN(TestTls)
#include "tst_tls.moc"
