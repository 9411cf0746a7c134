/*
 * Builds the login window in code and runs it without buttons: the keyboard and the focus drive
 * it. Enter moves the focus on, and the focus leaving the password edit queues a check in the
 * event loop, which looks the user up through qryLogin. A match fills the uLogin globals, updates
 * the main window and accepts the dialog; a miss warns and leaves it open. Accepting and rejecting
 * both end in done(), whose flag stops further checks.
 */
#include "app/uLogin.h"

#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/GlowButton.h"
#include "shell/Artwork.h"
#include "app/Startup.h"
#include "app/uPrincipal.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

namespace {

// The text is white through the palette, to be read on the background picture; the parent owns the
// label.
QLabel* label(QWidget* parent, const char* name, const QString& text, QRect at, int points, bool bold,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Tahoma"), points);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setAlignment(align);
    l->setGeometry(at);
    return l;
}

QLineEdit* edit(QWidget* parent, const char* name, QRect at)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Tahoma"), 12);
    f.setBold(true);
    e->setFont(f);
    e->setGeometry(at);
    return e;
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), qryLogin(new db::Query(this))
{
    setObjectName(QStringLiteral("frmLogin"));
    qryLogin->setObjectName(QStringLiteral("qryLogin"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(tamanho);

    // Made before the other children so that it lies beneath them: later siblings are stacked on
    // top. Its picture takes size(), so the fixed size has to be set first.
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(rect());
    Image2->setPixmap(artwork::loginBackground(size()));

    const int w = width();
    Label4 = label(this, "Label4", QStringLiteral("RETAGUARDA"), {0, 10, w, 28}, 16, true, Qt::AlignCenter);
    lfuncao = label(this, "lfuncao", QStringLiteral("Login do Sistema"), {0, 38, w, 18}, 9, true, Qt::AlignCenter);
    Label2 = label(this, "Label2", QStringLiteral("Usuário:"), {50, 68, 75, 28}, 9, false);
    Label3 = label(this, "Label3", QStringLiteral("Senha:"), {50, 102, 75, 28}, 9, false);
    ValorNome = edit(this, "ValorNome", {125, 68, 210, 28});
    ValorNome->setMaxLength(15);
    ui::upperCaseWhileTyping(ValorNome);
    ValorSenha = edit(this, "ValorSenha", {125, 102, 210, 28});
    ValorSenha->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown for each typed character.
    ValorSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Starting at w - 210 and 200 wide, the text ends 10 pixels from the right edge: with w = 389
    // it spans 179 to 379.
    Label1 = label(this, "Label1", QStringLiteral("www.retaguarda.com.br"), {w - 210, 136, 200, 13}, 7, false, right);
    Label5 = label(this, "Label5", QStringLiteral("(11) 4000-0000"), {w - 210, 150, 200, 13}, 7, false, right);

    setTabOrder(ValorNome, ValorSenha);
    ValorNome->installEventFilter(this);
    ValorSenha->installEventFilter(this);
    ValorNome->setFocus();

    // move() takes the top left corner, hence half the dialog is subtracted: a free area of 1920 x
    // 1040 at the origin gives (959, 519) - (194, 83) = (765, 436).
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true keeps Esc and Enter from the edit; other keys go on to it.
    if (e->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(e)))
        return true;
    if (watched == ValorSenha && e->type() == QEvent::FocusOut)
        senhaDeixada(static_cast<QFocusEvent*>(e));
    return QDialog::eventFilter(watched, e);
}

void TfrmLogin::keyPressEvent(QKeyEvent* e)
{
    if (!FormKeyDown(e))
        QDialog::keyPressEvent(e);
}

bool TfrmLogin::FormKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // From the name this reaches the password; from the password it takes the focus away, and
        // that starts the check.
        focusNextChild();
        return true;
    default:
        return false;
    }
}

void TfrmLogin::senhaDeixada(QFocusEvent* e)
{
    // Another window taking the focus (a message box, another program) does not leave the edit.
    // One check per focus change, and none once the window has closed.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason || m_closed
        || m_checkPending)
        return;
    m_checkPending = true;
    // the check may show a message box: let the focus change finish first
    QTimer::singleShot(0, this, [this] {
        // Cleared before the check runs, so that leaving the password again after a failed one can
        // queue another.
        m_checkPending = false;
        if (!m_closed)
            ui::guarded([this] { ValorSenhaExit(); });
    });
}

void TfrmLogin::ValorSenhaExit()
{
    qryLogin->close();
    qryLogin->sql.clear();
    qryLogin->sql << QStringLiteral(
        "SELECT * FROM usuarios WHERE (login = :paramNome or nome = :paramNome) and senha = :paramSenha ");
    // The name is sent in lower case, the password as typed: CAIXA is looked up as caixa, in both
    // login and nome.
    qryLogin->param(QStringLiteral("paramNome")) = ValorNome->text().toLower();
    qryLogin->param(QStringLiteral("paramSenha")) = ValorSenha->text();
    qryLogin->open();
    if (qryLogin->isEmpty()) {
        qryLogin->close();
        ui::Prompt::warning(QStringLiteral("Nome de Usuário ou Senha Incorretos!"));
        return;
    }
    qryLogin->first();
    uLogin::USUARIO = qryLogin->asString(QStringLiteral("nome"));
    // frmPrincipal must already point to the main window, with its buttons made, when a login
    // succeeds.
    frmPrincipal->btnLogoff->setText(uLogin::USUARIO);
    frmPrincipal->bntConexoes->click();
    uLogin::Nivel = qryLogin->asString(QStringLiteral("nivel"));
    qryLogin->close();
    accept();
}

void TfrmLogin::done(int r)
{
    // Set before the base class hides the dialog, since hiding can take the focus from the
    // password and would queue a check.
    m_closed = true;
    // only a successful check goes on to the main window; Esc, or closing the window any other
    // way, ends the program
    if (r != Accepted)
        TerminateRequested = true;
    QDialog::done(r);
}
