#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class VocabularyCombo;

// The editing view's panel below the word fields (`fraDataControlPanel`).
// First row: the record counter `lblRecords`, the scroll bar `hsbRecords`
// or the search box `txtFind` in its place, the tool switch `cmdFind`,
// `cmdEdit`, `cmdAddNew`, `cmdDelete`. Second row: `cmdMove_0` (move one
// word) and `cmdMove_1` (move all) with their copy arrows
// `imgExtendedMove_0`/`_1` on `picExtendedMove`, the target vocabulary
// `cboUserVocabs`, `cmdAddNewVocabulary` and `cmdDeleteVocabulary`.
class EditingPanel : public QWidget
{
    Q_OBJECT
public:
    // Twips the panel's buttons need; the layout computes them from the
    // captions of the interface language.
    struct Widths
    {
        int button, move0, move1;
        int minimum; // the panel width at which nothing overlaps
    };
    static constexpr int RowHeight = 375;
    static constexpr int RecordsWidth = 720;
    static constexpr int ArrowWidth = 165;

    explicit EditingPanel(QWidget* parent);

    QLabel* recordsLabel() const { return m_recordsLabel; }
    QScrollBar* records() const { return m_records; }
    QLineEdit* findBox() const { return m_findBox; }
    QToolButton* findTool() const { return m_findTool; }
    QPushButton* edit() const { return m_edit; }
    QPushButton* addNew() const { return m_addNew; }
    QPushButton* deleteWord() const { return m_delete; }
    QPushButton* move(int index) const { return m_move[index]; }
    QLabel* moveArrow(int index) const { return m_arrows[index]; }
    VocabularyCombo* targetList() const { return m_target; }
    QPushButton* addVocabulary() const { return m_addVocabulary; }
    QPushButton* deleteVocabulary() const { return m_deleteVocabulary; }

    static Widths widthsFor(int button, int move0, int move1);
    // Places both rows in a panel `widthTwips` wide.
    void place(int widthTwips, const Widths& widths, int twipsPerPixel);
    // Edit and Delete together.
    void enableEditDelete(bool enabled);
    // The record scroll bar, never enabled over more words than it reaches.
    void enableRecords(bool enabled, int recordCount);

private:
    // The search box in `row`, the pixels the scroll bar's row gives it.
    void placeFindBox(const QRect& row);

    QLabel* m_recordsLabel;
    QScrollBar* m_records;
    QLineEdit* m_findBox;
    QToolButton* m_findTool;
    QPushButton* m_edit;
    QPushButton* m_addNew;
    QPushButton* m_delete;
    QPushButton* m_move[2] = {};
    QWidget* m_arrowStrip;
    QLabel* m_arrows[2] = {};
    VocabularyCombo* m_target;
    QPushButton* m_addVocabulary;
    QPushButton* m_deleteVocabulary;
};
