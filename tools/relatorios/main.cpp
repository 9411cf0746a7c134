// retaguarda-relatorios: the settlement's reports of one route, and what customers owe, written to a
// PDF, text or spreadsheet file, without a window, for month-end printing and archiving. Same
// database settings as the program (shell/Settings.h), same searches and the same reports as the
// windows.

#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/format/Relogio.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Preview.h"
#include "platform/report/TextRenderer.h"
#include "platform/ui/Csv.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Prompt.h"
#include "receivables/ContasReceber.h"
#include "receivables/Relatorios.h"
#include "month/Graficos.h"
#include "month/Mes.h"
#include "month/RelatorioMes.h"
#include "month/TabelaMes.h"
#include "platform/format/Format.h"
#include "settlement/Acerto.h"
#include "settlement/Settlement.h"
#include "settlement/reports/Acerto.h"
#include "settlement/reports/Contas.h"
#include "settlement/reports/Fichas.h"
#include "shell/Settings.h"
#include "shell/uDados.h"

#include <QChart>
#include <QApplication>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QScopeGuard>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Printed by --help and decoded as UTF-8. Nothing derives it from the code: a new option, report
// or format must be added here as well as to the lists that leArgumentos() checks.
const char* const ajuda = R"(Uso: retaguarda-relatorios --rota ROTA --relatorio RELATÓRIO --usuario NOME [opções]
     retaguarda-relatorios --mes AAAA-MM --relatorio mes|acerto --usuario NOME [opções]
     retaguarda-relatorios --relatorio receber|roteiro [--vendedor VENDEDOR] [--rota ROTA] --usuario NOME [opções]

Grava um relatório da prestação de contas de uma rota, o fechamento de um mês ou as contas a
receber, em PDF, texto ou planilha, sem abrir janela.
O banco de dados é o do programa: o arquivo de configuração e as variáveis RETAGUARDA_CONFIG,
RETAGUARDA_DB_SERVER, RETAGUARDA_DB_PORT, RETAGUARDA_DB_NAME, RETAGUARDA_DB_USER e
RETAGUARDA_DB_PASSWORD (veja o README).

Relatórios:
  fichas      "Relação de Fichas": todas as fichas da rota com seus itens
  ficha       "Ficha": uma ficha da rota, a indicada em --ficha
  cobrancas   "Cobranças": as cobranças da rota e o resumo por forma de pagamento
  despesas    "Despesas": as despesas da rota e o resumo por tipo
  prestacao   "Prestaçao de Contas": os resumos de despesas e de cobranças
  acerto      "Acerto do Vendedor": a conta do dinheiro e a da comissão da rota (com --rota) ou
              de cada rota do mês (com --mes)
  mes         "Fechamento do Mês": as rotas cuja viagem cai no mês, com subtotais por vendedor
              e o total (só com --mes)
  receber     "Contas a Receber": as fichas em aberto de todos, de um vendedor ou de uma rota
  roteiro     "Roteiro de Cobrança": as fichas em aberto de um vendedor ou de uma rota, por
              cidade, bairro e rua

Opções:
  --rota ROTA           número da rota (o código mostrado na prestação de contas)
  --mes AAAA-MM         o mês, para os relatórios mes e acerto
  --vendedor VENDEDOR   código ou nome do vendedor, só para receber e roteiro
  --relatorio NOME      um dos relatórios acima
  --usuario NOME        nome impresso após "IMPRESSO POR: "
  --ficha NÚMERO        número da ficha, só para o relatório ficha
  --formato pdf|texto|csv
                        formato do arquivo (padrão: pdf); csv para mes e acerto (com --mes),
                        receber e roteiro
  --saida ARQUIVO       arquivo a gravar; sem esta opção, ou com "-", a saída padrão
  -h, --help            mostra esta ajuda

Código de saída: 0 relatório gravado; 1 nada a imprimir, rota, vendedor ou ficha inexistente, erro
do banco de dados ou da gravação; 2 argumentos inválidos.
)";

