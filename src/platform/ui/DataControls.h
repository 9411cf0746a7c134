#pragma once
#include "platform/db/Dataset.h"
#include "platform/format/Numero.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <optional>

namespace ui {

// The link of one control to one field of a dataset: it shows the current row's value and
// writes what the user types, putting the dataset in edit first.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* owner, std::function<void()> show);
    void bind(db::Dataset* ds, const QString& field);
    db::Dataset* dataset() const { return m_ds; }
    const QString& field() const { return m_field; }
    bool bound() const;
    QVariant value() const;
    QString displayText() const;
    int maxLength() const; // of the field where it is stored; 0 when unlimited
    // Text is read as the field's kind of value; errors show in the error box.
    void write(const QVariant& v);
    // The value as it is, text too (typed text that is no number, kept for the window to refuse).
    void writeAsIs(const QVariant& v);

private:
    QPointer<db::Dataset> m_ds;
    QString m_field;
    std::function<void()> m_show;
    bool m_writing = false;
};

// Typed text in capitals: converts what the edit holds now, keeping the cursor where it was...
void upperCaseNow(QLineEdit* edit);
// ...or everything typed into it from now on.
void upperCaseWhileTyping(QLineEdit* edit);

// In an edit with an input mask (CPF, telephone, date), puts the cursor on the first position
// still empty when it stands beyond it, where the digits typed would be dropped.
void cursorNoPrimeiroVazio(QLineEdit* edit);

class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void setDataField(db::Dataset* ds, const QString& field) { m_link.bind(ds, field); }
    void setUpperCase(bool on) { m_upper = on; }
    // A number field typed under `regra`: what it refuses stays as text in the field, so the
    // window's check says what is wrong (fmt::leNumero) instead of storing another number.
    void setRegraNumero(const fmt::RegraNumero& regra) { m_regra = regra; }

private:
    void show();
    void typed();
    FieldLink m_link;
    bool m_upper = false;
    std::optional<fmt::RegraNumero> m_regra;
};

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    void setDataField(db::Dataset* ds, const QString& field) { m_link.bind(ds, field); }

private:
    void show();
    FieldLink m_link;
    bool m_showing = false;
};

// Checked is 1, unchecked 0.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);
    void setDataField(db::Dataset* ds, const QString& field) { m_link.bind(ds, field); }

private:
    void show();
    FieldLink m_link;
    bool m_showing = false;
};

class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    void setDataField(db::Dataset* ds, const QString& field) { m_link.bind(ds, field); }

private:
    FieldLink m_link;
};

// A drop-down of the rows of a list dataset, showing listField and keyed by keyField. Bound to a
// data field, the chosen key is written there; unbound, keyValue() is the choice.
// closeUp() is raised when the drop-down list closes, after the item picked in it is taken.
// Typing finds an item by its beginning, spaces included (a space does not open the list).
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    void setListSource(db::Dataset* list, const QString& keyField, const QString& listField);
    // The columns of the drop-down list, in order (the list field among them); the box still
    // shows the list field alone, and typing still finds by it.
    void setDropDownFields(const QStringList& fields);
    void setDataField(db::Dataset* ds, const QString& field) { m_link.bind(ds, field); }
    QVariant keyValue() const;
    void setKeyValue(const QVariant& key);
    void hidePopup() override;

Q_SIGNALS:
    void closeUp();

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reload();
    void fillDropDownColumns();
    void show();
    void chosen(int index);
    void raiseCloseUp();

    QPointer<db::Dataset> m_list;
    QString m_keyField;
    QString m_listField;
    QStringList m_dropDownFields;
    quint64 m_generation = ~0ull;
    FieldLink m_link;
    bool m_showing = false;
    bool m_hiding = false;
    bool m_closeUpPending = false;
};

} // namespace ui
