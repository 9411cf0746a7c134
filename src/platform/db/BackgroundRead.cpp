#include "platform/db/BackgroundRead.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QCursor>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QThread>
#include <exception>

namespace db {

namespace {

// GUI thread only: the scopes alive, whether a read is under way, and the worker with the object
// that lives on it.
int scopes = 0;
bool underWay = false;
QThread* worker = nullptr;
QObject* onWorker = nullptr;

QString workerConnection() { return QStringLiteral("leitura-em-segundo-plano"); }

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Keys and mouse the window system queues wait for the end of the read (the loop leaves them
// queued); those sent straight to a widget meanwhile are dropped.
class SemEntrada : public QObject {
public:
    SemEntrada() { QCoreApplication::instance()->installEventFilter(this); }
    ~SemEntrada() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

void stopWorker()
{
    QMetaObject::invokeMethod(
        onWorker,
        [] {
            if (QSqlDatabase::contains(workerConnection()))
                closeCopy(workerConnection());
        },
        Qt::BlockingQueuedConnection);
    delete onWorker;
    onWorker = nullptr;
    worker->quit();
    worker->wait();
    delete worker;
    worker = nullptr;
}

} // namespace

BackgroundReads::BackgroundReads()
{
    if (onGuiThread())
        ++scopes;
}

BackgroundReads::~BackgroundReads()
{
    if (!onGuiThread())
        return;
    if (--scopes == 0 && worker)
        stopWorker();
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
    if (!worker) {
        worker = new QThread;
        worker->setObjectName(workerConnection());
        worker->start();
        onWorker = new QObject;
        onWorker->moveToThread(worker);
    }
    QScopedValueRollback<bool> busy(underWay, true);
    QEventLoop loop;
    std::exception_ptr failure;
    bool done = false;
    QMetaObject::invokeMethod(onWorker, [&] {
        try {
            if (!QSqlDatabase::contains(workerConnection()))
                openCopy(workerConnection());
            read(workerConnection());
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                done = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    {
        SemEntrada semEntrada;
        const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (cursor) // what was clicked answers at once, though the rows take a while
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // the program quitting ends every event loop: the read is still waited for
        do
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        while (!done);
        if (cursor)
            QGuiApplication::restoreOverrideCursor();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace db
