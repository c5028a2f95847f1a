/*
 * Turns the layout model's twip geometry into pixel geometry for the window's controls. relayout
 * is the centre of it. It measures the captions of the current language to set the widths of the
 * button column and the editing panel in the model, reapplies the minimum size when that width
 * changed, and stores the client size when the state tracks it. It then resizes the model and
 * places each control while repaints are held off. Splitter drags call relayout at once. Font,
 * screen and scale changes go through relayoutLater, which merges a burst into one queued pass
 * that first refreshes the splitters' twips per pixel and the minimum size.
 */
#include "gui/mainwindow/controllers/LayoutController.h"

#include "core/Texts.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/widgets/SplitterHandle.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

#include <algorithm>

namespace {
// Twips a push button needs to show the longest of the texts `ids` whole in
// its own font and style.
int captionTwips(const Texts& texts, const QPushButton* button, std::initializer_list<TextId> ids,
                 int tpp)
{
    // Measures in the button's own font, and asks its own style for the margins, so a button with
    // a larger font or another style gets a wider result.
    const QFontMetrics metrics(button->font());
    QStyleOptionButton option;
    option.initFrom(button);
    // The style's margins around a caption, without its minimum width.
    const int probe = 400;
    // The style is asked to size a caption `probe` pixels wide. Whatever it returns beyond `probe`
    // is frame and padding. E.g. 416 returned gives margins of 16.
    const int margins = button->style()
                            ->sizeFromContents(QStyle::CT_PushButton, &option,
                                               QSize(probe, metrics.height()), button)
                            .width() -
                        probe;
    int widest = 0;
    for (TextId id : ids) {
        // A missing text is logged where the caption is set.
        widest = std::max(widest, metrics.horizontalAdvance(Texts::textIn(texts.language(), id)));
    }
    // Pixels to twips. Widest text 60 px with margins 16 at 15 twips per pixel gives (60 + 16) *
    // 15 = 1140 twips.
    return (widest + margins) * tpp;
}

EditingPanel::Widths panelWidths(const Texts& texts, const EditingPanel& panel, int tpp)
{
    // The edit, add and delete buttons share one width, the widest of their three captions; each
    // move button is measured for its own caption alone.
    return EditingPanel::widthsFor(
        captionTwips(texts, panel.edit(), {TextId::Edit, TextId::AddNew, TextId::Delete}, tpp),
        captionTwips(texts, panel.move(0), {TextId::MoveTo}, tpp),
        captionTwips(texts, panel.move(1), {TextId::MoveAll}, tpp));
}
} // namespace

LayoutController::LayoutController(WindowParts& parts) : QObject(&parts.window), m_parts(parts)
{
    // The splitters turn drag positions into twips, so they need the scale before the first drag.
    for (SplitterHandle* splitter : {parts.words->splitter(), parts.words->vSplitter()})
        splitter->setTwipsPerPixel(twipsPerPixel());
    // A drag of the horizontal splitter moves it in the model first; relayout then places every
    // control for the new split.
    connect(parts.words->splitter(), &SplitterHandle::dragged, this, [this](int y) {
        m_layout.moveSplitter(y);
        relayout();
    });
    connect(parts.words->vSplitter(), &SplitterHandle::dragged, this,
            &LayoutController::dragVSplitter);
    // The desktop's font and the window's screen and scale.
    parts.window.installEventFilter(this);
}

bool LayoutController::eventFilter(QObject* watched, QEvent* event)
{
    // Only the window's own events are looked at. The filter never consumes one: it always returns
    // false, so the window still gets each event.
    if (watched != &m_parts.window)
        return false;
    switch (event->type()) {
    case QEvent::ApplicationFontChange:
    case QEvent::FontChange:
        relayoutLater();
        break;
    case QEvent::Show:
        // The native window exists from the first show on.
        if (QWindow* native = m_parts.window.windowHandle(); native && !m_screenWatched) {
            m_screenWatched = true;
            connect(native, &QWindow::screenChanged, this, [this](QScreen* screen) {
                followScreen(screen);
                relayoutLater();
            });
            // The first screen is followed at once; later moves come through screenChanged, which
            // also lays out again.
            followScreen(native->screen());
        }
        break;
    default:
        break;
    }
    return false;
}

void LayoutController::followScreen(QScreen* screen)
{
    // The old screen's connection is dropped first, so only the screen the window is on now can
    // trigger a relayout. A null screen leaves none.
    disconnect(m_screenScale);
    if (screen)
        m_screenScale = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                                &LayoutController::relayoutLater);
}

void LayoutController::relayoutLater()
{
    // Changes that arrive before the queued pass runs add nothing: one pass covers them all.
    if (m_relayoutPending)
        return;
    m_relayoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so a change raised during this pass schedules a new one
            // instead of being lost.
            m_relayoutPending = false;
            for (SplitterHandle* splitter : {m_parts.words->splitter(), m_parts.words->vSplitter()})
                splitter->setTwipsPerPixel(twipsPerPixel());
            applyMinimumSize();
            relayout();
        },
        Qt::QueuedConnection);
}

int LayoutController::twipsPerPixel() const
{
    return ::twipsPerPixel(&m_parts.window);
}

QRect LayoutController::pixels(const QRect& twips) const
{
    return twipsToPixels(twips, twipsPerPixel());
}

int LayoutController::clientWidthTwips() const
{
    return m_parts.window.width() * twipsPerPixel();
}

int LayoutController::clientHeightTwips() const
{
    return m_parts.window.height() * twipsPerPixel();
}

