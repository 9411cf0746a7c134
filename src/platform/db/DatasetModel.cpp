/*
 * Presents a dataset to Qt views as a table whose columns are chosen by field name. Cell text is
 * read from the dataset on demand; the model keeps just the row count and generation it last
 * announced. When the dataset signals a change, those two decide between repainting cells and
 * resetting the model.
 */
#include "platform/db/DatasetModel.h"

#include "platform/db/Dataset.h"

namespace db {

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset* ds)
{
    beginResetModel();
    // Cut before m_ds is overwritten, or the old dataset's signals would still reach this model.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    if (m_ds)
        connect(m_ds, &Dataset::changed, this, &DatasetModel::datasetChanged);
    m_generation = m_ds ? m_ds->generation() : 0;
    m_rows = m_ds && m_ds->active() ? m_ds->recordCount() : 0;
    endResetModel();
}

void DatasetModel::setColumns(QVector<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    // m_rows is what views were told; the dataset may already hold fewer rows before its signal
    // arrives, so both limits are checked.
    if (!m_ds || !index.isValid() || index.row() >= m_rows || index.row() >= m_ds->recordCount())
        return {};
    const Column& c = m_columns.at(index.column());
    const int col = m_ds->fieldIndex(c.field);
    // A column naming a field the dataset lacks shows blank cells.
    if (col < 0)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_ds->displayText(index.row(), col);
    if (role == Qt::TextAlignmentRole) {
        if (c.alignmentSet)
            return QVariant::fromValue(c.alignment);
        const FieldKind k = m_ds->fieldDef(col).kind;
        const bool number = k == FieldKind::Float || k == FieldKind::Integer;
        return QVariant::fromValue(number ? Qt::AlignRight | Qt::AlignVCenter : c.alignment);
    }
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Four conditions must hold: editable model, valid index, column not read-only, and row not
    // locked. Without a lock function no row is locked.
    if (m_editable && index.isValid() && !m_columns.at(index.column()).readOnly && !(m_rowLock && m_rowLock(index.row())))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && section < m_columns.size()) {
        const Column& c = m_columns.at(section);
        if (role == Qt::DisplayRole)
            return c.title;
        if (role == Qt::TextAlignmentRole && c.titleAlignment)
            return QVariant::fromValue(c.titleAlignment);
    }
    return QAbstractTableModel::headerData(section, o, role);
}

void DatasetModel::datasetChanged()
{
    const int rows = m_ds && m_ds->active() ? m_ds->recordCount() : 0;
    // Same generation and row count means at most values differ, so dataChanged suffices and views
    // keep their selection and scroll position, which a reset would lose.
    if (m_ds && m_ds->generation() == m_generation && rows == m_rows) {
        if (rows > 0)
            Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_generation = m_ds ? m_ds->generation() : 0;
    m_rows = rows;
    endResetModel();
}

} // namespace db
