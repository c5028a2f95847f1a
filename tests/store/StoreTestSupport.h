#pragma once

#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/VocabularyRules.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Fails the test unless `expression` throws an EngineError numbered `expected`.
#define QVERIFY_ENGINE_ERROR(expected, expression)                                                 \
    do {                                                                                           \
        try {                                                                                      \
            expression;                                                                            \
        } catch (const EngineError& e_) {                                                          \
            QCOMPARE(e_.number(), int(expected));                                                  \
            QVERIFY2(!e_.description().isEmpty(), "an error needs a description");                 \
            break;                                                                                 \
        }                                                                                          \
        QFAIL("no engine error from: " #expression);                                               \
    } while (false)

namespace StoreTest {

// Scratch folders on tmpfs where there is one: the engine syncs every commit
// to disk, which a killed process does not need and tests should not wait for.
inline QString scratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString root = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return root + QStringLiteral("/verbarium-store-XXXXXX");
}

// Points the runtime and data folders at `dir`, so locks and stores of a
// test never meet the user's.
inline void useFolder(const QTemporaryDir& dir)
{
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
    qputenv("TMPDIR", dir.path().toUtf8());
}

inline void addWord(Database& db, const QString& table, const QString& original,
                    const QString& translation, const QString& pronounce = QString(),
                    bool test = false)
{
    auto rs = db.openRecordset(table, Database::Dynaset, Database::AppendOnly);
    rs->addNew();
    rs->setValue(QStringLiteral("original"), original);
    rs->setValue(QStringLiteral("translation"), translation);
    if (!pronounce.isNull())
        rs->setValue(QStringLiteral("pronounce"), pronounce);
    rs->setValue(QStringLiteral("test"), test);
    rs->update();
}

// One column of a table in keyset order.
inline QStringList column(Database& db, const QString& table,
                          const QString& field = QStringLiteral("original"))
{
    QStringList values;
    auto rs = db.openRecordset(table);
    for (int i = 0; i < rs->recordCount(); ++i) {
        rs->setAbsolutePosition(i);
        values.append(rs->value(field).toString());
    }
    return values;
}

// A new dictionary with the standard vocabularies.
inline std::unique_ptr<Database> newDictionary(const QString& path)
{
    auto db = Database::create(path);
    VocabularyRules::CreateTable(*db, VocabularyRules::General);
    VocabularyRules::CreateTable(*db, VocabularyRules::Learned);
    return db;
}

} // namespace StoreTest
