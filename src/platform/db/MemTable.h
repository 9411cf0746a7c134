#pragma once
#include "platform/db/Dataset.h"

#include <functional>

namespace db {

// An in-memory table: fields declared up front, rows appended and posted by the program.
// A calculated field is a function of the row it sits on, worked out each time it is read.
class MemTable : public Dataset {
    Q_OBJECT
public:
    using Calc = std::function<QVariant(const MemTable&, int row)>;

    explicit MemTable(QObject* parent = nullptr);

    void addField(const QString& name, FieldKind kind);
    void addCalculatedField(const QString& name, FieldKind kind, Calc calc);

    void open();        // active, keeping the rows it has
    void close();       // inactive, rows dropped
    void emptyTable();  // no rows, stays open

    // Appends a whole row and posts it: values in field order (calculated fields left out).
    void appendRecord(const QVariantList& values);

protected:
    QVariant calculated(int row, int col) const override;

private:
    QHash<int, Calc> m_calcs;
};

} // namespace db
