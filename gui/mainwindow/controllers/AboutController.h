#pragma once

#include <QObject>
#include <QPointer>

class AboutBox;

struct WindowParts;

// Opens the about box: modal over the shown window from its About...
// button, without blocking from the tray menu, where no popup comes while
// the box is open.
class AboutController : public QObject
{
    Q_OBJECT
public:
    explicit AboutController(WindowParts& parts);

    void openFromWindow();
    void openFromTray();

Q_SIGNALS:
    // The box opens from the window: a running slide show pauses here.
    void aboutToOpen();
    // That box closed.
    void closed();

private:
    bool raiseOpenBox();
    bool onTop() const;

    WindowParts& m_parts;
    // The box while it is open: a second opener brings it to the front.
    QPointer<AboutBox> m_box;
};
