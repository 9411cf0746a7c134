/*
 * Drives the login window with simulated keys and clicks against a freshly seeded database, then
 * checks what a login leaves behind: the globals uLogin::USUARIO, uLogin::Nivel and
 * TerminateRequested, the main window's button and connections panel, and the recorded messages.
 * QTest calls init and cleanup around each data row, so a test starts with new windows and cleared
 * globals. Most input goes through digita, which leaves the focus back on the name; the outcome
 * then arrives through the event loop, so tests poll with QTRY macros. Where a test expects no
 * second check, it processes pending events before asserting.
 */
#include "TestDb.h"
#include "platform/db/MemTable.h"
#include "platform/ui/GlowButton.h"
#include "app/Startup.h"
#include "app/uLogin.h"
#include "app/uPrincipal.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

// The login window on its own, over a main window built without one (its creation would run
// the modal login), so the test can type into it.
class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Kept to be put back in cleanupTestCase. The replacement must be in place before init
        // builds the first TfrmPrincipal, or the test would block in the modal login.
        m_previousLogin = TfrmPrincipal::executaLogin;
        TfrmPrincipal::executaLogin = [](TfrmPrincipal&) {};
    }
    void cleanupTestCase()
    {
        TfrmPrincipal::executaLogin = m_previousLogin;
        testdb::closeDataModule();
    }

    void init()
    {
        testdb::freshDatabase();
        // The single rotas row points by idRef to user 3, so the connections panel shows JOSÉ DA
        // SILVA whoever logs in. The three users have different levels, which lets a test tell
        // whose row was read.
        testdb::exec("insert into usuarios (id, nome, login, senha, nivel, ativo) values"
                     " (1, 'ADMINISTRADOR', 'ADMIN', 'admin', 1, 1),"
                     " (2, 'MARIA APARECIDA', 'MARIA', 'm123', 2, 1),"
                     " (3, 'JOSÉ DA SILVA', 'ZE', 'z5', 5, 1);\n"
                     "insert into rotas (rota, mes, idRef, ativo, veiculo, kminicial, kmfinal)"
                     " values ('LESTE', '01/2026', 3, 1, 1, 0, 0)");
        // These globals outlive the windows. A name left by an earlier login would break the tests
        // that expect USUARIO to be empty.
        uLogin::USUARIO.clear();
        uLogin::Nivel.clear();
        TerminateRequested = false;
        // The recorder comes before the windows and goes after them, so a message raised while
        // they are built or destroyed is recorded too.
        prompts = std::make_unique<PromptRecorder>();
        principal = std::make_unique<TfrmPrincipal>();
        login = std::make_unique<TfrmLogin>(principal.get());
        login->show();
        // QApplication::focusWidget() gives a widget only while a window of the program is active,
        // so the focus check below has to wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(login.get()));
        QCOMPARE(QApplication::focusWidget(), login->ValorNome);
    }
    void cleanup()
    {
        // Reverse order of creation: login was built on principal, so it goes while principal
        // still exists.
        login.reset();
        principal.reset();
        prompts.reset();
    }

    // Each row types a login or a full name in some letter case and expects the name as stored in
    // usuarios. "maria aparecida" has exactly 15 characters, the most the name edit takes, so it
    // also covers the longest name that can be typed.
    void loginByLoginOrNameInAnyCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("nivel");
        QTest::newRow("login, lower case") << "maria" << "m123" << "MARIA APARECIDA" << "2";
        QTest::newRow("login, mixed case") << "MaRiA" << "m123" << "MARIA APARECIDA" << "2";
        QTest::newRow("name") << "maria aparecida" << "m123" << "MARIA APARECIDA" << "2";
        QTest::newRow("name with an accent, mixed case") << "José da Silva" << "z5" << "JOSÉ DA SILVA" << "5";
        QTest::newRow("level 1") << "admin" << "admin" << "ADMINISTRADOR" << "1";
    }
    void loginByLoginOrNameInAnyCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, senha);
        QFETCH(QString, nome);
        QFETCH(QString, nivel);
        digita(typed, senha);
        // The keys sent were in the case given by the row; the capitals come from the edit. "José
        // da Silva" must read "JOSÉ DA SILVA", accent included.
        QCOMPARE(login->ValorNome->text(), typed.toUpper());
        QTRY_VERIFY(!login->isVisible());
        QCOMPARE(login->result(), int(QDialog::Accepted));
        QVERIFY(prompts->messages.isEmpty());
        QCOMPARE(uLogin::USUARIO, nome);
        QCOMPARE(uLogin::Nivel, nivel);
        QCOMPARE(principal->btnLogoff->text(), nome);
        QVERIFY(!TerminateRequested);
        // the login started the first refresh of the connections panel
        QTRY_COMPARE(principal->memConexao->recordCount(), 1);
        QCOMPARE(principal->memConexao->asString("nome"), "JOSÉ DA SILVA");

        // the closed window checks nothing more
        uLogin::USUARIO.clear();
        // The edits still hold a valid name and password, so a check started by this event would
        // fill USUARIO again. The event is sent by hand because a hidden edit gets no focus change
        // from the user, and processEvents gives a queued check its chance to run.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(login->ValorSenha, &out);
        QCoreApplication::processEvents();
        QVERIFY(uLogin::USUARIO.isEmpty());
        QVERIFY(prompts->messages.isEmpty());
    }

    void nameShowsUpperCaseAtMost15AndPasswordHidden()
    {
        // Twenty letters are typed and the first 15, A to O, stay; the rest are dropped.
        QTest::keyClicks(login->ValorNome, "abcdefghijklmnopqrst");
        QCOMPARE(login->ValorNome->text(), "ABCDEFGHIJKLMNO");
        QCOMPARE(login->ValorSenha->echoMode(), QLineEdit::Password);
        QCOMPARE(login->size(), QSize(389, 167));
        QVERIFY(login->windowFlags() & Qt::FramelessWindowHint);
    }

    void wrongPasswordWarnsOnceAndASecondTryWorks()
    {
        digita("maria", "errada");
        QTRY_COMPARE(prompts->messages.size(), 1);
        const ui::Message m = prompts->messages.first();
        QCOMPARE(m.title, "Atenção");
        QCOMPARE(m.text, "Nome de Usuário ou Senha Incorretos!");
        QCOMPARE(m.icon, ui::Icon::Warning);
        QCOMPARE(m.buttons, ui::Buttons::Ok);
        // A second warning could still be waiting in the event queue; running the queue before
        // counting again proves there was one.
        QCoreApplication::processEvents();
        QCOMPARE(prompts->messages.size(), 1);
        QVERIFY(login->isVisible());
        // A refused login keeps both texts and puts the focus on the name, so the user can correct
        // either of them.
        QCOMPARE(login->ValorNome->text(), "MARIA");
        QCOMPARE(login->ValorSenha->text(), "errada");
        QCOMPARE(QApplication::focusWidget(), login->ValorNome);
        QVERIFY(uLogin::USUARIO.isEmpty());
        QCOMPARE(principal->btnLogoff->text(), "Logoff");

        // The name is not typed again: Return accepts the MARIA still in the edit and moves on.
        QTest::keyClick(login->ValorNome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), login->ValorSenha);
        // Without this the new password could be added to the old one, giving "erradam123".
        login->ValorSenha->clear();
        QTest::keyClicks(login->ValorSenha, "m123");
        QTest::keyClick(login->ValorSenha, Qt::Key_Return);
        QTRY_VERIFY(!login->isVisible());
        QCOMPARE(prompts->messages.size(), 1);
        QCOMPARE(uLogin::USUARIO, "MARIA APARECIDA");
    }

    void emptyNameAndPasswordAreChecked()
    {
        // Return moves on from an empty name without a message; the check happens on leaving the
        // password and gives the same warning as a wrong password.
        QTest::keyClick(login->ValorNome, Qt::Key_Return);
        QTest::keyClick(login->ValorSenha, Qt::Key_Return);
        QTRY_COMPARE(prompts->messages.size(), 1);
        QCOMPARE(prompts->lastText(), "Nome de Usuário ou Senha Incorretos!");
        QVERIFY(login->isVisible());
    }

    void everyWayOutOfThePasswordChecksOnce_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Tab") << 0;
        QTest::newRow("Shift+Tab") << 1;
        QTest::newRow("click on the name") << 2;
    }
    void everyWayOutOfThePasswordChecksOnce()
    {
        QFETCH(int, way);
        QTest::keyClicks(login->ValorNome, "ze");
        // Entering the password must not check anything: a warning here would make the count below
        // 2.
        QTest::keyClick(login->ValorNome, Qt::Key_Tab);
        QTest::keyClicks(login->ValorSenha, "errada");
        if (way == 0)
            QTest::keyClick(login->ValorSenha, Qt::Key_Tab);
        else if (way == 1)
            QTest::keyClick(login->ValorSenha, Qt::Key_Backtab);
        else
            QTest::mouseClick(login->ValorNome, Qt::LeftButton);
        // All three ways end on the name, so the check does not depend on which key or click took
        // the focus away.
        QCOMPARE(QApplication::focusWidget(), login->ValorNome);
        QTRY_COMPARE(prompts->messages.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(prompts->messages.size(), 1);
    }

    void databaseErrorShowsAndTheWindowStays()
    {
        // With the table gone the check's query fails. This must show as an error, not as the
        // warning for a wrong password, and must not close the window.
        testdb::exec("rename table usuarios to usuarios_fora");
        digita("maria", "m123");
        QTRY_COMPARE(prompts->messages.size(), 1);
        QCOMPARE(prompts->messages.first().icon, ui::Icon::Error);
        QVERIFY2(prompts->lastFull().contains("usuarios"), qPrintable(prompts->lastFull()));
        QVERIFY(login->isVisible());
        QVERIFY(uLogin::USUARIO.isEmpty());

        testdb::exec("rename table usuarios_fora to usuarios");
        // The edits still hold the name and password, so two Returns are enough to repeat the
        // check once the table is back.
        QTest::keyClick(login->ValorNome, Qt::Key_Return);
        QTest::keyClick(login->ValorSenha, Qt::Key_Return);
        QTRY_VERIFY(!login->isVisible());
        QCOMPARE(uLogin::USUARIO, "MARIA APARECIDA");
    }

    // Esc from either edit, or the window closed any other way, ends the program; a right name
    // and password left in the edits are not checked on the way out.
    void leavingWithoutLoginEndsTheProgram_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Esc in the name") << 0;
        QTest::newRow("Esc in the password") << 1;
        QTest::newRow("window closed") << 2;
    }
    void leavingWithoutLoginEndsTheProgram()
    {
        // Way 0 leaves with an empty password; ways 1 and 2 leave with valid data in both edits,
        // where a check on the way out would log in and fill USUARIO.
        QFETCH(int, way);
        QTest::keyClicks(login->ValorNome, "maria");
        if (way == 0) {
            QTest::keyClick(login->ValorNome, Qt::Key_Escape);
        } else {
            QTest::keyClick(login->ValorNome, Qt::Key_Return);
            QTest::keyClicks(login->ValorSenha, "m123");
            if (way == 1)
                QTest::keyClick(login->ValorSenha, Qt::Key_Escape);
            else
                login->close();
        }
        QVERIFY(!login->isVisible());
        QCOMPARE(login->result(), int(QDialog::Rejected));
        QVERIFY(TerminateRequested);
        // Lets a check queued by the password losing focus run before USUARIO is tested.
        QCoreApplication::processEvents();
        QVERIFY(uLogin::USUARIO.isEmpty());
        QVERIFY(prompts->messages.isEmpty());
    }

