#pragma once

#include "core/TextIds.h"
#include "options/OptionsValue.h"

#include <QColor>
#include <QDialog>
#include <QFont>

#include <array>
#include <functional>

class Autostart;
class DocumentOpener;
class FontChooser;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class Settings;
class SettingsStore;
class Texts;

// The look of a word field as the View page shows and changes it.
struct FieldSample
{
    QString text; // the word shown; empty shows the field's name
    QFont font;
    QColor textColor;
    QColor baseColor;
    int coding = 0;
};

// The options dialog `FOptions`: four pages (Test, Timer, General, View)
// over the settings record. It knows no window: what OK changed reaches the
// program through applied(), languageChanged() and the accessors.
//
// The interface language changes and is stored as soon as the language
// list closes on another entry, whatever the dialog's end. A WordsCount
// above 95 is lowered when the dialog opens. OK corrects and stores the
// values (applyOptions); an interval of 0 min 0 s asks `confirmDisable`
// first and stays open when it answers false.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    struct Services
    {
        Settings& settings; // the settings in force; `texts` follows their Language
        SettingsStore& store;
        const Texts& texts;
        Autostart& autostart;
        DocumentOpener& documents;
        FontChooser& fonts;
        QString executable;                   // what the log-on entry starts
        std::function<bool()> confirmDisable; // the zero-interval question; true: switch off
    };
    enum Page
    {
        TestPage,
        TimerPage,
        GeneralPage,
        ViewPage
    };

    // `samples` are the word fields 0..2 (original, translation, transcription).
    OptionsDialog(const Services& services, const std::array<FieldSample, 3>& samples,
                  QWidget* parent = nullptr);

    // The samples as the View page shows them now.
    std::array<FieldSample, 3> samples() const;
    // OK ended on the zero interval and the user chose to switch testing off.
    bool disableTestingChosen() const { return m_disableTesting; }
    int currentPage() const;
    // Every caption in the language of the settings.
    void applyLanguage();
    void applyTestPageCaptions();
    void applyTimerPageCaptions();
    void applyGeneralPageCaptions();
    void applyViewPageCaptions();
    // A caption from the text table; a missing text leaves it as it was.
    void withText(TextId id, const std::function<void(const QString&)>& apply) const;
    void caption(QAbstractButton* button, TextId id) const;
    void label(QLabel* target, TextId id) const;
    void name(QWidget* widget, TextId id, const QString& prefix = QString()) const;

Q_SIGNALS:
    // The language was switched and stored; the dialog shows it already.
    void languageChanged();
    // OK stored the values; the samples are to be applied to the fields.
    void applied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Spin
    {
        QLineEdit* text = nullptr;
        QScrollBar* bar = nullptr;
    };

    QWidget* buildTestPage();
    QWidget* buildTimerPage();
    QWidget* buildGeneralPage();
    QWidget* buildViewPage();
    Spin makeSpin(QWidget* parent, const QString& name, int minimum, int maximum, int step,
                  int maxLength);
    void setSpinValue(const Spin& spin, int value);
    int spinValue(const Spin& spin) const;
    void secondsMoved(int secondsBar);
    void keepOneOfPair(QCheckBox* cleared, QCheckBox* partner);
    QLayout* buildMemoryRows(QWidget* page);
    // The controls of the memory order and learned words follow their boxes.
    void followMemoryBoxes();
    void showValue(const OptionsValue& value);
    OptionsValue readValue() const;
    void languageChosen(int index);
    void pressOk();
    void chooseFont(int field);
    void chooseColor(int field, bool back);
    void showSample(int field);
    void switchPage(int by);
    void openHelp();

    Services m_services;
    StartupEntry m_startup;
    std::array<FieldSample, 3> m_samples;
    bool m_disableTesting = false;

    QTabWidget* m_tabs = nullptr;
    // Test page.
    QCheckBox* m_original[2] = {};
    QCheckBox* m_translation[2] = {};
    QRadioButton* m_which[3] = {};
    QButtonGroup* m_whichGroup = nullptr;
    Spin m_wordsCount[2];
    QLabel* m_wordsLabel[2] = {};
    QLabel* m_showTranscription = nullptr;
    QCheckBox* m_random = nullptr;
    QCheckBox* m_setFocus = nullptr;
    // The learning memory. The history box shows the history kept while an
    // option that needs it is on; m_historyChoice is the user's own tick.
    QLabel* m_memoryHeading = nullptr;
    QCheckBox* m_keepHistory = nullptr;
    QCheckBox* m_memoryOrder = nullptr;
    QLabel* m_retentionLabel = nullptr;
    Spin m_retention;
    QCheckBox* m_moveLearned = nullptr;
    Spin m_learnedAfter;
    bool m_historyChoice = false;
    // Timer page.
    QLabel* m_timerHeading[2] = {};
    QLabel* m_everyLabel = nullptr;
    Spin m_minutes;
    QLabel* m_minutesLabel = nullptr;
    Spin m_seconds;
    QLabel* m_secondsLabel = nullptr;
    QLabel* m_waitLabel[2] = {};
    Spin m_wait[2];
    QLabel* m_msecLabel[2] = {};
    QCheckBox* m_wordLength = nullptr;
    // General page.
    QGroupBox* m_close = nullptr;
    QRadioButton* m_closeOption[2] = {};
    QCheckBox* m_startupBox = nullptr;
    QCheckBox* m_sounds = nullptr;
    QCheckBox* m_singleClick = nullptr;
    QGroupBox* m_speech = nullptr;
    QCheckBox* m_speakOnPopup = nullptr;
    QCheckBox* m_speakAfterCheck = nullptr;
    QCheckBox* m_speakInSlideShow = nullptr;
    QLabel* m_languageLabel = nullptr;
    QComboBox* m_language = nullptr;
    // View page, by field index.
    QLabel* m_sampleLabel[3] = {};
    QPlainTextEdit* m_sample[3] = {};
    QPushButton* m_fontButton[3] = {};
    QPushButton* m_foreButton[3] = {};
    QPushButton* m_backButton[3] = {};

    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
