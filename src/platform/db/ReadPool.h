#pragma once
#include <QDeadlineTimer>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class QEventLoop;

namespace db {

// Long-lived connections for reads on worker threads: size() workers, each with a connection of
// its own, opened at its first read with the shared connection's settings and session set-up
// (openCopy) and kept until close(); a read that finds it lost opens it again (every Query does).
// Reads are taken in the order they were started, each by the worker that fell free last.
class ReadPool {
public:
    // A read started on the pool. done() and the callback are the starting (GUI) thread's.
    class Read {
    public:
        bool done() const { return m_done.load(std::memory_order_acquire); }
        // A read not taken yet never runs; one running stops before its next statement. Either
        // way it ends with the error cancelledMessage().
        void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
        bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
        // What the read threw, once done; null when it ended well.
        std::exception_ptr failure() const { return m_failure; }

    private:
        friend class ReadPool;
        friend class BackgroundReads;
        std::function<void(const QString& connection)> m_work;
        std::function<void()> m_finished;
        QEventLoop* m_waiter = nullptr; // the loop that waits for it, quit once it is done
        std::exception_ptr m_failure;
        std::atomic<bool> m_done{false};
        std::atomic<bool> m_cancelled{false};
    };
    using Task = std::shared_ptr<Read>;

    // Starts `read` on the pool with the name of the worker's connection; `finished`, when given,
    // runs on the GUI thread's event loop once it has ended, however it ended.
    static Task start(std::function<void(const QString& connection)> read, std::function<void()> finished = {});
    // Blocks until `task` is done or `deadline` passes; whether it is done.
    static bool waitUntil(const Task& task, QDeadlineTimer deadline);
    // On a worker: whether the read it runs was cancelled (Query checks it before each statement).
    static bool cancelled();
    static QString cancelledMessage();
    // How many reads can run at once.
    static int size();
    // Waits for the reads under way, then closes the connections and ends the workers; the next
    // read starts them again (with the shared connection's settings at that time).
    static void close();

private:
    class Worker;
    // Runs `task` on `connection`; `freed` runs as it is marked done, under the pool's lock.
    static void runOne(const Task& task, const QString& connection, const std::function<void()>& freed);
};

} // namespace db
