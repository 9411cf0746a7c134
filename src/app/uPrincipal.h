#pragma once
#include "shell/UModelo.h"

#include <atomic>
#include <QDateTime>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <thread>

class QAction;
class QLabel;

namespace db {
class MemTable;
}
namespace ui {
class DBGrid;
class GlowButton;
} // namespace ui

// The main window: the toolbar that opens every screen, the date of the program's file and the
// panel of the sellers' last connections. Its creation runs the login.
class TfrmPrincipal : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // The login run while the window is created: the modal login window. Tests and the
    // screenshot tool put a scripted one here.
    static std::function<void(TfrmPrincipal&)> executaLogin;

    QAction* CadUsuario;
    QAction* CadProd;
    QAction* ContasReceber; // levels 1 and 2
    ui::GlowButton* btnCadUsuario;
    ui::GlowButton* btnCadCliente;
    ui::GlowButton* btnCadProduto;
    ui::GlowButton* btnCadVeiculos;
    ui::GlowButton* btnCadRotas;
    ui::GlowButton* AdvGlowButton1;
    ui::GlowButton* AdvGlowButton2;
    ui::GlowButton* AdvGlowButton3;
    ui::GlowButton* btnContasReceber;
    ui::GlowButton* AdvGlowButton4;
    ui::GlowButton* btnLogoff;
    ui::GlowButton* btnSair;

    QLabel* Image1;
    QLabel* Label11;
    QFrame* Panel3;
    QLabel* Panel4;
    ui::GlowButton* bntConexoes;
    ui::DBGrid* DBGrid1;
    db::MemTable* memConexao;

    // Enables the level-gated actions: after the login, then every quarter second (the idle check).
    void atualizaAcoes();
    // "Atualizado em": the moment the program was built, as its file says.
    void mostraAtualizadoEm(const QDateTime& feito);
    bool atualizandoConexoes() const { return m_worker.joinable(); }

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void criaBarra();
    void criaAreaDeTrabalho();
    void btnSairClick();
    void bntConexoesClick();
    void mostraConexoes(const std::optional<QVector<QVariantList>>& rows);

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
};

inline TfrmPrincipal* frmPrincipal = nullptr;
