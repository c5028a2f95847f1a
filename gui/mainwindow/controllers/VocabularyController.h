#pragma once

#include "resources/Resources.h"

#include <QObject>

class QComboBox;
struct WindowParts;

// The two vocabulary lists: the current vocabulary (`cboVocabularies`) with
// its drop-down protocol (a choice counts only when confirmed; closing the
// list otherwise restores the entry), and the target vocabulary
// (`cboUserVocabs`) with creating and deleting vocabularies and the
// move-to-target button's picture and tip.
class VocabularyController : public QObject
{
    Q_OBJECT
public:
    explicit VocabularyController(WindowParts& parts);

    // Both lists were filled anew: the entries remembered, the target's
    // buttons and the move tip.
    void listsFilled();
    // Remembers the current list's entry, restored when a drop-down closes
    // without a confirmed choice.
    void rememberCurrent();
    // The target box's text changed: its buttons and the moving tools.
    void targetEdited();
    // "Move To > <target>" on the toolbar's move button.
    void setMoveTip(const QString& target);
    // The move button's picture: back to the source or on to the target.
    void updateMoveImage();
    void applyMoveImage();

Q_SIGNALS:
    // The current vocabulary is about to change (a running show ends).
    void switching();
    // The user chose another current vocabulary; it is to be opened.
    void vocabularyChosen();
    // The target typed or chosen allows moving words to it, or not.
    void movingAllowed(bool allowed);
    // The target changed where moving depends on the view and the tools:
    // moving is allowed when possible.
    void movingReconsidered();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A list opened: no choice confirmed yet, its entry remembered.
    void droppedDown(const QComboBox* list);
    void rememberEntry(const QComboBox* list);
    void currentClosedUp();
    void currentChosen();
    void targetClosedUp();
    void targetChosen();
    void switchVocabulary();
    // After a switch: the partner ("X Learned" or back to "X"), else
    // Learned or General, becomes the target.
    void chooseTargetAfterSwitch();
    void removeTargetEntry(const QString& name);
    void setTarget(const QString& name);
    bool createVocabulary(const QString& name);
    void addVocabulary();
    void deleteVocabulary();

    WindowParts& m_parts;
    bool m_listClosed = false;
    // A choice was confirmed in a drop-down list since it opened.
    bool m_listPicked = false;
    int m_listIndex = -1;
    QString m_listText;
    int m_moveImage = Resources::ImageMoveToTarget;
};
