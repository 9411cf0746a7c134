/*
 * Prints the settlement reports from a test database and checks what reaches the preview: page
 * text, position and style of texts, messages shown, file names and a PDF read back. Before each
 * test the database is rebuilt and a preview handler is installed that appends the printed report
 * to m_impressos, the state the tests share. A test then opens a route with pesquisa, calls a
 * function of relatorios on the queries of its Settlement, and reads the result from m_impressos.
 * The text checks go through linhas, linha and corpo, which count pages and lines from 1, while
 * placedTexts and nothingOverlapsOnTheDemoRoute look at the page model itself. The expected pages
 * rest on the fixed print time and user that cabecalho supplies.
 */
#include "Centavos.h"
#include "Pesquisa.h"
#include "RotaSul.h"
#include "TestDb.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/TextRenderer.h"
#include "settlement/Settlement.h"
#include "settlement/reports/Contas.h"
#include "settlement/reports/Fichas.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char* const relacaoDeFichas = R"(
                                                           RELAÇÃO DE PRODUTOS                                             PÁGINA 1 de 1
                                                        ROTA SUL - JOÃO VENDEDOR                        IMPRESSO EM: 08/03/2024 17:45:09
                                                                                                            IMPRESSO POR: MARIA DA SILVA
----------------------------------------------------------------------------------------------------------------------------------------
REGISTRO: 10
FICHA...: 07
DATA....: 05/03/2024 14:30:00
CLIENTE.: ANA SOUZA

CÓDIGO             PRODUTO                                                                 PREÇO               QTDE.           SUB-TOTAL
1                  ARROZ 5KG                                                               25,00                  01               25,00
2                  CAFÉ TORRADO 500G                                                       12,50                  03               37,50
                                                                                                                            TOTAL: 62,50
REGISTRO: 11
FICHA...: 12A
DATA....: 06/03/2024
CLIENTE.: JOSÉ D'ÁVILA

CÓDIGO             PRODUTO                                                                 PREÇO               QTDE.           SUB-TOTAL
2                  CAFÉ TORRADO 500G                                                       12,50                  02               25,00
2                  CAFÉ TORRADO 500G                                                       12,50                  02               25,00
3                  FEIJÃO 1KG                                                               9,87                 125            1.233,75
4                  PANELA DE PRESSÃO                                                    1.234,50                  01            1.234,50
                                                                                                                         TOTAL: 2.518,25
----------------------------------------------------------------------------------------------------------------------------------------)";

// Expected print of the second sheet of route 1 alone. Its body is that of the same sheet in
// relacaoDeFichas, but without accents and without the rule that closes the list.
const char* const ficha = R"(
                                                       IMPRESSAO DE FICHA DE VENDA                                         PAGINA 1 de 1
                                                        ROTA SUL - JOAO VENDEDOR                        IMPRESSO EM: 08/03/2024 17:45:09
                                                                                                            IMPRESSO POR: MARIA DA SILVA
----------------------------------------------------------------------------------------------------------------------------------------
REGISTRO: 11
FICHA...: 12A
DATA....: 06/03/2024
CLIENTE.: JOSE D'AVILA

CODIGO             PRODUTO                                                                 PRECO               QTDE.           SUB-TOTAL
2                  CAFE TORRADO 500G                                                       12,50                  02               25,00
2                  CAFE TORRADO 500G                                                       12,50                  02               25,00
3                  FEIJAO 1KG                                                               9,87                 125            1.233,75
4                  PANELA DE PRESSAO                                                    1.234,50                  01            1.234,50
                                                                                                                         TOTAL: 2.518,25)";

// The collection of an unknown payment form has no name and no summary row. Where a line's texts take
// more cells than the page has, the date moves left to leave the amount whole at the end.
const char* const cobrancas = R"(
                                            COBRANCAS                              PAGINA 1 de 1
                                    ROTA SUL - JOAO VENDEDOR    IMPRESSO EM: 08/03/2024 17:45:09
                                                                    IMPRESSO POR: MARIA DA SILVA
------------------------------------------------------------------------------------------------
FICHA...: 7                  FORMA...:                     DATA....: 07/03/2024  VALOR...: 20,00
CLIENTE.: ANA SOUZA
ENDERECO: RUA DAS FLORES, 10                               BAIRRO..: CENTRO
COMPL...: CASA                                             CIDADE..: ITABUNA, BA
TELEFONE: (73)99999-0001 (73)98888-0001
------------------------------------------------------------------------------------------------
FICHA...: 12                 FORMA...: PIX      DATA....: 07/03/2024 09:15:00 VALOR...: 1.234,50
CLIENTE.: JOSE D'AVILA
ENDERECO: AV. SAO JOAO, 200                                BAIRRO..: CONCEICAO
COMPL...: APTO 3                                           CIDADE..: ILHEUS, BA
TELEFONE: (73)99999-0002
------------------------------------------------------------------------------------------------
RESUMO
DINHEIRO                          0,00
CARTAO                            0,00
PIX                           1.234,50
TRANFERENCIA                      0,00
DEPOSITO                          0,00
TOTAL...:                     1.234,50)";

// Plain text gives each character a cell: the narrow type names push the details right.
const char* const despesas = R"(
                                       RELAÇÃO DE DESPESAS                         PÁGINA 1 de 1
                                                                IMPRESSO EM: 08/03/2024 17:45:09
                                                                    IMPRESSO POR: MARIA DA SILVA
DATA     DESPESA   DETALHE                                                                 VALOR
------------------------------------------------------------------------------------------------
05/03/2024 ALIMENTAÇÃO ALMOÇO                                                              10,50
06/03/2024 COMBUTÍVEL POSTO IPIRANGA                                                       80,00
07/03/2024 ALIMENTAÇÃO                                                                      4,50
------------------------------------------------------------------------------------------------
                                                                                     TOTAL 95,00

RESUMO
ALIMENTAÇÃO                        15,00
COMBUTÍVEL                         80,00
DEPÓSITO                            0,00
DEPÓSITO DE CLIENTE                 0,00
DINHEIRO                            0,00
HOSPEDAGEM                          0,00
VALE DO VENDEDOR                    0,00
VALE DO AJUDANTE                    0,00
OUTROS                              0,00
TOTAL...:                          95,00
------------------------------------------------------------------------------------------------)";

// Expected settlement summary. Its two blocks repeat the figures of the summaries in despesas and
// cobrancas, so a change to the data of route 1 has to be carried into all three texts. As in
// cobrancas, the 20,00 of the unknown payment form is missing from the total, which is the PIX
// amount alone.
const char* const prestacaoDeContas = R"(
                                       PRESTACAO DE CONTAS                         PAGINA 1 de 1
                                    ROTA SUL - JOAO VENDEDOR    IMPRESSO EM: 08/03/2024 17:45:09
                                                                    IMPRESSO POR: MARIA DA SILVA
