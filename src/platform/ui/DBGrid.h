#pragma once
#include "platform/db/DatasetModel.h"

#include <QFont>
#include <QHash>
#include <QTableView>
#include <functional>

class QFontMetricsF;
class QMenu;

namespace ui {

// A data grid on a dataset: titled columns, whole-row selection, read-only; the selected row
// is the dataset's current row both ways. Enter and a double click raise activated().
// A column's width is a minimum: whenever the rows or their formats change, each column widens to
// show its whole title and its widest value. When the columns would then pass the grid's edge, the
// widest texts give way first, down to their own width, so that every column shows in the grid;
// numbers and dates are never cut. A grid kept out of view on a window on screen (on a tab behind
// another) fits its columns when it comes into view.
// Made editable, it selects single cells and a key typed on a cell edits it in place (columns
// marked readOnly excepted): the row enters editing and is posted when the cursor leaves it.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataset(db::Dataset* ds);
    db::Dataset* dataset() const { return m_model.dataset(); }
    void setColumns(const QVector<db::Column>& columns);
    void addColumn(const QString& field, const QString& title, int width);
    // The grid's context menu, made on first use and shown by a right click on the rows.
    QMenu* contextMenu();
    // A click on a column title sorts the dataset by that column and goes back to its first row.
    void setSortOnTitleClick(bool on) { m_sortOnTitle = on; }
    void setEditable(bool on, bool upperCase = false);
    bool upperCaseEditing() const { return m_upperCase; }
    // In an editable grid, a row for which `motivo` gives a text is not typed into: a key on it
    // shows that text instead (a warning).
    void setRowLock(std::function<QString(int row)> motivo);
    // Writes what was typed into a cell to the dataset's row; errors show in the error box.
    void writeCell(const QModelIndex& cell, const QString& text);
    // The height that shows `rows` rows whole under the titles, room for the horizontal scroll bar
    // kept.
    int heightForRows(int rows) const;

Q_SIGNALS:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void followDataset();
    void fitColumns();
    // A text's width as the sum of its characters' advances in the grid's font: no shaping, and as
    // wide as the shaped text or wider (kerning and ligatures only draw letters closer).
    qreal summedAdvance(const QString& text, const QFontMetricsF& metrics);
    QChar widestDigit(const QFontMetricsF& metrics);
    int titleWidth(int c);
    void spreadColumns();
    void titleClicked(int section);
    void showSortIndicator();
    void rowSelected(const QModelIndex& current);

    db::DatasetModel m_model;
    bool m_sortOnTitle = false;
    bool m_syncing = false;
    // what the widths were last fitted to: the rows' load and the columns' formats
    struct Fitted {
        quint64 generation = 0;
        int rows = -1;
        QStringList formats;
        bool operator==(const Fitted&) const = default;
    };
    Fitted m_fitted;
    QVector<int> m_natural; // each column's width for its title and widest value
    QVector<int> m_least;   // and the least it may be given
    int m_spreadOver = -1;  // the viewport width the columns were last spread over
    // What measuring costs most, kept while the fonts stay: each character's advance in the cells'
    // font, and the width each title asks for (its sort arrow, when it has one, included)
    QHash<char16_t, qreal> m_advances;
    QChar m_widestDigit;
    QHash<std::pair<QString, bool>, int> m_titleWidths; // title, sort arrow
    QFont m_measuredFont;
    QFont m_measuredTitleFont;
    QMenu* m_menu = nullptr;
    bool m_upperCase = false;
    std::function<QString(int)> m_motivo;
};

} // namespace ui