private:
    // keyClicks takes ASCII only: each character is typed as the key of its upper-case letter
    static void escreve(QWidget* w, const QString& text)
    {
        // The key code comes from the capital and the text from the character as given: 'é' is
        // sent as key U+00C9, which is Qt::Key_Eacute, with the text "é". Sending the original
        // text leaves the change to capitals to the edit under test.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

    // Types a whole login and checks the focus on the way: Return goes from the name to the
    // password, and from the password back to the name, which sets off the check. The password
    // goes through keyClicks, so it must be ASCII. A QCOMPARE that fails here leaves this helper,
    // not the calling test.
    void digita(const QString& nome, const QString& senha)
    {
        escreve(login->ValorNome, nome);
        QTest::keyClick(login->ValorNome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), login->ValorSenha);
        QTest::keyClicks(login->ValorSenha, senha);
        QTest::keyClick(login->ValorSenha, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), login->ValorNome);
    }

    // Holds the program's own login step while the empty one stands in for it.
    std::function<void(TfrmPrincipal&)> m_previousLogin;
    // Declared in order of creation, so the members' own destruction, which runs backwards,
    // follows the same order as cleanup.
    std::unique_ptr<PromptRecorder> prompts;
    std::unique_ptr<TfrmPrincipal> principal;
    std::unique_ptr<TfrmLogin> login;
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
