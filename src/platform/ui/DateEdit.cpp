/*
 * A masked text field holds the date, and a popup calendar can fill it in. The text is the only
 * state: date() parses it on each call and setDate() writes it, so typing and picking end in the
 * same place.
 */
#include "platform/ui/DateEdit.h"
#include "platform/format/Relogio.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLocale>
#include <QStyle>

namespace ui {

namespace {
const QString formato = QStringLiteral("dd/MM/yyyy");
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("00/00/0000;_"));
    QAction* abre = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    abre->setToolTip(QStringLiteral("Calendário"));
    connect(abre, &QAction::triggered, this, &DateEdit::abreCalendario);
}

QDate DateEdit::date() const
{
    // A half-filled mask does not match the format either, so it too gives an invalid QDate.
    return QDate::fromString(text(), formato);
}

void DateEdit::setDate(const QDate& d)
{
    // An invalid date formats to an empty string, so setDate(QDate()) empties the field.
    setText(d.toString(formato));
}

QCalendarWidget* DateEdit::calendarWidget()
{
    if (!m_calendario) {
        m_calendario = new QCalendarWidget(this);
        m_calendario->setWindowFlags(Qt::Popup);
        m_calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        connect(m_calendario, &QCalendarWidget::clicked, this, [this](const QDate& d) {
            setDate(d);
            m_calendario->hide();
            setFocus();
        });
        // Enter in the calendar raises activated; passing it on as clicked lets the one handler
        // above serve keyboard and mouse.
        connect(m_calendario, &QCalendarWidget::activated, m_calendario, &QCalendarWidget::clicked);
    }
    return m_calendario;
}

void DateEdit::abreCalendario()
{
    calendarWidget();
    m_calendario->setSelectedDate(date().isValid() ? date() : relogio::hoje());
    m_calendario->move(mapToGlobal(QPoint(0, height())));
    m_calendario->show();
    m_calendario->setFocus();
}

} // namespace ui
