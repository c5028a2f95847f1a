#pragma once

#include <QObject>

struct WindowParts;

// The test and editing views: switching between them, which word fields
// are shown, the rules that enable the tools, and the dictionary toolbar's
// Pin.
class ViewController : public QObject
{
    Q_OBJECT
public:
    explicit ViewController(WindowParts& parts);

    // "Edit Words >>" and "Test View <<".
    void toggleView();
    // The window goes to the tray: the editing view is left for the test
    // view, as hiding.
    void leaveForTray();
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
    // A word is being edited or added: only Update and Cancel; a new word
    // shows both sides first.
    void enterEditMode();
    void startEdit(bool newWord);
    // Moving to the target vocabulary: the toolbar button and both moves.
    void enableMoving(bool enabled);
    // Moving where a target other than the current vocabulary is chosen.
    void enableMovingIfPossible();

    void showPin();

Q_SIGNALS:
    // "Hide" in the test view: the window goes to the tray.
    void hideRequested();
    // The edit of a word ended without saving: the record is to drop it.
    void editCancelled();
    // The editing view was left for the test view, and its tools are set.
    void testViewEntered();
    // The test view is ready again after the editing view.
    void testViewReady();
    // A test word is wanted at once (the editing view was left while shown).
    void wordWantedAfterEditing();
    // The editing view is shown, or the test view has no word to show.
    void testViewLeft();
    void nothingToShow();
    void editingViewShown();
    // The moving tools were enabled or disabled.
    void movingEnabled(bool enabled);
    // The test view is about to be shown again (the window is sized for it).
    void testViewEntering();
    // The view switched to is `clientHeight` twips high (its minimum size
    // follows the view).
    void viewHeightChosen(int clientHeight);
    // The view switched: every control is to be laid out again.
    void viewSwitched();

private:
    void showEditingView();
    void showTestView();
    void dictionaryAction(const QString& key);

    WindowParts& m_parts;
    bool m_twinsFollow = false;
};
