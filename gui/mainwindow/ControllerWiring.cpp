#include "gui/mainwindow/ControllerWiring.h"

#include "core/Settings.h"
#include "gui/mainwindow/WindowControllers.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/AboutController.h"
#include "gui/mainwindow/controllers/DictionaryController.h"
#include "gui/mainwindow/controllers/FieldAppearanceController.h"
#include "gui/mainwindow/controllers/KeyCommandController.h"
#include "gui/mainwindow/controllers/KeyboardController.h"
#include "gui/mainwindow/controllers/LanguageController.h"
#include "gui/mainwindow/controllers/LayoutController.h"
#include "gui/mainwindow/controllers/OptionsController.h"
#include "gui/mainwindow/controllers/RecordsController.h"
#include "gui/mainwindow/controllers/SearchController.h"
#include "gui/mainwindow/controllers/SlideShowController.h"
#include "gui/mainwindow/controllers/SpeechController.h"
#include "gui/mainwindow/controllers/StatisticsController.h"
#include "gui/mainwindow/controllers/TestController.h"
#include "gui/mainwindow/controllers/TransferController.h"
#include "gui/mainwindow/controllers/TrayController.h"
#include "gui/mainwindow/controllers/ViewController.h"
#include "gui/mainwindow/controllers/VocabularyController.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/models/VocabularySelection.h"

#include <QAction>

