/*
 * Opens windows of the program over a small database of long names and checks what a user meets in
 * them: where the focus starts, whether columns fit, how a window grows, which size it remembers
 * and how wide a route list opens. A table ties a short screen name to a function that builds that
 * window. Data functions turn the names into test rows, and the test looks its name up in the
 * table, builds the window and drives it with real clicks and keys. Each row starts from a fresh
 * database and no stored window sizes, so rows don't depend on one another.
 */
#include "Entrada.h"
#include "TestDb.h"
#include "orders/uNovaVenda.h"
#include "orders/uPedidoItens.h"
#include "orders/uPedidos.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrid.h"
#include "registries/uCadCliente.h"
#include "platform/ui/GlowButton.h"
#include "registries/uCadProduto.h"
#include "registries/uCadUsuario.h"
#include "registries/uCadVeiculo.h"
#include "registries/uManutencaoCadastro.h"
#include "routes/uCadRota.h"
#include "routes/uDespesas.h"
#include "routes/uDetRota.h"
#include "routes/uEstoqueRota.h"
#include "routes/uProdRota.h"
#include "settlement/uPrestacaoDeContas.h"

#include "shell/Sessao.h"
#include "shell/UCadastro.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The demo's longest names: a seller, customers and products whose names fill their columns, on
// route 7 with stock loaded, sheets sold, goods taken back and a collection.
const char* const kRota = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values
 (1, 'ADMINISTRADOR', 'ADMIN', 'x', 1, 1), (2, 'FRANCISCO DAS CHAGAS RODRIGUES DE ALBUQUERQUE', 'CHICO', 'x', 5, 1);
insert into lojas (id, nome, endereco, tipo, descricao, ativo, ano, modelo) values
 (1, 'FIORINO BRANCA DA ROTA DO SERTÃO', 'ABC-1234', 'UTILITARIO', '', 1, '2019', 'FIORINO');
insert into clientes (id, nome, cpf, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, obs, idRef, dataCadastro, ativo) values
 (1, 'MARIA APARECIDA DOS SANTOS NASCIMENTO OLIVEIRA', '111.111.111-11', 'RUA PROFESSOR ANTÔNIO CARLOS MAGALHÃES', '1234', 'JARDIM PRIMAVERA DAS FLORES', 'SÃO JOSÉ DO RIO PRETO', 'SP', 'CASA DOS FUNDOS', '(17)99999-0001', '(17)98888-0001', '0', 2, now(), 1),
 (2, 'JOSÉ D''ÁVILA', '222.222.222-22', 'RUA B', '2', 'CENTRO', 'PATOS', 'PB', '0', '0', '0', '0', 2, now(), 1);
insert into produtos (id, nome, preco, ativo) values
 (1, 'JOGO DE PANELAS ALUMÍNIO 5 PEÇAS', 169.90, 1), (2, 'TAPETE DE BANHEIRO KIT 3 PEÇAS', 44.90, 1),
 (3, 'FRIGIDEIRA ANTIADERENTE 24 CM', 49.90, 1), (4, 'JOGO DE POTES PLÁSTICOS 10 UN', 34.90, 1);
insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal, inicio, fim) values
 (7, 'VALE DO AÇO E REGIÃO METROPOLITANA 11/2026', 'NOV', 2, 1, 1, 0, 0, now() - interval 3 day, now());
insert into estoquerota (idRota, idProduto, preco, qnt, ativo) values
 (7, 1, 169.90, 120, 1), (7, 2, 44.90, 240, 1), (7, 3, 49.90, 130, 1), (7, 4, 34.90, 150, 1);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (10, 1, '01', curdate(), curdate(), 0, 0, 0, 2, 7, now(), 1),
 (11, 2, '02', curdate(), curdate(), 0, 0, 0, 2, 7, now(), 1);
insert into estoqueficha (id, idPedido, idProduto, preco, qnt) values
 (1, 10, 1, 169.90, 100), (2, 10, 2, 44.90, 110), (3, 11, 3, 49.90, 120), (4, 11, 4, 34.90, 130);
insert into recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca) values
 (10, 1, 100, 12, curdate(), 7), (11, 3, 120, 11, curdate(), 7);
