/*
 * Keeps a table of rows in memory with one cursor and a single edit buffer, and tells its
 * listeners when something they show has changed. Fields are set before rows, because loading rows
 * sorts them by a field name. Editing copies the current row into the buffer, reads of that row
 * then come from the buffer, and post() puts it back once writeRecord() has succeeded. Subclasses
 * supply the storage through writeRecord(), removeRecord() and calculated(). Writes may let other
 * code run while they wait, so m_generation is compared before and after them to see whether the
 * rows are still the same.
 */
#include "platform/db/Dataset.h"

#include "platform/db/DbError.h"
#include "platform/format/Format.h"
#include "platform/format/Numero.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <limits>
#include <numeric>

namespace db {

QVariant valueFromText(const QString& text, FieldKind kind)
{
    // Blank input means null for every kind but Text, which keeps an empty or all-space text as
    // typed.
    if (text.trimmed().isEmpty() && kind != FieldKind::Text)
        return QVariant();
    bool ok = false;
    switch (kind) {
    case FieldKind::Float: {
        // as typed in Brazil, sign and decimals free: a point is only a thousands point
        const fmt::NumeroLido lido = fmt::leNumero(text, {99, std::numeric_limits<double>::max(), true, true});
        return lido.ok() ? QVariant(lido.valor) : QVariant(text);
    }
    case FieldKind::Integer: {
        // Only plain digits with an optional sign convert: "42" becomes the number 42, while "4x"
        // stays text.
        const qlonglong v = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant(text);
    }
    case FieldKind::Date: {
        const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // An impossible date such as 31/02/2024 is not valid, so it too goes on as text.
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    default:
        return text;
    }
}

Dataset::Dataset(QObject* parent) : QObject(parent) {}

int Dataset::fieldIndex(const QString& name) const
{
    // names are mostly written as they are stored: no lower-cased copy for those
    if (const auto found = m_index.constFind(name); found != m_index.constEnd())
        return *found;
    return m_index.value(name.toLower(), -1);
}

// Callers index m_fields, the buffer and the rows with the result unchecked, so an unknown name
// has to end here with an exception and not as -1.
int Dataset::requireField(const QString& field) const
{
    const int col = fieldIndex(field);
    if (col < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado em %2").arg(field, objectName()));
    return col;
}

QString Dataset::label(const QString& field) const
{
    return m_labels.value(field.toLower(), field.toUpper());
}

void Dataset::setLabel(const QString& field, const QString& label)
{
    m_labels.insert(field.toLower(), label);
}

void Dataset::setDisplayFormat(const QString& field, const QString& pattern)
{
    QString& format = m_fields[requireField(field)].displayFormat;
    if (format == pattern)
        return; // nothing the controls show changes
    format = pattern;
    notify();
}

QVariant Dataset::value(const QString& field) const
{
    const int col = requireField(field);
    // A calculated field is never read from the buffer; it goes on to calculated() for the current
    // row, even during an edit. An append has a row by then, so m_cur is valid.
    if (editing() && !m_fields.at(col).calculated)
        return m_buffer.at(col);
    if (m_cur < 0)
        return QVariant();
    return value(m_cur, col);
}

QString Dataset::asString(const QString& field) const
{
    return value(field).toString();
}

bool Dataset::isNull(const QString& field) const
{
    return value(field).isNull();
}

void Dataset::setValue(const QString& field, const QVariant& v)
{
    const int col = requireField(field);
    if (!editing())
        throw DbError(QStringLiteral("%1 não está em edição").arg(objectName()));
    m_buffer[col] = v;
    // Marks the field as set even when the new value equals the old one.
    m_modified[col] = true;
    notify();
}

QVariant Dataset::value(int row, int col) const
{
    if (m_fields.at(col).calculated)
        return calculated(row, col);
    // Only the row being edited differs from m_rows; sorting, locate() and displayText() all read
    // through here and so see the unposted values.
    if (editing() && row == m_cur)
        return m_buffer.at(col);
    return m_rows.at(row).at(col);
}

QString Dataset::displayText(int row, int col) const
{
    const QVariant v = value(row, col);
    if (v.isNull())
        return QString();
    const FieldDef& f = m_fields.at(col);
    switch (f.kind) {
    case FieldKind::Integer:
        return f.displayFormat.isEmpty() ? v.toString() : fmt::formatFloat(f.displayFormat, v.toDouble());
    case FieldKind::Float:
        if (!f.displayFormat.isEmpty())
            return fmt::formatFloat(f.displayFormat, v.toDouble());
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0,3 and not as
        // 0,30000000000000004.
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldKind::Date:
        return fmt::formatDate(v.toDate());
    case FieldKind::DateTime:
        return fmt::formatDateTime(v.toDateTime());
    case FieldKind::Time:
        return fmt::formatTime(v.toTime());
    default:
        return v.toString();
    }
}

QString Dataset::displayText(const QString& field) const
{
    const int col = requireField(field);
    return m_cur < 0 ? QString() : displayText(m_cur, col);
}

void Dataset::first() { moveTo(0); }
void Dataset::last() { moveTo(recordCount() - 1); }

void Dataset::next()
{
    checkBrowse("next");
    if (m_cur + 1 >= recordCount()) {
        // The cursor stays on the last row and only the flag changes, without a notification. A
        // loop of first(), then next() until eof(), therefore visits each row once, and an empty
        // set has eof() true from the start.
        m_eof = true;
        return;
    }
    moveTo(m_cur + 1);
}

void Dataset::prior()
{
    checkBrowse("prior");
    if (m_cur <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_cur - 1);
}

void Dataset::moveTo(int row)
{
    // Leaving a row saves it. If the write throws, the cursor has not moved yet and the row is
    // still being edited. The test for no rows comes after this, since the set may have been
    // emptied during the write.
    if (editing())
        post();
    if (m_rows.isEmpty()) {
        m_cur = -1;
        m_eof = m_bof = true;
    } else {
        // Out-of-range rows land on the nearest end: with 3 rows, moveTo(9) goes to row 2 and
        // moveTo(-1) to row 0.
        m_cur = std::clamp(row, 0, recordCount() - 1);
        m_eof = false;
        m_bof = m_cur == 0 && row <= 0;
    }
    notify();
}

bool Dataset::locate(const QString& field, const QVariant& v)
{
    const int col = requireField(field);
    for (int r = 0; r < recordCount(); ++r) {
        const QVariant cell = value(r, col);
        // When either side is a text both are compared as texts without regard to case, so the
        // number 12 is found by "12".
        const bool same = (cell.typeId() == QMetaType::QString || v.typeId() == QMetaType::QString)
                              ? cell.toString().compare(v.toString(), Qt::CaseInsensitive) == 0
                              : cell == v;
        if (same) {
            moveTo(r);
            return true;
        }
    }
    // Without a match the cursor stays where it was and a pending edit is not posted.
    return false;
}

// Despite its name it only demands an open dataset; the edit and insert states pass.
void Dataset::checkBrowse(const char* what) const
{
    if (!active())
        throw DbError(QStringLiteral("%1: operação '%2' com o conjunto de dados fechado")
                          .arg(objectName(), QLatin1String(what)));
}

void Dataset::edit()
{
    checkBrowse("edit");
    if (editing())
        return;
    // With no current row to change, editing starts a new one.
    if (m_cur < 0) {
        append();
        return;
    }
    // The stored row stays untouched until post(), so cancelling an edit needs only to drop the
    // state.
    m_buffer = m_rows.at(m_cur);
    m_modified = QVector<bool>(fieldCount(), false);
    m_state = State::Edit;
    notify();
}

void Dataset::append()
{
    checkBrowse("append");
    if (editing())
        post();
    m_buffer = QVector<QVariant>(fieldCount());
    m_modified = QVector<bool>(fieldCount(), false);
    // An empty row holds the new record's place at the end, so that the cursor and recordCount()
    // already include it; cancel() takes it out again.
    m_rows.append(m_buffer);
    m_cur = recordCount() - 1;
    m_eof = m_bof = false;
    m_state = State::Insert;
    ++m_generation;
    notify();
}

void Dataset::post()
{
    if (!editing())
        return;
    const bool inserting = m_state == State::Insert;
    const quint64 generation = m_generation;
    writeRecord(inserting); // throws: the row stays in editing, nothing lost
    if (m_generation != generation)
        return; // closed or read again while the write waited for the server: no row to put it in
    // Copied after the write, so values that writeRecord() put in the buffer with setBufferValue()
    // reach the row too. The row keeps its position even if its sort field changed.
    m_rows[m_cur] = m_buffer;
    m_state = State::Browse;
    notify();
}

void Dataset::cancel()
{
    if (!editing())
        return;
    if (m_state == State::Insert) {
        m_rows.removeAt(m_cur);
        ++m_generation;
        // The cursor goes to the last remaining row, not to the one current before the append:
        // with 3 rows and the cursor on 1, append() moves it to 3 and cancel() to 2. With no rows
        // left it becomes -1.
        m_cur = std::min(m_cur, recordCount() - 1);
    }
    m_state = State::Browse;
    m_eof = m_bof = m_rows.isEmpty();
    notify();
}

void Dataset::deleteRecord()
{
    checkBrowse("delete");
    // A row not yet posted exists only here, so removeRecord() is not called for it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_cur < 0)
        return;
    const quint64 generation = m_generation;
    removeRecord(m_cur);
    if (m_generation != generation)
        return; // closed or read again while the delete waited for the server
    m_state = State::Browse;
    m_rows.removeAt(m_cur);
    ++m_generation;
    // The following row moves up into the cursor's place; after deleting the last row the cursor
    // steps back to the new last one, or to -1.
    m_cur = std::min(m_cur, recordCount() - 1);
    m_eof = m_bof = m_rows.isEmpty();
    notify();
}

// Defaults for a dataset without storage behind it: writing and removing succeed at once, so the
// change happens in memory only.
int Dataset::maxLength(const QString&) const { return 0; }
void Dataset::writeRecord(bool) {}
void Dataset::removeRecord(int) {}
QVariant Dataset::calculated(int, int) const { return QVariant(); }

namespace {
// Texts that start with a number order by that number first, as the statements order sheet
// numbers (cast as unsigned): "9" before "10", "12A" after "12".
int compareTexts(const QString& a, const QString& b)
{
    const auto digitos = [](const QString& s) {
        int n = 0;
        while (n < s.size() && s.at(n).isDigit())
            ++n;
        return n;
    };
    const int na = digitos(a), nb = digitos(b);
    if (na > 0 && nb > 0) {
        // compare the numbers as digit strings without their leading zeros, so no length overflows
        const QStringView x = QStringView(a).first(na), y = QStringView(b).first(nb);
        const auto semZeros = [](QStringView d) {
            while (d.size() > 1 && d.front() == QLatin1Char('0'))
                d = d.mid(1);
            return d;
        };
        const QStringView sx = semZeros(x), sy = semZeros(y);
        // Without leading zeros the longer number is the greater one, so digits are compared only
        // at equal length.
        if (sx.size() != sy.size())
            return sx.size() < sy.size() ? -1 : 1;
        if (const int c = sx.compare(sy); c != 0)
            return c < 0 ? -1 : 1;
    }
    // Reached when a text has no leading number or the numbers are equal; the whole texts then
    // decide, which puts "12" before "12A" and "007" before "7".
    return a.compare(b, Qt::CaseInsensitive);
}

int compareCells(const QVariant& a, const QVariant& b)
{
    // Nulls are equal to each other and below any value: first when ascending, last when
    // descending.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    switch (a.typeId()) {
    case QMetaType::QString:
        return compareTexts(a.toString(), b.toString());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        const QPartialOrdering o = QVariant::compare(a, b);
        // Values that cannot be ordered count as equal and keep their relative order.
        return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
    }
    }
}
} // namespace

void Dataset::setSortSpec(const QString& order)
{
    // The edit must end before the rows move, since the buffer belongs to the row number in m_cur.
    if (editing())
        post();
    m_sortSpec = order.trimmed();
    sortRows();
    notify();
}

void Dataset::toggleSort(const QString& field)
{
    // Only the exact text "field ASC" turns to descending; anything else, a missing direction
    // included, becomes ascending.
    setSortSpec(m_sortSpec == field + QStringLiteral(" ASC") ? field + QStringLiteral(" DESC")
                                                             : field + QStringLiteral(" ASC"));
}

void Dataset::sortRows()
{
    if (m_sortSpec.isEmpty() || m_rows.isEmpty())
        return;
    const QStringList parts = m_sortSpec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int col = requireField(parts.value(0));
    const bool desc = parts.value(1).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
    // Row numbers are sorted, not rows, because value() needs a row number to reach calculated
    // fields; m_rows must stay in place until the order is complete.
    QVector<int> order(recordCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = compareCells(value(x, col), value(y, col));
        // Descending swaps the test instead of reversing the result, so equal rows keep their
        // previous order in both directions.
        return desc ? c > 0 : c < 0;
    });
    QVector<QVector<QVariant>> sorted;
    sorted.reserve(recordCount());
    for (int r : order)
        sorted.append(m_rows.at(r));
    m_rows = std::move(sorted);
    ++m_generation;
}

