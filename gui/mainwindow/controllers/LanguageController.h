#pragma once

#include <QObject>

struct WindowParts;

// Every caption, tool tip and accessible name of the window in the
// interface language, and the window title.
class LanguageController : public QObject
{
    Q_OBJECT
public:
    explicit LanguageController(WindowParts& parts);

    // Sets every caption in the language of the settings in force. Buttons
    // that show a state in their caption (Check/Next/Update, Hide/Cancel)
    // keep that state.
    void applyLanguage();
    // "Verbarium - <dictionary file stem>".
    void updateWindowTitle();
    // The empty-vocabulary message naming the current vocabulary.
    void updateEmptyMessage();

private:
    void applyListNames();
    void applyFieldNames();
    void applyPanelCaptions();

    WindowParts& m_parts;
    // The language the captions were set in last.
    qint32 m_captionLanguage = 1000;
};
