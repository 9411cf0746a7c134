// retaguarda-screenshots OUTDIR [USUARIO SENHA]
//
// Renders the program's windows offscreen to OUTDIR/<name>.png, on the database of the program's
// usual settings (see shell/Settings.h), logged in as USUARIO with SENHA; without those two
// arguments the user comes from $RETAGUARDA_SHOTS_USER and $RETAGUARDA_SHOTS_PASSWORD.
// With the clock stopped (RETAGUARDA_AGORA, see platform/format/Relogio.h) on a database loaded
// for that day, every run draws the same pictures.
// A new screen is one more line in `telas` below.

#include "month/uFechamentoMes.h"
#include "orders/uNovaVenda.h"
#include "app/uLogin.h"
#include "app/uPrincipal.h"
#include "orders/uPedidoItens.h"
#include "orders/uPedidos.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/format/Relogio.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/GlowButton.h"
#include "receivables/ControleFichas.h"
#include "receivables/uContasReceber.h"
#include "receivables/uContasReceberCliente.h"
#include "registries/uCadCliente.h"
#include "registries/uCadProduto.h"
#include "registries/uCadUsuario.h"
#include "registries/uCadVeiculo.h"
#include "registries/uManutencaoCadastro.h"
#include "routes/uCadRota.h"
#include "routes/uDespesas.h"
#include "routes/uDetRota.h"
#include "routes/uEstoqueRota.h"
#include "routes/uProdRota.h"
#include "settlement/Settlement.h"
#include "settlement/uPrestacaoDeContas.h"
#include "shell/Settings.h"
#include "shell/Tamanhos.h"
#include "shell/uDados.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>

