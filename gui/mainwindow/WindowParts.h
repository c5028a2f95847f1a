#pragma once

#include "core/Settings.h"
#include "core/TextIds.h"

#include <QString>

#include <functional>

class AppearanceModel;
class Autostart;
class ButtonColumn;
class CheckActionState;
class DataControl;
class DocumentOpener;
class EditingPanel;
class FieldAppearanceController;
class FileDialogs;
class KeyboardController;
class FontChooser;
class KeyboardLayouts;
class LayoutController;
class MainToolBars;
class MainWindow;
class MessageBoxes;
class PopupCycle;
class RandomSource;
class SettingsStore;
class SlideShowController;
class SoundConverter;
class SoundPlayer;
class Speaker;
class TestController;
class Texts;
class TickSource;
class TransferController;
class TrayIcon;
class VocabularySelection;
class WindowState;
class WordArea;
struct SettingsRecord;

// What the main window is given by the composition root.
struct MainWindowServices
{
    SettingsStore& settingsStore;
    Settings& settings; // the settings in force, read at start-up
    const Texts& texts;
    MessageBoxes& messages;
    TrayIcon& tray;
    SoundPlayer& sound;
    DocumentOpener& documents;
    KeyboardLayouts& layouts;
    Autostart& autostart;
    TickSource& timer; // the popup cycle's 500 ms tick
    RandomSource& random;
    FileDialogs* files = nullptr; // New and Open; none: no dialog is shown
    TickSource* delay = nullptr;  // the search box's 50 ms pause; none: a timer of its own
    // The slide show's phases; none: a timer of its own.
    TickSource* slideShow = nullptr;
    // Seconds on a steady clock, for the search box's typing pause; none:
    // the system's steady clock.
    std::function<double()> clock = nullptr;
    FontChooser* fonts = nullptr; // the View page's font and colour dialogs; none: Qt's
    // Sounds of imported decks into wave files; none: such sounds are not taken.
    SoundConverter* soundConverter = nullptr;
    // Says words that have no recorded sound; none: such words stay silent.
    Speaker* speaker = nullptr;
};

// The parts of the main window that its controllers share: the services,
// the window state, the open dictionary, the popup cycle, the views and the
// few controllers whose results others need. Built once by MainWindow,
// which outlives every part.
struct WindowParts
{
    MainWindow& window;
    const MainWindowServices& services;
    WindowState& state;
    DataControl& data;
    // The open dictionary's field look, kept without widgets.
    AppearanceModel& looks;
    // What `cmdCheck` does now; its caption follows.
    CheckActionState& checkAction;
    // The current and the target vocabulary.
    VocabularySelection& vocabulary;
    // The popup cycle: when the window pops up, whether testing is on. Built
    // with the test controller, before any other controller that uses it.
    PopupCycle* cycle = nullptr;

    MainToolBars* toolbars = nullptr;
    WordArea* words = nullptr;
    ButtonColumn* buttons = nullptr;
    EditingPanel* panel = nullptr;

    // The controllers whose results others need (each one way; every
    // other controller only announces what happened, and MainWindow wires
    // it): the layout's model and measures, the test set's rebuild and the
    // kept selection, a word's copy, the fields' keyboard layouts and codings,
    // whether the slide show runs.
    LayoutController* layout = nullptr;
    TestController* testing = nullptr;
    TransferController* transfer = nullptr;
    KeyboardController* keyboard = nullptr;
    FieldAppearanceController* appearance = nullptr;
    SlideShowController* slideShow = nullptr;

    // The text of the interface language.
    QString text(TextId id) const;
};
