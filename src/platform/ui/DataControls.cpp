#include "platform/ui/DataControls.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Guard.h"

#include <QScopedValueRollback>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace ui {

FieldLink::FieldLink(QObject* owner, std::function<void()> show) : QObject(owner), m_show(std::move(show)) {}

void FieldLink::bind(db::Dataset* ds, const QString& field)
{
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    m_field = field;
    if (m_ds)
        connect(m_ds, &db::Dataset::changed, this, [this] {
            if (!m_writing)
                m_show();
        });
    m_show();
}

bool FieldLink::bound() const
{
    return m_ds && m_ds->active() && m_ds->fieldIndex(m_field) >= 0;
}

QVariant FieldLink::value() const
{
    return bound() ? m_ds->value(m_field) : QVariant();
}

QString FieldLink::displayText() const
{
    return bound() ? m_ds->displayText(m_field) : QString();
}

int FieldLink::maxLength() const
{
    return bound() ? m_ds->maxLength(m_field) : 0;
}


void FieldLink::write(const QVariant& v)
{
    if (!bound())
        return;
    const db::FieldKind kind = m_ds->fieldDef(m_ds->fieldIndex(m_field)).kind;
    writeAsIs(v.typeId() == QMetaType::QString ? db::valueFromText(v.toString(), kind) : v);
}

void FieldLink::writeAsIs(const QVariant& v)
{
    if (!bound())
        return;
    m_writing = true;
    guarded([&] {
        if (!m_ds->editing())
            m_ds->edit();
        m_ds->setValue(m_field, v);
    });
    m_writing = false;
}

// --- DBEdit

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), m_link(this, [this] { show(); })
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::typed);
}

void DBEdit::show()
{
    const db::Dataset* ds = m_link.dataset();
    const bool editing = ds && ds->editing();
    const QVariant v = m_link.value();
    // while editing show the raw value, so what is typed is what is stored; numbers and dates
    // show as typed in the regional format, which is how typed text is read back
    const bool regional = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::QDate;
    // nothing longer than its column can be typed (a mask sets its own length)
    if (const int longest = m_link.maxLength(); longest > 0 && inputMask().isEmpty())
        setMaxLength(longest);
    setText(editing && !regional ? v.toString() : m_link.displayText());
    if (hasFocus())
        cursorNoPrimeiroVazio(this); // a masked edit emptied under the clerk's hands
}

void upperCaseNow(QLineEdit* edit)
{
    const QString text = edit->text();
    if (text == text.toUpper())
        return;
    const int pos = edit->cursorPosition();
    edit->setText(text.toUpper());
    edit->setCursorPosition(pos);
}

void upperCaseWhileTyping(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { upperCaseNow(edit); });
}

void cursorNoPrimeiroVazio(QLineEdit* edit)
{
    const QString mascara = edit->inputMask();
    if (mascara.isEmpty() || edit->hasSelectedText())
        return;
    // the mask is given back with its blank character after the last ';'
    const int ponto = int(mascara.lastIndexOf(QLatin1Char(';')));
    const QChar vazio = ponto >= 0 && ponto + 1 < mascara.size() ? mascara.at(ponto + 1) : QLatin1Char(' ');
    const int primeiro = int(edit->displayText().indexOf(vazio));
    if (primeiro >= 0 && edit->cursorPosition() > primeiro)
        edit->setCursorPosition(primeiro);
}

void DBEdit::typed()
{
    if (m_upper)
        upperCaseNow(this);
    // a masked edit left without a digit or letter holds only the mask's literals: nothing typed
    const QString t = text();
    const bool semTexto = !inputMask().isEmpty() && std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    if (semTexto || !m_regra) {
        m_link.write(semTexto ? QString() : t);
        return;
    }
    const fmt::NumeroLido lido = fmt::leNumero(t, *m_regra);
    m_link.writeAsIs(t.trimmed().isEmpty() ? QVariant() : lido.ok() ? QVariant(lido.valor) : QVariant(t));
}

// --- DBMemo

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), m_link(this, [this] { show(); })
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_link.write(toPlainText());
    });
}

void DBMemo::show()
{
    m_showing = true;
    const QString t = m_link.value().toString();
    if (t != toPlainText())
        setPlainText(t);
    m_showing = false;
}

// --- DBCheckBox

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), m_link(this, [this] { show(); })
{
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            m_link.write(on ? 1 : 0);
    });
}

void DBCheckBox::show()
{
    m_showing = true;
    setChecked(m_link.value().toInt() == 1);
    m_showing = false;
}

// --- DBText

DBText::DBText(QWidget* parent) : QLabel(parent), m_link(this, [this] { setText(m_link.displayText()); }) {}

// --- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), m_link(this, [this] { show(); })
{
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::chosen);
}

void DBLookupComboBox::setListSource(db::Dataset* list, const QString& keyField, const QString& listField)
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    m_generation = ~0ull;
    if (m_list)
        connect(m_list, &db::Dataset::changed, this, &DBLookupComboBox::reload);
    reload();
}

