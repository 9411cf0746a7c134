#pragma once
#include "platform/ui/DataControls.h"

#include <QDateEdit>

namespace ui {

// A date picker with a drop-down calendar on a date or date-and-time field. An empty field shows
// blank, and its calendar opens on today; a date picked is written in the field's kind (a date and
// time at midnight).
class DBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    void setDataField(db::Dataset* ds, const QString& field) { m_link.bind(ds, field); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void show();
    void picked(QDate d);
    FieldLink m_link;
    bool m_showing = false;
};

} // namespace ui
