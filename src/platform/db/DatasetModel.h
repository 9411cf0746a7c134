#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

namespace db {

class Dataset;

struct Column {
    QString field;
    QString title;
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter; // numbers go right unless set
    bool alignmentSet = false;
    bool readOnly = false; // never typed into, also in an editable grid
    Qt::Alignment titleAlignment = {}; // none: the header's own
};

// A grid's view of a dataset: the chosen columns, shown with their display formats.
// The grid and the dataset share one cursor (the grid follows recNo, see ui::DBGrid).
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(Dataset* ds);
    Dataset* dataset() const { return m_ds; }
    void setColumns(QVector<Column> columns);
    void setEditable(bool on) { m_editable = on; }
    // Rows for which `travada` is true are never typed into.
    void setRowLock(std::function<bool(int row)> travada) { m_rowLock = std::move(travada); }
    const QVector<Column>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    void datasetChanged();

    QPointer<Dataset> m_ds;
    QVector<Column> m_columns;
    quint64 m_generation = 0;
    int m_rows = 0;
    bool m_editable = false;
    std::function<bool(int)> m_rowLock;
};

} // namespace db
