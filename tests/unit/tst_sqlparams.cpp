/*
 * Checks how db::toPositional() turns :name markers into "?" and lists their names in order of
 * appearance. Each row gives a statement, the expected text and the expected names; the last test
 * adds a function that supplies values to be written straight into the text.
 */
#include "platform/db/SqlParams.h"

#include <QTest>

class TestSqlParams : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markers_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "select * from t where a = :a" << "select * from t where a = ?" << QStringList{"a"};
        // Names are not merged: three "?" need three entries, because the position in the list
        // tells which value each "?" takes.
        QTest::newRow("repeated name") << "(login = :paramNome or nome = :paramNome) and senha = :paramSenha"
                                       << "(login = ? or nome = ?) and senha = ?"
                                       << QStringList{"paramNome", "paramNome", "paramSenha"};
        QTest::newRow("inside quotes") << "select ':x', \"a:b\", `c:d` from t where e=:e"
                                       << "select ':x', \"a:b\", `c:d` from t where e=?" << QStringList{"e"};
        // Covers both ways of escaping a quote, backslash and doubling. If either ended the string
        // early, :x or :y would be taken for a marker.
        QTest::newRow("escaped quote") << "select 'it\\'s :x', 'a''b :y' , :z" << "select 'it\\'s :x', 'a''b :y' , ?"
                                       << QStringList{"z"};
        QTest::newRow("comments") << "select 1 -- :a\n, :b # :c\n/* :d */ , :e"
                                  << "select 1 -- :a\n, ? # :c\n/* :d */ , ?" << QStringList{"b", "e"};
        QTest::newRow("times and casts") << "select cast(x as time) = '10:30:00', a::b, :idRota"
                                         << "select cast(x as time) = '10:30:00', a::b, ?" << QStringList{"idRota"};
        // A name cannot start with a digit, and a colon right after a letter, as in x:y, starts no
        // marker.
        QTest::newRow("not a name") << "select :1, ': ', x:y" << "select :1, ': ', x:y" << QStringList{};
    }
    void markers()
    {
        QFETCH(QString, sql);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        const db::PositionalSql p = db::toPositional(sql);
        QCOMPARE(p.text, text);
        QCOMPARE(p.names, names);
    }

    // Values written into the text take the marker's place only where a marker would be.
    void literals()
    {
        // A null string means "no literal for this name", so :nome stays a "?".
        const auto literal = [](const QString& name) {
            return name == QLatin1String("rota") ? QStringLiteral("3000") : QString();
        };
        const db::PositionalSql p =
            db::toPositional("select ':rota' from t -- :rota\nwhere rota = :rota and nome like :nome and r2 = :rota",
                             literal);
        QCOMPARE(p.text, QStringLiteral("select ':rota' from t -- :rota\nwhere rota = 3000 and nome like ? and r2 = 3000"));
        // Both :rota became 3000 and left no "?", so neither may appear among the names.
        QCOMPARE(p.names, QStringList{"nome"});
    }
};

QTEST_APPLESS_MAIN(TestSqlParams)
#include "tst_sqlparams.moc"
