#pragma once

#include "store/Field.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Connection;
class SqlStatement;

// A dynaset record set on one table: the ordered list of its row keys
// (primary-key order, so `original` without regard to case), rows fetched on
// demand. Records added here stay at the end of the keyset until requery();
// a key edited here keeps its place. Positions are 0-based; -1 means no
// current record (before the first, after the last, or just deleted).
class Recordset : public QObject
{
    Q_OBJECT

public:
    using Bookmark = qint64;
    enum EditMode
    {
        EditNone = 0,
        EditInProgress = 1,
        EditAdd = 2
    };

    ~Recordset() override;

    const QString& name() const { return m_table; }
    const QList<Field>& fields() const { return m_fields; }
    // The definition of one field (its size for the save check); 3265 if none.
    Field field(const QString& name) const;
    bool isOpen() const;
    void close();
    // Reloads the keyset; the first record becomes current.
    void requery();

    int recordCount() const;
    int absolutePosition() const;
    // Throws 3001 outside 0 .. recordCount() - 1.
    void setAbsolutePosition(int position);
    bool bof() const;
    bool eof() const;

    // Moving drops a pending edit or new record unsaved: only update() saves.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);

    // Where a find starts and which way it walks the keyset: from the first
    // or last record, or from the one after or before the current record.
    enum class Scan
    {
        First,
        Last,
        Next,
        Previous
    };

    // The finds. With no match the current record stays and noMatch() is
    // true; matched or not, currentChanged() follows.
    // The record whose `id` is `id`.
    void findId(qint64 id);
    // A record whose `test` is True.
    void findMarked(Scan scan);
    // The record whose `original` is `text`, letter case ignored.
    void findOriginal(const QString& text);
    // The first record whose `original` begins with `text`, letter case
    // ignored; every character of `text` stands for itself.
    void findBeginning(const QString& text);
    // A record whose `original` ends with `text`, by the Like rules
    // (letter case ignored); every character of `text` stands for itself.
    void findEnding(const QString& text, Scan scan);
    bool noMatch() const { return m_noMatch; }

    void addNew();
    void edit();
    // Saves the pending edit or new record. A refused save (3022 and the
    // others) keeps the edit pending.
    void update();
    void cancelUpdate();
    void deleteRecord();
    EditMode editMode() const { return m_mode; }

    // Writes `test` of the row with that id without moving or leaving an
    // edit; the current record reads the new value. False when there is no
    // such row. For many marks at once: no keyset walk, no signal.
    bool writeMark(qint64 id, bool marked);

    Bookmark bookmark() const;
    void setBookmark(Bookmark bookmark);
    // The record saved last through this record set.
    Bookmark lastModified() const;

    // Field values by name: Text as QString, Long as int, Boolean as bool;
    // a Null text or number is an invalid QVariant.
    QVariant value(const QString& field) const;
    // Only while editing or adding; checks type (3421) and size (3163) at
    // once, required and zero-length rules when saving.
    void setValue(const QString& field, const QVariant& value);

signals:
    // After every change of the current record: a move, a find (matched or
    // not), addNew, update, cancelUpdate, setBookmark, requery.
    void currentChanged();
    // Right before update() writes: the data control copies its bound
    // fields into the record here.
    void aboutToUpdate();

private:
    friend class Database;
    Recordset(std::shared_ptr<Connection> connection, const QString& table, bool appendOnly);

    Connection& connection() const;
    void loadKeys();
    bool hasCurrent() const;
    qint64 currentRowid() const;
    int fieldIndex(const QString& name) const;
    // The field's index; throws ItemNotFound for a name the table lacks.
    int requiredFieldIndex(const QString& name) const;
    void leaveEdit();
    void moveTo(qsizetype position);
    const QVariantList& currentRow() const;
    QVariant stored(int field, const QVariant& raw) const;
    QVariant converted(int field, const QVariant& value) const;
    // The keyset position of the first of `rowids` met by `scan`, or -1.
    qsizetype nearest(const std::vector<qint64>& rowids, Scan scan) const;
    // The rows of `sql` (rowids first column) met first by `scan`.
    qsizetype nearestOf(SqlStatement& rows, Scan scan) const;
    // The first keyset position of a row of the key text field beginning
    // with `foldedPrefix` and accepted by `accept`, through the index.
    qsizetype firstBeginning(const QString& foldedPrefix,
                             const std::function<bool(const QVariant&)>& accept);
    void finishFind(qsizetype found);
    // The keyset position of a row key that is still in the table, or -1.
    qsizetype rowidPosition(qint64 rowid);
    int namedField(const QString& name, int type) const;
    qsizetype positionOf(qint64 rowid) const;
    void forgetPositions() { m_positions.clear(); }

    std::shared_ptr<Connection> m_connection;
    QString m_table;
    QList<Field> m_fields;
    QString m_selectRow;
    QString m_keyOrder;
    QString m_rowidAlias;
    // Field index -> its key column (text fields in an index).
    QHash<int, QString> m_keyColumns;
    // The single text field of the primary index, ordered by its key
    // column: beginnings are then found with an index range.
    int m_keyTextField = -1;
    bool m_appendOnly = false;

    std::vector<qint64> m_keys;
    qsizetype m_pos = -1;
    bool m_deleted = false;
    // Rows whose keyset place is not their key order (added, key edited).
    std::unordered_set<qint64> m_displaced;
    mutable std::unordered_map<qint64, qsizetype> m_positions;

    EditMode m_mode = EditNone;
    qint64 m_editRowid = 0;
    QHash<int, QVariant> m_buffer;
    bool m_hasLastModified = false;
    qint64 m_lastModified = 0;
    bool m_noMatch = false;

    mutable qint64 m_cachedRowid = 0;
    mutable bool m_cacheValid = false;
    mutable QVariantList m_cached;
};
