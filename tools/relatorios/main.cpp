// retaguarda-relatorios: the settlement's reports of one route written to a PDF or text file, without
// a window, for month-end printing and archiving. Same database settings as the program
// (shell/Settings.h), same route search and the same reports as the settlement window.

#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/format/Relogio.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Preview.h"
#include "platform/report/TextRenderer.h"
#include "platform/ui/Prompt.h"
#include "settlement/Settlement.h"
#include "settlement/reports/Contas.h"
#include "settlement/reports/Fichas.h"
#include "shell/Settings.h"
#include "shell/uDados.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QScopeGuard>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const char* const ajuda = R"(Uso: retaguarda-relatorios --rota ROTA --relatorio RELATÓRIO --usuario NOME [opções]

Grava um relatório da prestação de contas de uma rota em PDF ou texto, sem abrir janela.
O banco de dados é o do programa: o arquivo de configuração e as variáveis RETAGUARDA_CONFIG,
RETAGUARDA_DB_SERVER, RETAGUARDA_DB_PORT, RETAGUARDA_DB_NAME, RETAGUARDA_DB_USER e
RETAGUARDA_DB_PASSWORD (veja o README).

Relatórios:
  fichas      "Relação de Fichas": todas as fichas da rota com seus itens
  ficha       "Ficha": uma ficha da rota, a indicada em --ficha
  cobrancas   "Cobranças": as cobranças da rota e o resumo por forma de pagamento
  despesas    "Despesas": as despesas da rota e o resumo por tipo
  prestacao   "Prestaçao de Contas": os resumos de despesas e de cobranças

Opções:
  --rota ROTA           número da rota (o código mostrado na prestação de contas)
  --relatorio NOME      um dos relatórios acima
  --usuario NOME        nome impresso após "IMPRESSO POR: "
  --ficha NÚMERO        número da ficha, só para o relatório ficha
  --formato pdf|texto   formato do arquivo (padrão: pdf)
  --saida ARQUIVO       arquivo a gravar; sem esta opção, ou com "-", a saída padrão
  -h, --help            mostra esta ajuda

Código de saída: 0 relatório gravado; 1 nada a imprimir, rota ou ficha inexistente, erro do banco
de dados ou da gravação; 2 argumentos inválidos.
)";

const QStringList nomesDosRelatorios = {"fichas", "ficha", "cobrancas", "despesas", "prestacao"};

struct Pedido {
    bool ajuda = false;
    qint64 rota = 0;
    QString relatorio;
    QString usuario;
    QString ficha;
    bool pdf = true;
    QString saida = QStringLiteral("-");
};

// Thrown with the message that ends the run.
struct Falha {
    QString mensagem;
    int codigo;
};

void escreve(FILE* f, const QString& texto)
{
    std::fputs(texto.toUtf8().constData(), f);
}

// Standard output as written so far reached its destination (a full disk, a closed pipe do not).
void confereSaidaPadrao()
{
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
    QMap<QString, QString> valores;
    for (int i = 1; i < args.size(); ++i) {
        QString nome = args.at(i);
        // an option, never the value of one ("--usuario -h" prints for a user named "-h")
        if (nome == QStringLiteral("-h") || nome == QStringLiteral("--help")) {
            Pedido ajuda;
            ajuda.ajuda = true;
            return ajuda;
        }
        QString valor;
        const qsizetype igual = nome.indexOf(QLatin1Char('='));
        if (nome.startsWith(QStringLiteral("--")) && igual > 0) {
            valor = nome.mid(igual + 1);
            nome.truncate(igual);
        } else if (i + 1 < args.size()) {
            valor = args.at(++i);
        } else {
            throw argumentoInvalido(QStringLiteral("falta o valor de %1").arg(nome));
        }
        static const QStringList opcoes = {"--rota", "--relatorio", "--usuario", "--ficha", "--formato", "--saida"};
        if (!opcoes.contains(nome))
            throw argumentoInvalido(QStringLiteral("opção desconhecida: %1").arg(nome));
        if (valores.contains(nome))
            throw argumentoInvalido(QStringLiteral("%1 repetida").arg(nome));
        valores.insert(nome, valor);
    }

    Pedido p;
    bool numero = false;
    p.rota = valores.value(QStringLiteral("--rota")).toLongLong(&numero);
    if (!numero || p.rota <= 0)
        throw argumentoInvalido(valores.contains(QStringLiteral("--rota"))
                                    ? QStringLiteral("rota inválida: %1").arg(valores.value(QStringLiteral("--rota")))
                                    : QStringLiteral("indique a rota com --rota"));
    p.relatorio = valores.value(QStringLiteral("--relatorio"));
    if (!nomesDosRelatorios.contains(p.relatorio))
        throw argumentoInvalido(p.relatorio.isEmpty()
                                    ? QStringLiteral("indique o relatório com --relatorio")
                                    : QStringLiteral("relatório desconhecido: %1 (use %2)")
                                          .arg(p.relatorio, nomesDosRelatorios.join(QStringLiteral(", "))));
    p.usuario = valores.value(QStringLiteral("--usuario")).trimmed();
    if (p.usuario.isEmpty())
        throw argumentoInvalido(QStringLiteral("indique com --usuario o nome impresso após \"IMPRESSO POR: \""));
    p.ficha = valores.value(QStringLiteral("--ficha")).trimmed();
    if (p.relatorio == QStringLiteral("ficha") && p.ficha.isEmpty())
        throw argumentoInvalido(QStringLiteral("indique a ficha com --ficha"));
    if (p.relatorio != QStringLiteral("ficha") && valores.contains(QStringLiteral("--ficha")))
        throw argumentoInvalido(QStringLiteral("--ficha só vale para o relatório ficha"));
    const QString formato = valores.value(QStringLiteral("--formato"), QStringLiteral("pdf"));
    if (formato != QStringLiteral("pdf") && formato != QStringLiteral("texto"))
        throw argumentoInvalido(QStringLiteral("formato desconhecido: %1 (use pdf ou texto)").arg(formato));
    p.pdf = formato == QStringLiteral("pdf");
    p.saida = valores.value(QStringLiteral("--saida"), QStringLiteral("-"));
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
    return inteiroA && inteiroB ? na == nb : a.trimmed() == b.trimmed();
}

