#include "platform/ui/DBGrid.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// The room the style leaves each side of an item view's text.
int textMargin(const QStyle* style, const QStyleOption* option, const QWidget* widget)
{
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, option, widget) + 1;
}

class CellEditor : public QStyledItemDelegate {
public:
    explicit CellEditor(DBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && m_grid->upperCaseEditing())
            upperCaseWhileTyping(line);
        return editor;
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_grid->writeCell(index, line->text());
    }

    // As the style draws a cell, with its text laid out once where the style lays it out three
    // times (to size it, to see whether it must be cut short, to draw it): laying texts out is
    // the dearest part of painting a grid. A text cut short, on several lines or beside a
    // picture, the cell with the focus, whose frame goes over its text, and a grid under a style
    // sheet (its own padding and colours) are left to the style.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // a text that fits on one line is drawn alike whether it may wrap or not
        constexpr auto beyondText = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = opt.widget;
        if ((opt.features & beyondText) || (opt.state & (QStyle::State_Editing | QStyle::State_HasFocus))
            || opt.text.contains(QChar::LineSeparator) || opt.text.contains(QLatin1Char('\n'))
            || (widget && widget->testAttribute(Qt::WA_StyleSheet)))
            return QStyledItemDelegate::paint(painter, option, index);
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = textMargin(style, nullptr, widget);
        const QRect room = opt.rect.adjusted(margin, 0, -margin, 0);
        QTextOption how;
        how.setWrapMode(QTextOption::ManualWrap);
        how.setTextDirection(opt.direction);
        how.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        QTextLayout text(opt.text, opt.font);
        text.setTextOption(how);
        text.beginLayout();
        QTextLine line = text.createLine();
        if (line.isValid())
            line.setLineWidth(room.width());
        text.endLayout();
        if (line.isValid() && line.naturalTextWidth() > room.width())
            return QStyledItemDelegate::paint(painter, option, index);

        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasDisplay;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (!line.isValid())
            return;
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        const QRect at = QStyle::alignedRect(opt.direction, opt.displayAlignment & Qt::AlignVertical_Mask,
                                             QSize(room.width(), int(line.height())), room);
        text.draw(painter, at.topLeft());
        painter->restore();
    }

