/*
 * Exercises the main window: the connections panel filled by a background worker, the buttons
 * enabled by user level, the question on exit and the opening of modal screens. The login step is
 * replaced by a hook that takes its name and password from two members, which abre() sets before
 * it builds the window. Logging in also starts a refresh of the panel, so tests that look at the
 * panel first wait for atualizandoConexoes() to turn false. Each test gets a fresh database, and
 * the window is destroyed before the prompt recorder that listens to it.
 */
#include "Entrada.h"
#include "TestDb.h"
#include "Trava.h"
#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/GlowButton.h"
#include "platform/ui/Screens.h"
#include "orders/uPedidos.h"
#include "registries/uCadCliente.h"
#include "receivables/uContasReceber.h"
#include "registries/uCadProduto.h"
#include "registries/uCadUsuario.h"
#include "registries/uCadVeiculo.h"
#include "registries/uManutencaoCadastro.h"
#include "settlement/uPrestacaoDeContas.h"
#include "app/uLogin.h"
#include "app/uPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// The smallest screen: one edit.
class TfrmTeste : public TfrmModelo {
public:
    // Panel2 belongs to the base class, which is built first, so it can already serve as the
    // edit's parent. FormCreate() is called last, when the edit is in its layout.
    explicit TfrmTeste(QWidget* parent) : TfrmModelo(parent), edtNome(new QLineEdit(Panel2))
    {
        (new QVBoxLayout(Panel2))->addWidget(edtNome);
        FormCreate();
    }
    QLineEdit* edtNome;
};
// ui::openScreen sets this while the screen is open and clears it afterwards.
TfrmTeste* frmTeste = nullptr;

// Counts the paint events of one widget.
class ContaPinturas : public QObject {
public:
    // The filter has no parent and may be a local: Qt drops a destroyed filter object from the
    // watched widget. The counter must outlive the filter.
    ContaPinturas(QWidget* w, int* pinturas) : m_pinturas(pinturas) { w->installEventFilter(this); }

protected:
    // Returning false lets the event go on to the widget, so counting does not stop it from
    // painting.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++*m_pinturas;
        return false;
    }

private:
    // Points at the caller's counter, which the test also sets back to zero while the filter is
    // active.
    int* m_pinturas;
};

// One expected row of the connections panel. An invalid date and time with an empty version stand
// for a seller who never connected.
struct Linha {
    QString nome;
    QDate data;
    QTime hora;
    QString versao;
};

} // namespace

