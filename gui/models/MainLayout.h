#pragma once

#include <QRect>

#include <algorithm>

// The main window's geometry as twips arithmetic, free of widgets: the
// rectangles of the word area, the button column and the editing panel from
// the client size, the view and the two splitters. The window applies the
// result to its widgets; the limits and parking places hold exactly.
class MainLayout
{
public:
    // Fixed sizes of the base layout (twips).
    static constexpr int EditingPanelHeight = 825;
    static constexpr int EditingViewExtra = 915; // the panel and a 90-twip gap
    static constexpr int MinimumWidth = 7440;
    static constexpr int MinimumTestHeight = 2400;
    static constexpr int MinimumEditingHeight = 3315;
    static constexpr int FieldLeft = 330;
    static constexpr int FieldTop = 450;
    static constexpr int ToolsWidth = 270;
    static constexpr int SplitterHeight = 60;
    static constexpr int VSplitterWidth = 75;
    static constexpr int ContainerWidth = 285;
    static constexpr int ColumnWidth = 1305;
    static constexpr int ColumnTop = 90;
    static constexpr int ButtonHeight = 345;
    static constexpr int RewFwdWidth = 240;
    static constexpr int ToolbarHeight = 390;
    static constexpr int MinimumSplitterTop = 1140;
    static constexpr int DefaultSplitterTop = 975;
    static constexpr int DefaultVSplitterLeft = 3270;
    static constexpr int ClosedColumnMark = 10000;

    // Rectangles in twips, relative to the client area.
    struct Geometry
    {
        QRect picToolbar;
        QRect picMainControlPanel;
        QRect cmdEditWords; // inside the column
        QRect picContainer;
        QRect lblNoOneRecord;
        QRect fraDataControlPanel;
        QRect imgSplitter;
        QRect imgVSplitter;
        QRect txtField[3]; // the twins share these places
        QRect picFieldTools[3];
    };

    // Smallest client size of a view (the caption is not part of it).
    static int minimumClientHeight(bool testView)
    {
        return testView ? MinimumTestHeight : MinimumEditingHeight;
    }

    // Form_Resize: lays everything out for a client size and view, keeping
    // the splitters where they are (within their limits).
    void resize(int clientWidth, int clientHeight, bool testView);
    // A drag of the horizontal splitter by y - 15 twips (y relative to it).
    void moveSplitter(int y);
    // A drag of the vertical splitter by x - 15 twips; it closes or opens
    // the transcription column.
    void moveVSplitter(int x);

    // The button column is as wide as the base layout says, or wider when its
    // captions need it (fonts differ between desktops); the editing panel
    // may need a width of its own. The window's minimum width grows so that
    // the word area keeps its base minimum.
    void setColumnWidth(int twips) { columnWidth = std::max(twips, int(ColumnWidth)); }
    void setPanelMinimumWidth(int twips) { panelMinimum = twips; }
    int columnWidthTwips() const { return columnWidth; }
    int minimumWidth() const
    {
        return std::max(MinimumWidth + columnWidth - ColumnWidth, panelMinimum + 240);
    }

    // Splitter positions as stored per dictionary; a VSplitter of 10000 (or
    // any place too far right) closes the column at the next layout.
    void setSplitters(int splitterTop, int vSplitterLeft);
    int splitterTop() const { return g.imgSplitter.top(); }
    int vSplitterLeft() const { return g.imgVSplitter.left(); }
    // The "VSplitter" value to store: the left, or 10000 with the column shut.
    int storedVSplitter() const
    {
        return pronounceShown ? g.imgVSplitter.left() : ClosedColumnMark;
    }
    bool isPronounceShown() const { return pronounceShown; }

    const Geometry& geometry() const { return g; }

private:
    Geometry g;
    bool pronounceShown = true;
    bool laidOut = false;
    int columnWidth = ColumnWidth;
    int panelMinimum = 0;
};
