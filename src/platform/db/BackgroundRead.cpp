#include "platform/db/BackgroundRead.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QThread>
#include <exception>

namespace db {

namespace {

// GUI thread only: the scopes alive, whether a read is under way, and the worker with the object
// that lives on it.
int scopes = 0;
bool reading = false;
QThread* worker = nullptr;
QObject* onWorker = nullptr;

QString workerConnection() { return QStringLiteral("leitura-em-segundo-plano"); }

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Input the window system queues waits for the end of the read (the loop excludes it); input sent
// straight to a widget meanwhile is dropped.
class SemEntrada : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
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
    return scopes > 0 && !reading && onGuiThread()
           && (connection.isEmpty() || connection == defaultConnectionName()) && !inTransaction(connection);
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
    QScopedValueRollback<bool> busy(reading, true);
    QEventLoop loop;
    std::exception_ptr failure;
    QMetaObject::invokeMethod(onWorker, [&] {
        try {
            if (!QSqlDatabase::contains(workerConnection()))
                openCopy(workerConnection());
            read(workerConnection());
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    SemEntrada semEntrada;
    QCoreApplication::instance()->installEventFilter(&semEntrada);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::instance()->removeEventFilter(&semEntrada);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace db