// The names --relatorio accepts, also listed in the error for an unknown one. A name added here
// needs its own branch in imprime(), whose last else would otherwise print the "prestacao" report
// for it.
const QStringList nomesDosRelatorios = {"fichas", "ficha",  "cobrancas", "despesas", "prestacao",
                                         "acerto", "mes",    "receber",   "roteiro"};

// Csv has to be dealt with before a report is built: gravaAoFechar() writes anything other than
// Pdf as text.
enum class Formato { Pdf, Texto, Csv };

// The command line once checked. leArgumentos() fills it and the rest of the program only reads
// it. A valid `de` is the sign that --mes was given, in which case `rota` stays 0.
struct Pedido {
    bool ajuda = false;
    // 0 means no route, which only the receber and roteiro reports accept without a month.
    qint64 rota = 0;
    // Code or name, trimmed; empty means all sellers.
    QString vendedor;
    QDate de, ate; // the month, with --mes
    QString relatorio;
    QString usuario;
    // Kept as text, because a sheet number need not be a whole number; mesmaFicha() compares it.
    QString ficha;
    Formato formato = Formato::Pdf;
    // "-" stands for the standard output.
    QString saida = QStringLiteral("-");

    // What customers owe rather than a route's settlement.
    bool receber() const { return relatorio == QStringLiteral("receber") || relatorio == QStringLiteral("roteiro"); }
};

// Thrown with the message that ends the run.
struct Falha {
    QString mensagem;
    // The exit status main() returns: 2 for invalid arguments, 1 for the other failures.
    int codigo;
};

// Always writes UTF-8, whatever the locale. The result of fputs is not looked at here; for the
// standard output confereSaidaPadrao() finds the failure afterwards.
void escreve(FILE* f, const QString& texto)
{
    std::fputs(texto.toUtf8().constData(), f);
}

// Standard output as written so far reached its destination (a full disk, a closed pipe do not).
void confereSaidaPadrao()
{
    // A short text fits in the buffer, so fputs succeeds even on a full disk and only the flush
    // fails. ferror adds the failures of earlier writes, which the stream remembers.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw Falha{QStringLiteral("não foi possível escrever na saída padrão"), 1};
}

Falha argumentoInvalido(const QString& mensagem)
{
    return {mensagem + QStringLiteral("\nUse --help para ver as opções."), 2};
}

