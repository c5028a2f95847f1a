#include "store/Recordset.h"

#include "store/AnswerHistory.h"

#include "store/Connection.h"
#include "store/LikePattern.h"
#include "store/Schema.h"
#include "store/UnicodeNoCase.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

[[noreturn]] void noCurrentRecord()
{
    throw EngineError(EngineError::NoCurrentRecord, QStringLiteral("No current record."));
}

[[noreturn]] void notEditing()
{
    throw EngineError(EngineError::UpdateWithoutEdit,
                      QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
}

QString q(QStringView identifier)
{
    return Connection::quote(identifier);
}

// The key of the text bound at ?n, folded by SQLite calling our function.
QString foldedMark(qsizetype n)
{
    return QLatin1String(UnicodeNoCase::FoldFunction) + QStringLiteral("(?%1)").arg(n);
}

} // namespace

Recordset::Recordset(std::shared_ptr<Connection> connection, const QString& table, bool appendOnly)
    : m_connection(std::move(connection)), m_table(table), m_appendOnly(appendOnly)
{
    Connection& c = *m_connection;
    // Opening the vocabulary is where rows other programs wrote are checked.
    if (!m_appendOnly)
        Schema::repairKeys(c, m_table);
    m_fields = Schema::readFields(c, m_table);
    const QHash<QString, QString> keys = Schema::keyColumns(c, m_table);
    for (int i = 0; i < m_fields.size(); ++i) {
        if (keys.contains(m_fields[i].name))
            m_keyColumns.insert(i, keys.value(m_fields[i].name));
    }
    QStringList columns;
    for (const Field& f : std::as_const(m_fields))
        columns.append(q(f.name));
    m_selectRow = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + q(m_table) + QStringLiteral(" WHERE rowid = ?1");
    m_keyOrder = Schema::keyOrder(c, m_table);
    m_rowidAlias = Schema::rowidAlias(c, m_table);
    for (const Index& index : Schema::readIndexes(c, m_table)) {
        if (!index.primary || index.fields.size() != 1)
            continue;
        const int i = fieldIndex(index.fields[0]);
        if (i < 0 || !m_keyColumns.contains(i))
            continue;
        if (m_keyOrder == QStringLiteral("ORDER BY ") + q(m_keyColumns.value(i)) +
                              QStringLiteral(" COLLATE \"BINARY\""))
            m_keyTextField = i;
    }
    try {
        c.prepare(m_selectRow);
    } catch (const EngineError& e) {
        if (!e.description().contains(QLatin1String("rowid")))
            throw;
        throw EngineError(EngineError::NotSupported,
                          QStringLiteral("The table '%1' has no row ids (WITHOUT ROWID); a record "
                                         "set cannot be opened on it.")
                              .arg(m_table));
    }
    if (!m_appendOnly)
        loadKeys();
    m_pos = m_keys.empty() ? -1 : 0;
    c.attach(this);
}

Recordset::~Recordset()
{
    close();
}

bool Recordset::isOpen() const
{
    return m_connection && m_connection->isOpen();
}

void Recordset::close()
{
    if (!m_connection)
        return;
    m_connection->detach(this);
    m_connection.reset();
    m_keys.clear();
    m_positions.clear();
    m_mode = EditNone;
    m_buffer.clear();
    m_cacheValid = false;
}

Connection& Recordset::connection() const
{
    if (!m_connection)
        throw EngineError(EngineError::ObjectClosed,
                          QStringLiteral("Object invalid or no longer set: the record set on "
                                         "'%1' is closed.")
                              .arg(m_table));
    m_connection->handle();
    return *m_connection;
}

void Recordset::loadKeys()
{
    m_keys.clear();
    m_positions.clear();
    m_displaced.clear();
    SqlStatement s = connection().prepare(QStringLiteral("SELECT rowid FROM ") + q(m_table) +
                                          QLatin1Char(' ') + m_keyOrder);
    while (s.step())
        m_keys.push_back(s.int64(0));
}

void Recordset::requery()
{
    connection();
    leaveEdit();
    loadKeys();
    m_deleted = false;
    m_cacheValid = false;
    m_pos = m_keys.empty() ? -1 : 0;
    emit currentChanged();
}

