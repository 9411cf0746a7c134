#pragma once
// What a user does with the mouse and keyboard, sent as real events so that Qt delivers them in
// its own order (a combo's list closes before the choice is reported, a double click follows a
// press and a release). Tests choose and click through these, never by emitting signals.
#include "Volta.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <functional>

namespace entrada {

// Shows the window of `w` and makes it the active one, as a user's click on it would: keys then
// go to its focused control and a closed list gives the focus back to its box.
inline bool ativa(QWidget* w)
{
    QWidget* janela = w->window();
    janela->show();
    janela->activateWindow();
    return QTest::qWaitForWindowActive(janela);
}

// A left click at the centre of a button, as a clerk's: only on a button on screen, on, and not
// covered there by another control of its window.
inline void clica(QAbstractButton* botao)
{
    QVERIFY(botao);
    const QString nome = botao->objectName().isEmpty() ? botao->text() : botao->objectName();
    QVERIFY2(botao->isVisible(), qPrintable(QStringLiteral("%1 não está à vista").arg(nome)));
    QVERIFY2(botao->isEnabled(), qPrintable(QStringLiteral("%1 está desligado").arg(nome)));
    QWidget* janela = botao->window();
    QVERIFY2(QTest::qWaitForWindowExposed(janela), qPrintable(QStringLiteral("a janela de %1 não aparece").arg(nome)));
    const QPoint centro = botao->rect().center();
    QWidget* sob = janela == botao ? botao : janela->childAt(botao->mapTo(janela, centro));
    QVERIFY2(sob == botao || botao->isAncestorOf(sob), qPrintable(QStringLiteral("%1 está coberto").arg(nome)));
    QTest::mouseClick(botao, Qt::LeftButton, {}, centro);
}

// Opens a combo's list with a click on the box.
inline bool abreLista(QComboBox* combo)
{
    if (!ativa(combo))
        return false;
    QTest::mouseClick(combo, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 2000))
        return false;
    // the window system's news of the opening (the list's window made active) is taken in before
    // the next key, as it is between a user's click and key
    QCoreApplication::processEvents();
    return true;
}

// Opens the list, moves to `texto` with the arrow keys and presses Enter.
inline void escolhePorTeclado(QComboBox* combo, const QString& texto)
{
    const int alvo = combo->findText(texto);
    QVERIFY2(alvo >= 0, qPrintable(QStringLiteral("sem \"%1\" na lista").arg(texto)));
    QVERIFY(abreLista(combo));
    QAbstractItemView* lista = combo->view();
    int linha = lista->currentIndex().isValid() ? lista->currentIndex().row() : -1;
    if (linha < 0) {
        QTest::keyClick(lista, Qt::Key_Home);
        linha = 0;
    }
    for (; linha < alvo; ++linha)
        QTest::keyClick(lista, Qt::Key_Down);
    for (; linha > alvo; --linha)
        QTest::keyClick(lista, Qt::Key_Up);
    QTest::keyClick(lista, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !lista->isVisible(); }, 2000));
}

// Opens the list and clicks `texto` in it.
inline void escolhePorMouse(QComboBox* combo, const QString& texto)
{
    const int alvo = combo->findText(texto);
    QVERIFY2(alvo >= 0, qPrintable(QStringLiteral("sem \"%1\" na lista").arg(texto)));
    QVERIFY(abreLista(combo));
    QAbstractItemView* lista = combo->view();
    const QModelIndex item = lista->model()->index(alvo, combo->modelColumn(), lista->rootIndex());
    lista->scrollTo(item);
    const QPoint ponto = lista->visualRect(item).center();
    // the list ignores a release that comes too soon after it opened, as from the opening click
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseMove(lista->viewport(), ponto);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
    QVERIFY(QTest::qWaitFor([&] { return !lista->isVisible(); }, 2000));
}

// The centre of a grid cell, in the viewport's coordinates.
inline QPoint centroDaCelula(QAbstractItemView* grade, int linha, int coluna = 0)
{
    const QModelIndex i = grade->model()->index(linha, coluna);
    grade->scrollTo(i);
    return grade->visualRect(i).center();
}