void Dataset::enableControls()
{
    // Calls nest: after two disableControls() only the second enabling announces a change, and an
    // enabling without a matching disable does nothing.
    if (m_disabled > 0 && --m_disabled == 0)
        notify();
}

void Dataset::notify()
{
    if (m_disabled == 0)
        Q_EMIT changed();
}

void Dataset::setFields(QVector<FieldDef> fields)
{
    // a display format stays with its field when the dataset is read again
    for (FieldDef& f : fields)
        if (const int before = fieldIndex(f.name); before >= 0 && f.displayFormat.isEmpty()
                                                   && m_fields.at(before).kind == f.kind)
            f.displayFormat = m_fields.at(before).displayFormat;
    // Spelling, order and number of the names must all match for m_index to remain right.
    const bool sameNames = std::equal(fields.cbegin(), fields.cend(), m_fields.cbegin(), m_fields.cend(),
                                      [](const FieldDef& a, const FieldDef& b) { return a.name == b.name; });
    m_fields = std::move(fields);
    if (sameNames)
        return; // read again: the names are found where they were
    // each name lower-cased and as the server spells it, so that the spelling used in the code
    // is mostly found without a lower-cased copy; either finds the first field of that name
    m_index.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString& name = m_fields.at(i).name;
        const QString lower = name.toLower();
        // For columns "Id" and "ID" the second finds "id" already at 0, so all three spellings
        // lead to column 0.
        const int first = m_index.value(lower, i);
        m_index.insert(lower, first);
        if (name != lower && !m_index.contains(name))
            m_index.insert(name, first);
    }
}

void Dataset::setRows(QVector<QVector<QVariant>> rows)
{
    m_rows = std::move(rows);
    // Set before sorting: in an edit state value() would answer for the current row from the old
    // buffer. The sort order outlives the reload and is applied to the new rows.
    m_state = State::Browse;
    sortRows();
    ++m_generation;
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_eof = m_bof = m_rows.isEmpty();
    if (!m_rows.isEmpty())
        m_bof = true;
    notify();
}

void Dataset::takeRowsOf(Dataset& other)
{
    setFields(std::move(other.m_fields));
    setRows(std::move(other.m_rows));
    other.clear();
}

void Dataset::clear()
{
    m_rows.clear();
    m_buffer.clear();
    m_state = State::Inactive;
    m_cur = -1;
    m_eof = m_bof = true;
    // Tells a post() or deleteRecord() still waiting on its write that its row is gone.
    ++m_generation;
    notify();
}

} // namespace db
