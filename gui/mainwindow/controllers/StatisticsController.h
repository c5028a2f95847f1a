#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class StatisticsWindow;
struct WindowParts;

// The statistics window of the current vocabulary, from the toolbar's
// `Statistics` (F9) and the tray's `mnuPopupStatistics`. The window, and
// with it the charts module, is built when it is first opened; its figures
// are computed anew at each opening and whenever the current vocabulary
// changes while it is shown. A hard word opened in it is announced for the
// main window to show in the editing view.
class StatisticsController : public QObject
{
    Q_OBJECT
public:
    explicit StatisticsController(WindowParts& parts);
    ~StatisticsController() override;

    void open();
    // The figures again, when the window is shown.
    void refresh();
    // The window's captions after a change of language; nothing before it exists.
    void retranslate();

Q_SIGNALS:
    // A word of the current vocabulary, by its id.
    void wordRequested(qint64 wordId);

private:
    void showFigures();

    WindowParts& m_parts;
    QPointer<StatisticsWindow> m_window;
    // The vocabulary the window shows.
    QString m_vocabulary;
};
