#pragma once
#include "shell/Sessao.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace db {
class Query;
}

// The login: a name and a password, no buttons. Leaving the password edit checks them; on
// success it fills the login globals, puts the name on the main window and starts its first
// refresh of the connections panel, and closes. Any other way out (Esc) ends the program.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    static constexpr QSize tamanho{389, 167};

    QLabel* Image2;
    QLabel* lfuncao;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* Label5;
    QLineEdit* ValorNome;
    QLineEdit* ValorSenha;
    db::Query* qryLogin;

    // The check of name and password; a database error escapes as db::DbError.
    void ValorSenhaExit();

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool FormKeyDown(QKeyEvent* e);
    void senhaDeixada(QFocusEvent* e);

    bool m_checkPending = false;
    bool m_closed = false;
};