insert into prestacaoconta (idPedido, data, dataCadastro, prestouconta, repasse, codForma, idRotaCobranca) values
 (10, curdate(), now(), 1234.56, 'N', 1, 7)
)";

// Every screen, opened as its opener opens it.
struct Tela {
    // Serves as the row's tag in the test output, the key tela() searches by and the first half of
    // the "screen/grid" names in kRolam, so renaming a screen means changing those too.
    const char* nome;
    // Builds a new window on each call and hands it to the caller, who destroys it by letting the
    // pointer go. The window comes back not yet shown by the code here.
    std::function<std::unique_ptr<TfrmModelo>()> abre;
};

// A screen added here joins the grid and growth tests by itself through telas(). The focus tests
// keep their own lists and need a row of their own. The ids used below (route 7, seller 2, product
// 1, order 10) are rows that kRota inserts.
const Tela kTelas[] = {
    {"clientes", [] { return std::make_unique<TfrmCadCliente>(); }},
    {"usuarios", [] { return std::make_unique<TfrmCadUsuario>(); }},
    {"produtos", [] { return std::make_unique<TfrmCadProduto>(); }},
    {"veiculos", [] { return std::make_unique<TfrmCadVeiculo>(); }},
    {"manutencao", [] { return std::make_unique<TfrmManutencaoCadastro>(); }},
    {"rotas", [] { return std::make_unique<TfrmCadRota>(); }},
    {"estoque",
     [] {
         // Shared variables, not arguments: they are set before the window is built, and they keep
         // their values after the row ends.
         uEstoqueRota::numrota = 7;
         uEstoqueRota::CodVendedor = 2;
         return std::make_unique<TfrmEstoque>();
     }},
    {"detalhes",
     [] {
         uDetRota::rota = QStringLiteral("7");
         return std::make_unique<TfrmDetRota>();
     }},
    {"historico",
     [] {
         uProdRota::numrota = QStringLiteral("7");
         uProdRota::produto = QStringLiteral("1");
         return std::make_unique<TfrmProdRota>();
     }},
    {"consultarotas", [] { return std::make_unique<TfrmDespesas>(); }},
    {"pedidos", [] { return std::make_unique<TfrmPedidos>(); }},
    {"pedidoitens",
     [] {
         uPedidoItens::numped = QStringLiteral("10");
         return std::make_unique<TfrmPedidoItens>();
     }},
    {"novavenda",
     [] {
         // Here the window has to exist first, since the preparation works on the built object;
         // route 7 is passed to it directly.
         auto f = std::make_unique<TfrmNovaVenda>();
         uNovaVenda::prepararNovaVenda(*f, 7);
         return f;
     }},
    {"prestacao", [] { return std::make_unique<TfrmPrestacaoDeContas>(nullptr); }},
};

// Returns a reference into the table, which lives as long as the program. An unknown name ends the
// whole run through qFatal, so a mistyped row can't pass unnoticed, and no return is needed after
// it.
const Tela& tela(const QString& nome)
{
    for (const Tela& t : kTelas)
        if (nome == QLatin1String(t.nome))
            return t;
    qFatal("sem a tela %s", qPrintable(nome));
}

// To be called from a _data function, where QtTest accepts columns and rows. The column name must
// stay "tela", because QFETCH finds the value by it.
void telas()
{
    QTest::addColumn<QString>("tela");
    for (const Tela& t : kTelas)
        QTest::newRow(t.nome) << QString::fromLatin1(t.nome);
}

// With no focused widget the result is an empty string, so the comparison fails with a readable
// message instead of reading through a null pointer.
QString foco()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// The item views a user sees on the window as it stands (a combo's list is a window of its own).
QList<QAbstractItemView*> listasVisiveis(QWidget& janela)
{
    QList<QAbstractItemView*> out;
    // isVisible() is false for a list on a tab page that isn't in front, so only the pages showing
    // at that moment are counted.
    for (QAbstractItemView* v : janela.findChildren<QAbstractItemView*>())
        if (v->isVisible() && v->window() == &janela)
            out << v;
    return out;
}

} // namespace

