#include "shell/UModelo.h"

#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Prompt.h"
#include "shell/Tamanhos.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QHelpEvent>
#include <QIconEngine>
#include <QKeySequence>
#include <QProxyStyle>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QFrame* panel(QWidget* parent, const char* name)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return p;
}

// A picture of the style (or of the icon theme) looked up when it is first drawn: looking them up
// takes a while, and the main window is made before the login shows.
class ImagemPadrao : public QIconEngine {
public:
    ImagemPadrao(QStyle::StandardPixmap kind, int size) : m_kind(kind), m_size(size) {}
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(p, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new ImagemPadrao(*this); }

private:
    const QIcon& icon()
    {
        if (m_icon.isNull())
            m_icon = QIcon(QApplication::style()->standardIcon(m_kind).pixmap(m_size, m_size));
        return m_icon;
    }

    QStyle::StandardPixmap m_kind;
    int m_size;
    QIcon m_icon;
};

// The pictures of the screens' buttons, by index: 0 Novo, 1 Editar, 2 Salvar, 3 Cancelar,
// 4 Excluir, 5 Pesquisar, 6 Sair, 7 Imprimir, 8 Atualizar.
QVector<QIcon> pictures(int size)
{
    const QStyle::StandardPixmap kinds[] = {
        QStyle::SP_FileIcon,          QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogSaveButton,
        QStyle::SP_DialogCancelButton, QStyle::SP_TrashIcon,             QStyle::SP_FileDialogContentsView,
        QStyle::SP_DialogCloseButton, QStyle::SP_FileDialogListView,     QStyle::SP_BrowserReload,
    };
    QVector<QIcon> icons;
    for (QStyle::StandardPixmap k : kinds)
        icons.append(QIcon(new ImagemPadrao(k, size)));
    return icons;
}

// Hints appear 100 ms after the mouse stops and stay 7 s.
constexpr int kHintDelay = 100;
constexpr int kHintShown = 7000;

class HintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return kHintDelay;
        // a list drops down under its box, a few rows high, instead of covering the screen with
        // hundreds of customers or routes
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

bool isPlainEdit(const QWidget* w)
{
    const auto* e = qobject_cast<const QLineEdit*>(w);
    if (!e || qobject_cast<const ui::DBEdit*>(w) || !e->inputMask().isEmpty())
        return false;
    // the edit inside a combo box or a spin/date box belongs to that control
    const QWidget* p = w->parentWidget();
    return !qobject_cast<const QComboBox*>(p) && !qobject_cast<const QAbstractSpinBox*>(p);
}

// The same keys on every screen, each for the buttons of one caption; Esc stays with "Sair [ESC]".
struct Atalho {
    const char* legenda;
    QKeyCombination tecla;
};
constexpr Atalho kAtalhos[] = {
    {"Novo", QKeyCombination(Qt::Key_F2)},
    {"Editar", QKeyCombination(Qt::Key_F3)},
    {"Salvar", QKeyCombination(Qt::ControlModifier, Qt::Key_S)},
    {"Cancelar", QKeyCombination(Qt::Key_F6)},
    {"Pesquisar", QKeyCombination(Qt::Key_F5)},
    {"Imprimir", QKeyCombination(Qt::ControlModifier, Qt::Key_P)},
    {"Nova Venda", QKeyCombination(Qt::ControlModifier, Qt::Key_N)},
};

