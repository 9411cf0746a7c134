#include "platform/ui/DBDateEdit.h"

#include "platform/db/Dataset.h"
#include "platform/format/Relogio.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace ui {

namespace {
// The first date of the picker stands for an empty field.
const QDate kVazio(1900, 1, 1);
} // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : QDateEdit(parent), m_link(this, [this] { show(); })
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setMinimumDate(kVazio);
    setSpecialValueText(QStringLiteral(" "));
    show();
    calendarWidget()->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!m_showing)
            picked(d);
    });
}

void DBDateEdit::show()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    const QVariant v = m_link.value();
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    setDate(d.isValid() ? d : kVazio);
}

void DBDateEdit::picked(QDate d)
{
    if (m_link.bound()) {
        const db::Dataset* ds = m_link.dataset();
        const bool comHora = ds->fieldDef(ds->fieldIndex(m_link.field())).kind == db::FieldKind::DateTime;
        m_link.write(d == kVazio ? QVariant() : comHora ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(d));
    }
    show(); // with no record, back to blank
}

bool DBDateEdit::eventFilter(QObject* watched, QEvent* e)
{
    // a selection made here would count as picked: it is made unannounced
    if (watched == calendarWidget() && e->type() == QEvent::Show && date() == kVazio) {
        const QSignalBlocker quieto(calendarWidget());
        calendarWidget()->setSelectedDate(relogio::hoje());
    }
    return QDateEdit::eventFilter(watched, e);
}

} // namespace ui