inline void clicaLinha(QAbstractItemView* grade, int linha, int coluna = 0)
{
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, centroDaCelula(grade, linha, coluna));
}

// A double click as the window system sends it: press, release, double-click press, release.
inline void duploCliqueLinha(QAbstractItemView* grade, int linha, int coluna = 0)
{
    const QPoint p = centroDaCelula(grade, linha, coluna);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, p);
}

// Clicks the tabs that hold `w`, the outermost first, as a clerk brings it into view.
inline void mostraAba(QWidget* w)
{
    QList<QPair<QTabWidget*, int>> abas;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget()))
            if (auto* t = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                abas.prepend({t, t->indexOf(p)});
    for (const auto& [pasta, i] : abas)
        QTest::mouseClick(pasta->tabBar(), Qt::LeftButton, {}, pasta->tabBar()->tabRect(i).center());
    QVERIFY2(w->isVisible(), qPrintable(QStringLiteral("%1 não está à vista").arg(w->objectName())));
}

// A right click at `p` on a grid as the window system reports it: the press selects the row under
// it, if any, then the context menu is asked for. Returns the menu that opened, if any.
inline QMenu* menuNoPonto(QAbstractItemView* grade, const QPoint& p)
{
    QTest::mouseClick(grade->viewport(), Qt::RightButton, {}, p);
    QContextMenuEvent pedido(QContextMenuEvent::Mouse, p, grade->viewport()->mapToGlobal(p));
    QSpontaneKeyEvent::setSpontaneous(&pedido);
    qApp->notify(grade->viewport(), &pedido);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// A right click on a row.
inline QMenu* menuDaLinha(QAbstractItemView* grade, int linha, int coluna = 0)
{
    return menuNoPonto(grade, centroDaCelula(grade, linha, coluna));
}

// A right click on the middle of a grid with no rows.
inline QMenu* menuDaGradeVazia(QAbstractItemView* grade)
{
    return menuNoPonto(grade, grade->viewport()->rect().center());
}

// Moves to the item `texto` of an open menu with the arrow keys and presses Enter.
inline void escolheNoMenu(QMenu* menu, const QString& texto)
{
    QVERIFY(menu);
    for (int i = 0; i <= menu->actions().size() && (!menu->activeAction() || menu->activeAction()->text() != texto); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QVERIFY2(menu->activeAction() && menu->activeAction()->text() == texto, qPrintable(texto));
    QTest::keyClick(menu, Qt::Key_Return);
}

inline void escolheNoMenu(QMenu* menu, const QAction* item)
{
    escolheNoMenu(menu, item->text());
}

// Answers the save dialog that the next action opens by pressing Enter on the name it proposes;
// the name is left in `*proposto`.
inline void aceitaAoSalvar(QString* proposto)
{
    QTimer::singleShot(0, [proposto] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        *proposto = dialogo->selectedFiles().value(0);
        QTest::keyClick(dialogo, Qt::Key_Return);
    });
}

// Whether a window opened modally is up as a clerk would act on it: shown, the one taking input,
// and not waiting on the server (a close or a key meanwhile is held back or dropped).
inline bool emUso(const QWidget* tela)
{
    const QCursor* ponteiro = QGuiApplication::overrideCursor();
    const bool ocupada = ponteiro && ponteiro->shape() == Qt::WaitCursor;
    return tela->isVisible() && tela->isActiveWindow() && QApplication::activeModalWidget() == tela && !ocupada;
}

// Runs `passo` on the modal window of type Screen that the next action opens, once it is up:
// shown, the one taking input, and not waiting on the server. A window may read its rows in the
// background while it is being made, the event loop turning meanwhile, so a plain zero timer could
// fire before it exists; and while the busy pointer shows, keys sent to it are dropped, so a clerk
// waits for the pointer too. Gives up after 20 s (the test's own checks then fail).
template <class Screen> void naJanela(std::function<void(Screen&)> passo)
{
    QElapsedTimer desde;
    desde.start();
    aCadaVolta(qApp, [desde, passo = std::move(passo)] {
        auto* tela = qobject_cast<Screen*>(QApplication::activeModalWidget());
        const bool pronta = tela && emUso(tela);
        if (pronta)
            passo(*tela);
        return pronta || desde.elapsed() > 20000;
    });
}

// A click on a column title of a grid.
inline void clicaTitulo(QTableView* grade, int coluna)
{
    QHeaderView* h = grade->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

// Types `texto` key by key into `w`, accented letters too (QTest::keyClicks takes ASCII only).
inline void teclas(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Keys sent where the keyboard focus is, as a clerk types them, and counted: a key with its
// modifier (Ctrl+S) counts one.
struct Teclado {
    int teclas = 0;
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        ++teclas;
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    void texto(const QString& t)
    {
        for (QChar c : t) {
            ++teclas;
            entrada::teclas(QApplication::focusWidget(), QString(c));
        }
    }
};

// Replaces the text of an edit as typed: focus, select all, delete, type.
inline void digita(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    teclas(edit, texto);
}

// Types `data` into a date picker: its day selected, the digits of day, month and year, each
// section passing to the next when full. Typed twice, because a day the old month does not have
// (31 over November) is cut to that month's last day the first time.
inline void digitaData(QDateEdit* edit, const QDate& data)
{
    edit->setFocus();
    for (int vez = 0; vez < 2; ++vez) {
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(edit, data.toString(QStringLiteral("ddMMyyyy")));
    }
}

// Answers the open dialog that the next action opens: goes to the folder of `caminho` when it shows
// another, types the file's name and presses Enter.
inline void respondeAoAbrir(const QString& caminho)
{
    naJanela<QFileDialog>([caminho](QFileDialog& dialogo) {
        auto* nome = dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nome)
            return;
        const QFileInfo arquivo(caminho);
        nome->setFocus();
        if (dialogo.directory() != arquivo.dir()) {
            teclas(nome, arquivo.absolutePath() + QLatin1Char('/'));
            QTest::keyClick(nome, Qt::Key_Return);
        }
        teclas(nome, arquivo.fileName());
        if (QCompleter* c = nome->completer(); c && c->popup()->isVisible())
            QTest::keyClick(c->popup(), Qt::Key_Escape);
        QTest::keyClick(&dialogo, Qt::Key_Return);
    });
}

// The ways a clerk leaves an edit, as rows of a table of cases (column "saida"): Enter, Tab, a
// click on another field, a click on Salvar.
inline void saidas()
{
    QTest::addColumn<QString>("saida");
    for (const char* s : {"Enter", "Tab", "click on another field", "click on Salvar"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

// Leaves `campo` the way `saida` says; the clicks land on `outroCampo` or `salvar`.
inline void sai(QLineEdit* campo, const QString& saida, QWidget* outroCampo, QWidget* salvar)
{
    if (saida == QLatin1String("Enter"))
        QTest::keyClick(campo, Qt::Key_Return);
    else if (saida == QLatin1String("Tab"))
        QTest::keyClick(campo, Qt::Key_Tab);
    else
        QTest::mouseClick(saida == QLatin1String("click on Salvar") ? salvar : outroCampo, Qt::LeftButton);
}

// The message boxes as the user sees them, for the life of the object: each one, once shown and
// the one taking input, is answered by Enter (its default button); `vistas` gets "title|text".
class CaixasRespondidas {
public:
    CaixasRespondidas()
    {
        m_relogio.setInterval(10);
        QObject::connect(&m_relogio, &QTimer::timeout, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible() || m_respondidas.contains(caixa))
                return;
            m_respondidas << caixa;
            vistas << caixa->windowTitle() + QLatin1Char('|') + caixa->text();
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        m_relogio.start();
    }
    QStringList vistas;

private:
    QTimer m_relogio;
    QList<QPointer<QMessageBox>> m_respondidas;
};

} // namespace entrada
