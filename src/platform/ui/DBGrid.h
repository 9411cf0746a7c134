#pragma once
#include "platform/db/DatasetModel.h"

#include <QTableView>

namespace ui {

// A data grid on a dataset: titled columns, whole-row selection, read-only; the selected row
// is the dataset's current row both ways. Enter and a double click raise activated().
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
    // A click on a column title sorts the dataset by that column and goes back to its first row.
    void setSortOnTitleClick(bool on) { m_sortOnTitle = on; }
    void setEditable(bool on, bool upperCase = false);
    bool upperCaseEditing() const { return m_upperCase; }
    // Writes what was typed into a cell to the dataset's row; errors show in the error box.
    void writeCell(const QModelIndex& cell, const QString& text);

Q_SIGNALS:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void followDataset();
    void titleClicked(int section);
    void rowSelected(const QModelIndex& current);

    db::DatasetModel m_model;
    bool m_sortOnTitle = false;
    bool m_syncing = false;
    bool m_upperCase = false;
};

} // namespace ui