const Atalho* atalhoDe(const QAbstractButton* b)
{
    for (const Atalho& a : kAtalhos)
        if (b->text().compare(QLatin1String(a.legenda), Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

bool isReadOnlyEdit(const QWidget* w)
{
    const auto* e = qobject_cast<const QLineEdit*>(w);
    return e && e->isReadOnly();
}

// Tab, Delete, Backspace and the Ctrl shortcuts (select all, copy, paste) carry a control
// character as their text: they are moves and edits, not characters for a key filter.
bool isTypedCharacter(const QKeyEvent* k)
{
    return !k->text().isEmpty() && k->text().at(0).isPrint();
}

} // namespace

TfrmModelo::TfrmModelo(QWidget* parent)
    : QDialog(parent), Panel1(panel(this, "Panel1")), Panel2(panel(this, "Panel2")),
      ImagensHot(pictures(16)), Imagens(pictures(32)), qryEu(new db::Query(this)), qryRotina(new db::Query(this))
{
    qryEu->setObjectName(QStringLiteral("qryEu"));
    qryRotina->setObjectName(QStringLiteral("qryRotina"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    tamanhoInicial(613, 407);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1->setFixedHeight(41);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2, 1);
    qApp->installEventFilter(this);
}

TfrmModelo::~TfrmModelo()
{
    qApp->removeEventFilter(this);
}

void TfrmModelo::FormCreate()
{
    QPalette tip = QToolTip::palette();
    tip.setColor(QPalette::ToolTipBase, Qt::yellow);
    QToolTip::setPalette(tip);
    if (!dynamic_cast<HintStyle*>(QApplication::style()))
        QApplication::setStyle(new HintStyle);
    UModelo::traco = QString(96, QLatin1Char('-'));
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (const Atalho* a = atalhoDe(b); a && !b->toolTip().contains(QLatin1Char('[')))
            b->setToolTip(QStringLiteral("%1 [%2]").arg(b->toolTip().isEmpty() ? b->text().toUpper() : b->toolTip(),
                                                         QKeySequence(a->tecla).toString().toUpper()));
}

void TfrmModelo::tamanhoInicial(int largura, int altura)
{
    setMinimumSize(largura, altura);
    resize(largura, altura);
}

void TfrmModelo::setVisible(bool visible)
{
    if (visible && !std::exchange(m_aberta, true))
        abre();
    QDialog::setVisible(visible);
}

// Before the window first shows: the size the user left it at, centred on the desktop, and the
// focus where typing starts.
void TfrmModelo::abre()
{
    const QRect tela = screen() ? screen()->availableGeometry() : QRect();
    const std::optional<tamanhos::Tamanho> t = tamanhos::le(QLatin1String(metaObject()->className()));
    // shown maximised by its opener (the main window), or left so by the user
    const bool maximizada = windowState().testFlag(Qt::WindowMaximized) || (t && t->maximizada);
    if (t)
        resize(tela.isValid() ? t->normal.boundedTo(tela.size()) : t->normal);
    if (tela.isValid())
        move(tela.center() - rect().center());
    // after the move, which would end it
    if (maximizada)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (!focusWidget())
        if (QWidget* w = primeiroCampo(this))
            w->setFocus();
}

QWidget* TfrmModelo::primeiroCampo(const QWidget* area) const
{
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (!area->isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        const auto* edit = qobject_cast<QLineEdit*>(w);
        if ((edit && !edit->isReadOnly()) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w))
            return w;
    }
    return nullptr;
}

// single-line edits, then data-aware edits, then data-aware memos
QList<QWidget*> TfrmModelo::paintedControls() const
{
    QList<QWidget*> out;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (isPlainEdit(e))
            out.append(e);
    for (ui::DBEdit* e : findChildren<ui::DBEdit*>())
        out.append(e);
    for (ui::DBMemo* m : findChildren<ui::DBMemo*>())
        out.append(m);
    return out;
}

void TfrmModelo::Pinta(QWidget*)
{
    const QWidget* focused = QApplication::focusWidget();
    for (QWidget* w : paintedControls()) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, w == focused ? QColor(255, 255, 0) : QColor(255, 255, 255));
        w->setPalette(p);
    }
}

bool TfrmModelo::eventFilter(QObject* watched, QEvent* e)
{
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::ToolTip && !static_cast<QWidget*>(watched)->toolTip().isEmpty()) {
        auto* w = static_cast<QWidget*>(watched);
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), w->toolTip(), w, {}, kHintShown);
        return true;
    }
    // any control taking the focus repaints the edits, so the yellow never stays where the focus left
    if (e->type() == QEvent::FocusIn) {
        Pinta(static_cast<QWidget*>(watched));
        // the program put the focus on a masked edit (after a message, or on coming back to the
        // window): typing starts where the mask is still empty (Tab already goes there)
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && (r == Qt::OtherFocusReason || r == Qt::ActiveWindowFocusReason))
            ui::cursorNoPrimeiroVazio(edit);
    } else if (e->type() == QEvent::MouseButtonRelease) {
        // a click in the empty part of a masked edit
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            ui::cursorNoPrimeiroVazio(edit);
    } else if (e->type() == QEvent::KeyPress) {
        // the window sees every key first, once: a key the focused control ignores climbs to its
        // parents, and those deliveries are not the window's business
        QWidget* focus = QApplication::focusWidget();
        if (watched != (focus ? focus : this))
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (atalho(k) || escolhaPendente(k) || FormKeyDown(k))
            return true;
        if (m_amountEdits.contains(watched) && isTypedCharacter(k))
            return filterAmountKey(static_cast<QLineEdit*>(watched), k->text().at(0));
    }
    return QDialog::eventFilter(watched, e);
}

bool TfrmModelo::atalho(const QKeyEvent* k)
{
    for (const Atalho& a : kAtalhos) {
        if (k->keyCombination() != a.tecla)
            continue;
        // the button of the tab in view; while it is off the key does nothing
        bool tem = false;
        for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
            if (atalhoDe(b) != &a)
                continue;
            tem = true;
            if (b->isVisible() && b->isEnabled()) {
                b->click();
                return true;
            }
        }
        return tem;
    }
    return false;
}

