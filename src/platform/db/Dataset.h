#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

namespace db {

enum class FieldKind { Integer, Float, Text, Date, DateTime, Time, Other };

// Text typed for a field, as the field's kind of value: numbers and dates in the regional format;
// a text that is no such value is kept as it is, for the server to refuse with its own message.
QVariant valueFromText(const QString& text, FieldKind kind);

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
    QString displayFormat; // a number pattern for Float and Integer fields; empty shows the plain value
    bool calculated = false;
};

// Rows in memory with one cursor, the way every screen walks its data: a current row, the
// browse/edit/insert states, in-memory sorting and one "data changed" notification that
// grids and data-aware controls follow. Query fills it from the server, MemTable by hand.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Dataset(QObject* parent = nullptr);

    State state() const { return m_state; }
    bool active() const { return m_state != State::Inactive; }
    bool editing() const { return m_state == State::Edit || m_state == State::Insert; }

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef& fieldDef(int col) const { return m_fields.at(col); }
    int fieldIndex(const QString& name) const; // -1 when there is no such field
    void setDisplayFormat(const QString& field, const QString& pattern);
    // How a message names a field: the caption the user sees over it, or else its name in capitals.
    QString label(const QString& field) const;
    void setLabel(const QString& field, const QString& label);
    // The longest text `field` can hold where it is stored; 0 when there is no such limit.
    virtual int maxLength(const QString& field) const;

    // Values of the current row (the edit buffer while editing). Unknown fields throw DbError.
    QVariant value(const QString& field) const;
    double asDouble(const QString& field) const { return value(field).toDouble(); }
    qint64 asInt(const QString& field) const { return value(field).toLongLong(); }
    QString asString(const QString& field) const;
    bool isNull(const QString& field) const;
    void setValue(const QString& field, const QVariant& v); // only while editing

    QVariant value(int row, int col) const;
    QString displayText(int row, int col) const;
    QString displayText(const QString& field) const;

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_cur; } // 0-based; -1 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    bool locate(const QString& field, const QVariant& v);

    void edit();
    void append();
    void post();
    void cancel();
    void deleteRecord();

    // "field ASC" or "field DESC"; empty keeps the load order. Sorting keeps no current row: callers move.
    QString sortSpec() const { return m_sortSpec; }
    void setSortSpec(const QString& order);
    // A click on a column title: ascending, then descending, then ascending; another field starts ascending.
    void toggleSort(const QString& field);

    // While disabled, no change is announced; enabling announces one.
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Grows whenever the rows are replaced or reordered, so views know to rebuild.
    quint64 generation() const { return m_generation; }

Q_SIGNALS:
    void changed();

protected:
    void setFields(QVector<FieldDef> fields);
    void setRows(QVector<QVector<QVariant>> rows); // browse state, first row
    void clear();                                  // inactive, no rows
    void takeRowsOf(Dataset& other);               // its fields and rows; `other` is left inactive
    void notify();
    void checkBrowse(const char* what) const;
    const QVector<QVariant>& row(int r) const { return m_rows.at(r); }
    const QVector<QVariant>& editBuffer() const { return m_buffer; }
    QVector<bool> modifiedFields() const { return m_modified; }
    // none once the dataset was closed (a write that waited for the server)
    void setBufferValue(int col, const QVariant& v)
    {
        if (col >= 0 && col < m_buffer.size())
            m_buffer[col] = v;
    }

    // Writers: Query sends the row to its table; MemTable only keeps it.
    virtual void writeRecord(bool inserting);
    virtual void removeRecord(int row);
    virtual QVariant calculated(int row, int col) const;

    QVector<FieldDef> m_fields;

private:
    int requireField(const QString& field) const;
    void sortRows();

    QHash<QString, int> m_index; // name, lower-cased and as spelled -> its first column
    QHash<QString, QString> m_labels; // lower-cased name -> caption, kept when read again
    QVector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_buffer;
    QVector<bool> m_modified;
    State m_state = State::Inactive;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    int m_disabled = 0;
    QString m_sortSpec;
    quint64 m_generation = 0;
};

} // namespace db