namespace {

struct Sessao {
    TfrmPrincipal& principal;
    QString usuario;
    QString senha;
};

void espera(const std::function<bool()>& pronto)
{
    while (!pronto())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The window as the user sees it: shown, laid out, painted.
QPixmap foto(QWidget& w)
{
    w.show();
    QCoreApplication::processEvents();
    const QPixmap pix = w.grab();
    w.hide();
    return pix;
}

QPixmap login(const Sessao& s)
{
    TfrmLogin l(&s.principal);
    l.ValorNome->setText(s.usuario);
    l.ValorSenha->setText(s.senha);
    return foto(l);
}

QPixmap principal(const Sessao& s)
{
    s.principal.resize(1280, 720);
    espera([&] { return !s.principal.atualizandoConexoes(); });
    // the moment of the build changes with every build; the picture shows the program's clock
    s.principal.mostraAtualizadoEm(relogio::agora());
    return foto(s.principal);
}

// A sheet of the newest route that has one with several items, opened for correction as the
// settlement does it; what opening it stores is rolled back.
QPixmap novaVenda(const Sessao& s)
{
    db::Query ficha;
    ficha.sql << "select pedidocliente.id, pedidocliente.rota from pedidocliente"
              << "join estoqueficha on estoqueficha.idPedido = pedidocliente.id"
              << "where pedidocliente.idCliente > 0"
              << "group by pedidocliente.id having count(*) >= 4"
              << "order by pedidocliente.rota desc, pedidocliente.id limit 1";
    ficha.open();
    db::Transaction nadaFica;
    TfrmNovaVenda f(&s.principal);
    uNovaVenda::prepararEdicao(f, ficha.asInt("id"), ficha.asInt("rota"));
    return foto(f);
}

// The orders browser as it opens: the newest route, the last 30 days.
QPixmap pedidos(const Sessao& s)
{
    TfrmPedidos w(&s.principal);
    return foto(w);
}

// The sheet with the most payments of those that gave goods back.
QPixmap pedidoItens(const Sessao& s)
{
    db::Query ficha;
    ficha.sql << "select prestacaoconta.idPedido from prestacaoconta"
              << "join recolhimentomercadoria on recolhimentomercadoria.idPedido = prestacaoconta.idPedido"
              << "group by prestacaoconta.idPedido"
              << "order by count(distinct prestacaoconta.id) desc, prestacaoconta.idPedido desc limit 1";
    ficha.open();
    uPedidoItens::numped = ficha.asString("idPedido");
    TfrmPedidoItens w(&s.principal);
    return foto(w);
}

// The settlement window on the newest route, on tab `aba`.
// The settlement windows open on the route with the most sheets, the richest example.
void naRotaMaisRica()
{
    db::Query q;
    q.sql << "select rota from pedidocliente group by rota order by count(*) desc, rota desc limit 1";
    q.open();
    uPrestacaoDeContas::RotaInicial = q.asInt("rota");
}

QPixmap prestacao(const Sessao& s, int aba)
{
    naRotaMaisRica();
    TfrmPrestacaoDeContas w(&s.principal);
    w.PageControl1->setCurrentIndex(aba);
    return foto(w);
}

// The daily view on the route's last day with something to list.
QPixmap diarioMovimentado(const Sessao& s)
{
    naRotaMaisRica();
    TfrmPrestacaoDeContas w(&s.principal);
    w.PageControl1->setCurrentIndex(8);
    const QSet<QDate>& dias = w.settlement->DiasComMovimento;
    if (!dias.isEmpty())
        w.CalendarView1->setSelectedDate(*std::max_element(dias.begin(), dias.end()));
    return foto(w);
}

// The first page of the report that `imprime` starts in the settlement window, as printed.
QPixmap relatorio(const Sessao& s, void (TfrmPrestacaoDeContas::*imprime)())
{
    naRotaMaisRica();
    TfrmPrestacaoDeContas w(&s.principal);
    QImage pagina;
    report::Preview::setHandler([&](const report::Report& r) { pagina = report::pageImage(r, 0, 110); });
    (w.*imprime)();
    report::Preview::setHandler({});
    return QPixmap::fromImage(pagina);
}

// A registry on its list or, given a name from its list, with that record loaded as a double
// click loads it.
template <class Tela> QPixmap cadastro(const Sessao& s, const QString& nome = {})
{
    Tela w(&s.principal);
    if (!nome.isEmpty()) {
        if (!w.qryLista->locate(QStringLiteral("nome"), nome))
            throw db::DbError(QStringLiteral("sem \"%1\" na lista").arg(nome));
        w.DBGrid1DblClick();
    }
    return foto(w);
}

// The first vehicle of the list taken by Editar (nothing is saved).
QPixmap veiculoEmEdicao(const Sessao& s)
{
    TfrmCadVeiculo w(&s.principal);
    w.qryLista->first();
    w.DBGrid1DblClick();
    w.btnAlterarClick();
    return foto(w);
}

// The maintenance window after a run over the cities, rolled back.
QPixmap manutencao(const Sessao& s)
{
    db::Transaction nadaFica;
    TfrmManutencaoCadastro w(&s.principal);
    w.AdvGlowButton2Click();
    return foto(w);
}

// The stock loaded onto the newest route, as its registry opens it.
QPixmap estoqueRota(const Sessao& s)
{
    db::Query rota;
    rota.sql << "select rotas.id, rotas.idRef, usuarios.nome from rotas"
             << "join usuarios on usuarios.id = rotas.idRef order by rotas.id desc limit 1";
    rota.open();
    uEstoqueRota::numrota = int(rota.asInt("id"));
    uEstoqueRota::CodVendedor = int(rota.asInt("idRef"));
    TfrmEstoque f(&s.principal);
    f.lblVendedor->setText(rota.asString("nome"));
    return foto(f);
}

// The newest route whose sheets have goods taken back, and its product sold on most sheets.
std::pair<QString, QString> rotaComDevolucoes()
{
    db::Query q;
    q.sql << "select pedidocliente.rota, estoqueficha.idProduto from recolhimentomercadoria"
          << "join estoqueficha on estoqueficha.id = recolhimentomercadoria.idProduto"
          << "join pedidocliente on pedidocliente.id = estoqueficha.idPedido"
          << "group by pedidocliente.rota, estoqueficha.idProduto"
          << "order by pedidocliente.rota desc, count(*) desc limit 1";
    q.open();
    return {q.asString("rota"), q.asString("idProduto")};
}

QPixmap detalhesRota(const Sessao& s)
{
    uDetRota::rota = rotaComDevolucoes().first;
    TfrmDetRota f(&s.principal);
    return foto(f);
}

QPixmap historicoProduto(const Sessao& s)
{
    std::tie(uProdRota::numrota, uProdRota::produto) = rotaComDevolucoes();
    TfrmProdRota f(&s.principal);
    return foto(f);
}

// The route registry on its list, and on the newest route loaded for editing.
QPixmap cadastroRotas(const Sessao& s, bool registro)
{
    TfrmCadRota f(&s.principal);
    if (registro) {
        f.qryLista->first();
        f.btnAlterarClick();
    }
    return foto(f);
}

// The routes are read on the worker connections: done when Cancelar goes grey again.
void esperaLeitura(const TfrmFechamentoMes& f)
{
    while (f.btnCancelar->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The month's closing on the month the clock is in, every route read; on its charts, the twelve
// months read too.
QPixmap fechamentoMes(const Sessao& s, bool graficos)
{
    TfrmFechamentoMes f(&s.principal);
    f.resize(1280, graficos ? 760 : 640);
    f.btnPesquisarClick();
    esperaLeitura(f);
    if (graficos) {
        f.tabVisao->setCurrentIndex(1);
        f.btnDozeMesesClick();
        esperaLeitura(f);
    }
    return foto(f);
}

QPixmap consultaRotas(const Sessao& s)
{
    TfrmDespesas f(&s.principal);
    return foto(f);
}

// What customers owe, on the list of every seller, or on the sheet-number tab of the route that
// has both a gap and a repeat.
QPixmap contasReceber(const Sessao& s, int aba)
{
    TfrmContasReceber f(&s.principal);
    f.PageControl1->setCurrentIndex(aba);
    if (aba == 1) {
        f.dblRotaFichas->setKeyValue(11);
        f.dblRotaFichasCloseUp();
    }
    return foto(f);
}

// One customer who owes on several sheets and has paid something.
QPixmap contasReceberCliente(const Sessao& s)
{
    db::Query q;
    q.sql << "select pedidocliente.idCliente from pedidocliente, prestacaoconta"
          << "where prestacaoconta.idPedido = pedidocliente.id and prestacaoconta.resta > 0"
          << "group by pedidocliente.idCliente order by count(*) desc, pedidocliente.idCliente limit 1";
    q.open();
    uContasReceberCliente::idCliente = q.asInt("idCliente");
    TfrmContasReceberCliente f(&s.principal);
    return foto(f);
}

const struct {
    const char* nome;
    QPixmap (*render)(const Sessao&);
} telas[] = {
    {"login", login},
    {"principal", principal},
    {"novavenda", novaVenda},
    {"pedidos", pedidos},
    {"pedidoitens", pedidoItens},
    {"prestacao-vendas", [](const Sessao& s) { return prestacao(s, 0); }},
    {"prestacao-cobrancas", [](const Sessao& s) { return prestacao(s, 2); }},
    {"prestacao-estoque", [](const Sessao& s) { return prestacao(s, 5); }},
    {"prestacao-despesas", [](const Sessao& s) { return prestacao(s, 6); }},
    {"prestacao-resultado", [](const Sessao& s) { return prestacao(s, 7); }},
    {"prestacao-diario", diarioMovimentado},
    {"cadcliente-lista", [](const Sessao& s) { return cadastro<TfrmCadCliente>(s); }},
    {"cadcliente-detalhes", [](const Sessao& s) { return cadastro<TfrmCadCliente>(s, QStringLiteral("WELLINGTON DA COSTA LIMA")); }},
    {"cadusuario-lista", [](const Sessao& s) { return cadastro<TfrmCadUsuario>(s); }},
    {"cadusuario-cadastro", [](const Sessao& s) { return cadastro<TfrmCadUsuario>(s, QStringLiteral("JOÃO BATISTA PEREIRA")); }},
    {"cadproduto-lista", [](const Sessao& s) { return cadastro<TfrmCadProduto>(s); }},
    {"cadproduto-cadastro", [](const Sessao& s) { return cadastro<TfrmCadProduto>(s, QStringLiteral("EDREDOM CASAL DUPLA FACE")); }},
    {"veiculos-lista", [](const Sessao& s) { return cadastro<TfrmCadVeiculo>(s); }},
    {"veiculos-cadastro", veiculoEmEdicao},
    {"manutencao", manutencao},
    {"rota-lista", [](const Sessao& s) { return cadastroRotas(s, false); }},
    {"rota-cadastro", [](const Sessao& s) { return cadastroRotas(s, true); }},
    {"rota-estoque", estoqueRota},
    {"rota-detalhes", detalhesRota},
    {"rota-produto", historicoProduto},
    {"rota-consulta", consultaRotas},
    {"receber-lista", [](const Sessao& s) { return contasReceber(s, 0); }},
    {"receber-fichas", [](const Sessao& s) { return contasReceber(s, 1); }},
    {"receber-cliente", contasReceberCliente},
    {"relatorio-prestacao", [](const Sessao& s) { return relatorio(s, &TfrmPrestacaoDeContas::AdvGlowButton4Click); }},
    {"relatorio-acerto", [](const Sessao& s) { return relatorio(s, &TfrmPrestacaoDeContas::btnImprimirAcertoClick); }},
    {"fechamento-mes", [](const Sessao& s) { return fechamentoMes(s, false); }},
    {"fechamento-graficos", [](const Sessao& s) { return fechamentoMes(s, true); }},
};

int fotografa(const QString& pasta, const QString& usuario, const QString& senha)
{
    // every window at its own size, whatever size the user last left it at
    tamanhos::lembrar = false;
    QStringList avisos;
    DataModule1 = new TDataModule1(loadSettings(&avisos));
    TfrmPrincipal::executaLogin = [&](TfrmPrincipal& p) {
        TfrmLogin l(&p);
        l.ValorNome->setText(usuario);
        l.ValorSenha->setText(senha);
        l.ValorSenhaExit();
    };
    TfrmPrincipal p;
    if (uLogin::USUARIO.isEmpty()) {
        std::fprintf(stderr, "login de %s recusado\n", qPrintable(usuario));
        return 1;
    }
    const Sessao sessao{p, usuario, senha};
    for (const auto& t : telas) {
        const QString arquivo = QDir(pasta).filePath(QLatin1String(t.nome) + QStringLiteral(".png"));
        if (!t.render(sessao).save(arquivo)) {
            std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(arquivo));
            return 1;
        }
        std::printf("%s\n", qPrintable(arquivo));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2 && args.size() != 4) {
        std::fprintf(stderr, "uso: retaguarda-screenshots PASTA [USUARIO SENHA]\n");
        return 2;
    }
    const QString usuario = args.size() == 4 ? args.at(2) : qEnvironmentVariable("RETAGUARDA_SHOTS_USER");
    const QString senha = args.size() == 4 ? args.at(3) : qEnvironmentVariable("RETAGUARDA_SHOTS_PASSWORD");
    if (!QDir().mkpath(args.at(1))) {
        std::fprintf(stderr, "não foi possível criar %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // a message box would wait for a click nobody gives: print it instead
    ui::Prompt::setHandler([](const ui::Message& m) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.detail.isEmpty() ? m.text : m.text + "\n" + m.detail));
        return m.buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::No;
    });
    int rc;
    try {
        rc = fotografa(args.at(1), usuario, senha);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.fullText()));
        rc = 1;
    }
    frmPrincipal = nullptr;
    delete DataModule1;
    DataModule1 = nullptr;
    return rc;
}
