/*
 * Turns a chosen word list into a new dictionary file. The target path is worked out first and the
 * user is asked. The open dictionary is never overwritten, and any other existing file is replaced
 * only after a second question. The import then runs under a wait cursor and a window-modal
 * progress dialog. A WordListError or EngineError from the import becomes a warning box and an
 * empty Imported; success ends with report's summary and returns the target with its first
 * vocabulary. DialogProgress ties the import's progress calls to the dialog's 0..1000 range and
 * its Cancel button.
 */
#include "gui/mainwindow/controllers/ImportController.h"

#include "core/ByteNames.h"
#include "core/Paths.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/widgets/Guards.h"
#include "store/DataControl.h"
#include "store/EngineError.h"
#include "wordlists/WordImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

// The progress dialog of a long import: it shows itself after a moment,
// reading as the first half and writing as the second.
class DialogProgress : public ImportProgress
{
public:
    explicit DialogProgress(QProgressDialog& dialog) : m_dialog(dialog) {}
    // Maps the two phases onto one 0..1000 bar: Reading fills 0..500 and the other phase fills
    // 500..1000. For example, writing with done 30 of total 60 gives 500 + 500*30/60 = 750. The
    // product is taken in qint64. A total of zero or less leaves the bar where it was, and the
    // result turns false once Cancel was pressed.
    bool advance(Phase phase, qint64 done, qint64 total) override
    {
        if (total > 0)
            m_dialog.setValue(int((phase == Phase::Reading ? 0 : 500) + 500 * done / total));
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog& m_dialog;
};

// Canonical paths resolve links and exist only for files on disk. An empty one never matches, so
// two missing files never count as the same, while a link to the open dictionary does.
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

ImportController::Imported ImportController::importIntoNewDictionary(const QString& listPath)
{
    MessageBoxes& messages = m_parts.services.messages;
    const QString title = m_parts.text(TextId::ImportTitle);
    // A list reached through a stand-in names its dictionary after its own
    // name (bad bytes as "_"), beside it; in the user's data folder when its
    // folder's name is not valid UTF-8 either.
    const QString fallback = QFileInfo(Paths::defaultDatabaseName()).absolutePath();
    const QString namedAs =
        ByteNames::isStandIn(listPath)
            ? ByteNames::namingPath(ByteNames::bytesOf(listPath))
                  .value_or(fallback + QLatin1Char('/') + QFileInfo(listPath).fileName())
            : listPath;
    // The target's folder is the fallback folder when the named folder cannot take the new file.
    const QString target = WordImport::newDictionaryPath(namedAs, fallback);
    if (messages.show(
            m_parts.text(TextId::ImportQuestion)
                .arg(QDir::toNativeSeparators(listPath), QDir::toNativeSeparators(target)),
            MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo,
            title) != MessageBoxes::Answer::Yes)
        return {};
    // Decided before the import, so that it is told to replace an existing file only after the
    // user agreed here and to refuse otherwise.
    const bool replacing = QFileInfo::exists(target);
    if (replacing) {
        if (sameFile(target, m_parts.data.databaseName())) {
            messages.show(
                m_parts.text(TextId::DictionaryInUse).arg(QDir::toNativeSeparators(target)),
                MessageBoxes::Icon::Warning, MessageBoxes::Buttons::Ok, title);
            return {};
        }
        // No is the default button, so pressing Enter keeps the existing file.
        if (messages.show(
                m_parts.text(TextId::ReplaceQuestion).arg(QDir::toNativeSeparators(target)),
                MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo, title,
                MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
            return {};
    }
    // Creates the target's folder and any missing parents before the import writes there.
    QDir().mkpath(QFileInfo(target).absolutePath());

    ImportReport result;
    try {
        // The wait cursor and the dialog live inside the try block, so both are gone before any
        // catch handler shows its message box.
        WaitCursor wait(m_parts.window);
        QProgressDialog dialog(m_parts.text(TextId::Importing), m_parts.text(TextId::Cancel), 0,
                               1000, &m_parts.window);
        dialog.setObjectName(QStringLiteral("importProgress"));
        dialog.setWindowTitle(title);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setMinimumDuration(500);
        // The dialog shows only when the work looks longer than half a second, and it stays at its
        // maximum instead of resetting between the two phases.
        dialog.setAutoReset(false);
        DialogProgress progress(dialog);
        // The old file goes only once the new one is complete, in one rename:
        // at no moment is neither of them on disk.
        result = WordImport::intoNewDictionary(
            listPath, target, QString(), &progress,
            replacing ? WordImport::Existing::Replace : WordImport::Existing::Refuse,
            {Paths::soundFolder(target), m_parts.services.soundConverter});
    } catch (const WordListError& e) {
        const QString file = QDir::toNativeSeparators(listPath);
        QString text;
        // Each reason gets its own text naming the list. SameFile names the file given in
        // e.detail() instead, and any other reason reads as not a word list.
        switch (e.reason()) {
        case WordListError::Cancelled:
            text = m_parts.text(TextId::ImportCancelled);
            break;
        case WordListError::CannotOpen:
            text = m_parts.text(TextId::ListCannotBeOpened).arg(file);
            break;
        case WordListError::Folder:
            text = m_parts.text(TextId::ListIsAFolder).arg(file);
            break;
        case WordListError::NotAFile:
            text = m_parts.text(TextId::ListIsNotAFile).arg(file);
            break;
        case WordListError::NoWords:
            text = m_parts.text(TextId::NoWordsInList).arg(file);
            break;
        case WordListError::TooLarge:
            text = m_parts.text(TextId::ListTooLarge).arg(file);
            break;
        case WordListError::UnsafeName:
            text = m_parts.text(TextId::ListNamesOutside).arg(file);
            break;
        case WordListError::SameFile:
            text =
                m_parts.text(TextId::ListIsTheDictionary).arg(QDir::toNativeSeparators(e.detail()));
            break;
        default:
            text = m_parts.text(TextId::NotAWordList).arg(file);
        }
        messages.show(text, MessageBoxes::Icon::Warning, MessageBoxes::Buttons::Ok, title);
        return {};
    } catch (const EngineError& e) {
        // The engine's own text comes first, then the general failure line.
        messages.show(e.text() + QStringLiteral("\r\n") + m_parts.text(TextId::ImportFailed),
                      MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok, title);
        return {};
    }
    report(result);
    // The vocabulary is empty when the report names none.
    return {target, result.vocabularies.value(0)};
}

void ImportController::report(const ImportReport& result)
{
    // The imported count always shows. Each skip reason and each sound count adds a line only when
    // it is nonzero, so a clean import reports a single line.
    QStringList lines{m_parts.text(TextId::WordsImported).arg(result.imported)};
    const std::pair<SkippedWord::Reason, TextId> reasons[] = {
        {SkippedWord::Duplicate, TextId::SkippedDuplicates},
        {SkippedWord::TooLong, TextId::SkippedTooLong},
        {SkippedWord::Empty, TextId::SkippedEmpty},
        {SkippedWord::HoldsNul, TextId::SkippedNul}};
    for (const auto& [reason, text] : reasons) {
        if (const qint64 n = result.skippedFor(reason))
            lines.append(m_parts.text(text).arg(n));
    }
    const std::pair<qint64, TextId> sounds[] = {{result.soundsTaken, TextId::SoundsTaken},
                                                {result.soundsNotTaken, TextId::SoundsNotTaken},
                                                {result.soundsKept, TextId::SoundsKept}};
    for (const auto& [count, text] : sounds) {
        if (count)
            lines.append(m_parts.text(text).arg(count));
    }
    // Words read in another code page than the rest of the list, by line.
    if (!result.recoded.isEmpty()) {
        // The total counts every recoded word, but at most the first ten are listed: with 25
        // recoded words the box says 25 and shows ten lines.
        lines.append(m_parts.text(TextId::RecodedLines).arg(result.recoded.size()));
        for (const RecodedWord& r :
             result.recoded.first(qMin<qsizetype>(10, result.recoded.size())))
            lines.append(m_parts.text(TextId::RecodedLine)
                             .arg(r.place)
                             .arg(r.original, m_parts.text(TextId::NotUtf8Line).arg(r.codePage)));
    }
    m_parts.services.messages.show(lines.join(QStringLiteral("\r\n")),
                                   MessageBoxes::Icon::Information, MessageBoxes::Buttons::Ok,
                                   m_parts.text(TextId::ImportTitle));
}