// The command line as options and values ("--rota 12" or "--rota=12"); none may repeat.
Pedido leArgumentos(const QStringList& args)
{
    // Holds the values as typed. Whether an option was given is asked with contains(), so an empty
    // value can be told from an absent option.
    QMap<QString, QString> valores;
    for (int i = 1; i < args.size(); ++i) {
        QString nome = args.at(i);
        // an option, never the value of one ("--usuario -h" prints for a user named "-h")
        if (nome == QStringLiteral("-h") || nome == QStringLiteral("--help")) {
            // Returns at once, so "--help" needs no other option and skips the checks after the
            // loop. An unknown or repeated option before it is still reported first.
            Pedido ajuda;
            ajuda.ajuda = true;
            return ajuda;
        }
        QString valor;
        const qsizetype igual = nome.indexOf(QLatin1Char('='));
        // Splits at the first "=" only: "--saida=a=b.pdf" gives the name "--saida" and the value
        // "a=b.pdf".
        if (nome.startsWith(QStringLiteral("--")) && igual > 0) {
            valor = nome.mid(igual + 1);
            nome.truncate(igual);
        } else if (i + 1 < args.size()) {
            // Consumes the next argument whatever it looks like, and moves i so that the loop does
            // not read it again as an option.
            valor = args.at(++i);
        } else {
            // Comes before the check of the name, so a stray last word is reported as lacking its
            // value, not as an unknown option.
            throw argumentoInvalido(QStringLiteral("falta o valor de %1").arg(nome));
        }
        static const QStringList opcoes = {"--rota",    "--mes",     "--vendedor", "--relatorio",
                                           "--usuario", "--ficha",   "--formato",  "--saida"};
        if (!opcoes.contains(nome))
            throw argumentoInvalido(QStringLiteral("opção desconhecida: %1").arg(nome));
        // Refused so that, of two values, neither is silently dropped.
        if (valores.contains(nome))
            throw argumentoInvalido(QStringLiteral("%1 repetida").arg(nome));
        valores.insert(nome, valor);
    }

    Pedido p;
    // Read before the route is checked, since p.receber() depends on it.
    p.relatorio = valores.value(QStringLiteral("--relatorio"));
    p.vendedor = valores.value(QStringLiteral("--vendedor")).trimmed();
    const bool mes = valores.contains(QStringLiteral("--mes"));
    if (mes && valores.contains(QStringLiteral("--rota")))
        throw argumentoInvalido(QStringLiteral("use --rota ou --mes, não os dois"));
    if (mes) {
        // A text that is not a month comes back as an invalid first date, which is turned into an
        // error just below.
        std::tie(p.de, p.ate) = mes::mesInteiro(valores.value(QStringLiteral("--mes")));
        if (!p.de.isValid())
            throw argumentoInvalido(
                QStringLiteral("mês inválido: %1 (use AAAA-MM)").arg(valores.value(QStringLiteral("--mes"))));
    } else {
        bool numero = false;
        // An absent --rota gives an empty text, which is not a number, so `numero` stays false and
        // the error asks for the route.
        p.rota = valores.value(QStringLiteral("--rota")).toLongLong(&numero);
        // what customers owe may be of everyone; a settlement is always of one route
        if (p.receber() && !valores.contains(QStringLiteral("--rota")))
            numero = true;
        // "12a" and "-3" are refused for all reports. "0" is refused for a settlement, but for
        // receber it passes and means the same as giving no route.
        if (!numero || p.rota < 0 || (p.rota == 0 && !p.receber()))
            throw argumentoInvalido(valores.contains(QStringLiteral("--rota"))
                                        ? QStringLiteral("rota inválida: %1").arg(valores.value(QStringLiteral("--rota")))
                                        : QStringLiteral("indique a rota com --rota (ou o mês com --mes)"));
    }
    if (!nomesDosRelatorios.contains(p.relatorio))
        throw argumentoInvalido(p.relatorio.isEmpty()
                                    ? QStringLiteral("indique o relatório com --relatorio")
                                    : QStringLiteral("relatório desconhecido: %1 (use %2)")
                                          .arg(p.relatorio, nomesDosRelatorios.join(QStringLiteral(", "))));
    // "acerto" works both ways, for one route or for each route of a month; "mes" needs --mes, and
    // the other reports need to go without it.
    if (mes && p.relatorio != QStringLiteral("mes") && p.relatorio != QStringLiteral("acerto"))
        throw argumentoInvalido(QStringLiteral("com --mes, use o relatório mes ou acerto"));
    if (!mes && p.relatorio == QStringLiteral("mes"))
        throw argumentoInvalido(QStringLiteral("indique o mês com --mes"));
    p.usuario = valores.value(QStringLiteral("--usuario")).trimmed();
    if (p.usuario.isEmpty())
        throw argumentoInvalido(QStringLiteral("indique com --usuario o nome impresso após \"IMPRESSO POR: \""));
    p.ficha = valores.value(QStringLiteral("--ficha")).trimmed();
    if (p.relatorio == QStringLiteral("ficha") && p.ficha.isEmpty())
        throw argumentoInvalido(QStringLiteral("indique a ficha com --ficha"));
    if (p.relatorio != QStringLiteral("ficha") && valores.contains(QStringLiteral("--ficha")))
        throw argumentoInvalido(QStringLiteral("--ficha só vale para o relatório ficha"));
    if (!p.receber() && valores.contains(QStringLiteral("--vendedor")))
        throw argumentoInvalido(QStringLiteral("--vendedor só vale para os relatórios receber e roteiro"));
    // A blank seller would otherwise read as no seller at all, and the report would list
    // everyone's debts.
    if (valores.contains(QStringLiteral("--vendedor")) && p.vendedor.isEmpty())
        throw argumentoInvalido(QStringLiteral("indique o código ou o nome do vendedor em --vendedor"));
    // Asks for at least one of the two; "--rota 0" does not count as a route.
    if (p.relatorio == QStringLiteral("roteiro") && p.vendedor.isEmpty() && p.rota == 0)
        throw argumentoInvalido(QStringLiteral("indique o vendedor com --vendedor ou a rota com --rota"));
    const QString formato = valores.value(QStringLiteral("--formato"), QStringLiteral("pdf"));
    // Names are matched exactly: "PDF" is refused.
    static const QMap<QString, Formato> formatos = {
        {"pdf", Formato::Pdf}, {"texto", Formato::Texto}, {"csv", Formato::Csv}};
    if (!formatos.contains(formato))
        throw argumentoInvalido(QStringLiteral("formato desconhecido: %1 (use pdf, texto ou csv)").arg(formato));
    p.formato = formatos.value(formato);
    // With --mes the report can only be mes or acerto by now, so a valid `de` is enough to know
    // that a CSV exists for it.
    if (p.formato == Formato::Csv && !p.de.isValid() && !p.receber())
        throw argumentoInvalido(QStringLiteral("o formato csv só vale com --mes e para os relatórios receber e roteiro"));
    p.saida = valores.value(QStringLiteral("--saida"), QStringLiteral("-"));
    // The default is "-", so an empty name can only come from an explicit "--saida=" or "--saida"
    // followed by an empty argument.
    if (p.saida.isEmpty())
        throw argumentoInvalido(QStringLiteral("indique o arquivo de --saida"));
    return p;
}

