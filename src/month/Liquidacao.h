#pragma once
#include "month/Mes.h"
#include "platform/db/ReadPool.h"

#include <QObject>

#include <optional>
#include <vector>

namespace mes {

// The routes of a period settled on the pool of worker connections (db::ReadPool), as many at
// once as it has: each worker searches, on a Settlement of its own connection, the next route
// no worker has taken yet. Everything it tells, it tells on the GUI thread's event loop, which
// it never blocks.
class Liquidacao : public QObject {
    Q_OBJECT
public:
    explicit Liquidacao(QList<Rota> rotas, QObject* parent = nullptr);
    // Cancels what is still running; the workers drop their rows.
    ~Liquidacao() override;

    void inicia();
    // Routes not taken yet are never searched, and a search under way stops before its next
    // statement; the routes already done stay. fim() follows once every worker has let go.
    void cancela();

    bool terminada() const { return m_terminada; }
    bool cancelada() const { return m_cancelada; }
    int total() const { return int(m_rotas.size()); }
    int feitas() const { return m_feitas; }
    // The routes done so far, in the order of the routes given.
    QList<Linha> linhas() const;

Q_SIGNALS:
    // A route is done: `feitas` of `total`.
    void andamento(int feitas, int total);
    void fim();

private:
    void recebe(int indice, const Linha& linha);
    void tarefaTerminou(int worker);

    QList<Rota> m_rotas;
    std::vector<std::optional<Linha>> m_linhas;
    std::vector<db::ReadPool::Task> m_tarefas;
    int m_feitas = 0;
    int m_ativas = 0;
    QString m_falha; // why a worker could not search at all, for the routes no other one did
    bool m_cancelada = false;
    bool m_terminada = false;
};

} // namespace mes
