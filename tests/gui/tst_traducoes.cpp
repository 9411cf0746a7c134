/*
 * Loads the program's translations once, then reads the captions Qt gives to the standard buttons
 * of a message box and a file dialog. The dialogs are only built, not shown, and the translations
 * must be in place before that, because the captions are fetched when the buttons are made.
 */
#include "app/Traducoes.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// The standard dialogs speak Portuguese once the program's translations are loaded.
class TestTraducoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(carregaTraducoes()); }

    void standardButtonsArePortuguese_data()
    {
        QTest::addColumn<int>("botao");
        QTest::addColumn<QString>("texto");
        // The ampersand marks the shortcut letter and is part of what text() returns.
        QTest::newRow("yes") << int(QMessageBox::Yes) << "&Sim";
        QTest::newRow("no") << int(QMessageBox::No) << "&Não";
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "Cancelar";
        QTest::newRow("save") << int(QMessageBox::Save) << "Salvar";
    }
    void standardButtonsArePortuguese()
    {
        QFETCH(int, botao);
        QFETCH(QString, texto);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::StandardButton(botao));
        QCOMPARE(box.button(QMessageBox::StandardButton(botao))->text(), texto);
    }

    void fileDialogIsPortuguese()
    {
        QFileDialog dialog;
        // A native dialog has no Qt buttons to look into; Qt's own builds the button box that
        // findChild() looks for.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const auto* botoes = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(botoes);
        QCOMPARE(botoes->button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    }
};

QTEST_MAIN(TestTraducoes)
#include "tst_traducoes.moc"