// Whether two sheet numbers are the same: the same text, or the same whole number ("7" and "07").
bool mesmaFicha(const QString& a, const QString& b)
{
    bool inteiroA = false;
    bool inteiroB = false;
    const qlonglong na = a.trimmed().toLongLong(&inteiroA);
    const qlonglong nb = b.trimmed().toLongLong(&inteiroB);
    // Compares as numbers only if both are whole numbers: "7" equals "07", but "7A" and "07A"
    // differ.
    return inteiroA && inteiroB ? na == nb : a.trimmed() == b.trimmed();
}

// Leaves the query on the first matching row, which is how the sheet reaches relatorios::Ficha().
void localizaFicha(db::Query& qryPedidos, const Pedido& p)
{
    for (qryPedidos.first(); !qryPedidos.eof(); qryPedidos.next())
        if (mesmaFicha(qryPedidos.asString(QStringLiteral("ficha")), p.ficha))
            return;
    throw Falha{QStringLiteral("ficha %1 não encontrada na rota %2").arg(p.ficha).arg(p.rota), 1};
}

// The output written by `escreveEm`; a file is replaced only once it is written whole.
void grava(const Pedido& p, const std::function<bool(QIODevice&)>& escreveEm)
{
    // Throws on any failure, so a caller that gets control back knows the output was written.
    if (p.saida == QStringLiteral("-")) {
        QFile saida;
        // Opening a QFile on stdout does not make it the owner of the stream: stdout stays open
        // afterwards, and confereSaidaPadrao() can still flush it.
        if (saida.open(stdout, QIODevice::WriteOnly) && escreveEm(saida) && saida.flush())
            return;
        throw Falha{QStringLiteral("não foi possível escrever na saída padrão: %1").arg(saida.errorString()), 1};
    }
    QSaveFile saida(p.saida);
    // QSaveFile writes to a temporary file and commit() puts it in place. If escreveEm() returns
    // false, commit() is not reached and an existing file keeps its old content.
    if (!(saida.open(QIODevice::WriteOnly) && escreveEm(saida) && saida.commit()))
        throw Falha{QStringLiteral("não foi possível gravar %1: %2").arg(p.saida, saida.errorString()), 1};
}

