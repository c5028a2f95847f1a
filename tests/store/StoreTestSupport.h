#pragma once

#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/VocabularyRules.h"
#include "tests/support/DictionaryBuilder.h"
#include "tests/support/ScratchFolder.h"

#include <QProcess>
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

// The store tests' short names for the shared test support.
namespace StoreTest {

inline QString scratchTemplate()
{
    return ScratchFolder::pathTemplate();
}

inline void useFolder(const QTemporaryDir& dir)
{
    ScratchFolder::use(dir);
}

inline void addWord(Database& db, const QString& table, const QString& original,
                    const QString& translation, const QString& pronounce = QString(),
                    bool test = false)
{
    DictionaryBuilder::addWord(db, table, original, translation, pronounce, test);
}

inline QStringList column(Database& db, const QString& table,
                          const QString& field = QStringLiteral("original"))
{
    return DictionaryBuilder::column(db, table, field);
}

// Starts the second process of the kill and exclusive-use tests and waits
// for its first line ("ready", or what stopped it).
inline QString startChild(QProcess& child, const QString& program, const QStringList& arguments)
{
    child.start(program, arguments);
    if (!child.waitForStarted())
        return QStringLiteral("not started");
    while (!child.canReadLine() && child.state() == QProcess::Running)
        child.waitForReadyRead(10000);
    return QString::fromUtf8(child.readLine()).trimmed();
}

// A new dictionary with the standard vocabularies.
inline std::unique_ptr<Database> newDictionary(const QString& path)
{
    return DictionaryBuilder(path).take();
}

} // namespace StoreTest
