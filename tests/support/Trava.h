#pragma once
// Holding a read up on the server, to act while its rows are on their way.
#include "TestDb.h"
#include "Volta.h"
#include "platform/db/Connection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

// Holds a write lock on table `tabela` from a connection of its own, so that a read of it waits
// `solta()` (or the end of the object).
class Trava {
public:
    // a program holding only the office's rights may not lock tables: an outsider with every right does
    explicit Trava(const QString& tabela)
        : m_db(testdb::restricted() ? testdb::applicationConnection(QStringLiteral("trava")) : db::openCopy(QStringLiteral("trava")))
    {
        QVERIFY(QSqlQuery(m_db).exec(QStringLiteral("LOCK TABLES %1 WRITE").arg(tabela)));
    }
    ~Trava()
    {
        solta();
        m_db = QSqlDatabase();
        db::closeCopy(QStringLiteral("trava"));
    }
    void solta() { QSqlQuery(m_db).exec(QStringLiteral("UNLOCK TABLES")); }
    // The sessions of this database waiting on the lock.
    QStringList esperas()
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("SELECT id FROM information_schema.PROCESSLIST WHERE state LIKE '%lock%'"
                              " AND db = DATABASE() AND id <> CONNECTION_ID()"));
        QStringList ids;
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    }
    // Ends the sessions waiting on the lock; how many it ended.
    int derrubaEspera()
    {
        const QStringList ids = esperas();
        for (const QString& id : ids)
            QSqlQuery(m_db).exec(QStringLiteral("KILL ") + id);
        return int(ids.size());
    }

private:
    QSqlDatabase m_db;
};

// Once a read waits on `trava` and the window waits for its rows under the busy pointer: runs
// `acao` (what the user tries meanwhile), then lets the read go on; with `perde`, ends the waiting
// session instead each time, until it has been ended twice (a read that loses its connection again
// once reconnected). The reads of a search are sent ahead, so a read may wait on the lock while
// the window is still going through an earlier step's rows: that is not the wait this is about.
inline void duranteAEspera(QObject* context, Trava& trava, bool perde, std::function<void()> acao)
{
    auto derrubadas = std::make_shared<int>(0);
    aCadaVolta(context, [&trava, perde, acao = std::move(acao), derrubadas]() mutable {
        const QCursor* ponteiro = QGuiApplication::overrideCursor();
        if (!ponteiro || ponteiro->shape() != Qt::WaitCursor || trava.esperas().isEmpty())
            return false;
        if (acao) {
            acao();
            acao = nullptr;
        }
        if (!perde) {
            trava.solta();
            return true;
        }
        *derrubadas += trava.derrubaEspera();
        return *derrubadas >= 2;
    });
}