int Recordset::recordCount() const
{
    connection();
    return int(m_keys.size());
}

bool Recordset::hasCurrent() const
{
    return !m_deleted && m_pos >= 0 && m_pos < qsizetype(m_keys.size());
}

qint64 Recordset::currentRowid() const
{
    if (m_deleted)
        throw EngineError(EngineError::wordDeleted, QStringLiteral("Record is deleted."));
    if (!hasCurrent())
        noCurrentRecord();
    return m_keys[size_t(m_pos)];
}

int Recordset::absolutePosition() const
{
    connection();
    return hasCurrent() ? int(m_pos) : -1;
}

void Recordset::setAbsolutePosition(int position)
{
    connection();
    if (position < 0 || position >= int(m_keys.size()))
        throw EngineError(EngineError::InvalidArgument,
                          QStringLiteral("Invalid argument: position %1 of %2 records.")
                              .arg(position)
                              .arg(m_keys.size()));
    moveTo(position);
}

bool Recordset::bof() const
{
    return m_keys.empty() || (!m_deleted && m_pos < 0);
}

bool Recordset::eof() const
{
    return m_keys.empty() || (!m_deleted && m_pos >= qsizetype(m_keys.size()));
}

void Recordset::leaveEdit()
{
    m_mode = EditNone;
    m_buffer.clear();
}

void Recordset::moveTo(qsizetype position)
{
    leaveEdit();
    m_pos = std::clamp<qsizetype>(position, -1, qsizetype(m_keys.size()));
    m_deleted = false;
    emit currentChanged();
}

void Recordset::moveFirst()
{
    connection();
    if (m_keys.empty())
        noCurrentRecord();
    moveTo(0);
}

void Recordset::moveLast()
{
    connection();
    if (m_keys.empty())
        noCurrentRecord();
    moveTo(qsizetype(m_keys.size()) - 1);
}

void Recordset::moveNext()
{
    connection();
    if (m_deleted) {
        moveTo(m_pos);
        return;
    }
    if (m_pos >= qsizetype(m_keys.size()))
        noCurrentRecord();
    moveTo(m_pos + 1);
}

void Recordset::movePrevious()
{
    connection();
    if (m_deleted) {
        moveTo(m_pos - 1);
        return;
    }
    if (m_pos < 0)
        noCurrentRecord();
    moveTo(m_pos - 1);
}

void Recordset::move(int rows)
{
    connection();
    const qsizetype size = qsizetype(m_keys.size());
    qsizetype target = 0;
    if (m_deleted) {
        // The deleted record sat just before m_pos.
        if (rows == 0)
            throw EngineError(EngineError::wordDeleted, QStringLiteral("Record is deleted."));
        target = rows > 0 ? m_pos + rows - 1 : m_pos + rows;
    } else if (hasCurrent()) {
        target = m_pos + rows;
    } else if (m_pos < 0 && rows > 0) {
        target = rows - 1;
    } else if (m_pos >= size && rows < 0 && size > 0) {
        target = size + rows;
    } else {
        noCurrentRecord();
    }
    moveTo(target);
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name == name)
            return i;
    }
    for (int i = 0; i < m_fields.size(); ++i) {
        if (UnicodeNoCase::equal(m_fields[i].name, name))
            return i;
    }
    return -1;
}

const QVariantList& Recordset::currentRow() const
{
    const qint64 rowid = currentRowid();
    if (m_cacheValid && m_cachedRowid == rowid)
        return m_cached;
    SqlStatement s = connection().prepare(m_selectRow);
    s.bindInt64(1, rowid);
    if (!s.step())
        throw EngineError(EngineError::wordDeleted, QStringLiteral("Record is deleted."));
    m_cached.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_cached.append(stored(i, s.value(i)));
    m_cachedRowid = rowid;
    m_cacheValid = true;
    return m_cached;
}

QVariant Recordset::stored(int field, const QVariant& raw) const
{
    switch (m_fields[field].type) {
    case Field::Boolean:
        // A Yes/No value is never Null.
        return QVariant(raw.isNull() ? false : raw.toLongLong() != 0);
    case Field::Long:
        return raw.isNull() ? QVariant() : QVariant(int(raw.toLongLong()));
    case Field::Text:
    case Field::Memo:
        return raw.isNull() ? QVariant() : QVariant(raw.toString());
    default:
        return raw;
    }
}

