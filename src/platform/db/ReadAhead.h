#pragma once
#include "platform/db/ReadPool.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Query;

// While one lives on the GUI thread, statements started ahead on the pool of worker connections
// (ReadPool), as many at once as it has connections. A query of the shared connection, outside a
// transaction, that opens with the very text and values of one of them waits for it as a
// background read does (BackgroundReads::wait) and takes its rows, or throws its error, instead
// of reading: the order in which the caller sees rows and errors stays its own. What was not
// taken is dropped; a read not yet begun then never runs.
class ReadAhead {
public:
    // Given the rows of a read, the statements that depend on them, read next on the same connection.
    using Then = std::function<QList<std::shared_ptr<Query>>(const Query& rows)>;

    ReadAhead();
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Starts reading `q`'s statement with its values as they are now.
    void read(const Query& q, Then then = {});

    // For Query::open: the rows read ahead for `q`'s statement, once they are in; null when no
    // read ahead matches. Throws the read's error.
    static std::shared_ptr<Query> take(const Query& q);
    // How many opens, while one lived, found nothing read ahead for their statement.
    static int misses();

private:
    struct Read;
    std::vector<std::shared_ptr<Read>> m_reads;
    ReadAhead* m_outer;
};

} // namespace db