// In the tests the PromptRecorder is declared before the window. Locals are destroyed in reverse
// order, so the recorder is still there while the window goes away.
class TestJanelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each test function and again before each data row. A failed check
    // here keeps that row from running.
    void init()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // The folder is shared by all the tests of the class, so sizes stored by an earlier row
        // would still be there. When the file doesn't exist, remove() just returns false.
        QFile::remove(m_config.filePath(QStringLiteral("retaguarda/janelas.ini")));
        // With nobody logged in, windows open at their own size, which the growth and grid tests
        // rely on. The user set by lembraOTamanhoDeCadaUsuario would otherwise carry over.
        uLogin::USUARIO.clear();
        testdb::freshDatabase();
        testdb::exec(QString::fromUtf8(kRota));
    }
    void cleanupTestCase() { testdb::closeDataModule(); }

    // Where the clerk types first: a list's search box, the product of the stock loading, the
    // route of the settlement; a screen that only shows rows, its first list; one that waits for
    // a button, that button.
    void abreOndeSeDigita_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("campo");
        // Pairs of a screen name from kTelas and the objectName of the widget expected to have the
        // focus.
        const char* casos[][2] = {
            {"clientes", "MaskEdit1"},  {"usuarios", "MaskEdit1"},      {"produtos", "MaskEdit1"},
            {"veiculos", "MaskEdit1"},  {"manutencao", "btnSair"},      {"rotas", "MaskEdit1"},
            {"estoque", "dblProduto"},  {"detalhes", "DBGrid2"},        {"historico", "DBGrid1"},
            {"consultarotas", "Edit1"}, {"pedidos", "Edit1"},           {"pedidoitens", "DBGrid1"},
            {"novavenda", "btnNovo"},   {"prestacao", "DBLookupComboBox1"},
        };
        for (const auto& c : casos)
            QTest::newRow(c[0]) << QString::fromLatin1(c[0]) << QString::fromLatin1(c[1]);
    }
    void abreOndeSeDigita()
    {
        QFETCH(QString, tela);
        QFETCH(QString, campo);
        PromptRecorder rec;
        // The leading :: is needed: the local string fetched above hides the function of the same
        // name.
        std::unique_ptr<TfrmModelo> w = ::tela(tela).abre();
        QVERIFY(entrada::ativa(w.get()));
        QCOMPARE(foco(), campo);
    }

    // Novo and Editar, by a click, leave the clerk in the record's first field.
    void entradaComecaNoPrimeiroCampo_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("campo");
        QTest::newRow("clientes") << "clientes" << "edtNome";
        QTest::newRow("usuarios") << "usuarios" << "edtNome";
        QTest::newRow("produtos") << "produtos" << "edtNome";
        QTest::newRow("veiculos") << "veiculos" << "edtNome";
        QTest::newRow("rotas") << "rotas" << "edtRota";
    }
    void entradaComecaNoPrimeiroCampo()
    {
        QFETCH(QString, tela);
        QFETCH(QString, campo);
        PromptRecorder rec;
        std::unique_ptr<TfrmModelo> w = ::tela(tela).abre();
        // The cast gives null for a window that isn't a TfrmCadastro, so only screens of that kind
        // belong in this test's rows.
        auto* c = qobject_cast<TfrmCadastro*>(w.get());
        QVERIFY(entrada::ativa(c));
        QTest::mouseClick(c->btnNovo, Qt::LeftButton);
        QCOMPARE(foco(), campo);
        // Leaves the new record, so that the second half starts from the list and reaches the same
        // field by the other path.
        QTest::mouseClick(c->btnCancelar, Qt::LeftButton);

        entrada::mostraAba(c->DBGrid1);
        // The double click picks the record; the check that follows makes sure the edit button is
        // enabled before it is clicked, as a click on a disabled button would do nothing.
        entrada::duploCliqueLinha(c->DBGrid1, 0);
        QVERIFY(c->btnAlterar->isEnabled());
        QTest::mouseClick(c->btnAlterar, Qt::LeftButton);
        QCOMPARE(foco(), campo);
        QVERIFY(rec.messages.isEmpty());
    }

    // At the window's own size every column shows inside its grid, cutting long names rather than
    // a quantity; and no number or date is ever cut.
    void gradesMostramTodasAsColunas_data() { telas(); }
    void gradesMostramTodasAsColunas()
    {
        QFETCH(QString, tela);
        PromptRecorder rec;
        std::unique_ptr<TfrmModelo> w = ::tela(tela).abre();
        QVERIFY(entrada::ativa(w.get()));
        QStringList rolam;
        for (ui::DBGrid* g : w->findChildren<ui::DBGrid*>()) {
            // A grid on a hidden tab page may not have its final size yet. Its page is brought
            // forward and the pending events run before anything is measured.
            entrada::mostraAba(g);
            QCoreApplication::processEvents();
            const QString nome = tela + QLatin1Char('/') + g->objectName();
            // The header's length is the sum of its column widths. With columns adding up to 700
            // in a viewport 680 wide, the grid scrolls sideways and is noted. Noting instead of
            // failing lets the remaining grids be checked and puts all the names in one message.
            if (g->horizontalHeader()->length() > g->viewport()->width())
                rolam << nome;
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                // Row 0 only tells which columns are aligned right, the mark taken here for
                // numbers and dates. An empty grid gives an invalid index and its columns are
                // skipped. The width needed is asked through QAbstractItemView because QTableView
                // makes sizeHintForColumn protected; the call is virtual, so the grid's own
                // version still answers.
                const QModelIndex i = g->model()->index(0, c);
                if (i.isValid() && (i.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight))
                    QVERIFY2(g->columnWidth(c) >= static_cast<QAbstractItemView*>(g)->sizeHintForColumn(c),
                             qPrintable(QStringLiteral("%1: %2 cortado").arg(nome, g->model()->headerData(c, Qt::Horizontal).toString())));
            }
        }
        // Works in one direction: a grid that scrolls must be in kRolam, but one listed there that
        // now fits doesn't fail.
        for (const QString& g : rolam)
            QVERIFY2(kRolam.contains(g), qPrintable(rolam.join(QLatin1Char(' '))));
    }

    // The window grows from its own size, never below it, and its lists take the room.
    void crescem_data() { telas(); }
    void crescem()
    {
        QFETCH(QString, tela);
        PromptRecorder rec;
        std::unique_ptr<TfrmModelo> w = ::tela(tela).abre();
        QVERIFY(entrada::ativa(w.get()));
        const QSize proprio = w->size();
        QCOMPARE(w->minimumSize(), proprio);
        QVERIFY(w->maximumWidth() > 2000 && w->maximumHeight() > 2000);
        // Sizes are kept by pointer, so the second measurement compares the very same lists, those
        // on the pages now in front.
        QHash<QAbstractItemView*, QSize> antes;
        for (QAbstractItemView* v : listasVisiveis(*w))
            antes.insert(v, v->size());

        // A window 680 by 420 must reach 980 by 620. The window system may apply the size later,
        // hence the waiting comparison, and the layout needs its events run before the lists are
        // measured.
        w->resize(proprio + QSize(300, 200));
        QTRY_COMPARE(w->size(), proprio + QSize(300, 200));
        QCoreApplication::processEvents();
        for (auto [lista, tamanho] : antes.asKeyValueRange())
            QVERIFY2(lista->height() > tamanho.height() || lista->width() > tamanho.width(),
                     qPrintable(lista->objectName()));

        w->showMaximized();
        QTRY_VERIFY(w->isMaximized());
        // Maximized, the window must be taller than the enlarged one just tested, so the screen
        // running the tests has to be more than 200 pixels taller than the window's own height.
        QTRY_VERIFY(w->height() > proprio.height() + 200);
    }

    // Each window opens at the size its user left it at; another user, or nobody logged in,
    // gets the window's own size.
    void lembraOTamanhoDeCadaUsuario()
    {
        PromptRecorder rec;
        // Each call makes a separate window, so a size found again can only come from what was
        // stored, not from an object still alive.
        const auto abre = [] {
            auto w = std::make_unique<TfrmCadProduto>();
            w->show();
            return w;
        };
        const QSize proprio(680, 420);
        // The accents, the space and the slash are part of the test: the size has to be found
        // again under a name that isn't a plain word.
        uLogin::USUARIO = QStringLiteral("MARIA JOSÉ/ESCRITÓRIO");
        {
            auto w = abre();
            QCOMPARE(w->size(), proprio);
            w->resize(760, 530);
            // Leaves by the keyboard here and by the button further down, so both ways out must
            // store the window's state.
            QTest::keyClick(w->MaskEdit1, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }
        QVERIFY(QFileInfo::exists(m_config.filePath(QStringLiteral("retaguarda/janelas.ini"))));
        QCOMPARE(abre()->size(), QSize(760, 530));
        // another screen keeps its own
        {
            TfrmCadUsuario u;
            u.show();
            QCOMPARE(u.size(), QSize(613, 407));
        }

        uLogin::USUARIO = QStringLiteral("JOÃO");
        // The window is a temporary that is gone at the end of the statement, so the next one
        // opens with no other of its kind on screen.
        QCOMPARE(abre()->size(), proprio);
        uLogin::USUARIO.clear();
        QCOMPARE(abre()->size(), proprio);

        uLogin::USUARIO = QStringLiteral("MARIA JOSÉ/ESCRITÓRIO");
        {
            auto w = abre();
            w->showMaximized();
            QTRY_VERIFY(w->isMaximized());
            QTest::mouseClick(w->btnSair, Qt::LeftButton);
        }
        // Opens maximized, yet going back to normal must give 760 by 530: the maximized state is
        // remembered without overwriting the earlier size.
        auto w = abre();
        QVERIFY(w->isMaximized());
        w->showNormal();
        QTRY_COMPARE(w->size(), QSize(760, 530));
    }

    // The route lists show every name whole, however long.
    void listasDeRotasMostramONomeInteiro_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::newRow("pedidos") << "pedidos";
        QTest::newRow("prestacao") << "prestacao";
    }
    void listasDeRotasMostramONomeInteiro()
    {
        QFETCH(QString, tela);
        PromptRecorder rec;
        std::unique_ptr<TfrmModelo> w = ::tela(tela).abre();
        // Both screens name their route list alike, which lets one test serve the two.
        auto* rotas = w->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
        QVERIFY(entrada::abreLista(rotas));
        QAbstractItemView* lista = rotas->view();
        const QString nome = QStringLiteral("VALE DO AÇO E REGIÃO METROPOLITANA 11/2026 - FRANCISCO DAS CHAGAS RODRIGUES DE ALBUQUERQUE");
        // findText matches the whole text and its case by default, and gives -1 when the entry is
        // missing. The text expected is route 7's name, a dash and its seller's name, as kRota
        // stores them.
        const int linha = rotas->findText(nome);
        QVERIFY(linha >= 0);
        const QModelIndex item = lista->model()->index(linha, rotas->modelColumn());
        // The list and the closed box may use different fonts, so the wider of the two measures is
        // required.
        const int texto = std::max(QFontMetrics(lista->font()).horizontalAdvance(nome), rotas->fontMetrics().horizontalAdvance(nome));
        // Both widths matter: an item wide enough inside a narrower viewport would still be cut
        // until scrolled.
        QVERIFY2(lista->visualRect(item).width() >= texto && lista->viewport()->width() >= texto,
                 qPrintable(QStringLiteral("%1 em %2").arg(texto).arg(lista->visualRect(item).width())));
        QVERIFY(rotas->screen()->availableGeometry().contains(lista->window()->geometry()));
        // Closes the open list before the window that owns it is destroyed.
        QTest::keyClick(lista, Qt::Key_Escape);
    }

private:
    // Removed from disk together with the test object, so nothing reaches the settings of whoever
    // runs the tests.
    QTemporaryDir m_config;
    // Grids whose columns, at their own widths, pass the room the window gives them at its own
    // size: they show their whole columns when it grows.
    const QStringList kRolam{
        QStringLiteral("prestacao/DBGrid1"),  QStringLiteral("prestacao/DBGrid4"),  QStringLiteral("prestacao/DBGrid6"),
        QStringLiteral("prestacao/DBGrid7"),  QStringLiteral("prestacao/DBGrid8"),  QStringLiteral("prestacao/DBGrid9"),
        QStringLiteral("prestacao/DBGrid18"), QStringLiteral("prestacao/DBGrid19"),
    };
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in a source file, not in a header.
QTEST_MAIN(TestJanelas)
#include "tst_janelas.moc"
