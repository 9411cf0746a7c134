/*
 * Keeps a date box and a dataset field in step, both ways. A change in the dataset reaches show(),
 * which fills the box; a change of the text reaches typed(), which writes the field. m_showing
 * tells the two apart.
 */
#include "platform/ui/DBDateEdit.h"

#include "platform/db/Dataset.h"

#include <QDateTime>
#include <QScopedValueRollback>
#include <algorithm>

namespace ui {

namespace {
bool semDigito(const QString& texto)
{
    return std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
}
} // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : DateEdit(parent), m_link(this, [this] { show(); })
{
    // typed and picked alike
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_showing)
            typed();
    });
}

bool DBDateEdit::dataValida() const
{
    return semDigito(text()) || date().isValid();
}

void DBDateEdit::show()
{
    // setDate changes the text, and without this flag the textChanged handler would write the
    // shown value back as if typed.
    const QScopedValueRollback<bool> showing(m_showing, true);
    const QVariant v = m_link.value();
    if (v.typeId() == QMetaType::QString) // a date typed and refused stays as typed
        return;
    setDate(v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate());
}

void DBDateEdit::typed()
{
    if (!m_link.bound())
        return show(); // with no record, back to empty
    const db::Dataset* ds = m_link.dataset();
    const bool comHora = ds->fieldDef(ds->fieldIndex(m_link.field())).kind == db::FieldKind::DateTime;
    const QDate d = date();
    // For 31/02/2026, date() is invalid and the text itself is stored; show() then leaves it alone
    // and dataValida() gives false.
    m_link.writeAsIs(semDigito(text()) ? QVariant()
                     : !d.isValid()    ? QVariant(text())
                     : comHora         ? QVariant(QDateTime(d, QTime(0, 0)))
                                       : QVariant(d));
}

} // namespace ui