namespace {

// The test and editing views: hiding, the edit's end, the way between the
// two views; the tray's side of hiding and showing.
void wireViews(const WindowParts& parts, const WindowControllers& c)
{
    ViewController* views = c.views;
    TestController* testing = parts.testing;
    SlideShowController* show = parts.slideShow;
    QObject::connect(views, &ViewController::hideRequested, testing,
                     &TestController::resetCheckedWords);
    QObject::connect(views, &ViewController::hideRequested, testing,
                     &TestController::settleAnswers);
    QObject::connect(views, &ViewController::hideRequested, c.tray, &TrayController::hideToTray);
    // To the tray: the editing view is left before the slide show's mode
    // gives way (leaving the editing view may set the show's mode up again).
    QObject::connect(c.tray, &TrayController::leavingForTray, views, &ViewController::leaveForTray);
    QObject::connect(c.tray, &TrayController::leavingForTray, show,
                     &SlideShowController::leaveForTray);
    QObject::connect(c.tray, &TrayController::windowShowing, parts.layout,
                     &LayoutController::fitToScreen);
    // The record drops the edit before the sound button reads it.
    QObject::connect(views, &ViewController::editCancelled, c.records,
                     &RecordsController::cancelPendingEdit);
    QObject::connect(views, &ViewController::editCancelled, c.speech,
                     &SpeechController::updateSoundButton);
    QObject::connect(views, &ViewController::testViewEntering, c.search,
                     &SearchController::clearFindBox);
    QObject::connect(views, &ViewController::editingViewShown, c.records,
                     &RecordsController::showPosition);
    QObject::connect(views, &ViewController::testViewLeft, show, &SlideShowController::stop);
    QObject::connect(views, &ViewController::nothingToShow, show, &SlideShowController::stop);
    QObject::connect(views, &ViewController::testViewEntered, testing,
                     &TestController::resetCheckedWords);
    QObject::connect(views, &ViewController::wordWantedAfterEditing, testing,
                     &TestController::showWordAfterEditing);
    QObject::connect(views, &ViewController::testViewReady, show,
                     &SlideShowController::restoreMode);
    QObject::connect(views, &ViewController::movingEnabled, c.vocabularies,
                     &VocabularyController::applyMoveImage);
    QObject::connect(views, &ViewController::viewHeightChosen, parts.layout,
                     &LayoutController::sizeForView);
    QObject::connect(views, &ViewController::viewSwitched, parts.layout,
                     &LayoutController::relayout);
    QObject::connect(parts.layout, &LayoutController::wordAreaPlaced, views,
                     &ViewController::applyTranscriptionVisibility);
}

// The vocabularies: a choice opens it, new lists are remembered, the
// target decides whether words can move.
void wireVocabularies(const WindowParts& parts, const WindowControllers& c)
{
    VocabularyController* vocabularies = c.vocabularies;
    QObject::connect(vocabularies, &VocabularyController::switching, parts.slideShow,
                     &SlideShowController::stop);
    QObject::connect(vocabularies, &VocabularyController::vocabularyChosen, c.dictionary,
                     &DictionaryController::openCurrentVocabulary);
    QObject::connect(vocabularies, &VocabularyController::movingAllowed, c.views,
                     &ViewController::enableMoving);
    QObject::connect(vocabularies, &VocabularyController::movingReconsidered, c.views,
                     &ViewController::enableMovingIfPossible);
    QObject::connect(c.dictionary, &DictionaryController::listsFilled, vocabularies,
                     &VocabularyController::listsFilled);
    QObject::connect(c.dictionary, &DictionaryController::listsFilled, c.language,
                     &LanguageController::updateWindowTitle);
}

// What follows the dictionary and the vocabulary opened.
void wireDictionary(const WindowParts& parts, const WindowControllers& c)
{
    DictionaryController* dictionary = c.dictionary;
    ViewController* views = c.views;
    FieldAppearanceController* appearance = parts.appearance;
    QObject::connect(dictionary, &DictionaryController::openingStarted, parts.slideShow,
                     &SlideShowController::stop);
    QObject::connect(dictionary, &DictionaryController::dictionaryClosing, appearance,
                     &FieldAppearanceController::saveAppearance);
    QObject::connect(dictionary, &DictionaryController::dictionaryListed, appearance,
                     &FieldAppearanceController::loadAppearance);
    LayoutController* layout = parts.layout;
    QObject::connect(dictionary, &DictionaryController::dictionaryOpened, layout,
                     [layout] { layout->dragVSplitter(15); });
    QObject::connect(dictionary, &DictionaryController::dictionaryOpened, c.search,
                     &SearchController::clearFindBox);
    QObject::connect(dictionary, &DictionaryController::vocabularyPrepared, c.language,
                     &LanguageController::updateEmptyMessage);
    QObject::connect(dictionary, &DictionaryController::vocabularyShown, views,
                     &ViewController::showEmptyVocabulary);
    QObject::connect(dictionary, &DictionaryController::sidesRequested, views,
                     [views](bool original, bool translation) {
                         views->showFields(original, translation, false);
                     });
    QObject::connect(dictionary, &DictionaryController::currentRecordChanged, c.records,
                     &RecordsController::showPosition);
    QObject::connect(dictionary, &DictionaryController::movingAllowed, views,
                     &ViewController::enableMoving);
    QObject::connect(dictionary, &DictionaryController::movingReconsidered, views,
                     &ViewController::enableMovingIfPossible);
    QObject::connect(dictionary, &DictionaryController::editInterrupted, views,
                     &ViewController::cancelEdit);
    // The dictionary's look.
    QObject::connect(appearance, &FieldAppearanceController::layoutRestored, parts.keyboard,
                     &KeyboardController::setFieldLayout);
    QObject::connect(appearance, &FieldAppearanceController::splittersRestored, layout,
                     &LayoutController::setSplitterPositions);
}

// The words of the editing view, and the words moved away.
void wireRecords(const WindowParts& parts, const WindowControllers& c)
{
    RecordsController* records = c.records;
    TestController* testing = parts.testing;
    ViewController* views = c.views;
    QObject::connect(c.search, &SearchController::wordFound, records,
                     &RecordsController::showPosition);
    QObject::connect(records, &RecordsController::positionShown, c.speech,
                     &SpeechController::updateSoundButton);
    QObject::connect(records, &RecordsController::wordEditStarting, testing,
                     &TestController::allowSelectAll);
    QObject::connect(records, &RecordsController::editStarted, views, &ViewController::startEdit);
    QObject::connect(records, &RecordsController::editAbandoned, views,
                     &ViewController::cancelEdit);
    QObject::connect(records, &RecordsController::newWordSaved, testing,
                     &TestController::afterWordSaved);
    QObject::connect(records, &RecordsController::wordSaved, views,
                     &ViewController::applyToolStates);
    QObject::connect(records, &RecordsController::wordRemoved, testing,
                     &TestController::afterWordDeleted);
    QObject::connect(records, &RecordsController::vocabularyEmptied, views,
                     [views] { views->enableMoving(false); });
    TransferController* transfer = parts.transfer;
    QObject::connect(transfer, &TransferController::wordMovedAway, records,
                     &RecordsController::afterWordRemoved);
    QObject::connect(transfer, &TransferController::editWanted, records,
                     &RecordsController::editCurrent);
    QObject::connect(transfer, &TransferController::currentVocabularyChanged, c.dictionary,
                     &DictionaryController::prepareVocabulary);
    QObject::connect(transfer, &TransferController::nextWordWanted, testing,
                     &TestController::popUpNow);
    // A learned word moved by itself leaves the vocabulary as a moved one does.
    QObject::connect(
        testing, &TestController::learnedWordMoved, records,
        [records](int position, qint32 id) { records->afterWordRemoved(position, id, false); });
}

// The test and the slide show: the sides shown, the words chosen, the
// show's keys; the options and the about box hold a running show.
void wireTesting(const WindowParts& parts, const WindowControllers& c)
{
    ViewController* views = c.views;
    TestController* testing = parts.testing;
    SlideShowController* show = parts.slideShow;
    const auto showSides = [views](bool original, bool translation) {
        views->showFields(original, translation, false);
    };
    QObject::connect(testing, &TestController::sidesRequested, views, showSides);
    QObject::connect(testing, &TestController::noWordToAsk, c.language,
                     &LanguageController::updateEmptyMessage);
    QObject::connect(testing, &TestController::noWordToAsk, views, [views] {
        views->showEmptyVocabulary(true);
        views->enableMoving(false);
    });
    QObject::connect(show, &SlideShowController::sidesRequested, views, showSides);
    QObject::connect(show, &SlideShowController::wordWanted, testing, &TestController::chooseWord);
    QObject::connect(show, &SlideShowController::sideWanted, testing, &TestController::chooseSide);
    QObject::connect(show, &SlideShowController::checkButtonPlaced, parts.layout,
                     &LayoutController::relayout);
    // Page Up and Page Down step the show as its buttons do.
    QObject::connect(c.keys, &KeyCommandController::rewindForwardPressed, show,
                     &SlideShowController::pressRewindForward);
    QObject::connect(c.keys, &KeyCommandController::rewindForwardReleased, show,
                     &SlideShowController::releaseRewindForward);
    QObject::connect(c.options, &OptionsController::aboutToOpen, show, &SlideShowController::pause);
    QObject::connect(c.options, &OptionsController::closed, show, [&parts, show] {
        // No words to show any more: the show ends instead of going on.
        if (parts.services.settings.values().WordsCount == 0)
            show->stop();
        else
            show->resume();
    });
    QObject::connect(c.about, &AboutController::aboutToOpen, show, &SlideShowController::pause);
    QObject::connect(c.about, &AboutController::closed, show, &SlideShowController::resume);
}

// The options dialog's changes that other parts take.
void wireOptions(const WindowParts& parts, const WindowControllers& c)
{
    OptionsController* options = c.options;
    QObject::connect(options, &OptionsController::languageChanged, c.language,
                     &LanguageController::applyLanguage);
    QObject::connect(options, &OptionsController::codingChosen, parts.appearance,
                     &FieldAppearanceController::setCoding);
    QObject::connect(options, &OptionsController::testSetRebuilt, c.records,
                     &RecordsController::showPosition);
}

// The parts that follow the interface language.
void wireLanguage(const WindowParts& parts, const WindowControllers& c)
{
    LanguageController* language = c.language;
    QObject::connect(language, &LanguageController::counterTextsChanged, c.records,
                     &RecordsController::setCounterTexts);
    QObject::connect(language, &LanguageController::copyCaptionsChanged, parts.transfer,
                     &TransferController::setCopyCaptions);
    VocabularyController* vocabularies = c.vocabularies;
    const VocabularySelection& chosen = parts.vocabulary;
    QObject::connect(language, &LanguageController::languageApplied, vocabularies,
                     [vocabularies, &chosen] { vocabularies->setMoveTip(chosen.target()); });
    QObject::connect(language, &LanguageController::languageApplied, c.search,
                     &SearchController::updateToolCaption);
    QObject::connect(language, &LanguageController::languageApplied, parts.appearance,
                     &FieldAppearanceController::updateMenuCaptions);
    QObject::connect(language, &LanguageController::languageApplied, c.speech,
                     &SpeechController::updateCaptions);
    QObject::connect(language, &LanguageController::languageApplied, parts.keyboard,
                     &KeyboardController::updateCaptions);
    QObject::connect(language, &LanguageController::languageApplied, c.tray,
                     &TrayController::updateMenuCaptions);
    QObject::connect(language, &LanguageController::languageApplied, c.tray,
                     &TrayController::updateTip);
    // Last: the button column and the panel take the new captions' widths.
    QObject::connect(language, &LanguageController::languageApplied, parts.layout,
                     &LayoutController::relayout);
}

// The statistics: from the toolbar and its key, and shown anew after an
// answer, another vocabulary or dictionary, another language.
void wireStatistics(const WindowParts& parts, const WindowControllers& c)
{
    StatisticsController* statistics = c.statistics;
    QObject::connect(parts.toolbars->action(QStringLiteral("Statistics")), &QAction::triggered,
                     statistics, &StatisticsController::open);
    QObject::connect(parts.testing, &TestController::answerRecorded, statistics,
                     &StatisticsController::refresh);
    QObject::connect(&parts.vocabulary, &VocabularySelection::currentChanged, statistics,
                     &StatisticsController::refresh, Qt::QueuedConnection);
    QObject::connect(c.dictionary, &DictionaryController::listsFilled, statistics,
                     &StatisticsController::refresh, Qt::QueuedConnection);
    QObject::connect(
        &parts.services.settings, &Settings::changed, statistics, [statistics](SettingKey key) {
            if (key == SettingKey::Language)
                statistics->retranslate();
            else if (key == SettingKey::DesiredRetention || key == SettingKey::LearnedAfter)
                statistics->refresh();
        });
}

// Words said when they pop up, after Check and in the slide show.
void wireSpeech(const WindowParts& parts, const WindowControllers& c)
{
    using Pronunciation::Moment;
    SpeechController* speech = c.speech;
    SlideShowController* show = parts.slideShow;
    QObject::connect(parts.testing, &TestController::wordPoppedUp, speech,
                     [speech](int question) { speech->speakAt(Moment::Popup, question); });
    QObject::connect(parts.testing, &TestController::answerRevealed, speech,
                     [speech](int question) { speech->speakAt(Moment::AfterCheck, question); });
    QObject::connect(show, &SlideShowController::questionShown, speech,
                     [speech](int question) { speech->speakAt(Moment::SlideQuestion, question); });
    QObject::connect(show, &SlideShowController::answerRevealed, speech,
                     [speech](int question) { speech->speakAt(Moment::SlideAnswer, question); });
    QObject::connect(show, &SlideShowController::stopped, speech, &SpeechController::stopSpeaking);
    // The show's waits last at least as long as the words it had said.
    QObject::connect(speech, &SpeechController::speakingChanged, show,
                     &SlideShowController::setSpeaking);
}

} // namespace

void wireControllers(const WindowParts& parts, const WindowControllers& controllers)
{
    wireViews(parts, controllers);
    wireVocabularies(parts, controllers);
    wireDictionary(parts, controllers);
    wireRecords(parts, controllers);
    wireTesting(parts, controllers);
    wireOptions(parts, controllers);
    wireLanguage(parts, controllers);
    wireStatistics(parts, controllers);
    wireSpeech(parts, controllers);
}