// The main window, built with a login that fills the login window's edits and runs its check
// without a modal loop.
class TestPrincipal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The hook is static and shared by all main windows, so the earlier one is kept and put
        // back at the end.
        m_previousLogin = TfrmPrincipal::executaLogin;
        // Captures this and not the credentials, so each window logs in with whatever abre()
        // stored last.
        TfrmPrincipal::executaLogin = [this](TfrmPrincipal& p) {
            TfrmLogin login(&p);
            login.ValorNome->setText(m_nome);
            login.ValorSenha->setText(m_senha);
            login.ValorSenhaExit();
        };
    }
    void cleanupTestCase()
    {
        // The replacement hook refers to this test object and must not outlive it.
        TfrmPrincipal::executaLogin = m_previousLogin;
        testdb::closeDataModule();
    }

    void init()
    {
        // The database name is kept so that a test can count the server sessions open on it.
        m_database = testdb::freshDatabase();
        // 1 has routes but is never listed, 2 has no route, 3 has several, 4 never connected;
        // 3's newest connection row has the older date
        testdb::exec(
            "insert into usuarios (id, nome, login, senha, nivel, ativo) values"
            " (1, 'ADMINISTRADOR', 'ADMIN', 'admin', 1, 1),"
            " (2, 'AAA SEM ROTA', 'AUX', 'aux', 2, 1),"
            " (3, 'CARLOS VENDEDOR', 'CARLOS', 'c5', 5, 1),"
            " (4, 'BENEDITO VENDEDOR', 'BENE', 'b5', 5, 1),"
            " (5, 'ANA VENDEDORA', 'ANA', 'a5', 5, 1);\n"
            "insert into rotas (rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values"
            " ('CENTRO', '01/2026', 1, 1, 1, 0, 0), ('NORTE', '01/2026', 3, 0, 1, 0, 0),"
            " ('NORTE', '02/2026', 3, 0, 1, 0, 0), ('NORTE', '03/2026', 3, 1, 1, 0, 0),"
            " ('SUL', '03/2026', 4, 1, 1, 0, 0), ('OESTE', '03/2026', 5, 1, 1, 0, 0);\n"
            "insert into logconexao (id, idRef, dtConexao, hrConexao, versao) values"
            " (1, 1, '2026-03-01', '08:00:00', '9.9'), (2, 2, '2026-03-01', '08:00:00', '9.9'),"
            " (3, 3, '2026-03-10', '07:15:00', '2.4.0'), (4, 3, '2026-03-09', '19:40:05', '2.4.2'),"
            " (5, 5, '2026-02-20', '06:30:00', '2.3.7'), (6, 5, '2026-02-21', '06:31:00', '2.3.8')");
        // These globals still hold the previous test's user. abre() takes a non-empty USUARIO as
        // proof of a login, so it has to start empty.
        uLogin::USUARIO.clear();
        uLogin::Nivel.clear();
        // Made before any window, so that messages shown during construction or login are recorded
        // too.
        prompts = std::make_unique<PromptRecorder>();
    }
    void cleanup()
    {
        // The window goes first, so the recorder is still there for any prompt raised during its
        // destruction.
        principal.reset();
        prompts.reset();
    }

    void connectionsPanelListsEachSellerOnceByName()
    {
        abre("ADMIN", "admin");
        QVERIFY(entrada::ativa(principal.get()));
        // Waits with the event loop running, which the worker needs to hand its rows over to the
        // window.
        QTRY_VERIFY(!principal->atualizandoConexoes());
        // The connection with the highest id wins, not the one with the latest date: CARLOS shows
        // row 4 of 9 March, not row 3 of 10 March. His three routes still give one line, and
        // BENEDITO is listed without any connection. The administrator and the user without a
        // route are left out.
        const QList<Linha> esperado = {
            {"ANA VENDEDORA", {2026, 2, 21}, {6, 31}, "2.3.8"},
            {"BENEDITO VENDEDOR", {}, {}, ""},
            {"CARLOS VENDEDOR", {2026, 3, 9}, {19, 40, 5}, "2.4.2"},
        };
        confere(esperado);
        QCOMPARE(principal->memConexao->recNo(), 0);
        QCOMPARE(principal->DBGrid1->currentIndex().row(), 0);
        // Third row, third column: the time of CARLOS as the grid displays it, seconds included.
        QCOMPARE(principal->DBGrid1->model()->data(principal->DBGrid1->model()->index(2, 2)).toString(), "19:40:05");
        QVERIFY(prompts->messages.isEmpty());

        // a new refresh replaces the rows
        testdb::exec("insert into usuarios (id, nome, login, senha, nivel, ativo) values (6, 'ABEL', 'ABEL', 'x', 5, 1);\n"
                     "insert into rotas (rota, mes, idRef, ativo, veiculo, kminicial, kmfinal)"
                     " values ('LESTE', '03/2026', 6, 1, 1, 0, 0)");
        principal->memConexao->last();
        entrada::clica(principal->bntConexoes);
        QTRY_VERIFY(!principal->atualizandoConexoes());
        QList<Linha> depois = esperado;
        // ABEL sorts before ANA and has no connection row. Four rows in all show that the refresh
        // replaced the old three instead of adding to them.
        depois.prepend({"ABEL", {}, {}, ""});
        confere(depois);
        QCOMPARE(principal->memConexao->recNo(), 0);
    }

    // Errors in the refresh are not reported: the list of sellers could not be read, the panel
    // keeps its rows; a seller's connection could not be read, the panel has the rows before it.
    void refreshErrorsAreSilent()
    {
        abre("ADMIN", "admin");
        QVERIFY(entrada::ativa(principal.get()));
        QTRY_VERIFY(!principal->atualizandoConexoes());
        QCOMPARE(principal->memConexao->recordCount(), 3);

        // Without this table the list of sellers cannot be read, so the refresh fails before it
        // has anything to put in place of the three rows.
        testdb::exec("rename table rotas to rotas_fora");
        entrada::clica(principal->bntConexoes);
        QTRY_VERIFY(!principal->atualizandoConexoes());
        QCOMPARE(principal->memConexao->recordCount(), 3);

        // Now the list of sellers can be read again, but the connection lookup fails at the first
        // one. No rows come before it, so the panel ends up empty.
        testdb::exec("rename table rotas_fora to rotas;\nrename table logconexao to logconexao_fora");
        entrada::clica(principal->bntConexoes);
        QTRY_VERIFY(!principal->atualizandoConexoes());
        QCOMPARE(principal->memConexao->recordCount(), 0);
        QVERIFY(prompts->messages.isEmpty());
    }

    // While the worker waits on the server, the window goes on (timers, its own connection)
    // and a second click on ATUALIZAR is ignored.
    void refreshRunsBesideTheWindow()
    {
        abre("ADMIN", "admin");
        QVERIFY(entrada::ativa(principal.get()));
        QTRY_VERIFY(!principal->atualizandoConexoes());
        {
            // The lock needs a session of its own. In MySQL a session that holds LOCK TABLES can
            // use only the tables it locked, and the inserts below touch others.
            QSqlQuery lock(db::openCopy("trava"));
            QVERIFY2(lock.exec("LOCK TABLES logconexao WRITE"), qPrintable(lock.lastError().text()));

            entrada::clica(principal->bntConexoes);
            // Going on before the worker is really blocked on the server would let the next checks
            // pass without testing anything.
            QTRY_VERIFY(esperandoTrava());
            bool tick = false;
            // A zero timer fires only when the event loop turns, so the tick shows that the
            // window's thread is not waiting along with the worker.
            QTimer::singleShot(0, [&] { tick = true; });
            QTRY_VERIFY(tick);
            QVERIFY(principal->atualizandoConexoes());

            testdb::exec("insert into usuarios (id, nome, login, senha, nivel, ativo) values (6, 'ABEL', 'ABEL', 'x', 5, 1);\n"
                         "insert into rotas (rota, mes, idRef, ativo, veiculo, kminicial, kmfinal)"
                         " values ('LESTE', '03/2026', 6, 1, 1, 0, 0)");
            // This click comes while the first refresh is still blocked. Had it started another
            // one, ABEL would be in the list and the count below would be 4.
            entrada::clica(principal->bntConexoes);
            QVERIFY(lock.exec("UNLOCK TABLES"));
        }
        // Comes after the inner block because Qt wants every query on a connection destroyed
        // before the connection is removed.
        db::closeCopy("trava");
        QTRY_VERIFY(!principal->atualizandoConexoes());
        QCOMPARE(principal->memConexao->recordCount(), 3); // the running refresh had read its list

        // With no refresh running, the click counts again and the new seller appears.
        entrada::clica(principal->bntConexoes);
        QTRY_VERIFY(!principal->atualizandoConexoes());
        QCOMPARE(principal->memConexao->recordCount(), 4);
        principal->memConexao->first();
        QCOMPARE(principal->memConexao->asString("nome"), "ABEL");
    }

    // Afterwards the process list must settle at one session on this database, the one that runs
    // the count. A worker connection left open would keep it at two. The count is retried because
    // the worker may need a moment to finish.
    void destroyingTheWindowDuringARefreshIsSafe()
    {
        abre("ADMIN", "admin");
        QVERIFY(principal->atualizandoConexoes()); // the login's refresh
        principal.reset();
        QCoreApplication::processEvents(); // its hand-over has no window to go to
        // the worker's own connection is closed: only the test's remains
        QTRY_COMPARE(testdb::scalar(QString("select count(*) from information_schema.processlist where db = '%1'")
                                        .arg(m_database))
                         .toInt(),
                     1);
    }

    // The logins are the users inserted by init(), one for each level tested. The level is text
    // because uLogin::Nivel is text.
    void levelGatesUsersAndProducts_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("nivel");
        QTest::newRow("1 SUPER") << "ADMIN" << "admin" << "1";
        QTest::newRow("2 AUXILIAR") << "AUX" << "aux" << "2";
        QTest::newRow("5 VENDEDOR") << "ANA" << "a5" << "5";
    }
    void levelGatesUsersAndProducts()
    {
        QFETCH(QString, login);
        QFETCH(QString, senha);
        QFETCH(QString, nivel);
        abre(login, senha);
        QCOMPARE(uLogin::Nivel, nivel);
        QCOMPARE(principal->btnLogoff->text(), uLogin::USUARIO);
        const bool super = nivel == "1";
        QCOMPARE(principal->CadUsuario->isEnabled(), super);
        QCOMPARE(principal->CadProd->isEnabled(), super);
        QCOMPARE(principal->btnCadUsuario->isEnabled(), super);
        QCOMPARE(principal->btnCadProduto->isEnabled(), super);
        // what customers owe is for the office, not for the sellers
        QCOMPARE(principal->btnContasReceber->isEnabled(), nivel != "5");
        // the month's closing: the office's levels, not the sellers'
        QCOMPARE(principal->btnFechamento->isEnabled(), nivel != "5");
        // The remaining buttons are open to all three levels. The object name is given on failure,
        // since the loop line alone does not tell which button it was.
        for (ui::GlowButton* b : {principal->btnCadCliente, principal->btnCadVeiculos, principal->btnCadRotas,
                                  principal->AdvGlowButton1, principal->AdvGlowButton3, principal->AdvGlowButton4,
                                  principal->btnLogoff, principal->btnSair})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));

        // the actions follow the level when the application is idle
        uLogin::Nivel = super ? "2" : "1";
        // The level was switched to the other side, from 1 to 2 or from 2 or 5 to 1, so the state
        // left from the login cannot pass. No event announces the change, hence the retry until an
        // idle update has run.
        QTRY_COMPARE(principal->btnCadProduto->isEnabled(), !super);
        QCOMPARE(principal->btnCadUsuario->isEnabled(), !super);
        uLogin::Nivel = "5";
        // The level was 1 or 2 just before, and both of those allow this button, so it has to be
        // switched off here.
        QTRY_VERIFY(!principal->btnContasReceber->isEnabled());
    }

    void toolbarAndLabel()
    {
        abre("ADMIN", "admin");
        principal->show();
        // isVisible() is false for every button until the window itself is shown, and the
        // positions used for sorting need the layout done.
        QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
        QList<ui::GlowButton*> visiveis;
        // findChildren() returns hidden buttons too, and not in screen order, so the list is
        // filtered first and then sorted by x.
        for (ui::GlowButton* b : principal->Panel1->findChildren<ui::GlowButton*>())
            if (b->isVisible())
                visiveis.append(b);
        std::sort(visiveis.begin(), visiveis.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        QStringList legendas;
        for (ui::GlowButton* b : visiveis)
            legendas << b->text();
        // The caption before the last is the logged-in user's name on btnLogoff, so this list
        // holds for the ADMIN login only.
        QCOMPARE(legendas, QStringList({"Usuário", "Clientes", "Produtos", "Veiculos", "Rotas", "Pedidos",
                                        "Prestação de Contas", "Contas a Receber", "Fechamento do Mês", "Manutenção",
                                        "ADMINISTRADOR", "Sair / Exit"}));
        // This button still exists with its caption but is hidden, which is why "Despesas" is
        // missing from the list above.
        QVERIFY(principal->AdvGlowButton2->isHidden());
        QCOMPARE(principal->AdvGlowButton2->text(), "Despesas");
        QCOMPARE(principal->btnSair->size(), QSize(66, 67));
        QCOMPARE(principal->Panel1->height(), 71);
        QCOMPARE(principal->windowTitle(), "RETAGUARDA");

        // The label shows when the running program file was last modified. In this test that file
        // is the test executable.
        const QDateTime feito = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
        QCOMPARE(principal->Label11->text(), "Atualizado em " + feito.toString("dd/MM/yyyy - hh:mm:ss"));
    }

    void exitAsksOnEscAndSairButNotOnTheCloseBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("yes");
        // Two ways of exit with two answers each, plus the close box, make five rows.
        for (const char* how : {"Esc", "Sair / Exit"}) {
            QTest::addRow("%s, Yes", how) << how << true;
            QTest::addRow("%s, No", how) << how << false;
        }
        QTest::newRow("close box") << "close box" << true;
    }
    void exitAsksOnEscAndSairButNotOnTheCloseBox()
    {
        QFETCH(QString, how);
        QFETCH(bool, yes);
        abre("ADMIN", "admin");
        principal->show();
        QVERIFY(QTest::qWaitForWindowActive(principal.get()));
        // Queued for the close box as well, where no question comes and the answer stays unused.
        prompts->answers = {yes ? ui::Answer::Yes : ui::Answer::No};
        if (how == "Esc") {
            // The key goes to the grid, not to the window, so Esc has to work while a child has
            // the focus.
            principal->DBGrid1->setFocus();
            QTest::keyClick(principal->DBGrid1, Qt::Key_Escape);
        } else if (how == "Sair / Exit") {
            QTest::mouseClick(principal->btnSair, Qt::LeftButton);
        } else {
            principal->close();
        }
        if (how == "close box") {
            QVERIFY(prompts->messages.isEmpty());
        } else {
            QCOMPARE(prompts->messages.size(), 1);
            const ui::Message m = prompts->messages.first();
            QCOMPARE(m.text, "Deseja fechar o sistema?");
            QCOMPARE(m.title, "Atenção");
            QCOMPARE(m.icon, ui::Icon::Question);
            QCOMPARE(m.buttons, ui::Buttons::YesNo);
        }
        // Only a No keeps the window open. The close box row has yes set to true because it closes
        // without asking.
        QCOMPARE(principal->isVisible(), !yes);
    }

    void buttonsOpenTheirScreens()
    {
        abre("ADMIN", "admin");
        abreELeva(principal->AdvGlowButton3, frmPrestacaoDeContas);
        abreELeva(principal->AdvGlowButton1, frmPedidos);
        abreELeva(principal->btnContasReceber, frmContasReceber);
    }

    void registryButtonsOpenTheirScreens_data()
    {
        // Holds the button's object name, by which the test finds it. The row name is only a label
        // in the test output.
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Usuário") << "btnCadUsuario" << QStringLiteral("CADASTRO DE USUÁRIO");
        QTest::newRow("Clientes") << "btnCadCliente" << "CADASTRO DE CLIENTES";
        QTest::newRow("Produtos") << "btnCadProduto" << "CADASTRO DE PRODUTOS";
        QTest::newRow("Veiculos") << "btnCadVeiculos" << "frmCadVeiculo";
        QTest::newRow("Manutenção") << "AdvGlowButton4" << QStringLiteral("MANUTENÇÃO DE CADASTROS");
    }
    void registryButtonsOpenTheirScreens()
    {
        QFETCH(QString, botao);
        QFETCH(QString, titulo);
        abre("ADMIN", "admin");
        QString vista;
        // Set up before the click below, which does not return until the modal screen has closed.
        entrada::naJanela<TfrmModelo>([&](TfrmModelo& tela) {
            vista = tela.windowTitle();
            // Clicked before the checks: a failed QCOMPARE leaves the lambda at once, and a screen
            // still open would hold up the mouseClick below.
            entrada::clica(tela.findChild<QAbstractButton*>("btnSair"));
            QCOMPARE(tela.parentWidget(), principal.get());
            // Shows that the screen is held by one of the five globals. Which screen it is follows
            // from its title, compared after it closes.
            QVERIFY(frmCadUsuario == &tela || frmCadCliente == &tela || frmCadProduto == &tela
                    || frmCadVeiculo == &tela || frmManutencaoCadastro == &tela);
        });
        QTest::mouseClick(principal->findChild<ui::GlowButton*>(botao), Qt::LeftButton);
        QCOMPARE(vista, titulo);
        QVERIFY(!frmCadUsuario && !frmCadCliente && !frmCadProduto && !frmCadVeiculo && !frmManutencaoCadastro);
    }

    // A screen that reads many rows as it opens reads them in the background: the main window
    // goes on repainting meanwhile, and the screen shows once its rows are in.
    void aScreenReadsItsRowsWhileTheMainWindowRepaints_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("lista");
        QTest::newRow("Prestação de Contas") << "AdvGlowButton3" << "rotas" << "DBLookupComboBox1";
        QTest::newRow("Clientes") << "btnCadCliente" << "clientes" << "DBGrid1";
    }
    void aScreenReadsItsRowsWhileTheMainWindowRepaints()
    {
        QFETCH(QString, botao);
        QFETCH(QString, tabela);
        QFETCH(QString, lista);
        // Makes sure the customer list has a row to show, since the test requires a non-empty
        // list.
        testdb::exec("insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs,"
                     " idRef, dataCadastro, ativo) values (1, 'ANA', 'RUA A', '1', 'CENTRO', 'PATOS', 'PB', '', '', '',"
                     " 3, now(), 1)");
        abre("ADMIN", "admin");
        QVERIFY(entrada::ativa(principal.get()));
        int pinturas = 0;
        ContaPinturas conta(principal.get(), &pinturas);
        bool pintouNaEspera = false, semTelaNaEspera = false;
        {
            // While this lock holds the table, the screen's reading cannot finish, which gives the
            // main window time in which it must repaint.
            Trava trava(tabela);
            int voltas = 0;
            // Runs repeatedly until it returns true. It does nothing until a session waits on the
            // lock; the first such round zeroes the counter and asks for a repaint, and later
            // rounds look for that paint.
            aCadaVolta(principal.get(), [&] {
                if (trava.esperas().isEmpty())
                    return false;
                if (voltas++ == 0) {
                    pinturas = 0;
                    principal->update();
                    return false;
                }
                // Gives up at the 300th counted round. The lock is then released even if nothing
                // was painted, so the test fails on its checks instead of hanging.
                if (pinturas == 0 && voltas < 300)
                    return false;
                pintouNaEspera = pinturas > 0;
                // With its rows still unread, the screen must not be showing yet.
                semTelaNaEspera = !QApplication::activeModalWidget();
                trava.solta();
                return true;
            });
            int linhas = 0;
            entrada::naJanela<TfrmModelo>([&](TfrmModelo& tela) {
                QWidget* w = tela.findChild<QWidget*>(lista);
                // The list is a combo box on one screen and a grid on the other. If the name
                // matches neither kind, linhas stays 0 and the last check fails.
                if (auto* combo = qobject_cast<QComboBox*>(w))
                    linhas = combo->count();
                else if (auto* grade = qobject_cast<QAbstractItemView*>(w))
                    linhas = grade->model()->rowCount();
                entrada::clica(tela.findChild<QAbstractButton*>("btnSair"));
            });
            QTest::mouseClick(principal->findChild<ui::GlowButton*>(botao), Qt::LeftButton);
            QVERIFY(pintouNaEspera);
            QVERIFY(semTelaNaEspera);
            QVERIFY(linhas > 0);
        }
    }

    void aScreenOpenedTwiceIsFresh()
    {
        abre("ADMIN", "admin");
        QStringList vistos;
        // A QPointer turns null when its object is destroyed, so it shows that the first screen
        // was really freed and not just hidden.
        QPointer<TfrmTeste> primeira;
        for (int vez = 0; vez < 2; ++vez) {
            // Fires inside the modal loop of openScreen(). The captured locals stay valid because
            // that call does not return before the screen closes.
            QTimer::singleShot(0, [&] {
                vistos << (frmTeste->isVisible() ? frmTeste->edtNome->text() : "(hidden)");
                // If the same screen were used again, this text would turn up in the second round
                // instead of an empty edit.
                frmTeste->edtNome->setText("DIGITADO");
                if (!primeira)
                    primeira = frmTeste;
                frmTeste->close();
            });
            ui::openScreen(principal.get(), frmTeste);
            QVERIFY(!frmTeste);
            QVERIFY(!primeira);
        }
        QCOMPARE(vistos, QStringList({"", ""}));
    }

