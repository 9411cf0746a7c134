/*
 * Checks how a comma-separated server setting becomes a list of hosts, and which message a
 * malformed one raises. Accepted lists are compared through Host::text(), which shows the port
 * that was filled in; refused ones must throw DbError with the exact text for the user.
 */
#include "platform/db/DbError.h"
#include "platform/db/Hosts.h"

#include <QTest>

using db::Host;

// The `server` setting as a list of servers.
class TestHosts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An entry without a port takes the one passed as second argument, here 3307, and blanks
    // around entries are dropped. An address with several colons is read whole as IPv6, so "::1"
    // becomes "[::1]:3307"; giving it a port of its own takes brackets.
    void lista_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("one server, the port setting") << "db1" << QStringList{"db1:3307"};
        QTest::newRow("several, blanks around") << " db1 , db2:3310,10.0.0.3 " << QStringList{"db1:3307", "db2:3310", "10.0.0.3:3307"};
        QTest::newRow("IPv6 without a port") << "::1,fe80::2" << QStringList{"[::1]:3307", "[fe80::2]:3307"};
        QTest::newRow("IPv6 with a port") << "[::1]:3310,[fe80::2]" << QStringList{"[::1]:3310", "[fe80::2]:3307"};
    }
    void lista()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, esperado);
        QStringList lidos;
        for (const Host& h : db::parseHosts(server, 3307))
            lidos << h.text();
        QCOMPARE(lidos, esperado);
    }

    // Each refusal names the setting and shows the list as written.
    void listaInvalida_data()
    {
        // An empty entry is reported with the whole list, since there is nothing else to quote; a
        // bad port, name or address is reported with its own entry only, so "db1,db2:70000" quotes
        // just "db2:70000". The message for a blank setting carries no hint on the format.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("mensagem");
        const QString dica = QStringLiteral(" Liste os servidores separados por vírgula, cada um como servidor ou servidor:porta.");
        const QString nome = QStringLiteral("A configuração server (RETAGUARDA_DB_SERVER) ");
        QTest::newRow("empty entry") << "db1,,db2" << nome + "tem um servidor vazio em \"db1,,db2\"." + dica;
        QTest::newRow("trailing comma") << "db1, db2 ," << nome + "tem um servidor vazio em \"db1, db2 ,\"." + dica;
        QTest::newRow("blank entry") << "db1, ,db2" << nome + "tem um servidor vazio em \"db1, ,db2\"." + dica;
        QTest::newRow("only blanks") << "  " << nome + "está vazia.";
        QTest::newRow("port not a number") << "db1:abc" << nome + "tem uma porta inválida em \"db1:abc\"." + dica;
        QTest::newRow("port out of range") << "db1,db2:70000" << nome + "tem uma porta inválida em \"db2:70000\"." + dica;
        QTest::newRow("empty port") << "db1:" << nome + "tem uma porta inválida em \"db1:\"." + dica;
        QTest::newRow("port without a name") << ":3306" << nome + "tem um servidor sem nome em \":3306\"." + dica;
        QTest::newRow("IPv6 not closed") << "[::1:3306" << nome + "tem um endereço inválido em \"[::1:3306\"." + dica;
    }
    void listaInvalida()
    {
        QFETCH(QString, server);
        QFETCH(QString, mensagem);
        try {
            db::parseHosts(server, 3306);
            // Reached only when nothing was thrown; without it an accepted bad list would pass
            // unnoticed.
            QFAIL("accepted");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), mensagem);
        }
    }
};

QTEST_MAIN(TestHosts)
#include "tst_hosts.moc"
