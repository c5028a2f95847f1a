#pragma once

#include <QObject>

struct WindowParts;
enum class CheckAction;

// Every caption, tool tip and accessible name of the window in the
// interface language, and the window title.
class LanguageController : public QObject
{
    Q_OBJECT
public:
    explicit LanguageController(WindowParts& parts);

    // Sets every caption in the language of the settings in force.
    void applyLanguage();
    // `cmdCheck`'s caption for what it does now.
    void showCheckCaption(CheckAction action);
    // "Verbarium - <dictionary file stem>".
    void updateWindowTitle();
    // The empty-vocabulary message naming the current vocabulary.
    void updateEmptyMessage();

Q_SIGNALS:
    // The record counter's tip in the new language: "<current> ... <total>".
    void counterTextsChanged(const QString& current, const QString& total);
    // The move buttons' copy captions in the new language.
    void copyCaptionsChanged(const QString& copy, const QString& copyAll);
    // Every caption of the window's own controls is in the new language:
    // the other parts (menus, tray, tools) follow, then the layout takes
    // the new widths.
    void languageApplied();

private:
    void applyListNames();
    void applyFieldNames();
    void applyPanelCaptions();

    WindowParts& m_parts;
};
