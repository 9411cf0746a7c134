#pragma once
#include "platform/db/ReadPool.h"

#include <QString>
#include <functional>

namespace db {

// While one lives on the GUI thread, a query that reads on the shared connection outside a
// transaction has its rows read on the pool of worker connections (ReadPool), and the event loop
// keeps repainting the windows, under the busy pointer, until the rows are in. Keys and mouse from
// the window system wait until then (any sent straight to a widget are dropped), so no second
// action starts in the middle. Only for reads that need nothing of the shared connection's session
// (temporary tables, LAST_INSERT_ID, locks).
class BackgroundReads {
public:
    BackgroundReads();
    ~BackgroundReads();
    BackgroundReads(const BackgroundReads&) = delete;
    BackgroundReads& operator=(const BackgroundReads&) = delete;

    // Whether a read on `connection` goes to the worker now.
    static bool wanted(const QString& connection);
    // Whether a read is under way on the worker: input waits meanwhile.
    static bool reading();
    // Runs `read` on the worker with the name of the worker's connection; returns when it has
    // ended, throwing what it threw.
    static void run(const std::function<void(const QString& connection)>& read);
    // Waits so for a read started on the pool, then throws what it threw. A read that ends before
    // the events have waited long enough to be noticed is waited for without them.
    static void wait(const ReadPool::Task& task);
    // For a loop over rows: lets the windows' pending events in, so they stay responsive while it
    // runs; on a worker thread, which has no window, nothing.
    static void letEventsIn();
};

} // namespace db