void DBLookupComboBox::setDropDownFields(const QStringList& fields)
{
    m_dropDownFields = fields;
    auto* lista = new QTreeView;
    lista->setRootIsDecorated(false);
    lista->setItemsExpandable(false);
    lista->setHeaderHidden(true);
    lista->setAllColumnsShowFocus(true);
    lista->setUniformRowHeights(true);
    setView(lista);
    m_generation = ~0ull;
    reload();
}

// The other columns of the drop-down, beside the list field (column 0, which the box shows), put
// in the order asked for.
void DBLookupComboBox::fillDropDownColumns()
{
    auto* modelo = qobject_cast<QStandardItemModel*>(model());
    auto* lista = qobject_cast<QTreeView*>(view());
    if (m_dropDownFields.isEmpty() || !modelo || !lista)
        return;
    QStringList outros = m_dropDownFields;
    outros.removeAll(m_listField);
    modelo->setColumnCount(1 + int(outros.size()));
    for (int c = 0; c < outros.size(); ++c) {
        const int f = m_list->fieldIndex(outros.at(c));
        for (int r = 0; f >= 0 && r < m_list->recordCount() && r < modelo->rowCount(); ++r)
            modelo->setItem(r, c + 1, new QStandardItem(m_list->displayText(r, f)));
    }
    QHeaderView* titulos = lista->header();
    for (int visual = 0; visual < m_dropDownFields.size(); ++visual) {
        const int logico = m_dropDownFields.at(visual) == m_listField ? 0 : int(outros.indexOf(m_dropDownFields.at(visual))) + 1;
        titulos->moveSection(titulos->visualIndex(logico), visual);
    }
    int largura = 0;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        lista->resizeColumnToContents(c);
        largura += lista->columnWidth(c) + 8;
    }
    lista->setMinimumWidth(largura);
}

void DBLookupComboBox::reload()
{
    if (!m_list || m_list->generation() == m_generation)
        return;
    m_generation = m_list->generation();
    const QVariant keep = keyValue();
    m_showing = true;
    clear();
    if (m_list->active()) {
        const int k = m_list->fieldIndex(m_keyField);
        const int l = m_list->fieldIndex(m_listField);
        for (int r = 0; k >= 0 && l >= 0 && r < m_list->recordCount(); ++r)
            addItem(m_list->displayText(r, l), m_list->value(r, k));
        fillDropDownColumns();
    }
    m_showing = false;
    setKeyValue(keep);
    show();
}

QVariant DBLookupComboBox::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void DBLookupComboBox::setKeyValue(const QVariant& key)
{
    m_showing = true;
    int found = -1;
    for (int i = 0; i < count() && !key.isNull(); ++i)
        if (itemData(i).toString() == key.toString())
            found = i;
    setCurrentIndex(found);
    m_showing = false;
}

void DBLookupComboBox::show()
{
    if (m_link.dataset())
        setKeyValue(m_link.value());
}

void DBLookupComboBox::chosen(int index)
{
    if (m_showing || index < 0)
        return;
    const QVariant key = itemData(index);
    if (m_link.dataset()) {
        if (m_link.value().toString() != key.toString())
            m_link.write(key);
    } else if (m_list && m_list->active() && m_list->asString(m_keyField) != key.toString())
        guarded([&] { m_list->locate(m_keyField, key); });
    raiseCloseUp();
}

// Qt closes the list first and only then reports the item picked in it, at once. The close-up
// waits for that report, so whatever it runs sees the row the user chose; a list closed without
// a choice (Esc, a click outside) reports nothing and closes up when control returns to the loop.
void DBLookupComboBox::hidePopup()
{
    // the box also closes a list that is not shown (when it is disabled, for one): no close-up then
    const bool aberta = view()->isVisible();
    QComboBox::hidePopup();
    if (m_hiding || !aberta)
        return;
    m_closeUpPending = true;
    QTimer::singleShot(0, this, [this] { raiseCloseUp(); });
}

void DBLookupComboBox::raiseCloseUp()
{
    if (!m_closeUpPending)
        return;
    m_closeUpPending = false;
    Q_EMIT closeUp();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* e)
{
    // a name has spaces: the space goes on into the search by typing, as a letter would
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && !isEditable()) {
        QKeyEvent letra(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, e->text());
        QComboBox::keyPressEvent(&letra);
        e->setAccepted(letra.isAccepted());
        return;
    }
    QComboBox::keyPressEvent(e);
}

// Hiding the box (with its window: closed, minimised, destroyed) also closes its list, shown or
// not; that is no choice made.
void DBLookupComboBox::hideEvent(QHideEvent* e)
{
    const QScopedValueRollback<bool> hiding(m_hiding, true);
    QComboBox::hideEvent(e);
}

} // namespace ui
