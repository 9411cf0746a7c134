#include "platform/db/BackgroundRead.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QThread>
#include <exception>
#include <memory>
#include <vector>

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

// Keys and mouse wait for the end of the read: each is kept as it came and posted again once the
// rows are in, to be handled after the code that asked for them.
class EntradaEmEspera : public QObject {
public:
    EntradaEmEspera() { QCoreApplication::instance()->installEventFilter(this); }
    ~EntradaEmEspera() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto& [receiver, event] : m_events)
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            m_events.emplace_back(receiver, e->clone());
            return true;
        default:
            return false;
        }
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_events;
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
    {
        EntradaEmEspera entrada;
        loop.exec();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace db