private:
    DBGrid* m_grid;
};
} // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent)
{
    // Comes before the connections below: setModel puts a new selection model in place, and
    // currentRowChanged must be connected on that one.
    setModel(&m_model);
    setItemDelegate(new CellEditor(this));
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

int DBGrid::heightForRows(int rows) const
{
    return 2 * frameWidth() + horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize()
           + horizontalScrollBar()->sizeHint().height();
}

QMenu* DBGrid::contextMenu()
{
    // The policy and the connection are made once, with the menu; later calls just return it for
    // more actions.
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
    m_fitted = {};
    fitColumns();
    followDataset();
}

void DBGrid::addColumn(const QString& field, const QString& title, int width)
{
    QVector<db::Column> cols = m_model.columns();
    cols.append(db::Column{field, title, width});
    setColumns(cols);
}

void DBGrid::setEditable(bool on, bool upperCase)
{
    m_upperCase = upperCase;
    m_model.setEditable(on);
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(on ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void DBGrid::setRowLock(std::function<QString(int row)> motivo)
{
    m_motivo = std::move(motivo);
    // The lock is derived from the same function that gives keyPressEvent its warning, so the
    // refusal and its text agree.
    m_model.setRowLock([this](int row) { return !m_motivo(row).isEmpty(); });
}

void DBGrid::writeCell(const QModelIndex& cell, const QString& text)
{
    db::Dataset* ds = dataset();
    if (!ds || !ds->active() || !cell.isValid())
        return;
    const QString& field = m_model.columns().at(cell.column()).field;
    guarded([&] {
        // edit() and setValue() act on the dataset's current row, so the cursor has to be on the
        // cell's row before them.
        if (ds->recNo() != cell.row())
            ds->moveTo(cell.row());
        // An editor closed without a change leaves the row out of editing, and a value shown
        // rounded is not replaced by its rounded text.
        if (ds->displayText(field) == text)
            return;
        if (!ds->editing())
            ds->edit();
        ds->setValue(field, db::valueFromText(text, ds->fieldDef(ds->fieldIndex(field)).kind));
    });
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
        // the view scrolls to its new current row itself, or when next shown if hidden: a scroll
        // of our own on every step of a loop over the rows was a tenth of the window's work in a search
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_syncing = false;
}

namespace {

// Orders the texts of column `f` as their lengths do, without formatting each value: a number's
// text grows with its digits and its sign, a date's is as long as any other.
qsizetype lengthRank(const db::Dataset& ds, int r, int f)
{
    const db::FieldDef& def = ds.fieldDef(f);
    const QVariant v = ds.value(r, f);
    if (v.isNull())
        return 0;
    switch (def.kind) {
    case db::FieldKind::Integer:
    case db::FieldKind::Float: {
        if (def.kind == db::FieldKind::Float && def.displayFormat.isEmpty())
            break; // written with as many decimals as it has
        // a half added: a value that rounds up to one more digit ranks with those that have it
        const double x = v.toDouble(), whole = std::abs(x) + 0.5;
        // 99.6 becomes 100.1 and ranks 3, as its rounded text 100 has three digits; -5 ranks 2,
        // one digit and the sign. Below 10 the logarithm is skipped, since under 1 it would be
        // negative.
        return (x < 0 ? 1 : 0) + (whole < 10 ? 1 : qsizetype(std::log10(whole)) + 1);
    }
    case db::FieldKind::Date:
        return v.toDate().isValid() ? 1 : 0;
    case db::FieldKind::DateTime:
        return v.toDateTime().isValid() ? 1 : 0;
    case db::FieldKind::Text:
        return v.toString().size();
    default:
        break;
    }
    return ds.displayText(r, f).size();
}

} // namespace

void DBGrid::fitColumns()
{
    const db::Dataset* ds = dataset();
    const QVector<db::Column>& columns = m_model.columns();
    Fitted fitted{ds ? ds->generation() : 0, m_model.rowCount(), {}};
    fitted.formats.reserve(columns.size());
    for (const db::Column& c : columns) {
        const int f = ds ? ds->fieldIndex(c.field) : -1;
        fitted.formats.append(f >= 0 ? ds->fieldDef(f).displayFormat : QString());
    }
    if (fitted == m_fitted)
        return; // only the cursor moved: the user's own widths stay
    if (!isVisible() && window()->isVisible())
        return; // measuring texts is the dearest part of a search on the window: the unseen wait
    m_fitted = std::move(fitted);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridLine = showGrid() ? 1 : 0;
    const QFontMetricsF metrics(option.font);
    if (option.font != m_measuredFont || horizontalHeader()->font() != m_measuredTitleFont) {
        m_advances.clear();
        m_widestDigit = QChar();
        m_titleWidths.clear();
        m_measuredFont = option.font;
        m_measuredTitleFont = horizontalHeader()->font();
    }
    // The widest texts of a column are among its longest: measuring only those keeps fitting
    // quick on many rows, and ranking them without writing every text out quicker still.
    constexpr qsizetype kMeasured = 20;
    // a cell asks for its text's width and a margin each side, as the style measures a view's item
    const int margins = 2 * textMargin(style(), &option, this) + gridLine;
    std::vector<std::pair<qsizetype, int>> lengths; // text length, row
    struct Candidate {
        qreal bound;
        QString text;
    };
    std::vector<Candidate> candidates;
    QSet<QString> seen;
    m_natural.clear();
    m_least.clear();
    for (int c = 0; c < columns.size(); ++c) {
        const int titled = std::max(columns.at(c).width, titleWidth(c));
        int width = titled;
        lengths.clear();
        const int f = ds ? ds->fieldIndex(columns.at(c).field) : -1;
        if (f >= 0)
            for (int r = 0; r < m_model.rowCount(); ++r)
                lengths.emplace_back(lengthRank(*ds, r, f), r);
        // Dates, and numbers of one length and sign in one format, differ only in their digits:
        // one of each sign among the longest, every digit written as the widest, is as wide as any.
        const db::FieldKind kind = f >= 0 ? ds->fieldDef(f).kind : db::FieldKind::Text;
        const bool byShape = kind == db::FieldKind::Date || kind == db::FieldKind::DateTime
                             || kind == db::FieldKind::Integer
                             || (kind == db::FieldKind::Float && !ds->fieldDef(f).displayFormat.isEmpty());
        const bool number = kind == db::FieldKind::Integer || kind == db::FieldKind::Float;
        bool signs[3] = {}; // the shapes taken: below zero, zero, above
        const auto measured = lengths.begin() + std::min(kMeasured, qsizetype(lengths.size()));
        std::partial_sort(lengths.begin(), measured, lengths.end(), std::greater<>());
        // the candidates by their summed advances, widest first, a text repeated (a date, a town)
        // once; shaped only while one could still be the widest
        candidates.clear();
        seen.clear();
        // (a shape is looked for among every row of the longest, past those measured otherwise)
        for (auto l = lengths.begin(); l != (byShape ? lengths.end() : measured); ++l) {
            if (byShape) {
                if (l->first < lengths.front().first)
                    continue;
                const double x = number ? ds->value(l->second, f).toDouble() : 0;
                if (std::exchange(signs[x < 0 ? 0 : x == 0 ? 1 : 2], true))
                    continue;
            }
            QString text = ds->displayText(l->second, f);
            if (byShape)
                for (QChar& ch : text)
                    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                        ch = widestDigit(metrics);
            if (seen.contains(text))
                continue;
            candidates.push_back({summedAdvance(text, metrics), text});
            seen.insert(std::move(text));
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
        qreal widest = -1;
        for (const Candidate& candidate : candidates) {
            if (candidate.bound <= widest)
                break;
            widest = std::max(widest, metrics.horizontalAdvance(candidate.text));
        }
        if (widest >= 0)
            width = std::max(width, int(std::ceil(widest)) + margins);
        m_natural.append(width);
        m_least.append(f >= 0 && ds->fieldDef(f).kind == db::FieldKind::Text ? titled : width);
    }
    m_spreadOver = -1;
    spreadColumns();
}

int DBGrid::titleWidth(int c)
{
    const QHeaderView* header = horizontalHeader();
    const bool arrow = header->isSortIndicatorShown() && header->sortIndicatorSection() == c;
    // The arrow is part of the key because the header asks for more room when it draws one.
    const std::pair<QString, bool> title{m_model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), arrow};
    auto it = m_titleWidths.constFind(title);
    if (it == m_titleWidths.cend())
        it = m_titleWidths.insert(title, header->sectionSizeHint(c));
    return *it;
}

QChar DBGrid::widestDigit(const QFontMetricsF& metrics)
{
    if (m_widestDigit.isNull()) {
        m_widestDigit = QLatin1Char('0');
        for (char d = '1'; d <= '9'; ++d)
            if (summedAdvance(QString(QLatin1Char(d)), metrics) > summedAdvance(QString(m_widestDigit), metrics))
                m_widestDigit = QLatin1Char(d);
    }
    return m_widestDigit;
}

qreal DBGrid::summedAdvance(const QString& text, const QFontMetricsF& metrics)
{
    qreal sum = 0;
    for (const QChar ch : text) {
        // Each distinct character is measured once per font, however many rows repeat it.
        auto it = m_advances.constFind(ch.unicode());
        if (it == m_advances.cend())
            it = m_advances.insert(ch.unicode(), metrics.horizontalAdvance(ch));
        sum += *it;
    }
    return sum;
}

// The widths that fit the viewport: where the whole texts do not fit, every text wider than some
// width is cut to it (never below its column's least), the widest going first.
void DBGrid::spreadColumns()
{
    const int room = viewport()->width();
    // The same width needs no new spread. A count that differs from the model's means the columns
    // have changed and the measures are still those of the old ones.
    if (room == m_spreadOver || m_natural.size() != m_model.columnCount())
        return;
    m_spreadOver = room;
    // The width the whole grid takes when no column passes the cap, except where its least is
    // larger.
    const auto total = [this](int cap) {
        int sum = 0;
        for (int c = 0; c < m_natural.size(); ++c)
            sum += std::max(m_least.at(c), std::min(m_natural.at(c), cap));
        return sum;
    };
    int cap = m_natural.isEmpty() ? 0 : *std::max_element(m_natural.cbegin(), m_natural.cend());
    if (total(cap) > room) {
        int low = 0; // where the leasts alone pass the room, the grid scrolls
        // Finds the largest cap whose total fits. Wants of 200, 100 and 50 with leasts of 40 in a
        // room of 260 end at 110, as 110 + 100 + 50 = 260. Rounding mid up matters: with cap one
        // above low, rounding down would give low again and the loop would not end.
        while (low < cap) {
            const int mid = (low + cap + 1) / 2;
            if (total(mid) <= room)
                low = mid;
            else
                cap = mid - 1;
        }
    }
    // Pixels left by the whole-number cap go one each to cut columns, from the left: two columns
    // wanting 100 in a room of 151 get a cap of 75, then 76 and 75. Where the leasts pass the
    // room, nothing is spare.
    int spare = std::max(0, room - total(cap));
    for (int c = 0; c < m_natural.size(); ++c) {
        int width = std::max(m_least.at(c), std::min(m_natural.at(c), cap));
        if (width < m_natural.at(c) && spare > 0) {
            ++width;
            --spare;
        }
        setColumnWidth(c, width);
    }
}

void DBGrid::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    // Does the fit put off while the grid was out of view; if the key is unchanged it returns at
    // once.
    fitColumns();
}

bool DBGrid::viewportEvent(QEvent* e)
{
    // The viewport also changes width when a vertical scroll bar comes or goes, so this is watched
    // here and not on the grid's own size.
    if (e->type() == QEvent::Resize)
        spreadColumns();
    return QTableView::viewportEvent(e);
}

void DBGrid::rowSelected(const QModelIndex& current)
{
    db::Dataset* ds = dataset();
    // Skips selections made by followDataset and moves within the same row, so changing cell in an
    // editable grid does not move the dataset.
    if (m_syncing || !ds || !current.isValid() || !ds->active() || ds->recNo() == current.row())
        return;
    // a row that cannot be posted keeps the cursor
    if (!guarded([&] { ds->moveTo(current.row()); }))
        followDataset();
}

// The arrow on the title of the column the rows are sorted by, pointing the way they go.
void DBGrid::showSortIndicator()
{
    // The spec reads as a field name and an optional direction; without a second word value(1) is
    // empty and the arrow is ascending. The dataset must not be null here, which followDataset
    // checks before the call.
    const QStringList ordem = dataset()->sortSpec().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int section = -1;
    // If two columns show the sorted field, the last one gets the arrow.
    for (int i = 0; i < m_model.columns().size() && !ordem.isEmpty(); ++i)
        if (m_model.columns().at(i).field.compare(ordem.first(), Qt::CaseInsensitive) == 0)
            section = i;
    QHeaderView* h = horizontalHeader();
    h->setSortIndicatorShown(section >= 0);
    if (section >= 0)
        h->setSortIndicator(section, ordem.value(1).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0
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
    // F2 and printable keys are the ones that would open an editor. Arrows and the like pass on,
    // so a locked row can still be crossed with the keyboard.
    const bool digitaNaCelula = e->key() == Qt::Key_F2 || (!e->text().isEmpty() && e->text().at(0).isPrint());
    if (m_motivo && digitaNaCelula && editTriggers() != NoEditTriggers && currentIndex().isValid()) {
        if (const QString motivo = m_motivo(currentIndex().row()); !motivo.isEmpty()) {
            Prompt::warning(motivo);
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

} // namespace ui