// A closed report goes to the output rather than to a preview; `gravado` says it went.
void gravaAoFechar(const Pedido& p, bool& gravado)
{
    // Must be called before the report is built. The handler keeps references to `p` and
    // `gravado`, so both have to outlive that report.
    report::Preview::setHandler([&p, &gravado](const report::Report& r) {
        grava(p, [&](QIODevice& d) { return p.formato == Formato::Pdf ? report::savePdf(r, d) : report::saveText(r, d); });
        // Reached only if grava() did not throw.
        gravado = true;
    });
}

// The month asked for, every route of it settled: its report, its sellers' balances or its CSV.
void imprimeMes(Settlement& s, const Pedido& p)
{
    const QList<mes::Linha> linhas = mes::liquida(s, mes::rotasDoPeriodo(p.de, p.ate), {});
    // The period goes where a single route's report shows its seller.
    const relatorios::Cabecalho c{QStringLiteral("PERÍODO: %1 A %2").arg(fmt::formatDate(p.de), fmt::formatDate(p.ate)),
                                  p.usuario, relogio::agora()};
    if (p.formato == Formato::Csv) {
        const QString texto = p.relatorio == QStringLiteral("acerto") ? mes::csvAcerto(linhas) : mes::csv(linhas);
        // The leading bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding and show accents correctly.
        const QByteArray csv = "\xEF\xBB\xBF" + texto.toUtf8();
        // write() returns the number of bytes taken, or -1; anything short of the whole text
        // counts as a failure.
        grava(p, [&csv](QIODevice& d) { return d.write(csv) == csv.size(); });
        return;
    }
    bool gravado = false;
    gravaAoFechar(p, gravado);
    if (p.relatorio == QStringLiteral("mes")) {
        // The chart is owned here and only its image goes into the report, so it can be freed on
        // return.
        const std::unique_ptr<QChart> grafico(mes::graficoVendasECobrancas(linhas));
        relatorios::FechamentoDoMes(linhas, c, nullptr, {mes::imagem(grafico.get(), relatorios::tamanhoDoGrafico())});
        return;
    }
    QList<relatorios::AcertoDaRota> acertos;
    // Each route carries its own l.falha along with its balance, so the report receives the routes
    // that have one too.
    for (const mes::Linha& l : linhas)
        acertos.append({l.rota.nome + QStringLiteral(" - ") + l.rota.vendedor, l.acerto, l.falha});
    relatorios::AcertoDoVendedor(acertos, c, nullptr);
}

// Produces the report asked for; false when there was nothing to print.
bool imprime(Settlement& s, const Pedido& p)
{
    if (p.de.isValid()) {
        imprimeMes(s, p);
        return true;
    }
    // The order matters: Pesquisar() is given no route, so the list has to be open and standing on
    // the wanted row first.
    s.AbreLista();
    if (!s.qryLista->locate(QStringLiteral("cod"), p.rota))
        throw Falha{QStringLiteral("rota %1 não encontrada").arg(p.rota), 1};
    s.Pesquisar();
    // Reads the seller from the row just located.
    const relatorios::Cabecalho c{s.qryLista->asString(QStringLiteral("vendedor")), p.usuario,
                                  relogio::agora()};
    // Stays false if the report never reaches the preview handler; executa() then ends with status
    // 1.
    bool gravado = false;
    gravaAoFechar(p, gravado);
    if (p.relatorio == QStringLiteral("acerto")) {
        // The same report as for a month, here with a single entry and an empty failure text.
        relatorios::AcertoDoVendedor({{c.rota, Acerto::de(s), {}}}, c, nullptr);
    } else if (p.relatorio == QStringLiteral("fichas")) {
        relatorios::RelacaoDeFichas(*s.qryPedidos, c, {}, nullptr);
    } else if (p.relatorio == QStringLiteral("ficha")) {
        // Positions the query first, since the report gets no sheet number; an unknown number
        // throws before anything is written.
        localizaFicha(*s.qryPedidos, p);
        relatorios::Ficha(*s.qryPedidos, c, nullptr);
    } else if (p.relatorio == QStringLiteral("cobrancas")) {
        // the search has just run the collections step
        relatorios::Cobrancas(*s.qryCobrancas, *s.memCobranca, c, nullptr);
    } else if (p.relatorio == QStringLiteral("despesas")) {
        relatorios::Despesas(*s.qryDespesas, *s.memDespesas, c, nullptr);
    } else {
        // Only "prestacao" gets here: leArgumentos() refuses unknown names and "mes" without
        // --mes, and executa() sends receber and roteiro to imprimeReceber().
        relatorios::PrestacaoDeContas(*s.memDespesas, *s.memCobranca, c, nullptr);
    }
    return gravado;
}

