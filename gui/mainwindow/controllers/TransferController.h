#pragma once

#include <QObject>

class QMenu;
class TransferResult;
struct WindowParts;

// Moving and copying words to the target vocabulary: one word or all
// (`cmdMove_0`, `cmdMove_1`), the copy menus on the arrows beside them, and
// the toolbar's move-to-target button (`DeleteTo`).
class TransferController : public QObject
{
    Q_OBJECT
public:
    explicit TransferController(WindowParts& parts);

    // Copies the current word into `destination`; a duplicate or a refusal
    // is shown and false returned.
    bool copyWord(const QString& source, const QString& destination);
    // The last move of one word succeeded.
    bool wordMoved() const { return m_wordMoved; }
    // The window stays unpainted while the toolbar's move finishes.
    bool keepsLocked() const { return m_keepLocked; }
    // The entries of the copy menus, in the interface language.
    void setCopyCaptions(const QString& copy, const QString& copyAll);

Q_SIGNALS:
    // One word left the current vocabulary for another: it was at
    // `position` with `id`; the window stays unpainted when `keepUpdatesOff`.
    void wordMovedAway(int position, qint32 id, bool keepUpdatesOff);
    // A duplicate in the editing view: the word is to be edited.
    void editWanted();
    // The current vocabulary lost words: it is to be counted again.
    void currentVocabularyChanged();
    // The test view's word was moved away: the next one at once.
    void nextWordWanted();

private:
    // Shows what a transfer refused; true when it was done.
    bool showResult(const TransferResult& result, const QString& destination, const char* title);
    void move(int index);
    void moveWord(const QString& source, const QString& destination);
    void moveAllWords(const QString& source, const QString& destination);
    void copyCurrentWord();
    void copyAllWords();
    void moveToTarget();
    void showCopyMenu(int index);

    WindowParts& m_parts;
    QMenu* m_copyMenu;
    QMenu* m_copyAllMenu;
    bool m_wordMoved = false;
    bool m_keepLocked = false;
};
