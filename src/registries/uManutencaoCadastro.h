#pragma once
#include "shell/UModelo.h"

#include <QList>
#include <optional>

class QLabel;
class QProgressBar;

namespace ui {
class GlowButton;
}

// Rewrites, row by row, every customer's address texts ("CLIENTES") or every municipality's
// name ("CIDADES") without accents and in capitals, showing the progress as it goes.
//
// One run at a time: a click on the other button during a run starts that run when the current
// one ends; a click on a button whose run is going or already waiting does nothing. Closing
// during a run stops it after the row being written, then closes: each row is written by its
// own statement, so the rows before it stay rewritten and the others unchanged.
class TfrmManutencaoCadastro : public TfrmModelo {
    Q_OBJECT
public:
    explicit TfrmManutencaoCadastro(QWidget* parent = nullptr);

    ui::GlowButton* AdvGlowButton1; // CLIENTES
    ui::GlowButton* AdvGlowButton2; // CIDADES
    ui::GlowButton* btnSair;
    QProgressBar* Gauge1;
    QLabel* Label1;

    void AdvGlowButton1Click();
    void AdvGlowButton2Click();

    // A text in the normal form: no accents, letters a to z in capitals, nothing else changed.
    static QString FormaNormal(const QString& texto);

    bool rodando() const { return m_atual != nullptr; }

    void done(int r) override;

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    struct Manutencao {
        const char* tabela;
        QStringList colunas;
    };
    static const Manutencao kClientes;
    static const Manutencao kCidades;

    void executa(const Manutencao& m);
    void reescreve(const Manutencao& m);

    const Manutencao* m_atual = nullptr;
    QList<const Manutencao*> m_espera;
    std::optional<int> m_fechaAoTerminar;
};

inline TfrmManutencaoCadastro* frmManutencaoCadastro = nullptr;