// The seller of --vendedor, by code or by name: id and name.
std::pair<qint64, QString> achaVendedor(const QString& vendedor)
{
    db::Query q;
    // A text such as "12" may match the code of one seller and the name of another; the order and
    // the limit then settle on the lowest id.
    q.sql << "select id, nome from usuarios where id=:id or nome=:nome order by id limit 1";
    bool numero = false;
    const qint64 id = vendedor.toLongLong(&numero);
    // A name such as "Ana" is not a number, so the code is compared with -1 and the name has to
    // make the match.
    q.param(QStringLiteral("id")) = numero ? id : -1;
    q.param(QStringLiteral("nome")) = vendedor;
    q.open();
    if (q.isEmpty())
        throw Falha{QStringLiteral("vendedor %1 não encontrado").arg(vendedor), 1};
    return {q.asInt(QStringLiteral("id")), q.asString(QStringLiteral("nome"))};
}

// What customers owe, as the receivables window lists and prints it; false when nothing is owed.
bool imprimeReceber(const Pedido& p)
{
    // Each option given narrows the search; with both, the filter holds seller and route together,
    // and with neither it is left as created.
    receber::Filtro f;
    QStringList quem;
    if (!p.vendedor.isEmpty()) {
        const auto [id, nome] = achaVendedor(p.vendedor);
        f.vendedor = id;
        quem << QStringLiteral("VENDEDOR: ") + nome;
    }
    if (p.rota > 0) {
        db::Query rota;
        // The join needs the route's user as well: a route whose idRef matches no user is reported
        // as not found.
        rota.sql << "select CONCAT(rotas.rota,' - ', usuarios.nome) vendedor from rotas, usuarios"
                 << "where rotas.idRef = usuarios.id and rotas.id=" + QString::number(p.rota);
        rota.open();
        if (rota.isEmpty())
            throw Falha{QStringLiteral("rota %1 não encontrada").arg(p.rota), 1};
        f.rota = p.rota;
        quem << QStringLiteral("ROTA: ") + rota.asString(QStringLiteral("vendedor"));
    }
    const bool roteiro = p.relatorio == QStringLiteral("roteiro");
    receber::ContasReceber contas;
    // The rows are sorted for the report asked for, by street for the collection round and by
    // customer otherwise. The CSV gets the same order.
    contas.Pesquisar(f, roteiro ? receber::Ordem::PorRua : receber::Ordem::PorCliente);
    if (p.formato == Formato::Csv) {
        // No report is built for a CSV, so an empty result has to be noticed here. Returning
        // before grava() leaves an existing output file as it was.
        if (contas.qryAbertas->isEmpty()) {
            escreve(stderr, QStringLiteral("Não há fichas a receber.\n"));
            return false;
        }
        // The grid only carries the rows and the window's columns to ui::csv(); it is not shown.
        ui::DBGrid grade;
        grade.setDataset(contas.qryAbertas);
        grade.setColumns(receber::colunasAbertas());
        // The byte order mark goes first, and the rows are written only if its three bytes were
        // taken.
        grava(p, [&](QIODevice& d) { return d.write("\xEF\xBB\xBF") == 3 && d.write(ui::csv(grade).toUtf8()) >= 0; });
        return true;
    }
    bool gravado = false;
    gravaAoFechar(p, gravado);
    // With both options the heading joins the two parts with two blanks, as in "VENDEDOR: X  ROTA:
    // Y".
    const relatorios::Cabecalho c{quem.isEmpty() ? QStringLiteral("TODOS OS VENDEDORES") : quem.join(QStringLiteral("  ")),
                                  p.usuario, relogio::agora()};
    if (roteiro)
        receber::Roteiro(*contas.qryAbertas, c, nullptr);
    else
        receber::RelacaoContas(contas, c, nullptr);
    return gravado;
}

