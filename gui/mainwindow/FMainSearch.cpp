// The search box: finding a word by the beginning of its original as the
// user types, and the keys that step through the words from the box.
#include "gui/mainwindow/FMain.h"
#include "gui/widgets/Guards.h"

#include "core/SharedProcedures.h"
#include "core/QtTickSource.h"
#include "store/Recordset.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTime>

namespace {
// Hands the events of watched objects to a function; true swallows one.
class EventTap : public QObject
{
public:
    using Handler = std::function<bool(QObject*, QEvent*)>;
    EventTap(QObject* parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) {}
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
    if (text.isEmpty() || text.size() > 2)
        return false;
    const QChar c = text.at(0);
    return !c.isSpace() && (c.isPrint() || c.isHighSurrogate());
}

} // namespace

void FMain::ConnectSearch()
{
    tmrDelay = s.delay;
    if (!tmrDelay)
        tmrDelay = new QtTickSource(this);
    tmrDelay->setInterval(50);
    tmrDelay->stop();
    connect(tmrDelay, &TickSource::tick, this, &FMain::tmrDelay_Timer);
    connect(txtFind, &QLineEdit::textChanged, this, &FMain::txtFind_Change);

    auto* tap = new EventTap(this, [this](QObject* watched, QEvent* event) {
        if (watched == txtFind) {
            if (event->type() == QEvent::FocusIn) {
                txtFind_GotFocus();
            } else if (event->type() == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(event);
                const int code = key->key();
                const bool handled = code == Qt::Key_Return || code == Qt::Key_Enter ||
                                     code == Qt::Key_PageUp || code == Qt::Key_PageDown;
                txtFind_KeyDown(code, key->modifiers(), isCharacterKey(key));
                return handled;
            }
            return false;
        }
        // A character typed while a button has the focus starts a search.
        if (event->type() == QEvent::KeyPress && isCharacterKey(static_cast<QKeyEvent*>(event)) &&
            !txtFind->isHidden() && txtFind->isEnabled()) {
            mfTypeAhead = true;
            miTypeAheadKey = static_cast<QKeyEvent*>(event)->text();
            txtFind->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    });
    txtFind->installEventFilter(tap);
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (!qobject_cast<QCheckBox*>(button))
            button->installEventFilter(tap);
}

void FMain::txtFind_GotFocus()
{
    // The keyboard layout of the original field is activated here once the
    // window keeps the field layouts.
    if (mfTypeAhead) {
        mfFindChangeArmed = false;
        txtFind->clear();
        mfFindChangeArmed = true;
        // The key is typed into the box as if it had been pressed there.
        txtFind_KeyDown(0, Qt::NoModifier, true);
        txtFind->insert(miTypeAheadKey);
        mfTypeAhead = false;
    } else {
        txtFind->selectAll();
    }
}

void FMain::txtFind_KeyDown(int key, Qt::KeyboardModifiers shift, bool character)
{
    Recordset* rs = datDataBase.recordset();
    const bool ctrlAlone = (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                           Qt::ControlModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        mfFindChangeArmed = false;
        txtFind->clear();
        mfFindChangeArmed = true;
    } else if (key == Qt::Key_PageUp) {
        if (rs)
            skipOnError([&] {
                if (ctrlAlone)
                    rs->setAbsolutePosition(0);
                else if (rs->absolutePosition() > 0)
                    rs->movePrevious();
            });
    } else if (key == Qt::Key_PageDown) {
        if (rs)
            skipOnError([&] {
                if (ctrlAlone)
                    rs->setAbsolutePosition(rs->recordCount() - 1);
                else if (rs->absolutePosition() < rs->recordCount() - 1)
                    rs->moveNext();
            });
    } else if (character) {
        mlFindSelStart = txtFind->cursorPosition();
        tmrDelay->start();
        mdLastFindKey = s.timeOfDay ? s.timeOfDay() : QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    }
}

void FMain::tmrDelay_Timer()
{
    txtFind_Change();
}

void FMain::txtFind_Change()
{
    if (!mfFindChangeArmed) {
        mfFindChangeArmed = true;
        return;
    }
    // Originals read pseudo right to left are searched by their end once
    // the window keeps the fields' reading orders.
    const double now = s.timeOfDay ? s.timeOfDay() : QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    const double since = now - mdLastFindKey;
    // A negative span is a key typed before midnight.
    if (since >= 0 && since <= 0.15)
        return;
    tmrDelay->stop();
    Recordset* rs = datDataBase.recordset();
    if (mlRecNumber == 0 || !rs)
        return;
    QString text = txtFind->text().trimmed();
    qsizetype n = text.length();
    if (n == 0) {
        if (!mfTypeAhead)
            skipOnError([rs] { rs->moveFirst(); });
        return;
    }
    while (n > 0) {
        const QString criterion =
            QStringLiteral("original Like \"") + EscapeLikePattern(text) + QStringLiteral("*\"");
        mfRepositionArmed = false;
        bool found = false;
        try {
            rs->findFirst(criterion);
            found = !rs->noMatch();
        } catch (const std::exception&) {
            mfRepositionArmed = true;
        }
        --n;
        text.truncate(n);
        if (found) {
            datDataBase_Reposition();
            return;
        }
    }
    skipOnError([rs] { rs->moveFirst(); });
}
