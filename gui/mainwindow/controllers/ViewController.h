#pragma once

#include <QObject>

struct WindowParts;

// The test and editing views: switching between them, which word fields
// are shown, the rules that enable the tools, and the dictionary toolbar's
// Pin and Sound.
class ViewController : public QObject
{
    Q_OBJECT
public:
    explicit ViewController(WindowParts& parts);

    // "Edit Words >>" and "Test View <<".
    void toggleView();
    // "Hide" hides the window to the tray; "Cancel" ends the edit.
    void hideOrCancel();
    // Ends an edit or a new word without saving; the view stays.
    void cancelEdit();
    // The original and translation fields; their twins show the other side
    // (the test's typing field) unless `twinsFollow`.
    void showFields(bool original, bool translation, bool twinsFollow);
    // The transcription column follows its splitter and ShowPronounce.
    void applyTranscriptionVisibility();
    // Every tool as the state table says for the view, the edit and the
    // word count.
    void applyToolStates();
    void showEmptyVocabulary(bool empty);
    // A word is being edited or added: only Update and Cancel.
    void enterEditMode();
    // Moving to the target vocabulary: the toolbar button and both moves.
    void enableMoving(bool enabled);
    // Moving where a target other than the current vocabulary is chosen.
    void enableMovingIfPossible();

    void showPin();
    // Sound is enabled when the shown original has a sound file.
    void updateSoundButton();

private:
    void showEditingView();
    void showTestView();
    void dictionaryAction(const QString& key);

    WindowParts& m_parts;
    bool m_twinsFollow = false;
};
