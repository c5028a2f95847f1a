// Applies the layout model's twips to the widgets: on every resize, on
// splitter drags, and for the size limits of each view.
#include "gui/mainwindow/FMain.h"

#include "core/Texts.h"

#include "gui/widgets/SplitterHandle.h"
#include "gui/widgets/VocabularyCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QWindow>

namespace {
// Twips a push button needs to show the longest of the texts `ids` whole in
// its own font and style.
int captionTwips(const Texts& texts, const QPushButton* button, std::initializer_list<int> ids,
                 int tpp)
{
    const QFontMetrics metrics(button->font());
    QStyleOptionButton option;
    option.initFrom(button);
    // The style's margins around a caption, without its minimum width.
    const int probe = 400;
    const int margins = button->style()
                            ->sizeFromContents(QStyle::CT_PushButton, &option,
                                               QSize(probe, metrics.height()), button)
                            .width() -
                        probe;
    int widest = 0;
    for (int id : ids) {
        // A missing text is logged where the caption is set.
        widest = std::max(widest, metrics.horizontalAdvance(Texts::textIn(texts.language(), id)));
    }
    return (widest + margins) * tpp;
}

// Widths (twips) in the editing panel: original values, or what the captions
// of the current language need.
struct PanelWidths
{
    int button, move0, move1;
    int minimum; // the panel width at which nothing overlaps
};

constexpr int PanelRow = 375;
constexpr int RecordsWidth = 720;
constexpr int ExtendedWidth = 165;

PanelWidths panelWidths(const Texts& texts, const FMain& w, int tpp)
{
    PanelWidths p;
    p.button = std::max(1125, captionTwips(texts, w.cmdEdit, {209, 210, 211}, tpp));
    p.move0 = std::max(1275, captionTwips(texts, w.cmdMove[0], {212}, tpp));
    p.move1 = std::max(1425, captionTwips(texts, w.cmdMove[1], {213}, tpp));
    const int row1 = RecordsWidth + 60 + 900 + 90 + PanelRow + 3 * p.button + 120;
    const int row2 =
        p.move0 + ExtendedWidth + 60 + p.move1 + ExtendedWidth + 60 + 1200 + 60 + 2 * p.button + 60;
    p.minimum = std::max(row1, row2);
    return p;
}
} // namespace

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
    setMinimumSize(mLayout.minimumWidth() / tpp, MainLayout::minimumClientHeight(mfTestView) / tpp);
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
    // Captions differ in width from language to language and from the
    // original font: the column and the panel widen to show them whole.
    const int tpp = twipsPerPixel();
    const int minimumWidth = mLayout.minimumWidth();
    mLayout.setColumnWidth(
        captionTwips(s.texts, cmdCheck, {201, 202, 203, 237, 238, 204, 124, 205, 206, 207, 208}, tpp));
    mLayout.setPanelMinimumWidth(panelWidths(s.texts, *this, tpp).minimum);
    if (mLayout.minimumWidth() != minimumWidth)
        ApplyMinimumSize();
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
    const int column = g.picMainControlPanel.width();
    for (QPushButton* button : {cmdMinimize, cmdAbout, cmdOptions})
        button->resize(column / tpp, button->height());
    // Check spans the column, or stands between rewind and forward.
    if (cmdCheck->x() == 0)
        cmdCheck->resize(column / tpp, cmdCheck->height());
    else
        cmdCheck->resize((column - 2 * MainLayout::RewFwdWidth) / tpp, cmdCheck->height());
    picRewFwd[1]->move((column - MainLayout::RewFwdWidth) / tpp, 0);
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
    ApplyTranscriptionVisibility();
    PlaceEditingPanel();
    setUpdatesEnabled(updates);
}

void FMain::PlaceEditingPanel()
{
    // Two rows inside the panel; the scroll bar and the target list take
    // what the buttons leave.
    const int w = mLayout.geometry().fraDataControlPanel.width();
    const PanelWidths widths = panelWidths(s.texts, *this, twipsPerPixel());
    const int rowHeight = PanelRow;
    const int row2 = 450;
    const int button = widths.button;
    const int delLeft = w - button;
    const int addLeft = delLeft - 60 - button;
    const int editLeft = addLeft - 60 - button;
    lblRecords->setGeometry(px(QRect(0, 0, RecordsWidth, rowHeight)));
    const int findLeft = editLeft - 90 - rowHeight;
    hsbRecords->setGeometry(px(QRect(780, 30, findLeft - 780, rowHeight - 60)));
    txtFind->setGeometry(px(QRect(780, 0, findLeft - 780, rowHeight)));
    cmdFind->setGeometry(px(QRect(findLeft, 0, rowHeight, rowHeight)));
    cmdEdit->setGeometry(px(QRect(editLeft, 0, button, rowHeight)));
    cmdAddNew->setGeometry(px(QRect(addLeft, 0, button, rowHeight)));
    cmdDelete->setGeometry(px(QRect(delLeft, 0, button, rowHeight)));

    const int move0 = widths.move0, move1 = widths.move1, ext = ExtendedWidth;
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
