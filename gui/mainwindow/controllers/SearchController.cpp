/*
 * Finds a word from the text typed in the editing panel's search box, and lets a character typed
 * on a button start such a search. An event tap on the box and the window's buttons sends focus
 * and key events to filterEvent, which passes the box's keys to findBoxKey. Character keys stamp
 * the key time and start the delay source. search runs on every tick and every text change, but
 * only acts once more than 0.15 s have passed since the last key, then tries ever shorter
 * beginnings, or endings, until one matches. The find tool switches between the box and the
 * records scroll bar and stores the choice in the settings.
 */
#include "gui/mainwindow/controllers/SearchController.h"

#include "core/AppSettings.h"
#include "core/QtTickSource.h"
#include "core/SearchText.h"
#include "gui/GuiLog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/FieldAppearanceController.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/widgets/Guards.h"
#include "resources/Resources.h"
#include "store/Recordset.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include <chrono>

namespace {
// Hands the events of watched objects to a function; true swallows one.
class EventTap : public QObject
{
public:
    using Handler = std::function<bool(QObject*, QEvent*)>;
    EventTap(QObject* parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) {}
    // Returning true keeps the event from reaching the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

// A key that types a visible character: the letters, digits and punctuation
// keys of any layout, the keypad's characters; not the space bar.
bool isCharacterKey(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = e->text();
    // More than two UTF-16 units cannot be one character; two leave room for a surrogate pair.
    if (text.isEmpty() || text.size() > 2)
        return false;
    const QChar c = text.at(0);
    // A high surrogate starts a character outside the basic plane, so it is accepted as printable.
    return !c.isSpace() && (c.isPrint() || c.isHighSurrogate());
}
} // namespace

SearchController::SearchController(WindowParts& parts)
    : QObject(&parts.window), m_parts(parts), m_delay(parts.services.delay)
{
    // Without an injected source, a Qt-based one owned by this controller is created.
    if (!m_delay)
        m_delay = new QtTickSource(this);
    m_delay->setInterval(50);
    m_delay->stop();
    connect(m_delay, &TickSource::tick, this, &SearchController::search);
    QLineEdit* box = parts.panel->findBox();
    // A text change also calls search at once. That call returns early because findBoxKey stamped
    // the key time just before, and the ticks take over.
    connect(box, &QLineEdit::textChanged, this, &SearchController::search);
    connect(parts.panel->findTool(), &QToolButton::clicked, this, &SearchController::switchTool);

    auto* tap = new EventTap(
        this, [this](QObject* watched, QEvent* event) { return filterEvent(watched, event); });
    box->installEventFilter(tap);
    // Only buttons that exist at construction get the tap, and check boxes are left out.
    for (QAbstractButton* button : parts.window.findChildren<QAbstractButton*>())
        if (!qobject_cast<QCheckBox*>(button))
            button->installEventFilter(tap);
}

bool SearchController::filterEvent(QObject* watched, QEvent* event)
{
    QLineEdit* box = m_parts.panel->findBox();
    if (watched == box) {
        if (event->type() == QEvent::FocusIn) {
            findBoxFocused();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = key->key();
            // Enter and the page keys are consumed so the box does not handle them itself; every
            // key still reaches findBoxKey.
            const bool handled = code == Qt::Key_Return || code == Qt::Key_Enter ||
                                 code == Qt::Key_PageUp || code == Qt::Key_PageDown;
            findBoxKey(code, key->modifiers(), isCharacterKey(key));
            return handled;
        }
        return false;
    }
    // A character typed while a button has the focus starts a search.
    if (event->type() == QEvent::KeyPress && isCharacterKey(static_cast<QKeyEvent*>(event)) &&
        !box->isHidden() && box->isEnabled()) {
        // The key is stored, not passed on. The focus change below calls findBoxFocused, which
        // types it into the emptied box.
        m_typeAhead = true;
        m_typeAheadKey = static_cast<QKeyEvent*>(event)->text();
        box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void SearchController::restoreTool()
{
    const qint16 stored = m_parts.services.settingsStore.readFind();
    // Any stored value other than the two tool codes gives the search box.
    setTool(stored == FindTool || stored == ListTool ? stored : FindTool);
}

void SearchController::setTool(int tool)
{
    EditingPanel& panel = *m_parts.panel;
    // Anything other than FindTool is stored as ListTool.
    m_parts.services.settingsStore.writeFind(qint16(tool == FindTool ? FindTool : ListTool));
    if (tool == FindTool) {
        panel.findBox()->show();
        panel.findBox()->raise();
        // While the box is shown the scroll bar takes no focus; with the list it takes keyboard
        // focus, and the box is emptied without a search. The icon shows the tool that a click
        // switches to.
        panel.records()->setFocusPolicy(Qt::NoFocus);
        panel.findTool()->setIcon(QIcon(Resources::findPicture(Resources::FindPictureList)));
    } else {
        panel.findBox()->hide();
        clearFindBox();
        panel.records()->setFocusPolicy(Qt::StrongFocus);
        panel.findTool()->setIcon(QIcon(Resources::findPicture(Resources::FindPictureSearch)));
    }
    updateToolCaption();
}

void SearchController::updateToolCaption()
{
    QToolButton* tool = m_parts.panel->findTool();
    const bool findShown = !m_parts.panel->findBox()->isHidden();
    // The tooltip names what a click switches to: the word list while the box is shown.
    tool->setToolTip(m_parts.text(findShown ? TextId::ListOfWords : TextId::WordsSearching));
    tool->setAccessibleName(tool->toolTip());
}

void SearchController::switchTool()
{
    EditingPanel& panel = *m_parts.panel;
    if (!panel.findBox()->isHidden()) {
        setTool(ListTool);
        panel.records()->setFocus();
    } else {
        setTool(FindTool);
        panel.findBox()->setFocus();
    }
}

void SearchController::clearFindBox()
{
    // Blocking the box's signals keeps clear from starting a search through textChanged.
    const QSignalBlocker quiet(m_parts.panel->findBox());
    m_parts.panel->findBox()->clear();
}

double SearchController::now() const
{
    const auto& clock = m_parts.services.clock;
    if (clock)
        return clock();
    // Steady: neither midnight nor a change of the system time moves it.
    using namespace std::chrono;
    // The steady clock's count is in seconds, the unit that search compares against 0.15.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SearchController::findBoxFocused()
{
    QLineEdit* box = m_parts.panel->findBox();
    if (m_typeAhead) {
        // For a type-ahead key, the box is emptied and the key time stamped as if the key had been
        // pressed in the box, then the key is inserted. The search fired by the insert returns
        // because it comes too soon.
        clearFindBox();
        // The key is typed into the box as if it had been pressed there.
        findBoxKey(0, Qt::NoModifier, true);
        box->insert(m_typeAheadKey);
        m_typeAhead = false;
    } else {
        // Focus arriving any other way selects the whole text, so typing replaces it.
        box->selectAll();
    }
}

void SearchController::findBoxKey(int key, Qt::KeyboardModifiers modifiers, bool character)
{
    Recordset* rs = m_parts.data.recordset();
    // Control must be held with Shift and Alt up; Meta is not checked.
    const bool ctrlAlone =
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
        Qt::ControlModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter empties the box silently, leaving the found word current.
        clearFindBox();
    } else if (key == Qt::Key_PageUp) {
        if (rs)
            skipOnError([&] {
                // Ctrl+Page Up goes to the first record; Page Up steps back one unless already on
                // the first.
                if (ctrlAlone)
                    rs->setAbsolutePosition(0);
                else if (rs->absolutePosition() > 0)
                    rs->movePrevious();
            });
    } else if (key == Qt::Key_PageDown) {
        if (rs)
            skipOnError([&] {
                // Ctrl+Page Down goes to the last record (count - 1); Page Down steps on one
                // unless already on the last.
                if (ctrlAlone)
                    rs->setAbsolutePosition(rs->recordCount() - 1);
                else if (rs->absolutePosition() < rs->recordCount() - 1)
                    rs->moveNext();
            });
    } else if (character) {
        // Only character keys restart the wait. The source keeps ticking until a search gets past
        // the pause.
        m_delay->start();
        m_lastKeyTime = now();
    }
}

void SearchController::search()
{
    // Example: with keys at 0.00 and 0.10 s, every call before 0.25 s returns, and the first tick
    // after that searches.
    const double since = now() - m_lastKeyTime;
    // Typing goes on: the search waits for a pause.
    if (since <= 0.15)
        return;
    // The source stops only once the pause is over; an early return keeps it ticking.
    m_delay->stop();
    Recordset* rs = m_parts.data.recordset();
    if (m_parts.state.recordCount() == 0 || !rs)
        return;
    // After searchableBeginning reduces the trimmed text, an empty result moves to the first word,
    // unless a type-ahead key is still pending.
    QString text = searchableBeginning(m_parts.panel->findBox()->text().trimmed());
    qsizetype n = text.length();
    if (n == 0) {
        if (!m_typeAhead)
            skipOnError([rs] { rs->moveFirst(); });
        return;
    }
    // The longest beginning some original has; an original read pseudo right
    // to left is typed from its end, and found by it.
    const bool byEnding = m_parts.appearance &&
                          m_parts.appearance->readingOrder(0) == ReadingOrder::PseudoRightToLeft;
    // Each pass searches and then drops the last character. With only "cat" present, "cats" fails
    // and "cat" matches. If not even the first character matches, the first word becomes current.
    while (n > 0) {
        bool found = false;
        try {
            // The data control's signals are blocked during each attempt, so wordFound is the only
            // notice of a hit.
            const QSignalBlocker quiet(&m_parts.data);
            if (byEnding)
                rs->findEnding(text, Recordset::Scan::First);
            else
                rs->findBeginning(text);
            found = !rs->noMatch();
        } catch (const std::exception& e) {
            qCInfo(lcWindow) << "search skipped:" << e.what();
        }
        --n;
        text.truncate(n);
        if (found) {
            Q_EMIT wordFound();
            return;
        }
    }
    skipOnError([rs] { rs->moveFirst(); });
}
