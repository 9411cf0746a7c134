/*
 * Exercises the base form TfrmModelo through Tela, a small screen derived from it that holds
 * plain, read-only, masked and data-aware edits. Each test builds its own Tela, sends it key
 * events or calls the form's methods, and then looks at focus, palette, dataset state or stored
 * rows. Tests about focus show the window and wait until it is active, because Qt reports no focus
 * widget for an inactive one. The database is renewed before each test, so a test sees just the
 * rows it inserts itself.
 */
#include "TestDb.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"
#include "shell/UModelo.h"

#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// A screen with three edits (two plain, one data-aware on a record query), a read-only edit and a
// masked edit.
class Tela : public TfrmModelo {
public:
    // Qt's default tab order follows the order in which sibling widgets are created, here edtA,
    // edtB, edtTotal, edtMask, edtNome. enterMovesFocusAndWraps counts on that sequence, so a new
    // edit in between changes what it must expect.
    explicit Tela(QWidget* parent = nullptr) : TfrmModelo(parent)
    {
        auto* l = new QVBoxLayout(Panel2);
        edtA = new QLineEdit(Panel2);
        edtA->setObjectName("edtA");
        edtB = new QLineEdit(Panel2);
        edtB->setObjectName("edtB");
        edtTotal = new QLineEdit(Panel2);
        edtTotal->setReadOnly(true);
        edtMask = new QLineEdit(Panel2);
        edtMask->setInputMask("99/99/9999");
        tblLojas = new db::Table("lojas", this);
        tblLojas->setObjectName("tblLojas");
        qryLojas = new db::Query(this);
        qryLojas->setObjectName("qryLojas");
        qryLojas->setUpdateTable("lojas");
        qryLojas->sql << "select * from lojas";
        memValores = new db::MemTable(this);
        memValores->addField("valor", db::FieldKind::Float);
        edtNome = new ui::DBEdit(Panel2);
        edtNome->setObjectName("edtNome");
        edtNome->setDataField(qryLojas, "nome");
        for (QWidget* w : {static_cast<QWidget*>(edtA), static_cast<QWidget*>(edtB), static_cast<QWidget*>(edtTotal),
                           static_cast<QWidget*>(edtMask), static_cast<QWidget*>(edtNome)})
            l->addWidget(w);
        // Comes last because the base constructor runs before any of these controls and datasets
        // exist; only here can FormCreate find them under the form.
        FormCreate();
    }
    QLineEdit* edtA;
    QLineEdit* edtB;
    QLineEdit* edtTotal; // read-only
    QLineEdit* edtMask;
    ui::DBEdit* edtNome;
    db::Table* tblLojas;
    db::Query* qryLojas;
    db::MemTable* memValores;
};

// The Base role is the background an edit paints behind its text, so this reads the colour the
// user sees in the field.
QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }

} // namespace

