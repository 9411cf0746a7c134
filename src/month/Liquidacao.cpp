/*
 * Settles a list of routes in parallel and keeps the rows in the order given, whichever finishes
 * first. inicia() starts the workers, which draw route indexes from one shared counter and post
 * each finished row to the application's event loop, where recebe() stores it. tarefaTerminou()
 * counts the workers down, and the last one fills in the routes left and emits fim().
 */
#include "month/Liquidacao.h"

#include "settlement/Settlement.h"

#include <QCoreApplication>
#include <QPointer>

#include <atomic>
#include <memory>

namespace mes {

Liquidacao::Liquidacao(QList<Rota> rotas, QObject* parent)
    : QObject(parent), m_rotas(std::move(rotas)), m_linhas(m_rotas.size())
{
}

Liquidacao::~Liquidacao()
{
    for (const db::ReadPool::Task& t : m_tarefas)
        t->cancel();
}

void Liquidacao::inicia()
{
    if (m_rotas.isEmpty()) {
        m_terminada = true;
        // Queued, so fim() arrives after inicia() has returned, as it does when there are routes.
        QMetaObject::invokeMethod(this, &Liquidacao::fim, Qt::QueuedConnection);
        return;
    }
    // The workers share ownership of the list and the counter because they may outlive this
    // object.
    const auto rotas = std::make_shared<const QList<Rota>>(m_rotas);
    const auto proxima = std::make_shared<std::atomic<int>>(0);
    const QPointer<Liquidacao> eu(this);
    const int workers = std::min<int>(db::ReadPool::size(), int(m_rotas.size()));
    m_ativas = workers;
    for (int w = 0; w < workers; ++w) {
        m_tarefas.push_back(db::ReadPool::start(
            [rotas, proxima, eu](const QString& conexao) {
                // made here, so that its datasets belong to this worker's thread and connection
                Settlement s(nullptr, conexao);
                s.AbreLista();
                for (;;) {
                    // Each index goes to one worker only. With three routes and two workers,
                    // indexes 3 and 4 end the two loops.
                    const int i = proxima->fetch_add(1);
                    if (i >= rotas->size() || db::ReadPool::cancelled())
                        return;
                    Linha l = liquidaRota(s, rotas->at(i));
                    // a search cut short by Cancelar is no figure of the route
                    if (db::ReadPool::cancelled())
                        return;
                    // Posted to the application object, which does not depend on this one still
                    // existing; `eu` is tested when the call runs, not when it is posted.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [eu, i, l = std::move(l)] {
                            if (eu)
                                eu->recebe(i, l);
                        },
                        Qt::QueuedConnection);
                }
            },
            [eu, w] {
                if (eu)
                    eu->tarefaTerminou(w);
            }));
    }
}

void Liquidacao::cancela()
{
    if (m_terminada)
        return;
    m_cancelada = true;
    for (const db::ReadPool::Task& t : m_tarefas)
        t->cancel();
}

QList<Linha> Liquidacao::linhas() const
{
    QList<Linha> out;
    for (const std::optional<Linha>& l : m_linhas)
        if (l)
            out.append(*l);
    return out;
}

void Liquidacao::recebe(int indice, const Linha& linha)
{
    m_linhas[std::size_t(indice)] = linha;
    ++m_feitas;
    Q_EMIT andamento(m_feitas, total());
}

void Liquidacao::tarefaTerminou(int worker)
{
    const db::ReadPool::Task& tarefa = m_tarefas.at(std::size_t(worker));
    // A cancelled worker's failure is not kept, so it never becomes the reason shown for a route.
    if (tarefa->failure() && !tarefa->cancelled())
        m_falha = falhaDe(tarefa->failure());
    if (--m_ativas > 0)
        return;
    // every worker failed before its first route: the routes left show why
    if (!m_cancelada)
        for (std::size_t i = 0; i < m_linhas.size(); ++i)
            if (!m_linhas[i]) {
                Linha l;
                l.rota = m_rotas.at(qsizetype(i));
                l.falha = m_falha;
                recebe(int(i), l);
            }
    m_terminada = true;
    Q_EMIT fim();
}

} // namespace mes
