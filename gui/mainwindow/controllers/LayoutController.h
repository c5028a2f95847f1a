#pragma once

#include "gui/models/MainLayout.h"

#include <QObject>

class QScreen;
struct WindowParts;

// Places the controls from the layout model's twips: on every resize, on
// splitter drags, and for the size limits of each view. The button column
// and the editing panel widen to show the captions of the interface
// language whole, and the window's minimum width with them. A change of the
// desktop's font, of the window's screen or of its scale lays the window
// out again.
class LayoutController : public QObject
{
    Q_OBJECT
public:
    explicit LayoutController(WindowParts& parts);

    // Twips per pixel of the screen the window is on (15 at 96 DPI).
    int twipsPerPixel() const;
    QRect pixels(const QRect& twips) const;
    int clientWidthTwips() const;
    int clientHeightTwips() const;
    void setClientTwips(int width, int height);
    // The smallest client size of the view shown.
    void applyMinimumSize();
    // The view shown, `clientHeight` twips high: its minimum size, then the
    // height, the width kept.
    void sizeForView(int clientHeight);
    // The window in the middle of its screen's work area.
    void centreOnScreen();
    // Shrinks the window, frame included once it has one, to the available
    // area of its screen, so that a stored size beyond any screen (a damaged
    // settings file) still shows a window whole; the size tracked for the
    // next start follows.
    void fitToScreen();
    void setSplitterPositions(int splitterTop, int vSplitterLeft);
    // A drag of the vertical splitter by x - 15 twips.
    void dragVSplitter(int x);
    // Lays every control out for the window's size and view.
    void relayout();
    const MainLayout& model() const { return m_layout; }

Q_SIGNALS:
    // The word area has its new geometry: the transcription column may
    // have appeared or gone.
    void wordAreaPlaced();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Once per burst of changes, after every control has its new font.
    void relayoutLater();
    // Watches the scale of the screen the window is on.
    void followScreen(QScreen* screen);
    void placeWordArea(const MainLayout::Geometry& g);

    WindowParts& m_parts;
    MainLayout m_layout;
    QMetaObject::Connection m_screenScale;
    bool m_screenWatched = false;
    bool m_relayoutPending = false;
};
