#pragma once
// A second clerk on the same database, at the same moment: a thread with a connection of its own.
#include "TestDb.h"
#include "platform/db/Connection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <thread>

// Runs `sql` (statements split by ";\n") in a transaction and keeps it open `segura` ms before it
// commits. The constructor returns once the statements ran, so the test acts while the other
// clerk's rows are written but not yet committed. `erro` holds what failed, if anything.
class OutroBalcao {
public:
    OutroBalcao(const QString& sql, int segura) : m_settings(testdb::settings(db::connection().databaseName()))
    {
        m_thread = std::thread([this, sql, segura] {
            const QString nome = QStringLiteral("outro-balcao");
            {
                QSqlDatabase c = testdb::rawConnection(nome, m_settings);
                QSqlQuery q(c);
                const auto roda = [&](const QString& s) {
                    if (!q.exec(s))
                        erro = s + QStringLiteral(": ") + q.lastError().text();
                };
                if (!c.open()) {
                    erro = c.lastError().text();
                } else {
                    roda(QStringLiteral("START TRANSACTION"));
                    for (const QString& s : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
                        roda(s);
                }
                m_escrito = true;
                QThread::msleep(segura);
                roda(QStringLiteral("COMMIT"));
                q = QSqlQuery();
                c.close();
            }
            QSqlDatabase::removeDatabase(nome);
        });
        while (!m_escrito)
            QThread::msleep(5);
    }
    ~OutroBalcao() { m_thread.join(); }

    QString erro;

private:
    DbSettings m_settings;
    std::atomic<bool> m_escrito{false};
    std::thread m_thread;
};
