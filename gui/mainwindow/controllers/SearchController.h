#pragma once

#include <QObject>

#include <Qt>

class TickSource;
struct WindowParts;

// The search box `txtFind`: finding a word by the beginning of its original
// as the user types (after a short pause, falling back to shorter
// beginnings), the page keys that step through the words from the box, a
// character typed on a button that starts a search, and `cmdFind`, which
// switches between the box and the scroll bar.
class SearchController : public QObject
{
    Q_OBJECT
public:
    // The stored tools of `cmdFind`.
    static constexpr int FindTool = 101;
    static constexpr int ListTool = 102;

    explicit SearchController(WindowParts& parts);

    // The tool stored in the settings; anything else is the search box.
    void restoreTool();
    void setTool(int tool);
    // Empties the box without starting a search.
    void clearFindBox();
    // The caption of `cmdFind` in the interface language.
    void updateToolCaption();

Q_SIGNALS:
    // A search made another word the current record.
    void wordFound();

private:
    void switchTool();
    void findBoxFocused();
    void findBoxKey(int key, Qt::KeyboardModifiers modifiers, bool character);
    void search();
    double now() const;
    bool filterEvent(QObject* watched, QEvent* event);

    WindowParts& m_parts;
    TickSource* m_delay;
    bool m_typeAhead = false;
    QString m_typeAheadKey;
    double m_lastKeyTime = 0;
};