void LayoutController::setClientTwips(int widthTwips, int heightTwips)
{
    const int tpp = twipsPerPixel();
    // Integer division: 9010 twips at 15 per pixel give 600 pixels, the remainder dropped.
    m_parts.window.resize(widthTwips / tpp, heightTwips / tpp);
}

void LayoutController::applyMinimumSize()
{
    // The window's outer limits less the caption, which Qt keeps outside
    // the client area.
    const int tpp = twipsPerPixel();
    // Both limits come from the model in twips. The width depends on the measured captions; the
    // height depends on whether the test view is shown.
    m_parts.window.setMinimumSize(m_layout.minimumWidth() / tpp,
                                  MainLayout::minimumClientHeight(m_parts.state.isTestView()) /
                                      tpp);
}

void LayoutController::sizeForView(int clientHeight)
{
    applyMinimumSize();
    // The minimum comes first, so the new height is set against the limits of the view now shown.
    setClientTwips(clientWidthTwips(), clientHeight);
}

void LayoutController::centreOnScreen()
{
    MainWindow& window = m_parts.window;
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    // Centres the frame, caption included, on the work area, which leaves out areas such as a task
    // bar.
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void LayoutController::fitToScreen()
{
    MainWindow& window = m_parts.window;
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    // The frame is known once the window has been shown; before, it is none.
    const QSize frame = window.frameGeometry().size() - window.size();
    // Each dimension is bounded on its own: a window too wide only is narrowed and keeps its
    // height.
    const QSize fitted = window.size().boundedTo(available - frame);
    if (fitted != window.size())
        window.resize(fitted);
}

void LayoutController::setSplitterPositions(int splitterTop, int vSplitterLeft)
{
    m_layout.setSplitters(splitterTop, vSplitterLeft);
    relayout();
}

void LayoutController::dragVSplitter(int x)
{
    m_layout.moveVSplitter(x);
    relayout();
}

void LayoutController::relayout()
{
    MainWindow& window = m_parts.window;
    // Nothing is placed while minimized; the next resize lays the window out.
    if (window.isMinimized())
        return;
    const int tpp = twipsPerPixel();
    const Texts& texts = m_parts.services.texts;
    const int minimumWidth = m_layout.minimumWidth();
    // "Start" and "Stop" stand between rewind and forward.
    const QPushButton* check = m_parts.buttons->check();
    // The column fits the widest of the nine single-button captions, or the wider of Start and
    // Stop plus the two rewind and forward buttons beside it, whichever needs more.
    m_layout.setColumnWidth(std::max(
        captionTwips(texts, check,
                     {TextId::Check, TextId::Update, TextId::Next, TextId::Hide, TextId::Cancel,
                      TextId::About, TextId::Options, TextId::EditWords, TextId::TestView},
                     tpp),
        captionTwips(texts, check, {TextId::StartShow, TextId::StopShow}, tpp) +
            2 * MainLayout::RewFwdWidth));
    const EditingPanel::Widths widths = panelWidths(texts, *m_parts.panel, tpp);
    m_layout.setPanelMinimumWidth(widths.minimum);
    // The minimum width is compared with the value from before the new caption widths, and is
    // applied again only when they moved it.
    if (m_layout.minimumWidth() != minimumWidth)
        applyMinimumSize();
    WindowState& state = m_parts.state;
    if (state.tracksSize()) {
        // The client height: restoring it at the next start does not grow
        // the window by the caption each time.
        state.setSizeTwips(clientWidthTwips(), clientHeightTwips());
    }
    m_layout.resize(clientWidthTwips(), clientHeightTwips(), state.isTestView());
    const MainLayout::Geometry& g = m_layout.geometry();
    // Repaints are held off while each control is moved, and then set back to what they were, so a
    // caller that had them off keeps them off.
    const bool updates = window.updatesEnabled();
    window.setUpdatesEnabled(false);
    m_parts.toolbars->setGeometry(pixels(g.picToolbar));
    m_parts.buttons->setGeometry(pixels(g.picMainControlPanel));
    m_parts.buttons->editWords()->setGeometry(pixels(g.cmdEditWords));
    m_parts.buttons->fitToWidth(g.picMainControlPanel.width(), tpp);
    placeWordArea(g);
    m_parts.panel->setGeometry(pixels(g.fraDataControlPanel));
    // Whether the transcription fits is the layout's to say.
    Q_EMIT wordAreaPlaced();
    m_parts.panel->place(g.fraDataControlPanel.width(), widths, tpp);
    window.setUpdatesEnabled(updates);
}

void LayoutController::placeWordArea(const MainLayout::Geometry& g)
{
    WordArea& words = *m_parts.words;
    words.markFrame()->setGeometry(pixels(g.picContainer));
    // The mark box has a fixed twip rectangle, grown by one pixel on every side after conversion.
    words.markBox()->setGeometry(pixels(QRect(30, 45, 195, 195)).adjusted(-1, -1, 1, 1));
    words.emptyMessage()->setGeometry(pixels(g.lblNoOneRecord));
    words.splitter()->setGeometry(pixels(g.imgSplitter));
    words.vSplitter()->setGeometry(pixels(g.imgVSplitter));
    for (int i = 0; i < 3; ++i) {
        words.field(i)->setGeometry(pixels(g.txtField[i]));
        // Each field and its twin get the same rectangle, one over the other.
        words.twin(i)->setGeometry(pixels(g.txtField[i]));
        words.fieldTools(i)->setGeometry(pixels(g.picFieldTools[i]));
    }
}