------------------------------------------------------------------------------------------------
DESPESAS:
ALIMENTACAO                        15,00
COMBUTIVEL                         80,00
DEPOSITO                            0,00
DEPOSITO DE CLIENTE                 0,00
DINHEIRO                            0,00
HOSPEDAGEM                          0,00
VALE DO VENDEDOR                    0,00
VALE DO AJUDANTE                    0,00
OUTROS                              0,00
TOTAL...:                          95,00

COBRANCAS:
DINHEIRO                            0,00
CARTAO                              0,00
PIX                             1.234,50
TRANFERENCIA                        0,00
DEPOSITO                            0,00
TOTAL...:                       1.234,50)";

// The lines of a page, without the spaces that pad them to the page's width.
QStringList linhas(const report::Report& r, int pagina)
{
    // pageTexts returns one string per page with its lines parted by line breaks. Pages are
    // numbered from 1 here, as printed in the page header, hence the - 1.
    QStringList l = report::pageTexts(r).at(pagina - 1).split(QLatin1Char('\n'));
    for (QString& s : l)
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
    return l;
}

// Line n of a page, counted from 1 like report::Text::line, with the padding at its end removed.
// An n beyond the page stops in QStringList::at.
QString linha(const report::Report& r, int pagina, int n)
{
    return linhas(r, pagina).at(n - 1);
}

