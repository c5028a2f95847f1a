#include "store/WordBatch.h"

#include "store/Connection.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/UnicodeNoCase.h"
#include "store/VocabularyRules.h"

namespace {

int sizeOf(const QList<Field>& fields, QStringView name, int fallback)
{
    for (const Field& f : fields) {
        if (f.name == name && f.type == Field::Text && f.size > 0)
            return f.size;
    }
    return fallback;
}

} // namespace

WordAppender::WordAppender(Database& db, const QString& table)
    : m_connection(db.connection()), m_table(Schema::requireTable(db.connection(), table))
{
    m_connection.requireWritable();
    if (!VocabularyRules::isVocabulary(db.tableDef(m_table)))
        throw EngineError(EngineError::TableNotFound,
                          QStringLiteral("'%1' is not a vocabulary.").arg(m_table));
    VocabularyRules::upgradeOlderTable(db, m_table);
    const QList<Field> fields = Schema::readFields(m_connection, m_table);
    m_originalSize = sizeOf(fields, u"original", m_originalSize);
    m_translationSize = sizeOf(fields, u"translation", m_translationSize);
    m_pronounceSize = sizeOf(fields, u"pronounce", m_pronounceSize);
    const QString key = Schema::keyColumns(m_connection, m_table).value(QStringLiteral("original"));
    m_insert = QStringLiteral("INSERT INTO ") + Connection::quote(m_table) +
               QStringLiteral(" (\"original\", \"translation\", \"pronounce\", \"test\"");
    if (!key.isEmpty())
        m_insert += QStringLiteral(", ") + Connection::quote(key);
    m_insert += QStringLiteral(") VALUES (?1, ?2, ?3, ?4");
    if (!key.isEmpty())
        m_insert += QStringLiteral(", ") + QLatin1String(UnicodeNoCase::FoldFunction) +
                    QStringLiteral("(?1)");
    m_insert += QLatin1Char(')');
}

WordAppender::Result WordAppender::append(const QString& original, const QString& translation,
                                          const QString& pronounce, bool test)
{
    const QString o = original.trimmed();
    const QString t = translation.trimmed();
    // As the editing view saves it: the pronunciation is kept as it is.
    const QString& p = pronounce;
    if (o.isEmpty() || t.isEmpty())
        return Result::Empty;
    // Other programs read a NUL as the end of the text.
    if (o.contains(QChar(0)) || t.contains(QChar(0)) || p.contains(QChar(0)))
        return Result::HoldsNul;
    if (o.size() > m_originalSize || t.size() > m_translationSize || p.size() > m_pronounceSize)
        return Result::TooLong;
    try {
        m_connection.prepare(m_insert)
            .bindText(1, o)
            .bindText(2, t)
            .bindText(3, p)
            .bindInt64(4, test)
            .run();
    } catch (const EngineError& e) {
        if (e.isDuplicate())
            return Result::Duplicate;
        throw;
    }
    return Result::Added;
}

namespace WordBatch {

void forEachWord(Database& db, const QString& table,
                 const std::function<void(const QString&, const QString&, const QString&)>& word)
{
    Connection& c = db.connection();
    const QString t = Schema::requireTable(c, table);
    bool hasPronounce = false;
    for (const Field& f : Schema::readFields(c, t))
        hasPronounce = hasPronounce || f.name == QLatin1String("pronounce");
    const QString sql = QStringLiteral("SELECT \"original\", \"translation\", ") +
                        (hasPronounce ? QStringLiteral("\"pronounce\"") : QStringLiteral("''")) +
                        QStringLiteral(" FROM ") + Connection::quote(t) + QLatin1Char(' ') +
                        Schema::keyOrder(c, t);
    SqlStatement s = c.prepare(sql);
    while (s.step())
        word(s.text(0), s.text(1), s.text(2));
}

qint64 wordCount(Database& db, const QString& table)
{
    Connection& c = db.connection();
    SqlStatement s = c.prepare(QStringLiteral("SELECT count(*) FROM ") +
                               Connection::quote(Schema::requireTable(c, table)));
    s.step();
    return s.int64(0);
}

} // namespace WordBatch