class TestModelo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before each test function. closingDiscardsUnpostedEditAndClosesQueries
    // reads lojas without a where clause and so needs the table to hold its own row alone.
    void init() { testdb::freshDatabase(); }
    void cleanupTestCase() { testdb::closeDataModule(); }

    void settingsAndTraco()
    {
        Tela t;
        QCOMPARE(t.size(), QSize(613, 407));
        QCOMPARE(t.font().family(), "Tahoma");
        QCOMPARE(t.Panel1->height(), 41);
        QCOMPARE(UModelo::traco, QString(96, '-'));
        // findChild looks the query up by object name among the form's descendants, so this checks
        // the name as well as the parent.
        QVERIFY(t.findChild<db::Query*>("qryEu"));
        QVERIFY(t.findChild<db::Query*>("qryRotina"));
        QVERIFY(!(t.windowFlags() & Qt::WindowCloseButtonHint));
        // hints: yellow, shown 100 ms after the mouse stops
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(Qt::yellow));
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
    }

    void enterMovesFocusAndWraps()
    {
        Tela t;
        t.show();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        t.edtA->setFocus();
        QTest::keyClick(t.edtA, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), t.edtB);
        QTest::keyClick(t.edtB, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), t.edtMask); // past the read-only edit
        QTest::keyClick(t.edtMask, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), t.edtTotal); // which Tab still reaches
        QTest::keyClick(t.edtTotal, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), t.edtMask);
        QTest::keyClick(t.edtMask, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), t.edtNome);
        QTest::keyClick(t.edtNome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), t.edtA); // wraps to the first
        QVERIFY(t.isVisible());                        // Enter never closes the window
        QTest::keyClick(t.edtA, Qt::Key_Escape);
        QVERIFY(t.isVisible()); // nor does Esc, unless the screen says so
    }

    void focusedEditIsYellowOthersWhite()
    {
        Tela t;
        t.show();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        // Taken before anything has had the focus, so the later comparison is with the untouched
        // colour and needs no fixed value.
        const QColor maskColour = base(t.edtMask);
        t.edtA->setFocus();
        QCOMPARE(base(t.edtA), QColor(255, 255, 0));
        QCOMPARE(base(t.edtB), QColor(255, 255, 255));
        t.edtB->setFocus();
        QCOMPARE(base(t.edtA), QColor(255, 255, 255));
        QCOMPARE(base(t.edtB), QColor(255, 255, 0));
        t.edtNome->setFocus();
        QCOMPARE(base(t.edtNome), QColor(255, 255, 0));
        QCOMPARE(base(t.edtB), QColor(255, 255, 255));
        t.edtMask->setFocus();
        QCOMPARE(base(t.edtMask), maskColour); // masked edits keep their colour
        QCOMPARE(base(t.edtNome), QColor(255, 255, 255)); // and the yellow does not stay behind
    }

    void closingDiscardsUnpostedEditAndClosesQueries()
    {
        testdb::exec("insert into lojas (nome, modelo) values ('ORIGINAL', 'KOMBI')");
        Tela t;
        t.tblLojas->open();
        t.qryLojas->open();
        t.memValores->open();
        t.memValores->appendRecord({1.5});
        t.show();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        t.edtNome->setFocus();
        t.edtNome->selectAll();
        QTest::keyClicks(t.edtNome, "ALTERADO");
        // Proves that the typing did start an edit; without it the check for ORIGINAL at the end
        // would pass even if there had been nothing to discard.
        QCOMPARE(t.qryLojas->state(), db::Dataset::State::Edit);
        t.close();
        QVERIFY(!t.qryLojas->active());
        QVERIFY(!t.tblLojas->active());
        QVERIFY(t.memValores->active()); // memory tables are left alone
        QCOMPARE(testdb::scalar("select nome from lojas").toString(), "ORIGINAL");
    }

    // Traced for "12.5.a,3": the first point becomes the comma, giving "12,5"; the second point,
    // the letter and the second comma are refused with one beep each; the 3 is taken, giving
    // "12,53" and 3 beeps.
    void amountEditTakesCommaOnce()
    {
        Tela t;
        PromptRecorder rec;
        t.attachPontoDecimal(t.edtA);
        t.show();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        t.edtA->setFocus();
        QTest::keyClicks(t.edtA, "12.5.a,3");
        QCOMPARE(t.edtA->text(), "12,53");
        QCOMPARE(rec.beeps, 3);
    }

    // Tab, Delete, Backspace and Ctrl+A are not typed characters: they move on, delete and select
    // as in any edit.
    void amountEditKeepsMovesAndEdits()
    {
        Tela t;
        PromptRecorder rec;
        t.attachPontoDecimal(t.edtA);
        t.show();
        QVERIFY(QTest::qWaitForWindowActive(&t));
        t.edtA->setFocus();
        QTest::keyClicks(t.edtA, "12,5");
        t.edtA->home(false);
        // The event carries its control character as text. A filter that judged by text alone
        // would take it for a refused character, swallow the deletion and beep.
        QTest::sendKeyEvent(QTest::Click, t.edtA, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
        QCOMPARE(t.edtA->text(), "2,5");
        // Ctrl+A selects all, so that what is typed next replaces the amount
        QTest::sendKeyEvent(QTest::Click, t.edtA, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
        QCOMPARE(t.edtA->selectedText(), "2,5");
        QTest::keyClicks(t.edtA, "7,25");
        QTest::sendKeyEvent(QTest::Click, t.edtA, Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier);
        QCOMPARE(t.edtA->text(), "7,2");
        QTest::keyClick(t.edtA, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), t.edtB);
        QTest::keyClick(t.edtB, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), t.edtA);
        QTest::keyClick(t.edtA, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), t.edtNome);
        QCOMPARE(rec.beeps, 0);
    }

    // FormataNumeroQuery runs after the query is open and reaches it as a child of the form. The
    // Float field gets two decimals and a point for thousands, 1234.5 becoming "1.234,50", while
    // the integer tipoLanc stays "1". Ordering by id keeps 1234.5 in the first row and -3 in the
    // second.
    void numberFormatOnFloatFields()
    {
        testdb::exec("insert into despesas (idRota, valor, tipoLanc) values (1, 1234.5, 1), (1, -3, 2)");
        Tela t;
        auto* q = new db::Query(&t);
        q->sql << "select id, valor, tipoLanc from despesas order by id";
        q->open();
        t.FormataNumeroQuery();
        QCOMPARE(q->displayText("valor"), "1.234,50");
        QCOMPARE(q->displayText("tipoLanc"), "1");
        q->next();
        QCOMPARE(q->displayText("valor"), "-3,00");
    }
};

// Supplies main with the application object the widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestModelo)
#include "tst_modelo.moc"