// Enter on a list box holding a name that matches none of its rows says so and stays, instead of
// going on as if a row had been chosen.
bool TfrmModelo::escolhaPendente(const QKeyEvent* k)
{
    auto* lista = qobject_cast<ui::DBLookupComboBox*>(QApplication::focusWidget());
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || !lista || lista->unmatchedText().isEmpty())
        return false;
    ui::Prompt::warning(QStringLiteral("Nenhum item da lista começa com \"%1\".").arg(lista->unmatchedText()));
    lista->setFocus();
    return true;
}

bool TfrmModelo::filterAmountKey(QLineEdit* edit, QChar typed)
{
    QChar key = typed;
    PontoDecimal(key, edit->text());
    if (key.isNull())
        return true;
    if (key != typed) {
        edit->insert(QString(key));
        return true;
    }
    return false;
}

bool TfrmModelo::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // a field that only shows a value is no stop on the way
        const QWidget* inicio = QApplication::focusWidget();
        do
            focusNextChild();
        while (isReadOnlyEdit(QApplication::focusWidget()) && QApplication::focusWidget() != inicio);
    }
    return false;
}

void TfrmModelo::keyPressEvent(QKeyEvent* e)
{
    // Enter and Esc mean what each screen says, never the dialog's default button or reject
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// A screen's border has no close box, yet the window manager can still ask it to close (Alt+F4,
// a window list): such a request leaves only the way "Sair" leaves, so it is refused while an
// entry is under way and never drops a half-made record.
void TfrmModelo::closeEvent(QCloseEvent* e)
{
    auto* sair = findChild<QAbstractButton*>(QStringLiteral("btnSair"));
    if (!e->spontaneous() || (windowFlags() & Qt::WindowCloseButtonHint) || !sair) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    if (sair->isEnabled())
        sair->click();
}

void TfrmModelo::done(int r)
{
    if (m_aberta)
        tamanhos::grava(QLatin1String(metaObject()->className()), {normalGeometry().size(), isMaximized()});
    FormClose();
    QDialog::done(r);
}

void TfrmModelo::FormClose()
{
    FechaQuery();
    FechaTables();
}

void TfrmModelo::FormataNumeroQuery()
{
    for (db::Dataset* ds : findChildren<db::Dataset*>())
        for (int c = 0; c < ds->fieldCount(); ++c)
            if (ds->fieldDef(c).kind == db::FieldKind::Float)
                ds->setDisplayFormat(ds->fieldDef(c).name, QStringLiteral(",0.00;-,0.00"));
}

void TfrmModelo::FechaQuery()
{
    for (db::Query* q : findChildren<db::Query*>())
        if (!qobject_cast<db::Table*>(q)) {
            q->cancel();
            q->close();
        }
}

void TfrmModelo::FechaTables()
{
    for (db::Table* t : findChildren<db::Table*>()) {
        t->cancel();
        t->close();
    }
}

QString TfrmModelo::SoNumeros(const QString& Texto)
{
    QString digits;
    for (QChar c : Texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits.isEmpty() ? QStringLiteral("00000000000") : digits;
}

QString TfrmModelo::TrocaVirgula(const QString& str)
{
    QString s = str;
    return s.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString TfrmModelo::RetiraAcentuacao(const QString& str)
{
    static const struct {
        char16_t from, to;
        char plain;
    } ranges[] = {
        {192, 196, 'A'}, {199, 199, 'C'}, {200, 203, 'E'}, {204, 207, 'I'}, {209, 209, 'N'},
        {210, 214, 'O'}, {217, 220, 'U'}, {224, 228, 'a'}, {231, 231, 'c'}, {232, 235, 'e'},
        {236, 239, 'i'}, {241, 241, 'n'}, {242, 246, 'o'}, {249, 252, 'u'}, {39, 39, ' '},
    };
    QString out = str;
    for (QChar& c : out)
        for (const auto& r : ranges)
            if (c.unicode() >= r.from && c.unicode() <= r.to) {
                c = QLatin1Char(r.plain);
                break;
            }
    return out;
}

void TfrmModelo::PontoDecimal(QChar& Key, const QString& cValor)
{
    if (Key == QLatin1Char(',') || Key == QLatin1Char('.')) {
        Key = QLatin1Char(',');
        if (cValor.contains(QLatin1Char(','))) {
            ui::beep();
            Key = QChar();
        }
    }
    const bool allowed = Key == QChar(7) || Key == QChar(8) || Key == QLatin1Char(',')
                         || (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'));
    if (!allowed && !Key.isNull()) {
        ui::beep();
        Key = QChar();
    }
}

void TfrmModelo::attachPontoDecimal(QLineEdit* edit)
{
    m_amountEdits.append(edit);
}
