#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Database;

// Builds the dictionary a test starts from: a new file with the standard
// vocabularies "General" and "Learned", then the vocabularies and words the
// test names. The file stays open until the builder goes or `take()` hands
// the database over; the window and the data control need it closed first,
// since a dictionary is opened for exclusive use.
class DictionaryBuilder
{
public:
    explicit DictionaryBuilder(const QString& path);
    ~DictionaryBuilder();
    DictionaryBuilder(const DictionaryBuilder&) = delete;
    DictionaryBuilder& operator=(const DictionaryBuilder&) = delete;

    // An empty vocabulary with the standard layout.
    DictionaryBuilder& vocabulary(const QString& name);
    DictionaryBuilder& vocabularies(const QStringList& names);
    // Drops a vocabulary, a standard one included.
    DictionaryBuilder& withoutVocabulary(const QString& name);
    DictionaryBuilder& word(const QString& table, const QString& original,
                            const QString& translation, const QString& pronounce = QString(),
                            bool ticked = false);
    // Entries "Table:original" (translated by itself) or
    // "Table:original=translation", in one transaction.
    DictionaryBuilder& words(const QStringList& entries);
    // `count` words "w000000", "w000001", ... translated "t0", "t1", ...,
    // the first `ticked` of them ticked, in one transaction.
    DictionaryBuilder& numberedWords(const QString& table, int count, int ticked = 0);

    QString path() const { return m_path; }
    Database& database() { return *m_db; }
    // The open database, for tests of the engine itself.
    std::unique_ptr<Database> take();

    // One word appended the way the program appends words.
    static void addWord(Database& db, const QString& table, const QString& original,
                        const QString& translation, const QString& pronounce = QString(),
                        bool ticked = false);
    // One column of a table in keyset order.
    static QStringList column(Database& db, const QString& table,
                              const QString& field = QStringLiteral("original"));
    // "original=translation" for each word of a table, in keyset order.
    static QStringList pairs(Database& db, const QString& table);

private:
    QString m_path;
    std::unique_ptr<Database> m_db;
};
