#include "shell/uDados.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadPool.h"
#include "platform/db/Tls.h"

#include <QSqlError>
#include <malloc.h>

namespace {

// A list read again frees tens of thousands of rows and allocates as many, the new ones on a
// worker thread. Each heap is kept and grown in large steps, so that memory already mapped serves
// that. Every thread has a heap of its own (one for all made the window's thread wait on the
// workers' allocations), and reads one after another go to one worker, whose heap still holds
// the memory of the rows it read last.
void keepHeap()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

} // namespace

void TDataModule1::readLocalTimeOnce()
{
    // date-times are read as local time: with TZ unset the C library looks at its zone file again
    // for every value read; naming that same file makes it read it once
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

TDataModule1::TDataModule1(const DbSettings& settings, QObject* parent) : QObject(parent)
{
    readLocalTimeOnce();
    keepHeap();
    const QString name = db::defaultConnectionName();
    UniConnection1 = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    UniConnection1.setDatabaseName(settings.database);
    UniConnection1.setUserName(settings.user);
    UniConnection1.setPassword(settings.password);
    // a hung server or a broken link ends the action with an error instead of freezing the window
    db::setTimeout(UniConnection1, settings.timeout);
    UniConnection1.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    try {
        db::useTls(UniConnection1, settings.tls);
        db::openOn(UniConnection1, db::parseHosts(settings.server, settings.port));
    } catch (...) {
        UniConnection1 = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
    }
}

void TDataModule1::handTo(QThread* thread)
{
    db::handOver(UniConnection1, thread);
    moveToThread(thread);
}

TDataModule1::~TDataModule1()
{
    db::ReadPool::close();
    UniConnection1.close();
    UniConnection1 = QSqlDatabase();
    QSqlDatabase::removeDatabase(db::defaultConnectionName());
}