// Removes accents by splitting each letter into base and combining marks (form D) and dropping the
// marks: "FEIJÃO" becomes "FEIJAO" and "CÓDIGO" becomes "CODIGO". This lets a report printed with
// accents be compared with one printed without.
QString semAcentos(const QString& s)
{
    QString plain;
    for (const QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    return plain;
}

// The body of every page (from line `primeira`) one after the other, without the blank lines
// that end a page.
QStringList corpo(const report::Report& r, int primeira)
{
    QStringList todas;
    for (int p = 1; p <= r.pages().size(); ++p) {
        QStringList l = linhas(r, p).mid(primeira - 1);
        // Only blank lines at the end of the page go. Those inside the body, such as the one
        // between CLIENTE and the column titles, stay and take part in comparisons.
        while (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        todas += l;
    }
    return todas;
}

// Where a report places a text (its line, anchor column and how it starts, leading spaces left
// out), and in which style: plain text shows neither pitch nor bold.
struct Lugar {
    // Short report name, compared with the tag of the data row. It has to be spelt as in
    // placedTexts_data, or the entry is passed over without a check.
    const char* relatorio;
    // Line on page 1, counted from 1; placedTexts looks at no other page.
    int linha;
    // Anchor column from 1, read together with alinhamento: the first cell of a left-aligned text,
    // the middle of a centred one and the last cell of a right-aligned one. On the 136-column page
    // the title is therefore at 68 and the page number at 136.
    int coluna;
    // Start of the text in UTF-8. A prefix is enough, so "---" stands for a rule of the full page
    // width.
    const char* inicio;
    report::Align alinhamento;
    bool negrito;
    // Expected report::Text::pitch. A higher value means narrower characters, so a text of pitch
    // 20 takes less paper than one of pitch 12 with the same number of characters.
    int cpi;
};
// The expected placements of all five reports in one list, from which placedTexts takes the
// entries of the report under test. It samples each kind of line rather than listing each text;
// the wording of whole pages is covered by comparaPagina.
const QList<Lugar>& lugares()
{
    using report::Align;
    // Built once, on the first call, and returned by reference afterwards.
    static const QList<Lugar> l = {
        // the 136-column header and the sheet block
        {"fichas", 1, 68, "RELAÇÃO DE PRODUTOS", Align::Centre, true, 12},
        {"fichas", 2, 68, "ROTA SUL - JOÃO VENDEDOR", Align::Centre, false, 15},
        {"fichas", 1, 136, "PÁGINA 1 de 1", Align::Right, false, 20},
        {"fichas", 2, 136, "IMPRESSO EM: 08/03/2024 17:45:09", Align::Right, false, 20},
        {"fichas", 3, 136, "IMPRESSO POR: MARIA DA SILVA", Align::Right, false, 20},
        {"fichas", 4, 1, "---", Align::Left, false, 20},
        {"fichas", 5, 1, "REGISTRO: 10", Align::Left, false, 17},
        {"fichas", 6, 1, "FICHA...: 07", Align::Left, false, 17},
        {"fichas", 7, 1, "DATA....: 05/03/2024 14:30:00", Align::Left, false, 17},
        {"fichas", 8, 1, "CLIENTE.: ANA SOUZA", Align::Left, false, 17},
        {"fichas", 10, 1, "CÓDIGO", Align::Left, false, 17},
        {"fichas", 10, 20, "PRODUTO", Align::Left, false, 17},
        {"fichas", 10, 96, "PREÇO", Align::Right, false, 17},
        {"fichas", 10, 116, "QTDE.", Align::Right, false, 17},
        {"fichas", 10, 136, "SUB-TOTAL", Align::Right, false, 17},
        {"fichas", 11, 1, "1", Align::Left, false, 17},
        {"fichas", 11, 20, "ARROZ 5KG", Align::Left, false, 17},
        {"fichas", 11, 96, "25,00", Align::Right, false, 17},
        {"fichas", 11, 116, "01", Align::Right, false, 17},
        {"fichas", 11, 136, "25,00", Align::Right, false, 17},
        {"fichas", 13, 136, "TOTAL: 62,50", Align::Right, true, 17},
        {"fichas", 25, 1, "---", Align::Left, false, 20},
        {"ficha", 1, 68, "IMPRESSAO DE FICHA DE VENDA", Align::Centre, true, 12},
        {"ficha", 2, 68, "ROTA SUL - JOAO VENDEDOR", Align::Centre, false, 15},
        {"ficha", 1, 136, "PAGINA 1 de 1", Align::Right, false, 20},
        {"ficha", 5, 1, "REGISTRO: 11", Align::Left, false, 17},
        {"ficha", 15, 136, "TOTAL: 2.518,25", Align::Right, true, 17},
        // the 96-column header, the collection block and its summary
        {"cobrancas", 1, 48, "COBRANCAS", Align::Centre, true, 12},
        {"cobrancas", 2, 48, "ROTA SUL - JOAO VENDEDOR", Align::Centre, false, 15},
        {"cobrancas", 1, 96, "PAGINA 1 de 1", Align::Right, false, 20},
        {"cobrancas", 2, 96, "IMPRESSO EM: 08/03/2024 17:45:09", Align::Right, false, 20},
        {"cobrancas", 3, 96, "IMPRESSO POR: MARIA DA SILVA", Align::Right, false, 20},
        {"cobrancas", 4, 1, "---", Align::Left, false, 12},
        {"cobrancas", 5, 1, "FICHA...: 7", Align::Left, true, 17},
        {"cobrancas", 5, 30, "FORMA...:", Align::Left, false, 17},
        {"cobrancas", 5, 60, "DATA....: 07/03/2024", Align::Left, false, 17},
        {"cobrancas", 5, 96, "VALOR...: 20,00", Align::Right, true, 17},
        {"cobrancas", 6, 1, "CLIENTE.: ANA SOUZA", Align::Left, true, 17},
        {"cobrancas", 7, 1, "ENDERECO: RUA DAS FLORES, 10", Align::Left, false, 17},
        {"cobrancas", 7, 60, "BAIRRO..: CENTRO", Align::Left, false, 17},
        {"cobrancas", 8, 1, "COMPL...: CASA", Align::Left, false, 17},
        {"cobrancas", 8, 60, "CIDADE..: ITABUNA, BA", Align::Left, false, 17},
        {"cobrancas", 9, 1, "TELEFONE: (73)99999-0001 (73)98888-0001", Align::Left, false, 17},
        {"cobrancas", 10, 1, "---", Align::Left, false, 12},
        {"cobrancas", 17, 1, "RESUMO", Align::Left, true, 15},
        {"cobrancas", 20, 1, "PIX", Align::Left, false, 15},
        {"cobrancas", 20, 30, "1.234,50", Align::Left, false, 15},
        {"cobrancas", 23, 1, "TOTAL...:", Align::Left, true, 17},
        {"cobrancas", 23, 30, "1.234,50", Align::Left, true, 15},
        // the expense header, its lines, total and summary
        {"despesas", 1, 48, "RELAÇÃO DE DESPESAS", Align::Centre, true, 12},
        {"despesas", 1, 96, "PÁGINA 1 de 1", Align::Right, false, 20},
        {"despesas", 2, 96, "IMPRESSO EM: 08/03/2024 17:45:09", Align::Right, false, 20},
        {"despesas", 3, 96, "IMPRESSO POR: MARIA DA SILVA", Align::Right, false, 20},
        {"despesas", 4, 1, "DATA", Align::Left, true, 17},
        {"despesas", 4, 10, "DESPESA", Align::Left, true, 17},
        {"despesas", 4, 20, "DETALHE", Align::Left, true, 17},
        {"despesas", 4, 96, "VALOR", Align::Right, true, 17},
        {"despesas", 5, 1, "---", Align::Left, false, 12},
        {"despesas", 6, 1, "05/03/2024", Align::Left, false, 17},
        {"despesas", 6, 10, "ALIMENTAÇÃO", Align::Left, false, 17},
        {"despesas", 6, 20, "ALMOÇO", Align::Left, false, 17},
        {"despesas", 6, 96, "10,50", Align::Right, false, 17},
        {"despesas", 9, 1, "---", Align::Left, false, 12},
        {"despesas", 10, 96, "TOTAL 95,00", Align::Right, true, 17},
        {"despesas", 12, 1, "RESUMO", Align::Left, true, 15},
        {"despesas", 13, 1, "ALIMENTAÇÃO", Align::Left, false, 15},
        {"despesas", 13, 40, "15,00", Align::Right, false, 15},
        {"despesas", 22, 1, "TOTAL...:", Align::Left, true, 15},
        {"despesas", 22, 40, "95,00", Align::Right, true, 15},
        {"despesas", 23, 1, "---", Align::Left, false, 12},
        // the settlement summary
        {"prestacao", 1, 48, "PRESTACAO DE CONTAS", Align::Centre, true, 12},
        {"prestacao", 5, 1, "DESPESAS:", Align::Left, true, 12},
        {"prestacao", 6, 1, "ALIMENTACAO", Align::Left, false, 15},
        {"prestacao", 6, 40, "15,00", Align::Right, false, 15},
        {"prestacao", 15, 1, "TOTAL...:", Align::Left, true, 15},
        {"prestacao", 15, 40, "95,00", Align::Right, true, 15},
        {"prestacao", 17, 1, "COBRANCAS:", Align::Left, true, 12},
        {"prestacao", 20, 1, "PIX", Align::Left, false, 15},
        {"prestacao", 20, 40, "1.234,50", Align::Right, false, 15},
        {"prestacao", 23, 1, "TOTAL...:", Align::Left, true, 15},
        {"prestacao", 23, 40, "1.234,50", Align::Right, true, 15},
    };
    return l;
}

} // namespace

// Test class whose slots each print into m_impressos and inspect the outcome. Qt Test calls init
// and cleanup around each test function and around each row of a data-driven one, so no test sees
// the reports or database changes of another.
class TestRelatorios : public QObject {
    Q_OBJECT

    QList<report::Report> m_impressos; // every report closed, as its preview got it

    // Report header with a fixed user and a fixed time, so that the expected pages do not depend
    // on when the tests run. The route title comes from the current row of qryLista, so the
    // settlement must have been searched before this is called.
    static relatorios::Cabecalho cabecalho(const Settlement& s)
    {
        return {s.qryLista->asString("vendedor"), "MARIA DA SILVA", QDateTime(QDate(2024, 3, 8), QTime(17, 45, 9))};
    }

    // Page `pagina` of the only report printed, line by line from line 1, as `esperado` shows it.
    void comparaPagina(int pagina, const char* esperado)
    {
        // Exactly one report must have been printed, otherwise first() below could be a different
        // one from the report the test means. By default a failed check leaves only this helper:
        // the test is marked as failed, but its next statements still run.
        QCOMPARE(m_impressos.size(), 1);
        const QStringList esperadas = QString::fromUtf8(esperado).mid(1).split(QLatin1Char('\n'));
        const QStringList impressas = linhas(m_impressos.first(), pagina);
        for (int i = 0; i < esperadas.size(); ++i)
            QVERIFY2(impressas.at(i) == esperadas.at(i),
                     qPrintable(QStringLiteral("line %1:\n  printed: %2\n expected: %3")
                                    .arg(i + 1)
                                    .arg(impressas.at(i), esperadas.at(i))));
        // The expected text stops at the last printed line. Whatever the page has below it must be
        // blank, or an extra line at the bottom would go unnoticed.
        for (int i = esperadas.size(); i < impressas.size(); ++i)
            QVERIFY2(impressas.at(i).isEmpty(), qPrintable(QStringLiteral("line %1 printed: %2").arg(i + 1).arg(impressas.at(i))));
    }

    // Report `nome` of route `rota` as the settlement window prints it, with the sheet list on its second sheet.
    void imprime(const QString& nome, int rota = 1)
    {
        // The settlement lives only for this call. The report outlives it because the preview
        // handler stores a copy in m_impressos.
        Settlement s;
        pesquisa(s, rota);
        // Names not listed here, such as "prestacao", fall through to the settlement summary at
        // the end. For "ficha" the comma operator moves the cursor first and then passes the same
        // query: with two sheets min(1, 2 - 1) picks row 1, with a single sheet min(1, 1 - 1)
        // picks row 0.
        if (nome == QStringLiteral("fichas"))
            relatorios::RelacaoDeFichas(*s.qryPedidos, cabecalho(s), {}, nullptr);
        else if (nome == QStringLiteral("ficha"))
            relatorios::Ficha((s.qryPedidos->moveTo(std::min(1, s.qryPedidos->recordCount() - 1)), *s.qryPedidos),
                              cabecalho(s), nullptr);
        else if (nome == QStringLiteral("cobrancas"))
            relatorios::Cobrancas(*s.qryCobrancas, *s.memCobranca, cabecalho(s), nullptr);
        else if (nome == QStringLiteral("despesas"))
            relatorios::Despesas(*s.qryDespesas, *s.memDespesas, cabecalho(s), nullptr);
        else
            relatorios::PrestacaoDeContas(*s.memDespesas, *s.memCobranca, cabecalho(s), nullptr);
    }

    // `n` sheets of Ana on route 1, numbered from 1, each with one item line of 10,00.
    static void fichas(int n)
    {
        // Uses the sequence tables of MariaDB to make the rows: fichas(15) adds orders 101 to 115
        // with sheet numbers 1 to 15. Each order also needs its item line, because the search does
        // not list a sheet without items. The ids start above 100 to stay clear of orders 10 and
        // 11 of the base data.
        testdb::exec(QStringLiteral("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao,"
                                    " prestouConta, resta, idRef, rota, dataCadastro, ativo)"
                                    " select 100 + seq, 1, seq, '2024-06-01', '2024-03-05', 0, 0, 0, 2, 1, '2024-03-05', 1"
                                    " from seq_1_to_%1;\n"
                                    "insert into estoqueficha (idPedido, idProduto, preco, qnt)"
                                    " select 100 + seq, 1, 10, 1 from seq_1_to_%1")
                         .arg(n));
    }

private Q_SLOTS:
    // Runs before each test and each data row. The base data goes in after the database has been
    // rebuilt, and the reports of the previous test are dropped before the handler can add new
    // ones.
    void init()
    {
        testdb::freshDatabase();
        testdb::exec(rotaSul);
        m_impressos.clear();
        // Takes the place of the preview, so a printed report ends in m_impressos. The handler
        // captures this object and must not stay installed longer than the test, which is why
        // cleanup replaces it.
        report::Preview::setHandler([this](const report::Report& r) { m_impressos.append(r); });
    }
    // Runs after a failed test too, so the handler never carries over into the next one.
    void cleanup() { report::Preview::setHandler({}); }
    // Once, after the last test, since init works on the database before each of them.
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Prints both sheets of route 1 and compares the whole page, then checks what the call leaves
    // behind: title, progress, messages, cursor and grid updates.
    void relacaoDeFichasListsEverySheet()
    {
        Settlement s;
        pesquisa(s, 1);
        // Starts from the last row to prove that printing begins at the first sheet wherever the
        // cursor stands.
        s.qryPedidos->last();
        QList<QPair<int, int>> progresso;
        // Declared before the call, so that a message shown while printing would be recorded; the
        // check below expects none.
        PromptRecorder prompts;
        QVERIFY(relatorios::RelacaoDeFichas(*s.qryPedidos, cabecalho(s),
                                            [&](int atual, int total) { progresso.append({atual, total}); }, nullptr));
        comparaPagina(1, relacaoDeFichas);
        QCOMPARE(m_impressos.first().settings().title, QStringLiteral("Relação de Fichas"));
        // Progress is reported once before the first sheet, as 0 of 2, and then after each sheet
        // up to 2 of 2, so a progress bar begins empty and ends full.
        QCOMPARE(progresso, (QList<QPair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
        QVERIFY(prompts.messages.isEmpty());
        // the list is back on its first row and followed by its grid again
        QCOMPARE(s.qryPedidos->recNo(), 0);
        QVERIFY(!s.qryPedidos->controlsDisabled());
    }

    // The list is read again before printing: a sheet recorded since the search is printed.
    void relacaoDeFichasReadsTheSheetsAgain()
    {
        // The search comes first and the new sheet after it, so qryPedidos still holds two rows
        // when printing starts. Without a fresh read, order 101 would be absent from both the list
        // and the report.
        Settlement s;
        pesquisa(s, 1);
        fichas(1);
        QVERIFY(relatorios::RelacaoDeFichas(*s.qryPedidos, cabecalho(s), {}, nullptr));
        // Two sheets of the base data and the one added, so the caller's query itself has been
        // refreshed, not just the report.
        QCOMPARE(s.qryPedidos->recordCount(), 3);
        QCOMPARE(linha(m_impressos.first(), 1, 5), QStringLiteral("REGISTRO: 101"));
        QCOMPARE(linha(m_impressos.first(), 1, 6), QStringLiteral("FICHA...: 01"));
    }

    // With nothing to list, the function returns false, prints no report, never calls the progress
    // function and shows one warning.
    void relacaoDeFichasWithoutSheets()
    {
        // Deleting the item lines is enough to empty the list, although the rows of pedidocliente
        // remain.
        testdb::exec("delete from estoqueficha");
        Settlement s;
        pesquisa(s, 1);
        PromptRecorder prompts;
        bool progresso = false;
        QVERIFY(!relatorios::RelacaoDeFichas(*s.qryPedidos, cabecalho(s), [&](int, int) { progresso = true; }, nullptr));
        QVERIFY(m_impressos.isEmpty());
        QVERIFY(!progresso);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().text, QStringLiteral("Não há fichas a serem impressas"));
        QCOMPARE(prompts.messages.first().title, QStringLiteral("Atenção"));
        QCOMPARE(prompts.messages.first().icon, ui::Icon::Warning);
    }

    // A sheet's lines run over the page break: the item on line 88 is followed by the next one on
    // line 5 of page 2, under the header of page 2.
    void relacaoDeFichasRunsOverThePage()
    {
        // Leaves sheet 10 with 84 items of 1,00 and sheet 11 with none, so sheet 11 drops out of
        // the list. Product ids are 100 + seq and names carry seq, so a printed line tells which
        // item it is: 178 is ITEM 078.
        testdb::exec("delete from estoqueficha where idPedido = 11;\n"
                     "delete from estoqueficha where idPedido = 10;\n"
                     "insert into produtos (id, nome, preco, ativo) select 100 + seq, concat('ITEM ', lpad(seq, 3, '0')),"
                     " 1, 1 from seq_1_to_84;\n"
                     "insert into estoqueficha (idPedido, idProduto, preco, qnt) select 10, 100 + seq, 1, 1 from seq_1_to_84");
        Settlement s;
        pesquisa(s, 1);
        QVERIFY(relatorios::RelacaoDeFichas(*s.qryPedidos, cabecalho(s), {}, nullptr));
        const report::Report& r = m_impressos.first();
        // One sheet of 84 items needs 10 + 84 = 94 lines before its total, more than the 88 a page
        // is filled to, so it takes exactly two pages.
        QCOMPARE(r.pages().size(), 2);
        // REGISTRO on 5, column titles on 10, items from 11: item 78 on 88
        QVERIFY(linha(r, 1, 88).startsWith(QStringLiteral("178                ITEM 078")));
        // The first page already shows the total number of pages, although the second is only
        // filled later.
        QVERIFY(linha(r, 1, 1).endsWith(QStringLiteral("PÁGINA 1 de 2")));
        QVERIFY(linha(r, 2, 1).endsWith(QStringLiteral("PÁGINA 2 de 2")));
        QVERIFY(linha(r, 2, 3).endsWith(QStringLiteral("IMPRESSO POR: MARIA DA SILVA")));
        QCOMPARE(linha(r, 2, 4), QString(136, QLatin1Char('-')));
        // Item 79 follows directly under the header rule: neither the sheet block nor the column
        // titles are repeated on the new page.
        QVERIFY(linha(r, 2, 5).startsWith(QStringLiteral("179                ITEM 079")));
        QVERIFY(linha(r, 2, 10).startsWith(QStringLiteral("184                ITEM 084")));
        QVERIFY(linha(r, 2, 11).endsWith(QStringLiteral("TOTAL: 84,00")));
        QCOMPARE(linha(r, 2, 12), QString(136, QLatin1Char('-')));
    }

    // "Relação de Fichas" reads the items of all sheets at once; each sheet must still print
    // exactly what "Ficha" prints for it alone.
    void relacaoDeFichasPrintsWhatFichaPrints()
    {
        // one more sheet with an item of a product that no longer exists (printed by neither)
        testdb::exec("insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta,"
                     " resta, idRef, rota, dataCadastro, ativo)"
                     " values (12, 1, '30', '2024-06-01', '2024-03-07', 0, 0, 0, 2, 1, '2024-03-07 08:00:00', 1);\n"
                     "insert into estoqueficha (idPedido, idProduto, preco, qnt) values (12, 3, 9.87, 2.6), (12, 99, 5, 1),"
                     " (12, 1, 25, 1)");
        // Route 1 now has three sheets. Order 12 brings a fractional quantity and an item whose
        // product 99 has no row in produtos, the cases in which two ways of reading the items
        // could differ.
        Settlement s;
        pesquisa(s, 1);
        QVERIFY(relatorios::RelacaoDeFichas(*s.qryPedidos, cabecalho(s), {}, nullptr));
        QStringList fichas;
        // Ficha prints the current row and leaves the cursor on it, so the loop can step through
        // the same query it prints from.
        for (s.qryPedidos->first(); !s.qryPedidos->eof(); s.qryPedidos->next())
            relatorios::Ficha(*s.qryPedidos, cabecalho(s), nullptr);
        // One report from the list plus one for each of the three sheets.
        QCOMPARE(m_impressos.size(), 4);
        for (int i = 1; i < m_impressos.size(); ++i)
            fichas += corpo(m_impressos.at(i), 5);
        QStringList relacao = corpo(m_impressos.first(), 5);
        // The closing rule belongs to the list only. It is checked and removed in one step, so
        // that what remains can equal the joined sheets.
        QCOMPARE(relacao.takeLast(), QString(136, QLatin1Char('-')));
        // "Ficha" prints without accents, "Relação de Fichas" with them
        for (QString& l : relacao)
            l = semAcentos(l);
        QCOMPARE(relacao, fichas);
        // 2,6 sold is 3 as a whole number
        QVERIFY(std::any_of(relacao.cbegin(), relacao.cend(), [](const QString& l) {
            // The quantity is rounded before it is multiplied: 2,6 becomes 3 and 3 × 9,87 = 29,61,
            // whereas 2,6 × 9,87 would give 25,66.
            return l.startsWith(QStringLiteral("3                  FEIJAO 1KG ")) &&
                   l.endsWith(QStringLiteral(" 9,87                  03               29,61"));
        }));
    }

    // Chooses the second row, order 11, before printing, and checks that the call neither prints
    // the first sheet instead nor moves the cursor.
    void fichaPrintsTheSheetUnderTheCursor()
    {
        Settlement s;
        pesquisa(s, 1);
        s.qryPedidos->moveTo(1);
        relatorios::Ficha(*s.qryPedidos, cabecalho(s), nullptr);
        comparaPagina(1, ficha);
        QCOMPARE(m_impressos.first().settings().title, QStringLiteral("Ficha"));
        QCOMPARE(s.qryPedidos->recNo(), 1);
    }

    // Without a current sheet nothing is printed and no message appears, unlike RelacaoDeFichas,
    // which warns. Both kinds of empty are tried: a query that was never opened and one that was
    // opened without rows.
    void fichaWithoutSheetsPrintsNothing()
    {
        Settlement s;
        relatorios::Ficha(*s.qryPedidos, {}, nullptr); // the list was never opened
        testdb::exec("delete from estoqueficha");
        pesquisa(s, 1);
        // Makes sure the search really returned no rows, so the call below tests the empty list.
        QVERIFY(s.qryPedidos->isEmpty());
        PromptRecorder prompts;
        relatorios::Ficha(*s.qryPedidos, cabecalho(s), nullptr);
        QVERIFY(m_impressos.isEmpty());
        QVERIFY(prompts.messages.isEmpty());
    }

    // Pairs of stored and printed sheet numbers. Whole numbers are printed with at least two
    // digits after leading zeros are dropped, so "007" gives "07" and "125" stays as it is. Text
    // that is not a whole number, such as "12A" or "10-2", is printed unchanged.
    void sheetNumber_data()
    {
        QTest::addColumn<QString>("armazenado");
        QTest::addColumn<QString>("impresso");
        QTest::newRow("one digit") << "7" << "07";
        QTest::newRow("leading zeros") << "007" << "07";
        QTest::newRow("three digits") << "125" << "125";
        QTest::newRow("zero") << "0" << "00";
        QTest::newRow("not a whole number") << "12A" << "12A";
        QTest::newRow("with a dash") << "10-2" << "10-2";
    }
    void sheetNumber()
    {
        QFETCH(QString, armazenado);
        QFETCH(QString, impresso);
        // Must run before the search, because Ficha prints from the rows that qryPedidos holds.
        testdb::exec(QStringLiteral("update pedidocliente set ficha = '%1' where id = 10").arg(armazenado));
        Settlement s;
        pesquisa(s, 1);
        // Finds the order by id instead of by row, so the test does not depend on where the
        // changed sheet number places it in the list.
        QVERIFY(s.qryPedidos->locate("id", 10));
        relatorios::Ficha(*s.qryPedidos, cabecalho(s), nullptr);
        QCOMPARE(linha(m_impressos.first(), 1, 6), QStringLiteral("FICHA...: ") + impresso);
    }

    // Compares the whole page for the two collections of route 1, one with an unknown payment form
    // and one paid by PIX.
    void cobrancasListsEveryCollection()
    {
        Settlement s;
        pesquisa(s, 1);
        s.Cobranca();
        relatorios::Cobrancas(*s.qryCobrancas, *s.memCobranca, cabecalho(s), nullptr);
        comparaPagina(1, cobrancas);
        QCOMPARE(m_impressos.first().settings().title, QStringLiteral("Cobranças"));
    }

    // Fourteen blocks of six lines fill lines 5 to 88; the fifteenth starts page 2 on line 5.
    void cobrancasFifteenBlocks()
    {
        // Clears the collections of the base data so that exactly fifteen remain. Each new one
        // refers to an order made by fichas(15) and is worth its own number, which lets the
        // summary be checked with a simple sum.
        testdb::exec("delete from prestacaoconta");
        fichas(15);
        testdb::exec("insert into prestacaoconta (idPedido, data, dataCadastro, prestouconta, repasse, codForma,"
                     " idRotaCobranca) select 100 + seq, '2024-03-07', '2024-03-07', seq, 'N', 0, 1 from seq_1_to_15");
        Settlement s;
        pesquisa(s, 1);
        relatorios::Cobrancas(*s.qryCobrancas, *s.memCobranca, cabecalho(s), nullptr);
        const report::Report& r = m_impressos.first();
        QCOMPARE(r.pages().size(), 2);
        QVERIFY(linha(r, 1, 83).startsWith(QStringLiteral("FICHA...: 14 ")));
        QCOMPARE(linha(r, 1, 88), QString(96, QLatin1Char('-')));
        QVERIFY(linha(r, 2, 1).endsWith(QStringLiteral("PAGINA 2 de 2")));
        QCOMPARE(linha(r, 2, 4), QString(96, QLatin1Char('-')));
        QVERIFY(linha(r, 2, 5).startsWith(QStringLiteral("FICHA...: 15 ")));
        QCOMPARE(linha(r, 2, 10), QString(96, QLatin1Char('-')));
        QCOMPARE(linha(r, 2, 11), QStringLiteral("RESUMO"));
        // 1 + 2 + ... + 15
        QCOMPARE(linha(r, 2, 12), QStringLiteral("DINHEIRO                        120,00"));
        QCOMPARE(linha(r, 2, 17), QStringLiteral("TOTAL...:                       120,00"));
    }

    // The widest block line: the longest payment form, a time with seconds and a seven-digit amount
    // stay inside the 96 columns, whole, without overwriting each other.
    void cobrancasWidestLineStaysInsideThePage()
    {
        // data and dataCadastro differ on purpose: the block shows the moment of dataCadastro with
        // its seconds, which is the longer text. Form 3 prints as TRANFERENCIA.
        testdb::exec("insert into prestacaoconta (idPedido, data, dataCadastro, prestouconta, repasse, codForma,"
                     " idRotaCobranca) values (10, '2024-03-07', '2024-12-31 23:59:58', 1234567.89, 'N', 3, 1)");
        imprime(QStringLiteral("cobrancas"));
        const QStringList textos{"FICHA...: 7", "FORMA...: TRANFERENCIA", "DATA....: 31/12/2024 23:59:58",
                                 "VALOR...: 1.234.567,89"};
        const report::Report& r = m_impressos.first();
        // Reads the page text directly and not through linhas, which would remove the padding:
        // here each line must be exactly 96 cells long.
        for (const QString& l : report::pageTexts(r).first().split(QLatin1Char('\n')))
            QVERIFY2(l.size() == 96, qPrintable(l));
        const QStringList l = linhas(r, 1);
        // indexOf with a regular expression has to match the entire line, hence the .* at the end
        // of the pattern. The index counts from 0.
        const qsizetype n = l.indexOf(QRegularExpression("^FICHA.*TRANFERENCIA.*"));
        QVERIFY2(n >= 0, qPrintable(l.mid(4, 12).join(u'\n')));
        // The amount must end exactly in cell 96; a line pushed to the right would lose its last
        // digits.
        QVERIFY2(l.at(n).endsWith(textos.last()) && l.at(n).size() == 96, qPrintable(l.at(n)));
        // Each text is searched for from where the previous one ended, so finding all four proves
        // that they are whole, in order and not written over each other.
        qsizetype at = 0;
        for (const QString& texto : textos) {
            const qsizetype achado = l.at(n).indexOf(texto, at);
            // The cell before a text must be blank unless the text starts the line, so two texts
            // may not touch either.
            QVERIFY2(achado >= at && (achado == 0 || l.at(n).at(achado - 1) == u' '), qPrintable(l.at(n)));
            at = achado + texto.size();
        }
    }

    void cobrancasWithoutCollections()
    {
        testdb::exec("delete from prestacaoconta");
        Settlement s;
        pesquisa(s, 1);
        relatorios::Cobrancas(*s.qryCobrancas, *s.memCobranca, cabecalho(s), nullptr);
        const QStringList l = corpo(m_impressos.first(), 5);
        QCOMPARE(l, (QStringList{"RESUMO", "DINHEIRO                          0,00",
                                 "CARTAO                            0,00", "PIX                               0,00",
                                 "TRANFERENCIA                      0,00", "DEPOSITO                          0,00",
                                 "TOTAL...:                         0,00"}));
    }

    // Prints the three expenses of route 1 and checks that the call gives both tables back as a
    // window expects them.
    void despesasListsEveryExpense()
    {
        Settlement s;
        pesquisa(s, 1);
        // Moves away from the first row to prove that the list is printed from its beginning
        // whatever the cursor.
        s.qryDespesas->last();
        QVERIFY(relatorios::Despesas(*s.qryDespesas, *s.memDespesas, cabecalho(s), nullptr));
        comparaPagina(1, despesas);
        QCOMPARE(m_impressos.first().settings().title, QStringLiteral("Despesas"));
        // Both tables are back on their first row and linked to their grids again, the detail list
        // as well as the summary.
        QCOMPARE(s.qryDespesas->recNo(), 0);
        QCOMPARE(s.memDespesas->recNo(), 0);
        QVERIFY(!s.qryDespesas->controlsDisabled());
        QVERIFY(!s.memDespesas->controlsDisabled());
    }

    // 83 detail lines end on line 88: the rule goes to line 6 of page 2, under the repeated
    // column titles; the total of the list and of the summary agree.
    void despesasRuleOnTheNextPage()
    {
        // Expense seq is worth seq, is dated seq days after 1 January 2024 and has type seq % 10.
        // Number 83 therefore falls on 24/03/2024, a leap year, and has type 3.
        testdb::exec("delete from despesas;\n"
                     "insert into despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes)"
                     " select 1, '2024-01-01' + interval seq day, seq, seq % 10, concat('NOTA ', seq) from seq_1_to_83");
        Settlement s;
        pesquisa(s, 1);
        QVERIFY(relatorios::Despesas(*s.qryDespesas, *s.memDespesas, cabecalho(s), nullptr));
        const report::Report& r = m_impressos.first();
        QCOMPARE(r.pages().size(), 2);
        QVERIFY(linha(r, 1, 6).startsWith(QStringLiteral("02/01/2024 COMBUTÍVEL NOTA 1 ")));
        QVERIFY(linha(r, 1, 88).startsWith(QStringLiteral("24/03/2024 DEPÓSITO DE CLIENTES NOTA 83 ")));
        QVERIFY(linha(r, 1, 88).endsWith(QStringLiteral(" 83,00")));
        QCOMPARE(linha(r, 2, 4), linha(r, 1, 4));
        QCOMPARE(linha(r, 2, 5), QString(96, QLatin1Char('-')));
        QCOMPARE(linha(r, 2, 6), QString(96, QLatin1Char('-')));
        // 1 + 2 + ... + 83 = 3.486,00; the types 9 (seq 9, 19, ...) count in no summary row
        QCOMPARE(linha(r, 2, 7), QString(80, QLatin1Char(' ')) + QStringLiteral("  TOTAL 3.486,00"));
        QCOMPARE(linha(r, 2, 9), QStringLiteral("RESUMO"));
        QCOMPARE(linha(r, 2, 18), QStringLiteral("OUTROS                            344,00"));
        // This total includes the expenses of type 9, so it is larger than the sum of the rows
        // above it and equals the total of the list.
        QCOMPARE(linha(r, 2, 19), QStringLiteral("TOTAL...:                       3.486,00"));
        QCOMPARE(linha(r, 2, 20), QString(96, QLatin1Char('-')));
    }

    // As with the sheet list, an empty list gives false, one warning and no report.
    void despesasWithoutExpenses()
    {
        testdb::exec("delete from despesas");
        Settlement s;
        pesquisa(s, 1);
        PromptRecorder prompts;
        QVERIFY(!relatorios::Despesas(*s.qryDespesas, *s.memDespesas, cabecalho(s), nullptr));
        QVERIFY(m_impressos.isEmpty());
        QCOMPARE(prompts.lastText(), QStringLiteral("Não há despesas lançadas"));
        QCOMPARE(prompts.messages.first().icon, ui::Icon::Warning);
    }

    // The summary is printed from the two in-memory tables alone, which the search has already
    // filled. The title is compared letter by letter, spelling included.
    void prestacaoDeContasSummaries()
    {
        Settlement s;
        pesquisa(s, 1);
        relatorios::PrestacaoDeContas(*s.memDespesas, *s.memCobranca, cabecalho(s), nullptr);
        comparaPagina(1, prestacaoDeContas);
        QCOMPARE(m_impressos.first().settings().title, QStringLiteral("Prestaçao de Contas"));
    }

    // Amounts finer than a cent add up before they are rounded: every total of 3 × 3,3333 prints 10,00.
    void subCentAmountsPrintToTheCent_data()
    {
        // The row tags are for reading only; the first column holds the name that imprime
        // understands.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("esperadas"); // a line matching each pattern
        // Three units at 3,3333 make 9,9999, printed as 10,00, while the unit price is printed as
        // 3,33. Multiplying the rounded price would give 9,99.
        const QString item = QStringLiteral("^90 +LINHA DE COSTURA +3,33 +03 +10,00$");
        const QString total = QStringLiteral("^ +TOTAL: 10,00$");
        QTest::newRow("Relação de Fichas") << "fichas" << QStringList{item, total};
        QTest::newRow("Ficha") << "ficha" << QStringList{item, total};
        QTest::newRow("Cobranças") << "cobrancas" << QStringList{"^DINHEIRO +10,00$", "^TOTAL\\.\\.\\.: +10,00$"};
        QTest::newRow("Despesas") << "despesas"
                                  << QStringList{"^ +TOTAL 10,00$", "^ALIMENTAÇÃO +10,00$", "^TOTAL\\.\\.\\.: +10,00$"};
        QTest::newRow("Prestaçao de Contas")
            << "prestacao" << QStringList{"^ALIMENTACAO +10,00$", "^DINHEIRO +10,00$", "^TOTAL\\.\\.\\.: +10,00$"};
    }
    void subCentAmountsPrintToTheCent()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, esperadas);
        // Added on top of the base data that init loaded; its rows are printed through route 90
        // below.
        testdb::exec(centavos);
        imprime(nome, 90);
        QCOMPARE(m_impressos.size(), 1);
        const QStringList impressas = corpo(m_impressos.first(), 1);
        for (const QString& esperada : esperadas)
            QVERIFY2(impressas.indexOf(QRegularExpression(esperada)) >= 0, qPrintable(esperada));
        // 9,99 is what any sum of amounts already rounded to 3,33 would show, so it must appear
        // nowhere in the report.
        QVERIFY(!impressas.join(u'\n').contains(QStringLiteral("9,99")));
    }

    // The names serve both as row tags and as values. They select the report in imprime and the
    // entries in lugares, so a new report needs its name in all three places.
    void placedTexts_data()
    {
        QTest::addColumn<QString>("relatorio");
        for (const char* r : {"fichas", "ficha", "cobrancas", "despesas", "prestacao"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void placedTexts()
    {
        QFETCH(QString, relatorio);
        imprime(relatorio);
        QCOMPARE(m_impressos.size(), 1);
        // Reads the page model instead of the page text, because alignment, pitch and bold exist
        // only there.
        const report::Page& pagina = m_impressos.first().pages().first();
        for (const Lugar& l : lugares()) {
            // The list covers all reports, so entries of the others are passed over.
            if (relatorio != QLatin1String(l.relatorio))
                continue;
            const QString inicio = QString::fromUtf8(l.inicio);
            const QString caso = QStringLiteral("line %1 column %2 \"%3\"").arg(l.linha).arg(l.coluna).arg(inicio);
            // Looks for line and column first and checks the style afterwards, so that a failure
            // says whether the text is missing or only looks different. Texts are trimmed because
            // they may carry leading spaces as padding.
            const auto texto = std::find_if(pagina.cbegin(), pagina.cend(), [&](const report::Text& t) {
                return t.line == l.linha && t.column == l.coluna && t.text.trimmed().startsWith(inicio);
            });
            QVERIFY2(texto != pagina.cend(), qPrintable(caso + QStringLiteral(": not printed there")));
            QVERIFY2(texto->align == l.alinhamento, qPrintable(caso + QStringLiteral(": alignment")));
            QVERIFY2(texto->bold == l.negrito, qPrintable(caso + QStringLiteral(": bold")));
            QVERIFY2(texto->pitch == l.cpi, qPrintable(caso + QStringLiteral(": pitch %1").arg(texto->pitch)));
        }
    }

    // On the demo's richest route (long expense types and details, long names and addresses), no
    // text runs into the next one on its line: not on paper, where the preview, the PDF and the text
    // printer draw, and not in the text file, where every text shows whole.
    void nothingOverlapsOnTheDemoRoute_data()
    {
        // The same five names as in placedTexts_data, here printed from the demo data.
        QTest::addColumn<QString>("relatorio");
        for (const char* r : {"fichas", "ficha", "cobrancas", "despesas", "prestacao"})
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void nothingOverlapsOnTheDemoRoute()
    {
        QFETCH(QString, relatorio);
        // init has already loaded the base data. The database is rebuilt once more so that the
        // demo scripts start from an empty one.
        testdb::freshDatabase();
        const QDir demo(testdb::sourcePath(QStringLiteral("db/demo")));
        // Sorted by name, so the scripts run in the order of their file names; a later script may
        // need rows from an earlier one.
        for (const QString& arquivo : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            if (arquivo == QStringLiteral("99_datas.sql")) // moves the dates only, through a procedure
                continue;
            QFile f(demo.filePath(arquivo));
            QVERIFY(f.open(QIODevice::ReadOnly));
            testdb::exec(QString::fromUtf8(f.readAll()));
        }
        imprime(relatorio, 16);
        QCOMPARE(m_impressos.size(), 1);
        const report::Report& r = m_impressos.first();
        const QStringList textos = report::pageTexts(r);
        for (int p = 0; p < r.pages().size(); ++p) {
            const report::Page& pagina = r.pages().at(p);
            // Start of each text on the page, in page cells and in the order of the texts, so
            // index i serves both lists.
            const QList<double> inicios = r.placedStarts(p);
            const QStringList linhasDoTexto = textos.at(p).split(QLatin1Char('\n'));
            // Lines are checked one by one, since only texts on the same line can run into each
            // other.
            for (int l = 1; l <= r.settings().linesPerPage; ++l) {
                // The visible part of one text as a range of page cells, with de included and ate
                // excluded: a text may begin exactly where the one before it ends.
                struct Trecho {
                    double de, ate;
                    QString texto;
                };
                QList<Trecho> naLinha;
                for (qsizetype i = 0; i < pagina.size(); ++i) {
                    const report::Text& t = pagina.at(i);
                    const QString visivel = t.text.trimmed();
                    // Blank texts take up no visible room and are left out, or they would count as
                    // overlaps.
                    if (t.line != l || visivel.isEmpty())
                        continue;
                    // Width of one character in page cells. On a page of pitch 12, for instance, a
                    // character of pitch 15 takes 12 / 15 = 0.8 of a cell, so ten of them take 8
                    // cells.
                    const double largura = double(r.settings().pitch) / t.pitch;
                    // Moves the start past the leading spaces, which take room but show nothing.
                    // Trailing spaces are left out in the same way by using the length of the
                    // trimmed text.
                    const double de = inicios.at(i) + t.text.indexOf(visivel) * largura;
                    naLinha.append({de, de + visivel.size() * largura, visivel});
                    // The text file gives each character a whole cell whatever its pitch, so a
                    // text that fits on paper could still be cut or overwritten there. This is
                    // checked separately from the ranges below.
                    QVERIFY2(linhasDoTexto.at(l - 1).contains(visivel),
                             qPrintable(QStringLiteral("page %1 line %2 text: %3").arg(p + 1).arg(l).arg(linhasDoTexto.at(l - 1))));
                }
                // Texts are stored in the order they were placed, not from left to right. Once
                // sorted by start, comparing each text with its left neighbour is enough to rule
                // out an overlap anywhere on the line.
                std::sort(naLinha.begin(), naLinha.end(), [](const Trecho& a, const Trecho& b) { return a.de < b.de; });
                for (qsizetype k = 0; k < naLinha.size(); ++k) {
                    const QString antes = k == 0 ? QString() : naLinha.at(k - 1).texto;
                    const QString caso = QStringLiteral("page %1 line %2: \"%3\"").arg(p + 1).arg(l).arg(naLinha.at(k).texto);
                    // Columns count from 1, so the right edge of the last cell is columns + 1. The
                    // small tolerance absorbs the rounding of the fractional widths.
                    QVERIFY2(naLinha.at(k).ate <= r.settings().columns + 1 + 1e-6, qPrintable(caso + QStringLiteral(" past the edge")));
                    QVERIFY2(k == 0 || naLinha.at(k).de >= naLinha.at(k - 1).ate - 1e-6,
                             qPrintable(caso + QStringLiteral(" over \"") + antes + QLatin1Char('"')));
                }
            }
        }
    }

    // A single sheet saved as PDF or text is proposed under its own number: two sheets of one day do
    // not get one name.
    void fichaFileNameHasTheSheetNumber()
    {
        // The proposed name is made of report, route title and print date, the last written year
        // first so that files sort by day. The sheet number appears as on the page, with two
        // digits.
        Settlement s;
        pesquisa(s, 1);
        s.qryPedidos->moveTo(0);
        relatorios::Ficha(*s.qryPedidos, cabecalho(s), nullptr);
        QCOMPARE(m_impressos.first().settings().fileName, QStringLiteral("Ficha 07 - ROTA SUL - JOÃO VENDEDOR - 2024-03-08"));
        // The list covers several sheets and so has no number in its name. It is the second report
        // of this test, hence last() below.
        relatorios::RelacaoDeFichas(*s.qryPedidos, cabecalho(s), {}, nullptr);
        QCOMPARE(m_impressos.last().settings().fileName,
                 QStringLiteral("Relação de Fichas - ROTA SUL - JOÃO VENDEDOR - 2024-03-08"));
    }

    // The PDF holds the lines the page model has, where it has them.
    void pdfReadBack()
    {
        // Saves the settlement summary as a PDF and reads it back with an outside program, which
        // covers the drawing that the page text does not show.
        Settlement s;
        pesquisa(s, 1);
        relatorios::PrestacaoDeContas(*s.memDespesas, *s.memCobranca, cabecalho(s), nullptr);
        // Removed together with the PDF when the test ends, also after a failed check.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("prestacao.pdf");
        QVERIFY(report::savePdf(m_impressos.first(), pdf));
        QProcess p;
        // Needs pdftotext on the search path; if it cannot be started, waitForFinished returns
        // false and the test fails. The -layout option keeps the columns where they stand on the
        // page, and "-" sends the text to standard output.
        p.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // Kept with its spacing for the column check at the end; texto holds the same lines with
        // each run of spaces reduced to one, so that gaps between texts do not matter.
        const QStringList bruto = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        QStringList texto;
        for (const QString& l : bruto)
            texto.append(l.simplified());
        for (const char* esperada :
             {"PRESTACAO DE CONTAS PAGINA 1 de 1", "ROTA SUL - JOAO VENDEDOR IMPRESSO EM: 08/03/2024 17:45:09",
              "IMPRESSO POR: MARIA DA SILVA", "DESPESAS:", "ALIMENTACAO 15,00", "DEPOSITO DE CLIENTE 0,00",
              "TOTAL...: 95,00", "COBRANCAS:", "PIX 1.234,50", "TOTAL...: 1.234,50"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperada)), esperada);
        // the amounts of both summaries end on one column
        const auto fim = [&](const QString& inicio) {
            // Gives the length of the first line that begins with the label. The amount is the
            // last thing on such a line, so the length is the column where it ends; -1 means the
            // label was not found.
            for (const QString& l : bruto)
                if (l.simplified().startsWith(inicio))
                    return l.trimmed().isEmpty() ? -1 : int(l.size());
            return -1;
        };
        // Checked first because two labels that were both missing would give -1 twice and compare
        // as equal.
        QVERIFY(fim("ALIMENTACAO") > 0);
        // PIX is in the collections block and ALIMENTACAO in the expenses block, so equal ends
        // show that the two blocks line up with each other.
        QCOMPARE(fim("PIX"), fim("ALIMENTACAO"));
        QCOMPARE(fim("OUTROS"), fim("ALIMENTACAO"));
    }
};

// Supplies main and runs the slots of the class. The .moc file is included after it because a
// class with Q_OBJECT declared in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestRelatorios)
#include "tst_relatorios.moc"
