#include "store/WordTransfer.h"

#include "store/AnswerHistory.h"

#include "store/Connection.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/Statements.h"
#include "store/StoreLog.h"
#include "store/VocabularyRules.h"

namespace {

TransferResult failure(const EngineError& error)
{
    return error.isDuplicate() ? TransferResult::duplicate(error) : TransferResult::refused(error);
}

} // namespace

TransferResult TransferResult::duplicate(std::optional<EngineError> error)
{
    TransferResult result(Duplicate);
    result.m_error = std::move(error);
    return result;
}

TransferResult TransferResult::refused(const EngineError& error)
{
    TransferResult result(Refused);
    result.m_error = error;
    return result;
}

qint64 WordTransfer::insertCopy(Recordset& source, const QString& destination)
{
    auto copy = m_db.openRecordset(destination, Database::Dynaset, Database::AppendOnly);
    copy->addNew();
    // `test` is left out: the copy arrives unmarked.
    for (const char* field : {"original", "translation", "pronounce"}) {
        const QString name = QString::fromLatin1(field);
        copy->setValue(name, source.value(name));
    }
    copy->update();
    return copy->lastModified();
}

TransferResult WordTransfer::copyWord(Recordset& source, const QString& destination)
{
    VocabularyRules::ensurePronounce(m_db, destination);
    try {
        Transaction transaction(m_db.connection());
        const qint64 copyId = insertCopy(source, destination);
        // The copy takes the word's answers along.
        AnswerHistory::wordCopied(m_db.connection(), source.name(), source.bookmark(), destination,
                                  copyId);
        transaction.commit();
        return TransferResult::done();
    } catch (const EngineError& e) {
        return failure(e);
    }
}

TransferResult WordTransfer::moveWord(Recordset& source, const QString& destination)
{
    VocabularyRules::ensurePronounce(m_db, destination);
    Recordset::Bookmark word = 0;
    bool deleted = false;
    try {
        word = source.bookmark();
        Transaction transaction(m_db.connection());
        const qint64 copyId = insertCopy(source, destination);
        AnswerHistory::wordMoved(m_db.connection(), source.name(), word, destination, copyId);
        source.deleteRecord();
        deleted = true;
        transaction.commit();
        return TransferResult::done();
    } catch (const EngineError& e) {
        if (deleted) {
            // The deletion was rolled back: the record set learns the word
            // is there again, and it becomes current as before.
            try {
                source.requery();
                source.setBookmark(word);
            } catch (const EngineError& again) {
                qCInfo(storeLog) << "the word could not be made current again:" << again.text();
            }
        }
        return failure(e);
    }
}

TransferResult WordTransfer::copyAll(const QString& source, const QString& destination)
{
    try {
        Statements::copyAll(m_db, source, destination);
        return TransferResult::done();
    } catch (const EngineError& e) {
        return TransferResult::refused(e);
    }
}

TransferResult WordTransfer::moveAll(const QString& source, const QString& destination)
{
    try {
        return Statements::moveAll(m_db, source, destination) ? TransferResult::done()
                                                              : TransferResult::duplicate();
    } catch (const EngineError& e) {
        return TransferResult::refused(e);
    }
}