int Recordset::requiredFieldIndex(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw EngineError(EngineError::ItemNotFound,
                          QStringLiteral("Item not found in this collection: the record set on "
                                         "'%1' has no field '%2'.")
                              .arg(m_table, name));
    return i;
}

Field Recordset::field(const QString& name) const
{
    const int i = requiredFieldIndex(name);
    return m_fields[i];
}

QVariant Recordset::value(const QString& name) const
{
    connection();
    const int i = requiredFieldIndex(name);
    if (m_mode != EditNone && m_buffer.contains(i))
        return m_buffer.value(i);
    if (m_mode == EditAdd)
        return m_fields[i].type == Field::Boolean ? QVariant(false) : QVariant();
    return currentRow().at(i);
}

QVariant Recordset::converted(int i, const QVariant& value) const
{
    const Field& f = m_fields[i];
    auto conversionError = [&] {
        throw EngineError(EngineError::ConversionError,
                          QStringLiteral("Data type conversion error: the field '%1' cannot "
                                         "hold '%2'.")
                              .arg(f.name, value.toString()));
    };
    if (f.isAutoIncrement())
        throw EngineError(EngineError::FieldNotUpdatable,
                          QStringLiteral("The field '%1' cannot be updated.").arg(f.name));
    switch (f.type) {
    case Field::Boolean:
        if (value.isNull())
            conversionError();
        return QVariant(value.toBool());
    case Field::Long: {
        if (value.isNull())
            return QVariant();
        bool ok = false;
        const qint64 n =
            value.typeId() == QMetaType::Bool ? (value.toBool() ? -1 : 0) : value.toLongLong(&ok);
        if (value.typeId() != QMetaType::Bool && !ok)
            conversionError();
        if (n < INT32_MIN || n > INT32_MAX)
            conversionError();
        return QVariant(int(n));
    }
    case Field::Text:
    case Field::Memo: {
        if (value.isNull())
            return QVariant();
        const QString text = value.toString();
        if (f.type == Field::Text && text.size() > f.size)
            throw EngineError(EngineError::FieldTooSmall,
                              QStringLiteral("The field '%1' is too small to accept %2 "
                                             "characters; it holds %3.")
                                  .arg(f.name)
                                  .arg(text.size())
                                  .arg(f.size));
        return QVariant(text);
    }
    default:
        return value;
    }
}

void Recordset::setValue(const QString& name, const QVariant& value)
{
    connection();
    const int i = requiredFieldIndex(name);
    if (m_mode == EditNone)
        notEditing();
    m_buffer.insert(i, converted(i, value));
}

void Recordset::addNew()
{
    connection().requireWritable();
    leaveEdit();
    m_mode = EditAdd;
    emit currentChanged();
}

void Recordset::edit()
{
    connection().requireWritable();
    const qint64 rowid = currentRowid();
    currentRow(); // a record deleted meanwhile cannot be edited
    leaveEdit();
    m_mode = EditInProgress;
    m_editRowid = rowid;
}