void localizaFicha(db::Query& qryPedidos, const Pedido& p)
{
    for (qryPedidos.first(); !qryPedidos.eof(); qryPedidos.next())
        if (mesmaFicha(qryPedidos.asString(QStringLiteral("ficha")), p.ficha))
            return;
    throw Falha{QStringLiteral("ficha %1 não encontrada na rota %2").arg(p.ficha).arg(p.rota), 1};
}

// The closed report to the output; a file is replaced only once it is written whole.
void grava(const report::Report& r, const Pedido& p)
{
    const auto escreveEm = [&](QIODevice& d) { return p.pdf ? report::savePdf(r, d) : report::saveText(r, d); };
    if (p.saida == QStringLiteral("-")) {
        QFile saida;
        if (saida.open(stdout, QIODevice::WriteOnly) && escreveEm(saida) && saida.flush())
            return;
        throw Falha{QStringLiteral("não foi possível escrever na saída padrão: %1").arg(saida.errorString()), 1};
    }
    QSaveFile saida(p.saida);
    if (!(saida.open(QIODevice::WriteOnly) && escreveEm(saida) && saida.commit()))
        throw Falha{QStringLiteral("não foi possível gravar %1: %2").arg(p.saida, saida.errorString()), 1};
}

// Produces the report asked for; false when there was nothing to print.
bool imprime(Settlement& s, const Pedido& p)
{
    s.AbreLista();
    if (!s.qryLista->locate(QStringLiteral("cod"), p.rota))
        throw Falha{QStringLiteral("rota %1 não encontrada").arg(p.rota), 1};
    s.Pesquisar();
    const relatorios::Cabecalho c{s.qryLista->asString(QStringLiteral("vendedor")), p.usuario,
                                  relogio::agora()};
    bool gravado = false;
    report::Preview::setHandler([&](const report::Report& r) {
        grava(r, p);
        gravado = true;
    });
    if (p.relatorio == QStringLiteral("fichas")) {
        relatorios::RelacaoDeFichas(*s.qryPedidos, c, {}, nullptr);
    } else if (p.relatorio == QStringLiteral("ficha")) {
        localizaFicha(*s.qryPedidos, p);
        relatorios::Ficha(*s.qryPedidos, c, nullptr);
    } else if (p.relatorio == QStringLiteral("cobrancas")) {
        // the search has just run the collections step
        relatorios::Cobrancas(*s.qryCobrancas, *s.memCobranca, c, nullptr);
    } else if (p.relatorio == QStringLiteral("despesas")) {
        relatorios::Despesas(*s.qryDespesas, *s.memDespesas, c, nullptr);
    } else {
        relatorios::PrestacaoDeContas(*s.memDespesas, *s.memCobranca, c, nullptr);
    }
    return gravado;
}

int executa(const QStringList& args)
{
    const Pedido p = leArgumentos(args);
    if (p.ajuda) {
        escreve(stdout, QString::fromUtf8(ajuda));
        confereSaidaPadrao();
        return 0;
    }

    QStringList avisos;
    const DbSettings configuracao = loadSettings(&avisos);
    for (const QString& aviso : avisos)
        escreve(stderr, aviso + QLatin1Char('\n'));
    if (const QString falta = missingSettings(configuracao); !falta.isEmpty())
        throw Falha{falta, 1};
    try {
        DataModule1 = new TDataModule1(configuracao);
    } catch (const db::DbError& e) {
        throw Falha{QStringLiteral("não foi possível conectar ao banco de dados: %1").arg(e.message()), 1};
    }
    const std::unique_ptr<TDataModule1> conexao(DataModule1);
    const auto fecha = qScopeGuard([] { DataModule1 = nullptr; });

    // a message box would wait for a click nobody gives: its text goes to the error output
    ui::Prompt::setHandler([](const ui::Message& m) {
        escreve(stderr, m.text + QLatin1Char('\n'));
        return ui::Answer::Ok;
    });
    Settlement s;
    const bool impresso = imprime(s, p);
    confereSaidaPadrao();
    return impresso ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        return executa(QApplication::arguments());
    } catch (const Falha& f) {
        escreve(stderr, QStringLiteral("retaguarda-relatorios: %1\n").arg(f.mensagem));
        return f.codigo;
    } catch (const db::DbError& e) {
        escreve(stderr, QStringLiteral("retaguarda-relatorios: erro do banco de dados: %1\n").arg(e.message()));
        return 1;
    }
}
