/*
 * Builds dictionaries for tests through the same Database and Recordset calls the program uses.
 * The constructor creates the file with General and Learned, and the chainable methods add or drop
 * vocabularies and append words through addWord or a single append-only recordset. m_db is owned
 * by the builder until take() moves it out, so take() has to be the last call on a builder. The
 * static column() walks a table by absolute position, and pairs() zips two such walks, relying on
 * both seeing the same record order.
 */
#include "tests/support/DictionaryBuilder.h"

#include "store/Database.h"
#include "store/Recordset.h"
#include "store/VocabularyRules.h"

// m_path is initialised before m_db because of their declaration order, and Database::create makes
// the file at that path.
DictionaryBuilder::DictionaryBuilder(const QString& path)
    : m_path(path), m_db(Database::create(path))
{
    VocabularyRules::createTable(*m_db, VocabularyRules::General);
    VocabularyRules::createTable(*m_db, VocabularyRules::Learned);
}

DictionaryBuilder::~DictionaryBuilder() = default;

DictionaryBuilder& DictionaryBuilder::vocabulary(const QString& name)
{
    VocabularyRules::createTable(*m_db, name);
    return *this;
}

DictionaryBuilder& DictionaryBuilder::vocabularies(const QStringList& names)
{
    for (const QString& name : names)
        vocabulary(name);
    return *this;
}

DictionaryBuilder& DictionaryBuilder::withoutVocabulary(const QString& name)
{
    m_db->deleteTableDef(name);
    return *this;
}

DictionaryBuilder& DictionaryBuilder::word(const QString& table, const QString& original,
                                           const QString& translation, const QString& pronounce,
                                           bool ticked)
{
    addWord(*m_db, table, original, translation, pronounce, ticked);
    return *this;
}

// Trace: "General:tree=Baum" has its colon at 7, giving text "tree=Baum" and equals at 4, so tree
// is translated Baum. "Learned:tree" has no '=', so tree is translated tree.
DictionaryBuilder& DictionaryBuilder::words(const QStringList& entries)
{
    m_db->beginTrans();
    for (const QString& entry : entries) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QString text = entry.mid(colon + 1);
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        addWord(*m_db, entry.left(colon), equals < 0 ? text : text.left(equals),
                equals < 0 ? text : text.mid(equals + 1));
    }
    m_db->commitTrans();
    return *this;
}

DictionaryBuilder& DictionaryBuilder::numberedWords(const QString& table, int count, int ticked)
{
    // One append-only recordset is opened before the transaction and serves every appended word.
    auto rs = m_db->openRecordset(table, Database::Dynaset, Database::AppendOnly);
    m_db->beginTrans();
    for (int i = 0; i < count; ++i) {
        rs->addNew();
        // Six zero-padded digits keep text order equal to number order: w000007 sorts before
        // w000010.
        rs->setValue(QStringLiteral("original"),
                     QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')));
        rs->setValue(QStringLiteral("translation"), QStringLiteral("t%1").arg(i));
        // With ticked 2, only w000000 and w000001 are ticked; a ticked value of count or more
        // ticks them all.
        rs->setValue(QStringLiteral("test"), i < ticked);
        rs->update();
    }
    m_db->commitTrans();
    return *this;
}

std::unique_ptr<Database> DictionaryBuilder::take()
{
    // Leaves m_db null, so every later call that reaches the database dereferences nothing.
    return std::move(m_db);
}

void DictionaryBuilder::addWord(Database& db, const QString& table, const QString& original,
                                const QString& translation, const QString& pronounce, bool ticked)
{
    auto rs = db.openRecordset(table, Database::Dynaset, Database::AppendOnly);
    rs->addNew();
    rs->setValue(QStringLiteral("original"), original);
    rs->setValue(QStringLiteral("translation"), translation);
    // A null QString, the default, leaves pronounce unset, while an empty but non-null string is
    // written.
    if (!pronounce.isNull())
        rs->setValue(QStringLiteral("pronounce"), pronounce);
    rs->setValue(QStringLiteral("test"), ticked);
    rs->update();
}

QStringList DictionaryBuilder::column(Database& db, const QString& table, const QString& field)
{
    QStringList values;
    auto rs = db.openRecordset(table);
    // Each record is read by absolute position 0 to recordCount()-1, which gives keyset order.
    for (int i = 0; i < rs->recordCount(); ++i) {
        rs->setAbsolutePosition(i);
        values.append(rs->value(field).toString());
    }
    return values;
}

QStringList DictionaryBuilder::pairs(Database& db, const QString& table)
{
    QStringList result;
    const QStringList originals = column(db, table);
    const QStringList translations = column(db, table, QStringLiteral("translation"));
    // Relies on both columns having the same length and order, which holds because both read the
    // same table by position.
    for (qsizetype i = 0; i < originals.size(); ++i)
        result.append(originals[i] + QLatin1Char('=') + translations[i]);
    return result;
}
