#pragma once

#include <QObject>

class Recordset;
class SaveResult;
struct WindowParts;

// The words of the current vocabulary in the editing view: browsing with
// the record counter and scroll bar, adding, editing, saving (Update on
// `cmdCheck`), cancelling and deleting.
class RecordsController : public QObject
{
    Q_OBJECT
public:
    explicit RecordsController(WindowParts& parts);

    // The record counter and the scroll bar at the current record.
    void showPosition();
    // The tip of the counter: "<current> ... <total>".
    void setCounterTexts(const QString& current, const QString& total);
    void cancelPendingEdit();
    // Deletes the current word and keeps the test set and the counter in
    // step.
    void deleteCurrent();
    // The word at `position` with `id` left the current vocabulary: the
    // count, the test set and the counter follow; with `keepUpdatesOff` the
    // window is left unpainted for the caller to finish.
    void afterWordRemoved(int position, qint32 id, bool keepUpdatesOff);
    // Starts editing the current word.
    void editCurrent();
    // Update: saves the word being edited or added.
    void save();

Q_SIGNALS:
    // The counter shows the current record.
    void positionShown();
    // The current word is about to be edited: its fields are entered anew.
    void wordEditStarting();
    // Editing began, of a new word (`newWord`) or of the current one.
    void editStarted(bool newWord);
    // The edit could not begin, or nothing was typed: it ends unsaved.
    void editAbandoned();
    // A new word was saved with `id` (before the tools are set).
    void newWordSaved(qint32 id);
    // The word edited or added was saved and the edit has ended.
    void wordSaved();
    // The word with `id` left the current vocabulary.
    void wordRemoved(qint32 id);
    // The last word left the current vocabulary.
    void vocabularyEmptied();

private:
    void scrollTo(int position);
    void addNew();
    // Editing starts (announced) and the record set begins `begin`; a
    // refusal is shown under `title` and the editing abandoned (false).
    bool startEditing(bool newWord, void (Recordset::*begin)(), const QString& title);
    void showSaveResult(const SaveResult& result);
    void afterSave(qint32 id);
    void askForTranslation();
    void deleteWord();

    WindowParts& m_parts;
    QString m_currentLabel;
    QString m_totalLabel;
};
