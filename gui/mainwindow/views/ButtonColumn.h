#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The column of buttons right of the word fields (`picMainControlPanel`):
// `cmdCheck` (Check, Next, Update, Start/Stop), `cmdMinimize` (Hide or
// Cancel), `cmdAbout`, `cmdOptions`, `cmdEditWords`, and the slide show's
// rewind and forward pictures `picRewFwd_0`/`picRewFwd_1`.
class ButtonColumn : public QWidget
{
    Q_OBJECT
public:
    ButtonColumn(QWidget* parent, int twipsPerPixel);

    QPushButton* check() const { return m_check; }
    QPushButton* minimize() const { return m_minimize; }
    QPushButton* about() const { return m_about; }
    QPushButton* options() const { return m_options; }
    QPushButton* editWords() const { return m_editWords; }
    QLabel* rewindForward(int index) const { return m_rewFwd[index]; }

    // Check spans the whole column (test and editing views) and covers
    // rewind and forward.
    void spanCheckButton(int twipsPerPixel);
    // Check between rewind and forward (the slide-show mode).
    void placeCheckBetweenRewindForward(int twipsPerPixel);
    // Lays the buttons out for a column `columnTwips` wide.
    void fitToWidth(int columnTwips, int twipsPerPixel);

private:
    QPushButton* m_check;
    QPushButton* m_minimize;
    QPushButton* m_about;
    QPushButton* m_options;
    QPushButton* m_editWords;
    QLabel* m_rewFwd[2] = {};
};
