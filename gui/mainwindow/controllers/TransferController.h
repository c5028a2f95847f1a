#pragma once

#include <QObject>

class QMenu;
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

private:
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
