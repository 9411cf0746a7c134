#include "platform/db/ServerWait.h"

#include "platform/db/InputHold.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace db {

namespace {

// How long the window may stay still before it is painted again: a quick answer costs no turn
// of the event loop.
constexpr std::chrono::milliseconds kMoment{30};

// The one thread that talks to the server on the GUI thread's behalf, one exchange at a time.
class Exchanger {
public:
    Exchanger() : m_thread([this] { serve(); }) {}
    ~Exchanger()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }

    // Held for the whole of an exchange, wherever it runs.
    std::mutex handle;

    void run(const std::function<void()>& call)
    {
        std::unique_lock lock(m_mutex);
        m_job = &call;
        m_done = false;
        m_loop = nullptr;
        m_failure = nullptr;
        m_cv.notify_all();
        if (!m_cv.wait_for(lock, kMoment, [this] { return m_done; })) {
            QEventLoop loop;
            m_loop = &loop;
            lock.unlock();
            waitPainting(loop);
            lock.lock();
            m_loop = nullptr;
        }
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [this] { return m_stop || m_job; });
            if (m_stop)
                return;
            const std::function<void()>* job = std::exchange(m_job, nullptr);
            lock.unlock();
            std::exception_ptr failure;
            {
                std::lock_guard busy(handle);
                try {
                    (*job)();
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            lock.lock();
            m_failure = failure;
            m_done = true;
            if (m_loop) // the GUI thread turns its event loop: wake it
                QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
            m_cv.notify_all();
        }
    }

    bool done()
    {
        std::lock_guard lock(m_mutex);
        return m_done;
    }

    void waitPainting(QEventLoop& loop);

    std::mutex m_mutex;
    std::condition_variable m_cv;
    const std::function<void()>* m_job = nullptr;
    bool m_done = false;
    bool m_stop = false;
    QEventLoop* m_loop = nullptr;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

void Exchanger::waitPainting(QEventLoop& loop)
{
    InputHold hold(InputHold::Closing::Held);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // the program quitting ends every event loop: the exchange is still waited for
    while (!done())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    QGuiApplication::restoreOverrideCursor();
}

bool inExchange = false; // GUI thread only

} // namespace

void waitForServer(const std::function<void()>& call)
{
    QCoreApplication* app = QCoreApplication::instance();
    const bool gui = qobject_cast<QGuiApplication*>(app) && QThread::currentThread() == app->thread();
    if (!gui) {
        call();
        return;
    }
    static Exchanger exchanger;
    if (inExchange) {
        std::lock_guard busy(exchanger.handle);
        call();
        return;
    }
    inExchange = true;
    try {
        exchanger.run(call);
    } catch (...) {
        inExchange = false;
        throw;
    }
    inExchange = false;
}

} // namespace db
