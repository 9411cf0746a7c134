#include "platform/db/ReadPool.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QSqlDatabase>
#include <QThread>
#include <QWaitCondition>
#include <deque>
#include <vector>

namespace db {

namespace {

// The reads waiting for a worker, and the workers; guarded by `mutex`.
QMutex mutex;
QWaitCondition ended; // a read has ended
std::deque<ReadPool::Task> waiting;
std::vector<QThread*> workers;
bool closing = false;

// A worker's place while it is free: the read handed to it, and its wake-up.
struct Seat {
    ReadPool::Task handed;
    QWaitCondition wake;
};
// The workers free, the last to fall free at the back: a read goes to the worker that read last,
// whose memory and connection are still warm, and one read after another stays on one worker.
std::vector<Seat*> idle;

// The read a worker runs, for cancelled().
thread_local ReadPool::Read* running = nullptr;

QString connectionOf(int worker) { return QStringLiteral("leitura-%1").arg(worker + 1); }

} // namespace

class ReadPool::Worker : public QThread {
public:
    explicit Worker(int n) : m_connection(connectionOf(n)) { setObjectName(m_connection); }

protected:
    void run() override
    {
        {
            QMutexLocker lock(&mutex);
            takeNextOrSit();
        }
        for (;;) {
            Task task;
            {
                QMutexLocker lock(&mutex);
                while (!m_seat.handed && !closing)
                    m_seat.wake.wait(&mutex);
                if (!m_seat.handed)
                    break; // closing: close() took the seat off the list
                task = std::move(m_seat.handed);
                m_seat.handed.reset();
            }
            ReadPool::runOne(task, m_connection, [this] { takeNextOrSit(); });
        }
        if (QSqlDatabase::contains(m_connection))
            closeCopy(m_connection);
    }

private:
    // Under `mutex`: takes the next read waiting, or sits down among the workers free.
    void takeNextOrSit()
    {
        if (!waiting.empty()) {
            m_seat.handed = std::move(waiting.front());
            waiting.pop_front();
        } else if (!closing) {
            idle.push_back(&m_seat);
        }
    }

    QString m_connection;
    Seat m_seat;
};

void ReadPool::runOne(const Task& task, const QString& connection, const std::function<void()>& freed)
{
    running = task.get();
    try {
        if (task->cancelled())
            throw DbError(cancelledMessage());
        if (!QSqlDatabase::contains(connection))
            openCopy(connection);
        task->m_work(connection);
    } catch (...) {
        task->m_failure = std::current_exception();
    }
    running = nullptr;
    task->m_work = nullptr;
    {
        // free again as the read is seen done: a read started on its end goes to this worker
        QMutexLocker lock(&mutex);
        task->m_done.store(true, std::memory_order_release);
        freed();
        ended.wakeAll();
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [task] {
                if (task->m_finished)
                    task->m_finished();
                if (task->m_waiter)
                    task->m_waiter->quit();
            },
            Qt::QueuedConnection);
}

// A read spends most of its time waiting for the server and for the round trips: more connections
// than cores still overlap those waits (measured on two cores: 4 took the route search from 0.9 to
// about 0.5 of the server's serial time).
int ReadPool::size()
{
    return 4;
}

ReadPool::Task ReadPool::start(std::function<void(const QString& connection)> read, std::function<void()> finished)
{
    auto task = std::make_shared<Read>();
    task->m_work = std::move(read);
    task->m_finished = std::move(finished);
    QMutexLocker lock(&mutex);
    if (workers.empty()) {
        closing = false;
        for (int n = 0; n < size(); ++n) {
            workers.push_back(new Worker(n));
            workers.back()->start();
        }
    }
    if (idle.empty()) {
        waiting.push_back(task);
    } else {
        Seat* seat = idle.back();
        idle.pop_back();
        seat->handed = task;
        seat->wake.wakeOne();
    }
    return task;
}

bool ReadPool::waitUntil(const Task& task, QDeadlineTimer deadline)
{
    QMutexLocker lock(&mutex);
    // `ended` is shared by all reads, so a wake-up may be for another task; wait() returns false
    // once the deadline passes.
    while (!task->done() && ended.wait(&mutex, deadline)) {
    }
    return task->done();
}

bool ReadPool::cancelled()
{
    return running && running->cancelled();
}

QString ReadPool::cancelledMessage()
{
    return QStringLiteral("Leitura cancelada.");
}

void ReadPool::close()
{
    std::vector<QThread*> ending;
    {
        QMutexLocker lock(&mutex);
        closing = true;
        ending.swap(workers);
        for (Seat* seat : idle)
            seat->wake.wakeOne();
        idle.clear();
    }
    for (QThread* w : ending) {
        w->wait();
        delete w;
    }
}

} // namespace db
