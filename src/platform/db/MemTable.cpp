/*
 * Builds a dataset in memory from declared fields and posted rows, leaving storage and editing to
 * Dataset. Calculated fields hold no value of their own: their functions are kept by column index.
 */
#include "platform/db/MemTable.h"

namespace db {

MemTable::MemTable(QObject* parent) : Dataset(parent) {}

void MemTable::addField(const QString& name, FieldKind kind)
{
    QVector<FieldDef> fields = m_fields;
    fields.append(FieldDef{name, kind, QString(), false});
    setFields(std::move(fields));
}

void MemTable::addCalculatedField(const QString& name, FieldKind kind, Calc calc)
{
    QVector<FieldDef> fields = m_fields;
    fields.append(FieldDef{name, kind, QString(), true});
    // The new field's index, the same col that calculated() looks up.
    m_calcs.insert(int(fields.size()) - 1, std::move(calc));
    setFields(std::move(fields));
}

void MemTable::open()
{
    if (!active())
        setRows({});
}

void MemTable::close()
{
    if (active())
        clear();
}

void MemTable::emptyTable()
{
    cancel();
    setRows({});
}

void MemTable::appendRecord(const QVariantList& values)
{
    open();
    append();
    int v = 0;
    // v advances on stored fields only: with fields A, calculated B, C, two values fill A and C.
    // Surplus values are ignored.
    for (int c = 0; c < fieldCount() && v < values.size(); ++c)
        if (!fieldDef(c).calculated)
            setValue(fieldDef(c).name, values.at(v++));
    post();
}

QVariant MemTable::calculated(int row, int col) const
{
    return m_calcs.value(col)(*this, row);
}

} // namespace db
