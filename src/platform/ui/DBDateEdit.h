#pragma once
#include "platform/ui/DataControls.h"
#include "platform/ui/DateEdit.h"

namespace ui {

// A date typed as dd/mm/yyyy or picked in the drop-down calendar, on a date or date-and-time field
// (a date and time at midnight). An empty field shows the empty mask, and its calendar opens on
// today. What is typed is what is stored: a real date is written as it is typed; an empty mask
// empties the field; a date not whole or not real ("15/02/", "31/02/2026") is kept as typed, so
// the window refuses it (dataValida) instead of storing another date.
class DBDateEdit : public DateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    void setDataField(db::Dataset* ds, const QString& field) { m_link.bind(ds, field); }
    // Empty or a real date.
    bool dataValida() const;

private:
    void show();
    void typed();
    FieldLink m_link;
    bool m_showing = false;
};

} // namespace ui