private:
    // A click on `botao` shows its screen over the main window; its "Sair [ESC]" closes and frees it.
    template <class Screen> void abreELeva(QAbstractButton* botao, Screen*& global)
    {
        // Stays false if the screen never appears, so a button that does nothing fails the check
        // after the click.
        bool aberta = false;
        entrada::naJanela<Screen>([&](Screen& tela) {
            // Noted while the screen is open, because the global is cleared by the time the click
            // returns.
            aberta = global == &tela && tela.parentWidget() == principal.get();
            entrada::clica(tela.btnSair);
        });
        QTest::mouseClick(botao, Qt::LeftButton);
        QVERIFY(aberta);
        QVERIFY(!global);
    }

    // The credentials are stored first because building the window runs the login hook, which
    // reads them.
    void abre(const QString& nome, const QString& senha)
    {
        m_nome = nome;
        m_senha = senha;
        principal = std::make_unique<TfrmPrincipal>();
        QVERIFY(!uLogin::USUARIO.isEmpty());
    }

    // Walks the panel's table row by row, which moves its cursor, and leaves it on the first row.
    void confere(const QList<Linha>& esperado)
    {
        db::MemTable* m = principal->memConexao;
        QCOMPARE(m->recordCount(), esperado.size());
        for (int i = 0; i < esperado.size(); ++i) {
            const Linha& e = esperado.at(i);
            m->moveTo(i);
            QCOMPARE(m->asString("nome"), e.nome);
            QCOMPARE(m->value("dtConexao").toDate(), e.data);
            // The panel's field is spelled hrCconexao, unlike the database column hrConexao.
            QCOMPARE(m->value("hrCconexao").toTime(), e.hora);
            QCOMPARE(m->asString("versao"), e.versao);
            // A seller without a connection must have a real null in the date field, not some
            // default date.
            QCOMPARE(m->isNull("dtConexao"), !e.data.isValid());
        }
        m->first();
    }

    // True when exactly one session on this database waits for a table lock in a statement that
    // names logconexao. This query names the table too, but is not itself in the waiting state, so
    // it does not count itself.
    bool esperandoTrava()
    {
        // the server's other tests lock tables too: only this database's sessions count
        return testdb::scalar("select count(*) from information_schema.processlist"
                              " where state like 'Waiting for table%' and info like '%logconexao%'"
                              " and db = database()")
                   .toInt()
               == 1;
    }

    // The login hook found at the start, put back by cleanupTestCase().
    std::function<void(TfrmPrincipal&)> m_previousLogin;
    QString m_database;
    QString m_nome;
    QString m_senha;
    // Declared before the window: members are destroyed in reverse order, so the recorder outlives
    // the window here as it does in cleanup().
    std::unique_ptr<PromptRecorder> prompts;
    std::unique_ptr<TfrmPrincipal> principal;
};

// QTEST_MAIN creates the QApplication that these widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
