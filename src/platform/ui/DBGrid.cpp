#include "platform/ui/DBGrid.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace ui {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent)
{
    setModel(&m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::titleClicked);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DBGrid::rowSelected);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { Q_EMIT activated(); });
}

QMenu* DBGrid::contextMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, m_menu,
                [this](const QPoint& at) { m_menu->popup(viewport()->mapToGlobal(at)); });
    }
    return m_menu;
}

void DBGrid::setDataset(db::Dataset* ds)
{
    if (dataset())
        disconnect(dataset(), nullptr, this, nullptr);
    m_model.setDataset(ds);
    if (ds)
        connect(ds, &db::Dataset::changed, this, &DBGrid::followDataset);
    followDataset();
}

void DBGrid::setColumns(const QVector<db::Column>& columns)
{
    m_model.setColumns(columns);
    m_fitted.clear();
    fitColumns();
    followDataset();
}

void DBGrid::addColumn(const QString& field, const QString& title, int width)
{
    QVector<db::Column> cols = m_model.columns();
    cols.append(db::Column{field, title, width});
    setColumns(cols);
}

void DBGrid::followDataset()
{
    db::Dataset* ds = dataset();
    if (!ds || ds->controlsDisabled())
        return;
    fitColumns();
    showSortIndicator();
    m_syncing = true;
    const int row = ds->active() ? ds->recNo() : -1;
    if (row < 0 || row >= m_model.rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else if (currentIndex().row() != row) {
        const QModelIndex idx = m_model.index(row, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    }
    m_syncing = false;
}

void DBGrid::fitColumns()
{
    const db::Dataset* ds = dataset();
    const QVector<db::Column>& columns = m_model.columns();
    QString fitted = QStringLiteral("%1/%2").arg(ds ? ds->generation() : 0).arg(m_model.rowCount());
    for (const db::Column& c : columns)
        if (const int f = ds ? ds->fieldIndex(c.field) : -1; f >= 0)
            fitted += QLatin1Char('/') + ds->fieldDef(f).displayFormat;
    if (fitted == m_fitted)
        return; // only the cursor moved: the user's own widths stay
    m_fitted = fitted;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridLine = showGrid() ? 1 : 0;
    for (int c = 0; c < columns.size(); ++c) {
        int width = std::max(columns.at(c).width, horizontalHeader()->sectionSizeHint(c));
        for (int r = 0; r < m_model.rowCount(); ++r) {
            const QModelIndex i = m_model.index(r, c);
            width = std::max(width, itemDelegateForIndex(i)->sizeHint(option, i).width() + gridLine);
        }
        setColumnWidth(c, width);
    }
}

void DBGrid::rowSelected(const QModelIndex& current)
{
    db::Dataset* ds = dataset();
    if (m_syncing || !ds || !current.isValid() || !ds->active() || ds->recNo() == current.row())
        return;
    guarded([&] { ds->moveTo(current.row()); });
}

// The arrow on the title of the column the rows are sorted by, pointing the way they go.
void DBGrid::showSortIndicator()
{
    const QStringList spec = dataset()->sortSpec().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int section = -1;
    for (int i = 0; i < m_model.columns().size() && !spec.isEmpty(); ++i)
        if (m_model.columns().at(i).field.compare(spec.first(), Qt::CaseInsensitive) == 0)
            section = i;
    QHeaderView* h = horizontalHeader();
    h->setSortIndicatorShown(section >= 0);
    if (section >= 0)
        h->setSortIndicator(section, spec.value(1).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0
                                         ? Qt::DescendingOrder
                                         : Qt::AscendingOrder);
}

void DBGrid::titleClicked(int section)
{
    db::Dataset* ds = dataset();
    if (!m_sortOnTitle || !ds || !ds->active() || section >= m_model.columns().size())
        return;
    guarded([&] {
        ds->toggleSort(m_model.columns().at(section).field);
        ds->first();
    });
}

void DBGrid::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Q_EMIT activated();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

} // namespace ui
