#pragma once

#include <QObject>

// What `cmdCheck` does when pressed; its caption follows from it.
enum class CheckAction
{
    Check,     // judge the typed answer
    Next,      // the answer is shown: on to the next word
    Update,    // save the word being edited or added
    StartShow, // the slide show waits to be started
    StopShow,  // the slide show runs
};

// The one owner of the button's action. Whoever changes the action sets it
// here; the caption and the click's handler follow from it.
class CheckActionState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    CheckAction action() const { return m_action; }
    void setAction(CheckAction action)
    {
        if (action == m_action)
            return;
        m_action = action;
        Q_EMIT changed(action);
    }
    bool isSlideShow() const
    {
        return m_action == CheckAction::StartShow || m_action == CheckAction::StopShow;
    }

Q_SIGNALS:
    void changed(CheckAction action);

private:
    CheckAction m_action = CheckAction::Check;
};