// Checks the arguments first, then the settings, and connects last, so a mistake in the command
// line is reported without touching the database.
int executa(const QStringList& args)
{
    const Pedido p = leArgumentos(args);
    // Answered before the settings are loaded, so the help works on a machine with no
    // configuration.
    if (p.ajuda) {
        escreve(stdout, QString::fromUtf8(ajuda));
        confereSaidaPadrao();
        return 0;
    }

    QStringList avisos;
    const DbSettings configuracao = loadSettings(&avisos);
    // Warnings go to the error output, because the standard output may be carrying the report
    // itself.
    for (const QString& aviso : avisos)
        escreve(stderr, aviso + QLatin1Char('\n'));
    if (const QString falta = missingSettings(configuracao); !falta.isEmpty())
        throw Falha{falta, 1};
    try {
        // Has its own try so that a failed connection is told apart from a later database error,
        // which main() reports. If the constructor throws, DataModule1 is not assigned.
        DataModule1 = new TDataModule1(configuracao);
    } catch (const db::DbError& e) {
        throw Falha{QStringLiteral("não foi possível conectar ao banco de dados: %1").arg(e.fullText()), 1};
    }
    // Takes ownership of the object the global points to. Locals are destroyed in reverse order:
    // the Settlement below goes first, then the guard clears the global, and the connection is
    // deleted last.
    const std::unique_ptr<TDataModule1> conexao(DataModule1);
    const auto fecha = qScopeGuard([] { DataModule1 = nullptr; });

    // a message box would wait for a click nobody gives: its text goes to the error output
    ui::Prompt::setHandler([](const ui::Message& m) {
        escreve(stderr, m.text + QLatin1Char('\n') + (m.detail.isEmpty() ? QString() : m.detail + QLatin1Char('\n')));
        // Every message is answered with Ok, so a question asked through ui::Prompt goes on as if
        // the user had accepted.
        return ui::Answer::Ok;
    });
    // Created after the connection and destroyed before it.
    Settlement s;
    const bool impresso = p.receber() ? imprimeReceber(p) : imprime(s, p);
    // Last check before success is reported: what is still in the buffer of stdout may fail to be
    // written.
    confereSaidaPadrao();
    return impresso ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Lets Qt run on a machine with no display. It has to come before QApplication, which picks
    // its platform when constructed; a platform already chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A full QApplication rather than a QCoreApplication, since charts and grids need the GUI
    // classes even when no window opens.
    QApplication app(argc, argv);
    try {
        // Taken from Qt rather than argv, so the arguments arrive decoded as QString and without
        // the options Qt itself consumes.
        return executa(QApplication::arguments());
    } catch (const Falha& f) {
        escreve(stderr, QStringLiteral("retaguarda-relatorios: %1\n").arg(f.mensagem));
        // The message goes to the error output and the code tells a calling script whether to
        // correct the arguments (2) or look at the data, database or disk (1).
        return f.codigo;
    } catch (const db::DbError& e) {
        // Catches database errors raised after the connection was made, such as a failing query.
        escreve(stderr, QStringLiteral("retaguarda-relatorios: erro do banco de dados: %1\n").arg(e.fullText()));
        return 1;
    }
}
