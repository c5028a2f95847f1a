// Applies the layout model's twips to the widgets: on every resize, on
// splitter drags, and for the size limits of each view.
#include "mainwindow/FMain.h"

#include "app/MVerbarium.h"
#include "mainwindow/SplitterHandle.h"
#include "mainwindow/VocabularyCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

int FMain::twipsPerPixel() const
{
    const int dpi = logicalDpiY();
    return dpi > 0 ? std::max(1, 1440 / dpi) : 15;
}

QRect FMain::px(const QRect& twips) const
{
    const int tpp = twipsPerPixel();
    return QRect(twips.x() / tpp, twips.y() / tpp, twips.width() / tpp, twips.height() / tpp);
}

int FMain::clientWidthTwips() const
{
    return width() * twipsPerPixel();
}

int FMain::clientHeightTwips() const
{
    return height() * twipsPerPixel();
}

void FMain::setClientTwips(int widthTwips, int heightTwips)
{
    const int tpp = twipsPerPixel();
    resize(widthTwips / tpp, heightTwips / tpp);
}

void FMain::ApplyMinimumSize()
{
    // The window's outer limits less the caption, which Qt keeps outside
    // the client area.
    const int tpp = twipsPerPixel();
    setMinimumSize(MainLayout::MinimumWidth / tpp, MainLayout::minimumClientHeight(mfTestView) / tpp);
}

void FMain::setSplitterPositions(int splitterTop, int vSplitterLeft)
{
    mLayout.setSplitters(splitterTop, vSplitterLeft);
    Form_Resize();
}

void FMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void FMain::Form_Resize()
{
    if (!fraAllControls || isMinimized())
        return;
    if (mfTrackSize) {
        // The client height: restoring it at the next start does not grow
        // the window by the caption each time.
        mlHeight = clientHeightTwips();
        mlWidth = clientWidthTwips();
    }
    mLayout.resize(clientWidthTwips(), clientHeightTwips(), mfTestView);
    const MainLayout::Geometry& g = mLayout.geometry();
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    picToolbar->setGeometry(px(g.picToolbar));
    picMainControlPanel->setGeometry(px(g.picMainControlPanel));
    cmdEditWords->setGeometry(px(g.cmdEditWords));
    picContainer->setGeometry(px(g.picContainer));
    chkTest->setGeometry(px(QRect(30, 45, 195, 195)).adjusted(-1, -1, 1, 1));
    lblNoOneRecord->setGeometry(px(g.lblNoOneRecord));
    fraDataControlPanel->setGeometry(px(g.fraDataControlPanel));
    imgSplitter->setGeometry(px(g.imgSplitter));
    imgVSplitter->setGeometry(px(g.imgVSplitter));
    for (int i = 0; i < 3; ++i) {
        txtField[i]->setGeometry(px(g.txtField[i]));
        txtField[i + 10]->setGeometry(px(g.txtField[i]));
        picFieldTools[i]->setGeometry(px(g.picFieldTools[i]));
    }
    const bool columnOpen = mLayout.isPronounceShown();
    MVerbarium::gbPronounceShown = columnOpen ? 1 : 0;
    ApplyTranscriptionVisibility();
    PlaceEditingPanel();
    setUpdatesEnabled(updates);
}

void FMain::PlaceEditingPanel()
{
    // Two rows inside the panel; the scroll bar and the target list take
    // what the buttons leave.
    const int w = mLayout.geometry().fraDataControlPanel.width();
    const int rowHeight = 375;
    const int row2 = 450;
    const int button = 1125;
    const int delLeft = w - button;
    const int addLeft = delLeft - 60 - button;
    const int editLeft = addLeft - 60 - button;
    lblRecords->setGeometry(px(QRect(0, 0, 720, rowHeight)));
    const int findLeft = editLeft - 90 - rowHeight;
    hsbRecords->setGeometry(px(QRect(780, 30, findLeft - 780, rowHeight - 60)));
    txtFind->setGeometry(px(QRect(780, 0, findLeft - 780, rowHeight)));
    cmdFind->setGeometry(px(QRect(findLeft, 0, rowHeight, rowHeight)));
    cmdEdit->setGeometry(px(QRect(editLeft, 0, button, rowHeight)));
    cmdAddNew->setGeometry(px(QRect(addLeft, 0, button, rowHeight)));
    cmdDelete->setGeometry(px(QRect(delLeft, 0, button, rowHeight)));

    const int move0 = 1275, move1 = 1425, ext = 165;
    cmdMove[0]->setGeometry(px(QRect(0, row2, move0, rowHeight)));
    cmdMove[1]->setGeometry(px(QRect(move0 + ext + 60, row2, move1, rowHeight)));
    picExtendedMove->setGeometry(px(QRect(move0, row2, move1 + 2 * ext + 60, rowHeight)));
    picExtendedMove->lower();
    imgExtendedMove[0]->setGeometry(px(QRect(0, 0, ext, rowHeight)));
    imgExtendedMove[1]->setGeometry(px(QRect(move1 + ext + 60, 0, ext, rowHeight)));
    const int comboLeft = move0 + ext + 60 + move1 + ext + 60;
    cmdAddNewVocabulary->setGeometry(px(QRect(addLeft, row2, button, rowHeight)));
    cmdDeleteVocabulary->setGeometry(px(QRect(delLeft, row2, button, rowHeight)));
    cboUserVocabs->setGeometry(px(QRect(comboLeft, row2, addLeft - 60 - comboLeft, rowHeight)));
}
