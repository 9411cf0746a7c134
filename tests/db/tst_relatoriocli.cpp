/*
 * Runs the retaguarda-relatorios executable as a child process and judges it by exit code,
 * standard output, standard error and the files it writes. The executa overloads feed one another:
 * a database name becomes settings, settings become environment variables, and the last one starts
 * the program. init builds a database with the route fixture before each test and keeps its name
 * in m_banco; tests needing other data build another and must store its name there too, since that
 * is the database the child is sent to. Settings of the machine running the tests are masked, so a
 * run depends only on what the test passes.
 */
#include "Devedores.h"
#include "RotaAcerto.h"
#include "RotaSul.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// retaguarda-relatorios, run as the month-end batch runs it.

namespace {

// The code stays -1 when the program did not start, ran past the time limit or crashed, so it
// can't be mistaken for a real exit code. Output is kept as raw bytes because it may be a PDF.
struct Execucao {
    int codigo = -1;
    QByteArray saida;
    QString erros;
};

} // namespace

class TestRelatorioCli : public QObject {
    Q_OBJECT

    QString m_banco;
    // One folder serves all the tests and is deleted with the object, so files written by one test
    // are still there for the next.
    QTemporaryDir m_pasta;

    // Looks one level above the folder of the test binary, so the two must keep that relative
    // place in the build tree.
    static QString programa()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../retaguarda-relatorios");
    }

    // Settings from files alone: no user file, no workstation file, no RETAGUARDA_DB_* variable.
    QProcessEnvironment semConfiguracao() const
    {
        // A copy of the environment at this moment: a variable set with qputenv reaches the child
        // only if set before this call. RETAGUARDA_AGORA gets through, as the loop below removes
        // only the RETAGUARDA_DB_ names.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables point at paths that are never created, which keeps real configuration
        // files out of reach.
        env.insert("RETAGUARDA_CONFIG", m_pasta.filePath("nenhum.ini"));
        env.insert("XDG_CONFIG_DIRS", m_pasta.filePath("nenhuma-pasta"));
        // keys() returns a list of its own, so removing variables while walking it does no harm.
        for (const QString& nome : env.keys())
            if (nome.startsWith("RETAGUARDA_DB_"))
                env.remove(nome);
        return env;
    }

    // The password goes in the environment and not among the arguments, together with the other
    // settings.
    Execucao executa(const QStringList& args, const DbSettings& s, const QString& saidaPadrao = QString())
    {
        QProcessEnvironment env = semConfiguracao();
        env.insert("RETAGUARDA_DB_SERVER", s.server);
        env.insert("RETAGUARDA_DB_PORT", QString::number(s.port));
        env.insert("RETAGUARDA_DB_NAME", s.database);
        env.insert("RETAGUARDA_DB_USER", s.user);
        env.insert("RETAGUARDA_DB_PASSWORD", s.password);
        return executa(args, env, saidaPadrao);
    }
    Execucao executa(const QStringList& args, const QProcessEnvironment& env, const QString& saidaPadrao = QString())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        // With standard output sent to a file, nothing of it comes back through the pipe and saida
        // stays empty.
        if (!saidaPadrao.isEmpty())
            p.setStandardOutputFile(saidaPadrao);
        p.start(programa(), args);
        Execucao e;
        // Also false when the program can't be started. A child still running after 60 seconds is
        // killed when p is destroyed.
        if (!p.waitForFinished(60000))
            return e;
        // After a crash exitCode() has no meaning, hence -1.
        e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        e.saida = p.readAllStandardOutput();
        e.erros = QString::fromUtf8(p.readAllStandardError());
        return e;
    }
    // The usual way in: runs against the database m_banco names when the call is made.
    Execucao executa(const QStringList& args, const QString& saidaPadrao = QString())
    {
        return executa(args, testdb::settings(m_banco), saidaPadrao);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // When this fails QTest runs none of the tests, so a missing executable gives one clear
        // message instead of a failure in each.
        QVERIFY2(QFileInfo::exists(programa()), "build retaguarda-relatorios first");
        QVERIFY(m_pasta.isValid());
    }
    void init()
    {
        // The name is kept because the child opens its own connection and has to be told which
        // database was just built.
        m_banco = testdb::freshDatabase();
        testdb::exec(rotaSul);
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void writesEachReportAsText_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("linha5");
        // The same --usuario is given to every report, yet fichas, despesas and acerto print it
        // with its accents while ficha, cobrancas and prestacao print it without.
        QTest::newRow("fichas") << QStringList{"--relatorio", "fichas"} << "RELAÇÃO DE PRODUTOS"
                                << "IMPRESSO POR: JOSÉ DE SÁ" << "REGISTRO: 10";
        QTest::newRow("ficha") << QStringList{"--relatorio", "ficha", "--ficha", "12A"} << "IMPRESSAO DE FICHA DE VENDA"
                               << "IMPRESSO POR: JOSE DE SA" << "REGISTRO: 11";
        // The sheet is asked for as it is written, leading zero included; 07 is record 10 and 12A
        // is record 11.
        QTest::newRow("ficha by its number") << QStringList{"--relatorio", "ficha", "--ficha", "07"}
                                             << "IMPRESSAO DE FICHA DE VENDA" << "IMPRESSO POR: JOSE DE SA"
                                             << "REGISTRO: 10";
        // The value may also be joined to its option with an equals sign.
        QTest::newRow("cobrancas") << QStringList{"--relatorio=cobrancas"} << "COBRANCAS" << "IMPRESSO POR: JOSE DE SA"
                                   << "FICHA...: 7                  FORMA...:                     DATA....: 07/03/2024  VALOR...: 20,00";
        QTest::newRow("despesas") << QStringList{"--relatorio", "despesas"} << "RELAÇÃO DE DESPESAS"
                                  << "IMPRESSO POR: JOSÉ DE SÁ" << "------------------------------------------------"
                                                                   "------------------------------------------------";
        QTest::newRow("prestacao") << QStringList{"--relatorio", "prestacao"} << "PRESTACAO DE CONTAS"
                                   << "IMPRESSO POR: JOSE DE SA" << "DESPESAS:";
        QTest::newRow("acerto") << QStringList{"--relatorio", "acerto"} << "ACERTO DO VENDEDOR"
                                << "IMPRESSO POR: JOSÉ DE SÁ" << "DINHEIRO:";
    }
    void writesEachReportAsText()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, titulo);
        QFETCH(QString, usuario);
        QFETCH(QString, linha5);
        // Named after the data row, so no row can pass on a file left by another.
        const QString arquivo = m_pasta.filePath(QStringLiteral("%1.txt").arg(QTest::currentDataTag()));
        const Execucao e = executa(QStringList{"--rota", "1", "--usuario", "JOSÉ DE SÁ", "--formato", "texto",
                                               "--saida", arquivo} + args);
        QVERIFY2(e.codigo == 0, qPrintable(e.erros));
        // With --saida the report goes to the file and standard output must stay empty.
        QVERIFY(e.saida.isEmpty());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The space after the title makes sure it ends there, so a longer title with the same
        // beginning would not pass.
        QVERIFY(linhas.at(0).trimmed().startsWith(titulo + QLatin1Char(' ')));
        QCOMPARE(linhas.at(2).trimmed(), usuario);
        // Only the ends are trimmed, so the inner column spacing of the cobrancas line counts as
        // well.
        QCOMPARE(linhas.at(4).trimmed(), linha5);
    }

    // PDF on standard output, read back: the sheet list of route 1.
    void writesPdfToStandardOutput()
    {
        // Neither --formato nor --saida is given: PDF and standard output are what the program
        // falls back on.
        const Execucao e = executa({"--rota", "1", "--relatorio", "fichas", "--usuario", "ANA"});
        QVERIFY2(e.codigo == 0, qPrintable(e.erros));
        QVERIFY(e.saida.startsWith("%PDF-"));
        const QString pdf = m_pasta.filePath("fichas.pdf");
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(e.saida);
        // Closed before pdftotext starts, so that the whole PDF is on disk when it is read.
        f.close();
        QProcess p;
        // Needs pdftotext installed on the machine. -layout keeps the cells of a row on one line,
        // and the final "-" sends the text to standard output.
        p.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished(60000));
        QStringList linhas;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            linhas.append(l.simplified());
        // The product line can be followed by hand: 3 at 12,50 make 37,50.
        for (const char* esperada : {"RELAÇÃO DE PRODUTOS PÁGINA 1 de 1", "IMPRESSO POR: ANA", "FICHA...: 07",
                                     "2 CAFÉ TORRADO 500G 12,50 03 37,50", "TOTAL: 62,50", "FICHA...: 12A"})
            QVERIFY2(linhas.contains(QString::fromUtf8(esperada)), esperada);
    }

    // Code 2 stands for a command line refused as it is written, code 1 for one that is well
    // formed but fails on the data: a route, sheet or seller not found, or nothing to print.
    void refusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        // A valid route and user, to which the rows add the one thing that is wrong.
        const QStringList ok{"--rota", "1", "--usuario", "ANA"};
        QTest::newRow("nothing") << QStringList{} << 2 << "indique a rota com --rota";
        // The whole text has to be refused, not read as route 1 up to the semicolon; the count of
        // rotas at the end of the test shows that the table is still there.
        QTest::newRow("route not a number") << QStringList{"--rota", "1; drop table rotas", "--relatorio", "fichas"}
                                            << 2 << "rota inválida: 1; drop table rotas";
        QTest::newRow("unknown report") << ok + QStringList{"--relatorio", "vendas"} << 2
                                        << "relatório desconhecido: vendas";
        QTest::newRow("no user") << QStringList{"--rota", "1", "--relatorio", "fichas"} << 2 << "--usuario";
        QTest::newRow("sheet report without a sheet") << ok + QStringList{"--relatorio", "ficha"} << 2
                                                      << "indique a ficha com --ficha";
        QTest::newRow("sheet for another report") << ok + QStringList{"--relatorio", "despesas", "--ficha", "7"} << 2
                                                  << "--ficha só vale para o relatório ficha";
        QTest::newRow("unknown option") << ok + QStringList{"--relatorio", "fichas", "--copias", "2"} << 2
                                        << "opção desconhecida: --copias";
        QTest::newRow("option without value") << ok + QStringList{"--relatorio"} << 2 << "falta o valor de --relatorio";
        // A second --rota is an error, not a replacement for the first.
        QTest::newRow("repeated option") << ok + QStringList{"--relatorio", "fichas", "--rota", "2"} << 2
                                         << "--rota repetida";
        QTest::newRow("unknown format") << ok + QStringList{"--relatorio", "fichas", "--formato", "html"} << 2
                                        << "formato desconhecido: html";
        QTest::newRow("month not a month") << QStringList{"--mes", "2024-13", "--usuario", "ANA", "--relatorio", "mes"}
                                           << 2 << "mês inválido: 2024-13";
        QTest::newRow("route and month") << ok + QStringList{"--mes", "2024-05", "--relatorio", "mes"} << 2
                                         << "use --rota ou --mes, não os dois";
        // A month accepts just mes and acerto; the next row is the reverse, the month's report
        // asked for with a route.
        QTest::newRow("a route's report for a month")
            << QStringList{"--mes", "2024-05", "--usuario", "ANA", "--relatorio", "fichas"} << 2
            << "com --mes, use o relatório mes ou acerto";
        QTest::newRow("the month's report for a route") << ok + QStringList{"--relatorio", "mes"} << 2
                                                        << "indique o mês com --mes";
        QTest::newRow("csv of a route's report") << ok + QStringList{"--relatorio", "acerto", "--formato", "csv"} << 2
                                                 << "o formato csv só vale com --mes e para os relatórios receber e roteiro";
        QTest::newRow("unknown route") << QStringList{"--rota", "99", "--usuario", "ANA", "--relatorio", "fichas"} << 1
                                       << "rota 99 não encontrada";
        QTest::newRow("unknown sheet") << ok + QStringList{"--relatorio", "ficha", "--ficha", "9"} << 1
                                       << "ficha 9 não encontrada na rota 1";
        // Unlike receber, which also lists everyone, the collection list needs a seller or a
        // route.
        QTest::newRow("collection list of nobody") << QStringList{"--relatorio", "roteiro", "--usuario", "ANA"} << 2
                                                   << "indique o vendedor com --vendedor ou a rota com --rota";
        QTest::newRow("spreadsheet of a settlement report") << ok + QStringList{"--relatorio", "fichas", "--formato", "csv"}
                                                            << 2 << "o formato csv só vale com --mes e para os relatórios receber e roteiro";
        QTest::newRow("seller for a settlement report") << ok + QStringList{"--relatorio", "fichas", "--vendedor", "2"}
                                                        << 2 << "--vendedor só vale para os relatórios receber e roteiro";
        // Quote and dashes are part of the name looked for, and come back in the message exactly
        // as typed.
        QTest::newRow("unknown seller") << QStringList{"--relatorio", "receber", "--vendedor", "FULANO'; --", "--usuario", "ANA"}
                                        << 1 << "vendedor FULANO'; -- não encontrado";
        // Route 2 exists but has no expenses. The file name is relative, so it would land in the
        // folder the test makes current.
        QTest::newRow("nothing to print")
            << QStringList{"--rota", "2", "--usuario", "ANA", "--relatorio", "despesas", "--saida",
                           "despesas-rota-2.pdf"}
            << 1 << "Não há despesas lançadas";
    }
    void refusesBadArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        const QString anterior = QDir::currentPath();
        // The child inherits the current folder, which sends a relative --saida into the temporary
        // one. It is put back right after the run, before any check can leave the function.
        QDir::setCurrent(m_pasta.path());
        const Execucao e = executa(args);
        QDir::setCurrent(anterior);
        QCOMPARE(e.codigo, codigo);
        QVERIFY2(e.erros.contains(mensagem), qPrintable(e.erros));
        QVERIFY(e.saida.isEmpty());
        // A refused or empty report must not leave even an empty file behind.
        QVERIFY(!QFileInfo::exists(m_pasta.filePath("despesas-rota-2.pdf")));
        QCOMPARE(testdb::scalar("select count(*) from rotas").toInt(), 2);
    }

    // What customers owe, of everyone, of a seller by code or by name, of a route; as the window
    // lists and prints it, on 30/04/2026.
    void receivables_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("linhas");
        // The seller is found by name whatever the case. Sheet 01 has no figure from the route, so
        // the last two fields are empty; the empty last entry comes from the line break that ends
        // the final row.
        QTest::newRow("list of a seller by name, spreadsheet")
            << QStringList{"--relatorio", "receber", "--vendedor", "maria vendedora", "--formato", "csv"}
            << QStringList{"CLIENTE;CIDADE;BAIRRO;TELEFONE;VENDEDOR;ROTA;FICHA;EMISSÃO;VENCIMENTO;VALOR;PAGO;DESCONTO;"
                           "A RECEBER;DIAS;FAIXA;RESTA NA ROTA;DIVERGE",
                           "JOSÉ D'ÁVILA;ILHÉUS;PONTAL;(73)99999-0002;MARIA VENDEDORA;ROTA NORTE;01;02/12/2025;10/05/2026;"
                           "33,00;0,00;0,00;33,00;0;A VENCER;;",
                           ""};
        // Seller 2 owes 310,01 over nine sheets and route 11 has one of 33,00, which together make
        // the 343,01 of the row for everyone.
        QTest::newRow("collection list of a seller by code")
            << QStringList{"--relatorio", "roteiro", "--vendedor", "2", "--formato", "texto"}
            << QStringList{"VENDEDOR: JOÃO VENDEDOR", "CIDADE: ITABUNA - BA", "TOTAL A RECEBER (9 FICHAS): 310,01"};
        // The heading of a route names its seller too.
        QTest::newRow("list of a route")
            << QStringList{"--relatorio", "receber", "--rota", "11", "--formato", "texto"}
            << QStringList{"ROTA: ROTA NORTE - MARIA VENDEDORA", "TOTAL A RECEBER 1 33,00"};
        QTest::newRow("everyone") << QStringList{"--relatorio", "receber", "--formato", "texto"}
                                  << QStringList{"TODOS OS VENDEDORES", "TOTAL A RECEBER 10 343,01"};
    }
    void receivables()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, linhas);
        // Takes the place of the database init has just built. Without storing the new name the
        // child would read the route fixture instead.
        m_banco = testdb::freshDatabase();
        testdb::exec(devedores);
        // Fixes the program's clock so that delays don't change with the day of the run. It must
        // be set before executa copies the environment, and is removed before the first check so
        // that no later test inherits it.
        qputenv("RETAGUARDA_AGORA", "2026-04-30T08:00:00");
        const Execucao e = executa(args + QStringList{"--usuario", "ANA"});
        qunsetenv("RETAGUARDA_AGORA");
        QVERIFY2(e.codigo == 0, qPrintable(e.erros));
        const QString saida = QString::fromUtf8(e.saida);
        if (args.contains("csv")) {
            // The UTF-8 mark is checked on the raw bytes and its three bytes are cut off before
            // the lines are compared. The spreadsheet is compared whole, so an extra row fails.
            QVERIFY(e.saida.startsWith("\xEF\xBB\xBF"));
            QCOMPARE(QString::fromUtf8(e.saida.mid(3)).split("\r\n"), linhas);
            return;
        }
        QStringList simples;
        for (const QString& l : saida.split('\n'))
            simples << l.simplified();
        // In the text report a line needs only to contain the expected words; neither its place
        // nor the other lines are checked.
        for (const QString& l : linhas)
            QVERIFY2(std::any_of(simples.cbegin(), simples.cend(), [&](const QString& s) { return s.contains(l); }),
                     qPrintable(l));
    }

    // The month: its report, its sellers' balances and its spreadsheet, on the balance fixture.
    void writesTheMonth_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("linhas"); // how lines of the output start, blanks squeezed
        // A route takes two printed lines: the second begins with the uncollected count and ends
        // with expenses and the two balances, 365,75, -76,50 and 93,15.
        QTest::newRow("mes") << QStringList{"--relatorio", "mes", "--formato", "texto"}
                             << QStringList{"PERÍODO: 01/05/2024 A 31/05/2024", "JOÃO VENDEDOR",
                                            "1 ROTA LESTE FECHADA 2 350,50 105,15 100,00 207,25 25,00",
                                            "0 0,00 0,00 365,75 -76,50 93,15", "2 ROTA OESTE ABERTA 0 0,00 0,00 0,00 0,00 0,00",
                                            "TOTAL DO PERÍODO 2 350,50 105,15 100,00 207,25 25,00", "DINHEIRO 150,25"};
        // The sign reads differently in the two balances: the company owes the seller when cash is
        // negative (-76,50) and when commission is positive (93,15). Zero is QUITADO.
        QTest::newRow("acerto") << QStringList{"--relatorio", "acerto", "--formato", "texto"}
                                << QStringList{"ROTA LESTE - JOÃO VENDEDOR", "(+) COBRANÇAS EM DINHEIRO 150,25",
                                               "(-) VALES 42,00", "SALDO...: -76,50 A EMPRESA DEVE",
                                               "SALDO...: 93,15 A EMPRESA DEVE", "ROTA OESTE - JOÃO VENDEDOR",
                                               "SALDO...: 0,00 QUITADO"};
        // Rows are split at the line feed alone, so the carriage return that ends each row remains
        // and is part of what is expected.
        QTest::newRow("csv") << QStringList{"--relatorio", "mes", "--formato", "csv"}
                             << QStringList{"\xEF\xBB\xBFROTA;NOME DA ROTA;VENDEDOR;SITUAÇÃO;FICHAS;VENDAS;COMISSÃO;A VISTA;"
                                            "COBRANÇAS;DINHEIRO;CARTÃO;PIX;TRANFERÊNCIA;DEPÓSITO;REPASSES;NÃO COBR.;"
                                            "VL. NÃO COBR.;DEVOLUÇÕES;DESPESAS;SALDO DINHEIRO;SALDO COMISSÃO;MENSAGEM\r",
                                            "1;ROTA LESTE;JOÃO VENDEDOR;FECHADA;2;350,50;105,15;100,00;207,25;150,25;0,00;"
                                            "50,00;0,00;0,00;25,00;0;0,00;0,00;365,75;-76,50;93,15;\r",
                                            ";SUBTOTAL;JOÃO VENDEDOR;;2;350,50;105,15;100,00;207,25;150,25;0,00;50,00;0,00;"
                                            "0,00;25,00;0;0,00;0,00;365,75;-76,50;93,15;\r"};
        // cash 150,25 + 40,00 - 144,75 - 80,00 - 42,00; commission 105,15 + 30,00 - 42,00
        QTest::newRow("acerto csv")
            << QStringList{"--relatorio", "acerto", "--formato", "csv"}
            << QStringList{"\xEF\xBB\xBFROTA;NOME DA ROTA;VENDEDOR;SITUAÇÃO;COBRANÇAS EM DINHEIRO;VENDAS A VISTA EM DINHEIRO;"
                           "DESPESAS DA VIAGEM;ENTREGUE À EMPRESA;VALES;SALDO DINHEIRO;DINHEIRO: QUEM DEVE;"
                           "COMISSÃO DAS FICHAS;COMISSÃO DAS VENDAS A VISTA;SALDO COMISSÃO;COMISSÃO: QUEM DEVE;MENSAGEM\r",
                           "1;ROTA LESTE;JOÃO VENDEDOR;FECHADA;150,25;40,00;144,75;80,00;42,00;-76,50;A EMPRESA DEVE;"
                           "105,15;30,00;93,15;A EMPRESA DEVE;\r",
                           "2;ROTA OESTE;JOÃO VENDEDOR;ABERTA;0,00;0,00;0,00;0,00;0,00;0,00;QUITADO;0,00;0,00;0,00;QUITADO;\r",
                           ";SUBTOTAL;JOÃO VENDEDOR;;150,25;40,00;144,75;80,00;42,00;-76,50;A EMPRESA DEVE;"
                           "105,15;30,00;93,15;A EMPRESA DEVE;\r",
                           ";TOTAL DO PERÍODO;;;150,25;40,00;144,75;80,00;42,00;-76,50;;105,15;30,00;93,15;;\r"};
    }
    void writesTheMonth()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, linhas);
        // As in receivables, the new name must go into m_banco before the program runs.
        m_banco = testdb::freshDatabase();
        testdb::exec(rotaAcerto);
        const Execucao e = executa(QStringList{"--mes", "2024-05", "--usuario", "ANA"} + args);
        QVERIFY2(e.codigo == 0, qPrintable(e.erros));
        QStringList saida;
        for (const QString& l : QString::fromUtf8(e.saida).split(QLatin1Char('\n')))
            saida << (args.contains("csv") ? l : l.simplified());
        for (const QString& l : linhas)
            QVERIFY2(std::any_of(saida.begin(), saida.end(), [&l](const QString& s) { return s.startsWith(l); }),
                     qPrintable(l + "\n---\n" + saida.join('\n')));
    }

    void helpInPortuguese()
    {
        // Asking for help is a success, with code 0 and the text on standard output, though no
        // route, user or report is given.
        const Execucao e = executa({"--help"});
        QCOMPARE(e.codigo, 0);
        const QString ajuda = QString::fromUtf8(e.saida);
        QVERIFY(ajuda.startsWith(QStringLiteral("Uso: retaguarda-relatorios --rota ROTA")));
        for (const char* parte : {"--relatorio", "--usuario", "--ficha", "--formato pdf|texto", "--saida",
                                  "\"Relação de Fichas\"", "\"Prestaçao de Contas\"", "Código de saída"})
            QVERIFY2(ajuda.contains(QString::fromUtf8(parte)), parte);
    }

    // A standard output that cannot take what is written (a full disk) fails the run.
    void fullStandardOutputFails_data()
    {
        QTest::addColumn<QStringList>("args");
        // Help, text and PDF are all tried, since each of them has to notice the failed write.
        QTest::newRow("help") << QStringList{"-h"};
        QTest::newRow("text report") << QStringList{"--rota", "1", "--relatorio", "fichas", "--usuario", "ANA",
                                                    "--formato", "texto"};
        QTest::newRow("pdf report") << QStringList{"--rota", "1", "--relatorio", "fichas", "--usuario", "ANA"};
    }
    void fullStandardOutputFails()
    {
        QFETCH(QStringList, args);
        // /dev/full is a Linux device that opens normally and refuses every write, so the program
        // can notice the failure only when its output is really written out.
        const Execucao e = executa(args, QStringLiteral("/dev/full"));
        QCOMPARE(e.codigo, 1);
        QVERIFY2(e.erros.contains(QStringLiteral("não foi possível escrever na saída padrão")), qPrintable(e.erros));
    }

    // "-h" is the help only where an option goes.
    void dashHAsAUserName()
    {
        // Here -h follows an option that takes a value, so it is the user's name and gets printed
        // as such.
        const Execucao e = executa({"--rota", "1", "--relatorio", "fichas", "--usuario", "-h", "--formato", "texto"});
        QVERIFY2(e.codigo == 0, qPrintable(e.erros));
        QVERIFY(QString::fromUtf8(e.saida).contains(QStringLiteral("IMPRESSO POR: -h")));
        // In the place of an option it is help again, and wins over the missing --relatorio and
        // --usuario that would otherwise give code 2.
        QCOMPARE(executa({"--rota", "1", "-h"}).codigo, 0);
    }

    // The server's own text, and never the password.
    void unreachableDatabase()
    {
        DbSettings s = testdb::settings(m_banco);
        s.password = QStringLiteral("senha-errada-123");
        // The settings are right except for the password, so the server answers and refuses the
        // login; its reason must follow the program's own words.
        Execucao e = executa({"--rota", "1", "--relatorio", "fichas", "--usuario", "ANA"}, s);
        QCOMPARE(e.codigo, 1);
        QVERIFY2(e.erros.contains(QStringLiteral("não foi possível conectar ao banco de dados: ")), qPrintable(e.erros));
        QVERIFY2(e.erros.contains(QStringLiteral("Access denied")), qPrintable(e.erros));
        QVERIFY(!e.erros.contains(s.password));
        QVERIFY(e.saida.isEmpty());

        // This time the login is good and the database does not exist. Only the program's own
        // beginning of the message is checked, besides the absence of the password.
        s = testdb::settings(m_banco + QStringLiteral("_inexistente"));
        e = executa({"--rota", "1", "--relatorio", "fichas", "--usuario", "ANA"}, s);
        QCOMPARE(e.codigo, 1);
        QVERIFY2(e.erros.contains(QStringLiteral("não foi possível conectar ao banco de dados: ")), qPrintable(e.erros));
        QVERIFY(!e.erros.contains(s.password));
    }

    // A list of servers, as the program takes it: the first that answers is used; an empty entry
    // is refused, naming the setting, before any connection.
    void aListOfServers()
    {
        DbSettings s = testdb::settings(m_banco);
        // An entry may carry its own port after a colon. The connection to the first entry fails,
        // so the run succeeds only by moving on to the second.
        s.server = QStringLiteral("127.0.0.1:1, ") + s.server; // nothing listens on port 1
        const QStringList args{"--rota", "1", "--relatorio", "fichas", "--usuario", "ANA", "--formato", "texto"};
        Execucao e = executa(args, s);
        QVERIFY2(e.codigo == 0, qPrintable(e.erros));
        QVERIFY(QString::fromUtf8(e.saida).trimmed().startsWith("RELAÇÃO DE PRODUTOS"));

        // The comma at the end leaves an empty second entry. The first one is a working server,
        // yet the list is still refused.
        s.server = testdb::settings(m_banco).server + QStringLiteral(",");
        e = executa(args, s);
        QCOMPARE(e.codigo, 1);
        QVERIFY2(e.erros.contains("A configuração server (RETAGUARDA_DB_SERVER) tem um servidor vazio em"), qPrintable(e.erros));
        QVERIFY(e.saida.isEmpty());
    }

    // The tool reads the workstation's file under the user's, and names a missing setting and the
    // files it read as the program does, before trying any connection.
    void settingsFromTheWorkstationAndTheUser()
    {
        const DbSettings s = testdb::settings(m_banco);
        // The program looks for retaguarda/retaguarda.ini under the folder named in
        // XDG_CONFIG_DIRS, set further down to xdg.
        const QString maquina = m_pasta.filePath("xdg/retaguarda/retaguarda.ini");
        QVERIFY(QDir().mkpath(QFileInfo(maquina).path()));
        // QVERIFY returns from the lambda only: a failed write marks the test as failed, but the
        // test goes on after the call.
        const auto grava = [](const QString& caminho, const QString& texto) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(texto.toUtf8());
            f.close();
            // Only the owner may read or write the files, one of which holds the password.
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        };
        grava(maquina, QStringLiteral("[database]\nserver=%1\nport=%2\nuser=%3\n").arg(s.server).arg(s.port).arg(s.user));
        const QString usuario = m_pasta.filePath("usuario.ini");
        grava(usuario, QStringLiteral("[database]\npassword=%1\n").arg(s.password));
        // Starts with no RETAGUARDA_DB_ variables, and the two paths are then pointed at the files
        // just written, so settings can come from nowhere else.
        QProcessEnvironment env = semConfiguracao();
        env.insert("XDG_CONFIG_DIRS", m_pasta.filePath("xdg"));
        env.insert("RETAGUARDA_CONFIG", usuario);
        const QStringList args{"--rota", "1", "--relatorio", "fichas", "--usuario", "ANA", "--formato", "texto"};

        // The workstation's file gives server, port and user, the user's file gives the password,
        // and nobody gives the database.
        Execucao e = executa(args, env);
        QCOMPARE(e.codigo, 1);
        QVERIFY2(e.erros.contains(QStringLiteral("Configuração incompleta: falta database")), qPrintable(e.erros));
        // Both files are named, so whoever reads the message knows where the missing setting may
        // be added.
        QVERIFY2(e.erros.contains(maquina) && e.erros.contains(usuario), qPrintable(e.erros));
        QVERIFY(!e.erros.contains(s.password));

        // Opening for writing empties the file first, so the password is written again beside the
        // database. The run then works with settings taken partly from each file.
        grava(usuario, QStringLiteral("[database]\ndatabase=%1\npassword=%2\n").arg(s.database, s.password));
        e = executa(args, env);
        QVERIFY2(e.codigo == 0, qPrintable(e.erros));
        QVERIFY(QString::fromUtf8(e.saida).contains(QStringLiteral("IMPRESSO POR: ANA")));
    }
};

// The main generated here also creates the application object, without which applicationDirPath()
// in programa() could not give the folder.
QTEST_MAIN(TestRelatorioCli)
#include "tst_relatoriocli.moc"
