#include "platform/db/ReadAhead.h"

#include "platform/db/BackgroundRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QThread>

namespace db {

namespace {

// GUI thread only.
ReadAhead* current = nullptr;
int missed = 0;

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

// One statement read ahead: what is sent, its rows once read, its error.
struct ReadAhead::Read {
    Query::Sent sent;
    std::shared_ptr<Query> rows;
    std::exception_ptr failure;
    bool taken = false;
    bool leads = false; // others are read after it
    ReadPool::Task task; // the read that runs it, null for one that depends on another
    // Those read after it on its connection; the worker writes them before its task is done.
    std::vector<std::shared_ptr<Read>> next;
};

ReadAhead::ReadAhead() : m_outer(current)
{
    current = this;
}

ReadAhead::~ReadAhead()
{
    for (const auto& r : m_reads)
        if (!r->taken)
            r->task->cancel();
    current = m_outer;
}

void ReadAhead::read(const Query& q, Then then)
{
    auto r = std::make_shared<Read>();
    r->sent = q.sent();
    r->rows = std::make_shared<Query>();
    r->rows->sql = q.sql;
    r->rows->m_params = q.m_params;
    r->leads = bool(then);
    r->task = ReadPool::start([r, then = std::move(then)](const QString& connection) {
        r->rows->m_connection = connection;
        r->rows->open();
        if (!then)
            return;
        for (const std::shared_ptr<Query>& q : then(*r->rows)) {
            auto n = std::make_shared<Read>();
            n->sent = q->sent();
            n->rows = q;
            q->m_connection = connection;
            try {
                q->open();
            } catch (...) {
                n->failure = std::current_exception();
            }
            q->moveToThread(QCoreApplication::instance()->thread());
            r->next.push_back(std::move(n));
        }
    });
    m_reads.push_back(std::move(r));
}

std::shared_ptr<Query> ReadAhead::take(const Query& q)
{
    if (!current || !onGuiThread() || !(q.m_connection.isEmpty() || q.m_connection == defaultConnectionName())
        || inTransaction(q.m_connection))
        return nullptr;
    const Query::Sent sent = q.sent();
    const auto hand = [](const std::shared_ptr<Read>& r) {
        r->taken = true;
        if (r->failure)
            std::rethrow_exception(r->failure);
        return r->rows;
    };
    for (const auto& r : current->m_reads) {
        if (r->taken || r->sent != sent)
            continue;
        r->taken = true;
        BackgroundReads::wait(r->task);
        return r->rows;
    }
    // one that depends on another is known once that other has been read
    for (const auto& r : current->m_reads) {
        if (!r->leads)
            continue;
        if (!r->task->done()) {
            try {
                BackgroundReads::wait(r->task);
            } catch (...) {
                continue; // failed: nothing was read after it
            }
        }
        for (const auto& n : r->next)
            if (!n->taken && n->sent == sent)
                return hand(n);
    }
    ++missed;
    return nullptr;
}

int ReadAhead::misses()
{
    return missed;
}

} // namespace db
