/*
 * Checks how db::DbError sorts a QSqlError into a db::Fault by its error number, and which texts
 * it then offers. Each row pairs a number with the expected fault; the test builds an error with
 * fixed texts around it, so only the number can decide the outcome.
 */
#include "platform/db/DbError.h"

#include <QSqlError>
#include <QTest>

// Lets a fault be stored in a QVariant, as the columns of the test table need.
Q_DECLARE_METATYPE(db::Fault)

// What the user reads of a server's or driver's error: a Portuguese sentence by the error's
// number, the server's own words only as a detail.
class TestDbError : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classByErrorNumber_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<db::Fault>("falha");
        // The last entries cover the fallback: 1146 and 1644 are numbers without a class of their
        // own, and an error without a number must also give Other.
        const std::pair<const char*, db::Fault> casos[] = {
            {"2006", db::Fault::Lost},     {"2013", db::Fault::Lost},       {"2055", db::Fault::Lost},
            {"1927", db::Fault::Lost},     {"4031", db::Fault::Lost},       {"1053", db::Fault::Lost},
            {"2002", db::Fault::Refused},  {"2003", db::Fault::Refused},    {"2005", db::Fault::Refused},
            {"1040", db::Fault::Refused},  {"1129", db::Fault::Refused},    {"1044", db::Fault::Denied},
            {"1045", db::Fault::Denied},   {"1130", db::Fault::Denied},     {"1142", db::Fault::Denied},
            {"1143", db::Fault::Denied},   {"1227", db::Fault::Denied},     {"1698", db::Fault::Denied},
            {"1049", db::Fault::UnknownDatabase}, {"1021", db::Fault::DiskFull}, {"1114", db::Fault::DiskFull},
            {"1205", db::Fault::LockWait}, {"1213", db::Fault::LockWait},   {"1146", db::Fault::Other},
            {"1644", db::Fault::Other},    {"", db::Fault::Other},
        };
        // The empty number gets a readable row name in its place.
        for (const auto& [numero, falha] : casos)
            QTest::newRow(*numero ? numero : "sem número") << QString::fromLatin1(numero) << falha;
    }
    void classByErrorNumber()
    {
        QFETCH(QString, numero);
        QFETCH(db::Fault, falha);
        // QSqlError takes the driver's text first and the server's second; detail() is expected to
        // turn them round, with the server's words on top.
        const QSqlError erro("QMYSQL: Unable to execute query", "Server's own words", QSqlError::StatementError, numero);
        const db::DbError e(erro);
        QCOMPARE(e.fault(), falha);
        QCOMPARE(e.message(), db::faultText(falha));
        QCOMPARE(e.detail(), "Server's own words\nQMYSQL: Unable to execute query");
        QCOMPARE(e.fullText(), e.message() + "\n" + e.detail());
    }
};

QTEST_GUILESS_MAIN(TestDbError)
#include "tst_dberror.moc"
