#include "platform/db/BackgroundRead.h"

#include "platform/db/Connection.h"
#include "platform/db/InputHold.h"
#include "platform/db/ReadPool.h"

#include <QCoreApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QCursor>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QThread>
#include <exception>

namespace db {

namespace {

// GUI thread only: the scopes alive, and whether a read is under way.
int scopes = 0;
bool underWay = false;
// Since the events were last let in while waiting (or the outermost scope opened): for this long
// a window that waits is not noticed, and a quick search does not repaint at every step.
QElapsedTimer sinceEvents;
constexpr qint64 kUnnoticedMs = 40;

qint64 unnoticedLeft()
{
    return sinceEvents.isValid() ? std::max<qint64>(kUnnoticedMs - sinceEvents.elapsed(), 0) : 0;
}

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

BackgroundReads::BackgroundReads()
{
    if (onGuiThread() && scopes++ == 0)
        sinceEvents.start();
}

BackgroundReads::~BackgroundReads()
{
    if (onGuiThread())
        --scopes;
}

bool BackgroundReads::wanted(const QString& connection)
{
    return scopes > 0 && !underWay && onGuiThread()
           && (connection.isEmpty() || connection == defaultConnectionName()) && !inTransaction(connection);
}

bool BackgroundReads::reading()
{
    return underWay;
}

void BackgroundReads::run(const std::function<void(const QString& connection)>& read)
{
    wait(ReadPool::start(read));
}

void BackgroundReads::wait(const ReadPool::Task& task)
{
    if (!ReadPool::waitUntil(task, QDeadlineTimer(unnoticedLeft()))) {
        QScopedValueRollback<bool> busy(underWay, true);
        QEventLoop loop;
        task->m_waiter = &loop;
        InputHold hold(InputHold::Closing::Allowed);
        const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (cursor) // what was clicked answers at once, though the rows take a while
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // the program quitting ends every event loop: the read is still waited for
        do
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        while (!task->done());
        task->m_waiter = nullptr;
        sinceEvents.start();
        if (cursor)
            QGuiApplication::restoreOverrideCursor();
    }
    if (task->failure())
        std::rethrow_exception(task->failure());
}

void BackgroundReads::letEventsIn()
{
    if (onGuiThread())
        QCoreApplication::processEvents();
}

} // namespace db