void Recordset::update()
{
    Connection& c = connection();
    if (m_mode == EditNone)
        notEditing();
    c.requireWritable();
    emit aboutToUpdate();

    for (int i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields[i];
        const bool given = m_buffer.contains(i);
        if (!given && m_mode != EditAdd)
            continue;
        const QVariant v = m_buffer.value(i);
        if (f.required && v.isNull())
            throw EngineError(EngineError::RequiredNull,
                              QStringLiteral("The field '%1' cannot contain a Null value because "
                                             "it is required.")
                                  .arg(f.name));
        if (given && !f.allowZeroLength && !v.isNull() && v.toString().isEmpty() &&
            (f.type == Field::Text || f.type == Field::Memo))
            throw EngineError(
                EngineError::ZeroLength,
                QStringLiteral("The field '%1' cannot be a zero-length text.").arg(f.name));
    }

    const QList<int> given = m_buffer.keys();
    if (m_mode == EditAdd) {
        QStringList columns;
        QStringList marks;
        for (int i : given) {
            columns.append(q(m_fields[i].name));
            marks.append(QStringLiteral("?%1").arg(marks.size() + 1));
        }
        for (int i : given) {
            if (m_keyColumns.contains(i)) {
                columns.append(q(m_keyColumns.value(i)));
                marks.append(foldedMark(given.indexOf(i) + 1));
            }
        }
        QString sql = QStringLiteral("INSERT INTO ") + q(m_table);
        if (columns.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                   QLatin1Char(')');
        SqlStatement s = c.prepare(sql);
        for (int k = 0; k < given.size(); ++k)
            s.bind(k + 1, m_buffer.value(given[k]));
        s.run();
        const qint64 rowid = sqlite3_last_insert_rowid(c.handle());
        const bool atEnd = !m_deleted && m_pos >= qsizetype(m_keys.size());
        m_keys.push_back(rowid);
        if (atEnd)
            m_pos = qsizetype(m_keys.size());
        m_displaced.insert(rowid);
        if (!m_positions.empty())
            m_positions.emplace(rowid, qsizetype(m_keys.size()) - 1);
        m_lastModified = rowid;
    } else {
        if (!given.isEmpty()) {
            QStringList assignments;
            for (int k = 0; k < given.size(); ++k) {
                assignments.append(q(m_fields[given[k]].name) +
                                   QStringLiteral(" = ?%1").arg(k + 2));
                if (m_keyColumns.contains(given[k]))
                    assignments.append(q(m_keyColumns.value(given[k])) + QStringLiteral(" = ") +
                                       foldedMark(k + 2));
            }
            SqlStatement s = c.prepare(
                QStringLiteral("UPDATE ") + q(m_table) + QStringLiteral(" SET ") +
                assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?1"));
            s.bindInt64(1, m_editRowid);
            for (int k = 0; k < given.size(); ++k)
                s.bind(k + 2, m_buffer.value(given[k]));
            s.run();
            if (sqlite3_changes(c.handle()) == 0)
                throw EngineError(EngineError::wordDeleted, QStringLiteral("Record is deleted."));
            if (given.contains(m_keyTextField))
                m_displaced.insert(m_editRowid);
        }
        m_lastModified = m_editRowid;
    }
    m_hasLastModified = true;
    m_cacheValid = false;
    leaveEdit();
    emit currentChanged();
}

void Recordset::cancelUpdate()
{
    connection();
    if (m_mode == EditNone)
        return;
    leaveEdit();
    emit currentChanged();
}

void Recordset::deleteRecord()
{
    Connection& c = connection();
    c.requireWritable();
    const qint64 rowid = currentRowid();
    leaveEdit();
    const auto remove = [&] {
        SqlStatement s = c.prepare(QStringLiteral("DELETE FROM ") + q(m_table) +
                                   QStringLiteral(" WHERE rowid = ?1"));
        s.bindInt64(1, rowid);
        s.run();
    };
    if (c.isTemporary()) {
        remove();
    } else {
        // A word's answers go with it, in the same transaction.
        Transaction transaction(c);
        remove();
        AnswerHistory::wordDeleted(c, m_table, rowid);
        transaction.commit();
    }
    m_keys.erase(m_keys.begin() + m_pos);
    m_displaced.erase(rowid);
    forgetPositions();
    m_cacheValid = false;
    m_deleted = true;
}

bool Recordset::writeMark(qint64 id, bool marked)
{
    Connection& c = connection();
    c.requireWritable();
    const int idField = namedField(QStringLiteral("id"), Field::Long);
    const int testField = namedField(QStringLiteral("test"), Field::Boolean);
    SqlStatement s = c.prepare(QStringLiteral("UPDATE ") + q(m_table) + QStringLiteral(" SET ") +
                               q(m_fields[testField].name) + QStringLiteral(" = ?1 WHERE ") +
                               q(m_fields[idField].name) + QStringLiteral(" = ?2"));
    s.bind(1, QVariant(marked));
    s.bindInt64(2, id);
    s.run();
    m_cacheValid = false;
    return sqlite3_changes(c.handle()) > 0;
}

Recordset::Bookmark Recordset::bookmark() const
{
    connection();
    return currentRowid();
}

void Recordset::setBookmark(Bookmark bookmark)
{
    connection();
    const qsizetype position = positionOf(bookmark);
    if (position < 0)
        throw EngineError(EngineError::InvalidBookmark, QStringLiteral("Not a valid bookmark."));
    moveTo(position);
}

Recordset::Bookmark Recordset::lastModified() const
{
    connection();
    if (!m_hasLastModified)
        throw EngineError(EngineError::InvalidBookmark,
                          QStringLiteral("Not a valid bookmark: no record was saved here."));
    return m_lastModified;
}

qsizetype Recordset::positionOf(qint64 rowid) const
{
    if (m_positions.empty() && !m_keys.empty()) {
        m_positions.reserve(m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i)
            m_positions.emplace(m_keys[i], qsizetype(i));
    }
    const auto it = m_positions.find(rowid);
    return it == m_positions.end() ? -1 : it->second;
}

qsizetype Recordset::nearest(const std::vector<qint64>& rowids, Scan scan) const
{
    const qsizetype size = qsizetype(m_keys.size());
    qsizetype from = 0;
    int step = 1;
    switch (scan) {
    case Scan::First:
        break;
    case Scan::Last:
        from = size - 1;
        step = -1;
        break;
    case Scan::Next:
        from = m_deleted ? m_pos : m_pos + 1;
        break;
    case Scan::Previous:
        from = m_pos - 1;
        step = -1;
        break;
    }
    qsizetype found = -1;
    for (qint64 rowid : rowids) {
        const qsizetype p = positionOf(rowid);
        if (p < 0 || (p - from) * step < 0)
            continue;
        if (found < 0 || (p - found) * step < 0)
            found = p;
    }
    return found;
}

qsizetype Recordset::nearestOf(SqlStatement& rows, Scan scan) const
{
    std::vector<qint64> rowids;
    while (rows.step())
        rowids.push_back(rows.int64(0));
    return nearest(rowids, scan);
}

qsizetype Recordset::firstBeginning(const QString& foldedPrefix,
                                    const std::function<bool(const QVariant&)>& accept)
{
    // Walk the index from the prefix while rows begin with it. Rows in key
    // order meet the keyset in the same order, so the first one in the
    // keyset wins; displaced rows are checked apart.
    Connection& c = connection();
    const int field = m_keyTextField;
    const QString key = q(m_keyColumns.value(field));
    const QString column = q(m_fields[field].name);
    SqlStatement s =
        c.prepare(QStringLiteral("SELECT rowid, ") + column + QStringLiteral(", ") + key +
                  QStringLiteral(" FROM ") + q(m_table) + QStringLiteral(" WHERE ") + key +
                  QStringLiteral(" >= ?1 ORDER BY ") + key);
    const QByteArray prefix = foldedPrefix.toUtf8();
    s.bindText(1, foldedPrefix);
    qsizetype found = -1;
    while (s.step()) {
        if (!s.utf8(2).startsWith(prefix))
            break;
        const qint64 rowid = s.int64(0);
        if (m_displaced.count(rowid) || !accept(stored(field, s.value(1))))
            continue;
        const qsizetype p = positionOf(rowid);
        if (p >= 0) {
            found = p;
            break;
        }
    }
    for (qint64 rowid : m_displaced) {
        const qsizetype p = positionOf(rowid);
        if (p < 0 || (found >= 0 && p >= found))
            continue;
        SqlStatement row = c.prepare(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") +
                                     q(m_table) + QStringLiteral(" WHERE rowid = ?1"));
        row.bindInt64(1, rowid);
        if (row.step() && accept(stored(field, row.value(0))))
            found = p;
    }
    return found;
}

void Recordset::finishFind(qsizetype found)
{
    m_noMatch = found < 0;
    if (found >= 0)
        moveTo(found);
    else
        emit currentChanged();
}

int Recordset::namedField(const QString& name, int type) const
{
    const int field = fieldIndex(name);
    if (field < 0 || m_fields[field].type != type)
        throw EngineError(EngineError::UnknownField,
                          QStringLiteral("'%1' is not a field of '%2'.").arg(name, m_table));
    return field;
}

qsizetype Recordset::rowidPosition(qint64 rowid)
{
    const qsizetype p = positionOf(rowid);
    if (p < 0)
        return -1;
    // The keyset may hold a row another record set has deleted since.
    SqlStatement s = connection().prepare(QStringLiteral("SELECT 1 FROM ") + q(m_table) +
                                          QStringLiteral(" WHERE rowid = ?1"));
    s.bindInt64(1, rowid);
    return s.step() ? p : -1;
}

void Recordset::findId(qint64 id)
{
    Connection& c = connection();
    const int field = namedField(QStringLiteral("id"), Field::Long);
    if (m_fields[field].name == m_rowidAlias) {
        finishFind(rowidPosition(id));
        return;
    }
    SqlStatement s =
        c.prepare(QStringLiteral("SELECT rowid FROM ") + q(m_table) + QStringLiteral(" WHERE ") +
                  q(m_fields[field].name) + QStringLiteral(" = ?1"));
    s.bindInt64(1, id);
    finishFind(nearestOf(s, Scan::First));
}

void Recordset::findMarked(Scan scan)
{
    Connection& c = connection();
    const int field = namedField(QStringLiteral("test"), Field::Boolean);
    SqlStatement s =
        c.prepare(QStringLiteral("SELECT rowid FROM ") + q(m_table) + QStringLiteral(" WHERE ") +
                  q(m_fields[field].name) + QStringLiteral(" <> 0"));
    finishFind(nearestOf(s, scan));
}

void Recordset::findOriginal(const QString& text)
{
    Connection& c = connection();
    const int field = namedField(QStringLiteral("original"), Field::Text);
    std::vector<qint64> rowids;
    if (m_keyColumns.contains(field)) {
        // Equal without regard to case is an equal key, found by the index.
        SqlStatement s = c.prepare(QStringLiteral("SELECT rowid FROM ") + q(m_table) +
                                   QStringLiteral(" WHERE ") + q(m_keyColumns.value(field)) +
                                   QStringLiteral(" = ") + foldedMark(1));
        s.bindText(1, text);
        finishFind(nearestOf(s, Scan::First));
        return;
    }
    SqlStatement s = c.prepare(QStringLiteral("SELECT rowid, ") + q(m_fields[field].name) +
                               QStringLiteral(" FROM ") + q(m_table));
    while (s.step()) {
        const QVariant value = stored(field, s.value(1));
        if (!value.isNull() && UnicodeNoCase::equal(value.toString(), text))
            rowids.push_back(s.int64(0));
    }
    finishFind(nearest(rowids, Scan::First));
}

void Recordset::findBeginning(const QString& text)
{
    Connection& c = connection();
    const int field = namedField(QStringLiteral("original"), Field::Text);
    const QString folded = UnicodeNoCase::fold(text);
    const auto begins = [&](const QVariant& value) {
        return !value.isNull() && UnicodeNoCase::startsWith(value.toString(), folded);
    };
    if (field == m_keyTextField) {
        finishFind(firstBeginning(folded, begins));
        return;
    }
    std::vector<qint64> rowids;
    SqlStatement s = c.prepare(QStringLiteral("SELECT rowid, ") + q(m_fields[field].name) +
                               QStringLiteral(" FROM ") + q(m_table));
    while (s.step()) {
        if (begins(stored(field, s.value(1))))
            rowids.push_back(s.int64(0));
    }
    finishFind(nearest(rowids, Scan::First));
}

void Recordset::findEnding(const QString& text, Scan scan)
{
    Connection& c = connection();
    const int field = namedField(QStringLiteral("original"), Field::Text);
    // The text as a pattern of literal characters after one "*".
    QString literal;
    for (QChar ch : text) {
        if (ch == QLatin1Char('[') || ch == QLatin1Char('*') || ch == QLatin1Char('?') ||
            ch == QLatin1Char('#'))
            literal += QLatin1Char('[') + ch + QLatin1Char(']');
        else
            literal += ch;
    }
    const LikePattern pattern(QString(QLatin1Char('*') + literal));
    std::vector<qint64> rowids;
    SqlStatement s = c.prepare(QStringLiteral("SELECT rowid, ") + q(m_fields[field].name) +
                               QStringLiteral(" FROM ") + q(m_table));
    while (s.step()) {
        const QVariant value = stored(field, s.value(1));
        if (!value.isNull() && pattern.matches(value.toString()))
            rowids.push_back(s.int64(0));
    }
    finishFind(nearest(rowids, scan));
}
