#pragma once
#include <QDialog>
#include <QIcon>
#include <QVector>

class QFrame;
class QKeyEvent;
class QLineEdit;

namespace db {
class Query;
}

namespace UModelo {
inline QString traco = QString(96, QLatin1Char('-')); // the report rule; reports print it without any window too
inline int linha = 0; // the report line the next body line goes on
} // namespace UModelo

// The base of the main window and every screen: one look (two panels, Tahoma 8, centred),
// Enter as Tab, the focused edit painted yellow, two scratch queries, and its queries closed,
// unsaved edits dropped, when it closes.
//
// A screen opens at its own size (tamanhoInicial) and may grow from there, up to maximised; it
// opens again at the size the user left it at (shell/Tamanhos.h). It opens with the focus on its
// first field (primeiroCampo) unless it puts the focus somewhere itself.
//
// A screen builds its controls in its constructor and then calls FormCreate(), so that the
// edits it made get the focus colouring.
class TfrmModelo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmModelo(QWidget* parent = nullptr);
    ~TfrmModelo() override;

    QFrame* Panel1;
    QFrame* Panel2;
    QVector<QIcon> ImagensHot; // 16 x 16
    QVector<QIcon> Imagens;    // 32 x 32
    db::Query* qryEu;
    db::Query* qryRotina;

    void Pinta(QWidget* Sender);
    void FormataNumeroQuery();
    void FechaQuery();
    void FechaTables();

    static QString SoNumeros(const QString& Texto);
    static QString TrocaVirgula(const QString& str);
    static QString RetiraAcentuacao(const QString& str);
    // Key filter of amount edits: Key may be changed (point to comma) or dropped (set to 0).
    static void PontoDecimal(QChar& Key, const QString& cValor);
    // Runs PontoDecimal on every character typed into `edit`.
    void attachPontoDecimal(QLineEdit* edit);

    void done(int r) override;
    void setVisible(bool visible) override;

protected:
    void FormCreate();
    // The size the window opens at, and the least it can be made.
    void tamanhoInicial(int largura, int altura);
    // Where typing starts in `area`: its first control in tab order, shown and enabled, that takes
    // input (an edit that is not read-only, a list, a choice box, a date); null when there is none.
    QWidget* primeiroCampo(const QWidget* area) const;
    // Sees every key before the focused control; return true to swallow it. The base moves the
    // focus on Enter and lets the key go on to the control.
    virtual bool FormKeyDown(QKeyEvent* e);
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormClose();
    // The keys every screen shares (Novo F2, Salvar Ctrl+S, ...): a click on the button they name.
    bool atalho(const QKeyEvent* k);
    bool escolhaPendente(const QKeyEvent* k);
    void abre();
    bool filterAmountKey(QLineEdit* edit, QChar typed);
    QList<QWidget*> paintedControls() const;
    QList<QLineEdit*> m_amountEdits;
    bool m_aberta = false;
};
