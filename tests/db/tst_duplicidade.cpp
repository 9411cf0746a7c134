/*
 * Checks that ResolverDuplicados removes one surplus line per duplicated product in each run and
 * returns how many it removed. Sheets are written and read as strings of letters: grava() turns a
 * string into rows and linhas() turns rows back into a string, so each case is just the text
 * before, after one run and after two.
 */
#include "TestDb.h"
#include "settlement/Duplicidade.h"

#include <QTest>

namespace {

// The products on a sheet's lines, one letter per line in product order: "AAB" is two lines of
// A (product 1) and one of B (product 2).
QString linhas(int idPedido)
{
    // Product 1 gives char(65), an A. group_concat yields null for a sheet without lines, which
    // ifnull turns into the empty text.
    return testdb::scalar(QStringLiteral("select ifnull(group_concat(char(64 + idProduto) order by idProduto separator ''), '')"
                                         " from estoqueficha where idPedido=%1")
                              .arg(idPedido))
        .toString();
}

void grava(int idPedido, const QString& produtos)
{
    // The reverse of linhas(): B is 66, so 66 - 64 stores product 2.
    for (QChar p : produtos)
        testdb::exec(QStringLiteral("insert into estoqueficha (idPedido, idProduto, preco, qnt, brindes, ativo)"
                                    " values (%1, %2, 10, 1, 0, 1)")
                         .arg(idPedido)
                         .arg(p.unicode() - 64));
}

} // namespace

class TestDuplicidade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { testdb::freshDatabase(); }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void oneLinePerDuplicatedProductEachRun_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois1");
        QTest::addColumn<QString>("depois2");
        QTest::newRow("two A and one B lose one A") << "AAB" << "AB" << "AB";
        QTest::newRow("three A need two runs") << "AAA" << "AA" << "A";
        QTest::newRow("A and B both doubled") << "AABB" << "AB" << "AB";
        QTest::newRow("no duplicates unchanged") << "ABC" << "ABC" << "ABC";
        QTest::newRow("no lines") << "" << "" << "";
    }
    void oneLinePerDuplicatedProductEachRun()
    {
        QFETCH(QString, antes);
        QFETCH(QString, depois1);
        QFETCH(QString, depois2);
        grava(7, antes);
        grava(8, "AAA"); // another sheet's duplicates are left alone
        QCOMPARE(linhas(7), antes);

        // The count equals the letters lost: AABB to AB returns 2, AAA to AA returns 1.
        QCOMPARE(ResolverDuplicados(7), int(antes.size() - depois1.size()));
        QCOMPARE(linhas(7), depois1);
        QCOMPARE(ResolverDuplicados(7), int(depois1.size() - depois2.size()));
        QCOMPARE(linhas(7), depois2);
        QCOMPARE(linhas(8), "AAA");
    }
};

QTEST_MAIN(TestDuplicidade)
#include "tst_duplicidade.moc"
