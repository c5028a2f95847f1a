#include "gui/models/MainLayout.h"

#include <algorithm>

namespace {
int end(const QRect& r)
{
    return r.x() + r.width();
}
int bottom(const QRect& r)
{
    return r.y() + r.height();
}
} // namespace

void MainLayout::setSplitters(int splitterTop, int vSplitterLeft)
{
    g.imgSplitter.moveTop(splitterTop);
    g.imgVSplitter.moveLeft(vSplitterLeft);
}

void MainLayout::resize(int clientWidth, int clientHeight, bool testView)
{
    if (!laidOut) {
        // The default places, before the first layout.
        g.imgSplitter = QRect(180, g.imgSplitter.y() ? g.imgSplitter.y() : DefaultSplitterTop, 0,
                              SplitterHeight);
        g.imgVSplitter = QRect(g.imgVSplitter.x() ? g.imgVSplitter.x() : DefaultVSplitterLeft,
                               FieldTop, VSplitterWidth, 0);
        g.picFieldTools[0] = QRect(60, FieldTop, ToolsWidth, 0);
        g.picFieldTools[1] = QRect(60, 0, ToolsWidth, 0);
        g.picFieldTools[2] = QRect(0, FieldTop, ToolsWidth, 0);
        laidOut = true;
    }
    const int columnLeft = clientWidth - columnWidth - 90;
    g.picToolbar = QRect(0, 0, columnLeft - 90, ToolbarHeight);
    const int containerLeft = columnLeft - ContainerWidth - 105;
    const int w = containerLeft - FieldLeft + 15;
    g.txtField[0] = QRect(FieldLeft, FieldTop, w, g.txtField[0].height());
    g.txtField[1] = QRect(FieldLeft, g.txtField[1].y(), w, g.txtField[1].height());
    g.imgSplitter.setWidth(w);

    const int panelTop = testView ? clientHeight : clientHeight - EditingPanelHeight - 90;
    // The panel spans the client width (7125 of 7365 at the base size).
    g.fraDataControlPanel = QRect(120, panelTop, clientWidth - 240, EditingPanelHeight);
    const int columnHeight = panelTop - ColumnTop - 90;
    g.picMainControlPanel = QRect(columnLeft, ColumnTop, columnWidth, columnHeight);
    g.cmdEditWords = QRect(0, columnHeight - ButtonHeight, columnWidth, ButtonHeight);
    g.txtField[1].setHeight(panelTop - g.txtField[1].y() - 90);
    g.picContainer = QRect(containerLeft, FieldTop, ContainerWidth, panelTop - FieldTop - 90);
    g.lblNoOneRecord =
        QRect(60, FieldTop, w + ContainerWidth + ToolsWidth - 15, g.picContainer.height());
    moveVSplitter(15);
}

void MainLayout::moveVSplitter(int x)
{
    int left = std::max(g.imgVSplitter.x() + x - 15, FieldLeft + 600);
    const int containerLeft = g.picContainer.x();
    if (left + VSplitterWidth > containerLeft - ToolsWidth - 360) {
        left = containerLeft - 120;
        pronounceShown = false;
    } else {
        pronounceShown = true;
    }
    g.imgVSplitter.moveLeft(left);
    g.txtField[0].setWidth(left - FieldLeft);
    g.picFieldTools[2].moveLeft(left + VSplitterWidth);
    const int transcriptionLeft = end(g.picFieldTools[2]);
    g.txtField[2].moveLeft(transcriptionLeft);
    if (pronounceShown)
        g.txtField[2].setWidth(end(g.txtField[1]) - transcriptionLeft);
    moveSplitter(15);
}

void MainLayout::moveSplitter(int y)
{
    int top = g.imgSplitter.y() + y - 15;
    const int maxTop = g.fraDataControlPanel.y() - 840;
    if (top < MinimumSplitterTop)
        top = MinimumSplitterTop;
    else if (top > maxTop)
        top = maxTop;
    g.imgSplitter.moveTop(top);

    const int h0 = top - FieldTop;
    g.txtField[0] = QRect(FieldLeft, FieldTop, g.txtField[0].width(), h0);
    g.txtField[2] = QRect(g.txtField[2].x(), FieldTop, g.txtField[2].width(), h0);
    g.imgVSplitter.setHeight(h0);
    g.picFieldTools[0].setHeight(h0);
    g.picFieldTools[2].setHeight(h0);

    const int e = bottom(g.imgSplitter);
    const int h = maxTop - e + 750;
    g.txtField[1] = QRect(FieldLeft, e, g.txtField[1].width(), h);
    g.picFieldTools[1] = QRect(g.picFieldTools[1].x(), e, ToolsWidth, h);
}
