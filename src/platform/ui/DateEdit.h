#pragma once
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace ui {

// A date typed as dd/mm/yyyy through a mask, or picked in a drop-down calendar. Unlike QDateEdit it
// keeps what was typed: an impossible date ("31/02/2026") stays on screen and reads as invalid, so
// the caller refuses it instead of storing a date nobody typed.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    QDate date() const; // invalid when the text is not a real date
    void setDate(const QDate& d);
    bool calendarPopup() const { return true; }
    // The drop-down calendar, made on first use.
    QCalendarWidget* calendarWidget();

private:
    void abreCalendario();
    QCalendarWidget* m_calendario = nullptr;
};

} // namespace ui
