#include "options/OptionsDialog.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/TextTable.h"
#include "core/Texts.h"
#include "options/FontChooser.h"
#include "options/OptionsLog.h"
#include "platform/DocumentOpener.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using namespace OptionsLimits;

template <typename W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + u'_' + QString::number(index);
}

// The language list changes the language only when its list closes on a
// chosen entry: keys and the wheel never step through it while it is shut,
// and Up or Down open it.
class LanguageList : public QComboBox
{
public:
    LanguageList(QWidget* parent, std::function<void(int)> chosen)
        : QComboBox(parent), m_chosen(std::move(chosen))
    {
        connect(this, &QComboBox::activated, this, [this](int index) {
            if (itemText(index) != m_textAtOpen)
                m_chosen(index);
        });
    }

    void showPopup() override
    {
        m_textAtOpen = currentText();
        QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (event->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier))
                break;
            showPopup();
            event->accept();
            return;
        default:
            // Type-ahead would switch the language without the list.
            if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
                event->key() != Qt::Key_Space) {
                event->accept();
                return;
            }
        }
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    std::function<void(int)> m_chosen;
    QString m_textAtOpen;
};

// A heading with the etched line that runs from it to the page's edge.
QWidget* heading(QWidget* parent, QLabel* label)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label->setParent(row);
    layout->addWidget(label);
    auto* line = new QFrame(row);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line, 1);
    return row;
}

void setButtonCaption(QAbstractButton* button, const QString& caption,
                      const QString& name = QString())
{
    button->setText(caption);
    button->setAccessibleName(name.isEmpty() ? caption : name);
}
} // namespace

OptionsDialog::OptionsDialog(const Services& services, const std::array<FieldSample, 3>& samples,
                             QWidget* parent)
    : QDialog(parent), m_services(services), m_startup{services.autostart, services.executable},
      m_samples(samples)
{
    setObjectName(QStringLiteral("FOptions"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (parent)
        setWindowIcon(parent->windowIcon());
    // Above every window when the program keeps itself on top; a question
    // it asks is its own child and shows above it.
    setWindowFlag(Qt::WindowStaysOnTopHint, services.settings.values().OnTop != 0);
    // The controls' 8.25-point font; the samples keep the fields' fonts.
    QFont controls = font();
    controls.setPointSizeF(8.25);
    setFont(controls);

    m_tabs = named(new QTabWidget(this), QStringLiteral("tabOptions"));
    m_tabs->addTab(buildTestPage(), QString());
    m_tabs->addTab(buildTimerPage(), QString());
    m_tabs->addTab(buildGeneralPage(), QString());
    m_tabs->addTab(buildViewPage(), QString());

    m_ok = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = named(new QPushButton(this), QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &OptionsDialog::pressOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // A fixed border that fits the captions of every language.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_startup.present = startupEntryPresent(services.store, services.autostart);
    services.settings.setValues(settingsAtOpening(services.settings.values()));
    showValue(OptionsValue::fromSettings(services.settings.values(), m_startup.present));
    for (int i = 0; i < 3; ++i)
        showSample(i);
    applyLanguage();
    m_tabs->setCurrentIndex(TestPage);
    // The dialog sees F1 and Ctrl+Tab before its controls do.
    qApp->installEventFilter(this);
}

OptionsDialog::Spin OptionsDialog::makeSpin(QWidget* parent, const QString& name, int minimum,
                                            int maximum, int step, int maxLength)
{
    Spin spin;
    spin.text = named(new QLineEdit(parent), QStringLiteral("txt") + name);
    spin.text->setMaxLength(maxLength);
    spin.text->setAlignment(Qt::AlignRight);
    const int digits = spin.text->fontMetrics().horizontalAdvance(QString(maxLength + 1, u'0'));
    spin.text->setFixedWidth(digits + 12);
    // The scroll bar runs negated, so that its up arrow raises the value.
    spin.bar = named(new QScrollBar(Qt::Vertical, parent), QStringLiteral("vsb") + name);
    spin.bar->setRange(-maximum, -minimum);
    spin.bar->setSingleStep(step);
    spin.bar->setPageStep(step);
    spin.bar->setFixedHeight(spin.text->sizeHint().height());
    spin.bar->setFocusPolicy(Qt::NoFocus);
    QLineEdit* text = spin.text;
    QScrollBar* bar = spin.bar;
    // A move of the bar writes its value into the box; typing never moves
    // the bar, so the next step starts from the bar and overwrites the text.
    connect(bar, &QScrollBar::valueChanged, text,
            [text](int raw) { text->setText(QString::number(-raw)); });
    text->setProperty("spinBar", QVariant::fromValue<QObject*>(bar));
    return spin;
}

void OptionsDialog::setSpinValue(const Spin& spin, int value)
{
    // A value outside the range leaves the bar where it was.
    if (-value >= spin.bar->minimum() && -value <= spin.bar->maximum()) {
        if (spin.bar->value() == -value)
            spin.text->setText(QString::number(value));
        spin.bar->setValue(-value);
    }
}

int OptionsDialog::spinValue(const Spin& spin) const
{
    return -spin.bar->value();
}

QWidget* OptionsDialog::buildTestPage()
{
    auto* page = named(new QWidget, QStringLiteral("fraTab_1"));
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 2; ++i) {
        m_original[i] = named(new QCheckBox(page), indexed("chkOriginal", i));
        m_translation[i] = named(new QCheckBox(page), indexed("chkTranslation", i));
        connect(m_original[i], &QCheckBox::toggled, this,
                [this, i] { keepOneOfPair(m_original[i], m_translation[i]); });
        connect(m_translation[i], &QCheckBox::toggled, this,
                [this, i] { keepOneOfPair(m_translation[i], m_original[i]); });
    }
    m_whichGroup = new QButtonGroup(page);
    for (int i = 0; i < 3; ++i) {
        m_which[i] = named(new QRadioButton(page), indexed("optWordsCount", i));
        m_whichGroup->addButton(m_which[i], i);
    }
    m_wordsCount[0] =
        makeSpin(page, QStringLiteral("WordsCount_0"), 0, MaxWordsCount, WordsCountStep, 2);
    m_wordsCount[1] = makeSpin(page, QStringLiteral("WordsCount_1"), 0, MaxAfterWordsCount, 1, 2);
    m_wordsLabel[0] = named(new QLabel(page), QStringLiteral("lblWordsCount_0"));
    m_wordsLabel[1] = named(new QLabel(page), QStringLiteral("lblWordsCount_1"));
    m_showTranscription = named(new QLabel(page), QStringLiteral("lblShowTranscription"));
    m_random = named(new QCheckBox(page), QStringLiteral("chkRandom"));
    m_setFocus = named(new QCheckBox(page), QStringLiteral("chkSetFocus"));
    // The count spin answers only to the third option, the checked-words
    // spin only to its box.
    connect(m_which[2], &QRadioButton::toggled, this, [this](bool on) {
        m_wordsCount[0].text->setEnabled(on);
        m_wordsCount[0].bar->setEnabled(on);
    });
    connect(m_setFocus, &QCheckBox::toggled, this, [this](bool on) {
        m_wordsCount[1].text->setEnabled(on);
        m_wordsCount[1].bar->setEnabled(on);
    });

    const auto spinRow = [](const Spin& spin, QLabel* label, QWidget* before = nullptr) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        if (before) {
            row->addWidget(before);
            row->addSpacing(4);
        }
        row->addWidget(spin.text);
        row->addWidget(spin.bar);
        row->addSpacing(6);
        row->addWidget(label);
        row->addStretch(1);
        return row;
    };
    grid->addWidget(m_original[0], 0, 0);
    grid->addWidget(m_translation[0], 1, 0);
    grid->addWidget(m_which[0], 0, 1);
    grid->addWidget(m_which[1], 1, 1);
    grid->addLayout(spinRow(m_wordsCount[0], m_wordsLabel[0], m_which[2]), 2, 1);
    grid->addWidget(m_showTranscription, 3, 0, 1, 2);
    auto* indent = new QVBoxLayout;
    indent->setContentsMargins(12, 0, 0, 0);
    indent->addWidget(m_original[1]);
    indent->addWidget(m_translation[1]);
    grid->addLayout(indent, 4, 0, 1, 2);
    grid->addWidget(m_random, 5, 0, 1, 2);
    grid->addWidget(m_setFocus, 6, 0, 1, 2);
    auto* after = spinRow(m_wordsCount[1], m_wordsLabel[1]);
    after->setContentsMargins(14, 0, 0, 0);
    grid->addLayout(after, 7, 0, 1, 2);
    grid->addLayout(buildMemoryRows(page), 8, 0, 1, 2);
    grid->setRowStretch(9, 1);
    return page;
}

QLayout* OptionsDialog::buildMemoryRows(QWidget* page)
{
    m_memoryHeading = named(new QLabel, QStringLiteral("lblLearningMemory"));
    m_keepHistory = named(new QCheckBox(page), QStringLiteral("chkKeepHistory"));
    m_memoryOrder = named(new QCheckBox(page), QStringLiteral("chkMemoryOrder"));
    m_retentionLabel = named(new QLabel(page), QStringLiteral("lblRetention"));
    m_retention = makeSpin(page, QStringLiteral("Retention"), MinRetention, MaxRetention, 1, 2);
    m_retentionLabel->setBuddy(m_retention.text);
    m_moveLearned = named(new QCheckBox(page), QStringLiteral("chkMoveLearned"));
    m_learnedAfter = makeSpin(page, QStringLiteral("LearnedAfter"), 1, MaxLearnedAfter, 1, 2);
    connect(m_keepHistory, &QCheckBox::toggled, this, [this](bool on) {
        if (m_keepHistory->isEnabled())
            m_historyChoice = on;
    });
    for (QCheckBox* box : {m_memoryOrder, m_moveLearned})
        connect(box, &QCheckBox::toggled, this, &OptionsDialog::followMemoryBoxes);

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 6, 0, 0);
    rows->addWidget(heading(page, m_memoryHeading));
    rows->addWidget(m_keepHistory);
    auto* order = new QHBoxLayout;
    order->setSpacing(0);
    order->addWidget(m_memoryOrder);
    order->addSpacing(16);
    order->addWidget(m_retentionLabel);
    order->addSpacing(6);
    order->addWidget(m_retention.text);
    order->addWidget(m_retention.bar);
    order->addStretch(1);
    rows->addLayout(order);
    auto* learned = new QHBoxLayout;
    learned->setSpacing(0);
    learned->addWidget(m_moveLearned);
    learned->addSpacing(4);
    learned->addWidget(m_learnedAfter.text);
    learned->addWidget(m_learnedAfter.bar);
    learned->addStretch(1);
    rows->addLayout(learned);
    return rows;
}

void OptionsDialog::followMemoryBoxes()
{
    const bool byMemory = m_memoryOrder->isChecked();
    const bool moving = m_moveLearned->isChecked();
    // The memory order replaces the random and the in-order choice.
    m_random->setEnabled(!byMemory);
    for (QWidget* w :
         {static_cast<QWidget*>(m_retention.text), static_cast<QWidget*>(m_retention.bar),
          static_cast<QWidget*>(m_retentionLabel)})
        w->setEnabled(byMemory);
    m_learnedAfter.text->setEnabled(moving);
    m_learnedAfter.bar->setEnabled(moving);
    // Both work from the history: it is kept while either is on.
    const bool needed = byMemory || moving;
    m_keepHistory->setEnabled(!needed);
    m_keepHistory->setChecked(needed || m_historyChoice);
}

QWidget* OptionsDialog::buildTimerPage()
{
    auto* page = named(new QWidget, QStringLiteral("fraTab_2"));
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 2; ++i)
        m_timerHeading[i] = named(new QLabel, indexed("lblTimer", i));
    m_everyLabel = named(new QLabel(page), QStringLiteral("lblShowWordsTestEvery"));
    m_minutes = makeSpin(page, QStringLiteral("Minute"), 0, MaxMinutes, 1, 2);
    m_minutesLabel = named(new QLabel(page), QStringLiteral("lblMinute"));
    // The seconds bar goes one step beyond each end, where it wraps.
    m_seconds = makeSpin(page, QStringLiteral("Seconds"), -SecondsStep, MaxSeconds + SecondsStep,
                         SecondsStep, 2);
    connect(m_seconds.bar, &QScrollBar::valueChanged, this,
            [this](int raw) { secondsMoved(-raw); });
    m_secondsLabel = named(new QLabel(page), QStringLiteral("lblSeconds"));
    m_waitLabel[0] = named(new QLabel(page), QStringLiteral("lblWaitAnswer"));
    m_waitLabel[1] = named(new QLabel(page), QStringLiteral("lblWaitBeforeNext"));
    for (int i = 0; i < 2; ++i) {
        m_wait[i] = makeSpin(page, indexed("MSeconds", i), MinWait, MaxWait, WaitStep, 4);
        m_msecLabel[i] = named(new QLabel(page), indexed("lblMSeconds", i));
    }
    m_wordLength = named(new QCheckBox(page), QStringLiteral("chkWordLength"));

    const auto spin = [](const Spin& s, QLabel* label) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(s.text);
        row->addWidget(s.bar);
        row->addSpacing(6);
        row->addWidget(label);
        return row;
    };
    grid->addWidget(heading(page, m_timerHeading[0]), 0, 0, 1, 3);
    grid->addWidget(m_everyLabel, 1, 0);
    grid->addLayout(spin(m_minutes, m_minutesLabel), 1, 1);
    grid->addLayout(spin(m_seconds, m_secondsLabel), 1, 2);
    grid->addWidget(heading(page, m_timerHeading[1]), 2, 0, 1, 3);
    grid->addWidget(m_waitLabel[0], 3, 0);
    grid->addLayout(spin(m_wait[0], m_msecLabel[0]), 3, 1, 1, 2);
    grid->addWidget(m_waitLabel[1], 4, 0);
    grid->addLayout(spin(m_wait[1], m_msecLabel[1]), 4, 1, 1, 2);
    grid->addWidget(m_wordLength, 5, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
    return page;
}

QWidget* OptionsDialog::buildGeneralPage()
{
    auto* page = named(new QWidget, QStringLiteral("fraTab_3"));
    auto* layout = new QVBoxLayout(page);
    m_close = named(new QGroupBox(page), QStringLiteral("fraClose"));
    auto* closeLayout = new QVBoxLayout(m_close);
    for (int i = 0; i < 2; ++i) {
        m_closeOption[i] = named(new QRadioButton(m_close), indexed("optClose", i));
        closeLayout->addWidget(m_closeOption[i]);
    }
    layout->addWidget(m_close);
    m_startupBox = named(new QCheckBox(page), QStringLiteral("chkStartup"));
    m_sounds = named(new QCheckBox(page), QStringLiteral("chkSoundEffects"));
    m_singleClick = named(new QCheckBox(page), QStringLiteral("chkSingleClick"));
    for (QCheckBox* box : {m_startupBox, m_sounds, m_singleClick})
        layout->addWidget(box);
    m_speech = named(new QGroupBox(page), QStringLiteral("fraSpeech"));
    auto* speechLayout = new QVBoxLayout(m_speech);
    m_speakOnPopup = named(new QCheckBox(m_speech), QStringLiteral("chkSpeakOnPopup"));
    m_speakAfterCheck = named(new QCheckBox(m_speech), QStringLiteral("chkSpeakAfterCheck"));
    m_speakInSlideShow = named(new QCheckBox(m_speech), QStringLiteral("chkSpeakInSlideShow"));
    for (QCheckBox* box : {m_speakOnPopup, m_speakAfterCheck, m_speakInSlideShow})
        speechLayout->addWidget(box);
    layout->addWidget(m_speech);
    m_languageLabel = named(new QLabel(page), QStringLiteral("lblLanguage"));
    m_language = named(new LanguageList(page, [this](int index) { languageChosen(index); }),
                       QStringLiteral("cboLanguage"));
    m_language->addItems({QString(), QString(), QString()});
    m_languageLabel->setBuddy(m_language);
    auto* row = new QHBoxLayout;
    row->addWidget(m_languageLabel);
    row->addWidget(m_language, 1);
    layout->addSpacing(6);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildViewPage()
{
    auto* page = named(new QWidget, QStringLiteral("fraTab_4"));
    auto* grid = new QGridLayout(page);
    // Original at the top, transcription in the middle, translation below.
    int row = 0;
    for (int i : {0, 2, 1}) {
        m_sampleLabel[i] = named(new QLabel, indexed("lblSample", i));
        m_sample[i] = named(new QPlainTextEdit(page), indexed("txtSample", i));
        m_sample[i]->setReadOnly(true);
        // 1725 x 675 twips, at the screen's resolution.
        const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
        m_sample[i]->setFixedSize(1725 * dpi / 1440, 675 * dpi / 1440);
        m_sample[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_sample[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_fontButton[i] = named(new QPushButton(page), indexed("cmdSampleFont", i));
        m_foreButton[i] = named(new QPushButton(page), indexed("cmdSampleForeColour", i));
        m_backButton[i] = named(new QPushButton(page), indexed("cmdSampleColour", i));
        for (QPushButton* b : {m_fontButton[i], m_foreButton[i], m_backButton[i]})
            b->setAutoDefault(false);
        connect(m_fontButton[i], &QPushButton::clicked, this, [this, i] { chooseFont(i); });
        connect(m_foreButton[i], &QPushButton::clicked, this, [this, i] { chooseColor(i, false); });
        connect(m_backButton[i], &QPushButton::clicked, this, [this, i] { chooseColor(i, true); });
        grid->addWidget(heading(page, m_sampleLabel[i]), row++, 0, 1, 4);
        grid->addWidget(m_sample[i], row, 0);
        grid->addWidget(m_fontButton[i], row, 1, Qt::AlignVCenter);
        grid->addWidget(m_foreButton[i], row, 2, Qt::AlignVCenter);
        grid->addWidget(m_backButton[i], row++, 3, Qt::AlignVCenter);
    }
    grid->setRowStretch(row, 1);
    return page;
}

void OptionsDialog::keepOneOfPair(QCheckBox* cleared, QCheckBox* partner)
{
    if (!cleared->isChecked() && !partner->isChecked())
        partner->setChecked(true);
}

void OptionsDialog::secondsMoved(int secondsBar)
{
    const PopupInterval next = PopupInterval::afterSecondsStep(spinValue(m_minutes), secondsBar);
    if (next.seconds == secondsBar && next.minutes == spinValue(m_minutes))
        return;
    setSpinValue(m_minutes, next.minutes);
    setSpinValue(m_seconds, next.seconds);
}

void OptionsDialog::showValue(const OptionsValue& v)
{
    m_original[0]->setChecked(v.testOriginal);
    m_translation[0]->setChecked(v.testTranslation);
    m_which[v.whichWords]->setChecked(true);
    const bool countMode = v.whichWords == 2;
    m_wordsCount[0].text->setEnabled(countMode);
    m_wordsCount[0].bar->setEnabled(countMode);
    setSpinValue(m_wordsCount[0], v.wordsCount.toInt());
    m_wordsCount[0].text->setText(v.wordsCount);
    m_original[1]->setChecked(v.showOriginal);
    m_translation[1]->setChecked(v.showTranslation);
    m_random->setChecked(v.randomOrder);
    m_setFocus->setChecked(v.setFocus);
    m_wordsCount[1].text->setEnabled(v.setFocus);
    m_wordsCount[1].bar->setEnabled(v.setFocus);
    setSpinValue(m_wordsCount[1], v.afterWordsCount.toInt());
    m_wordsCount[1].text->setText(v.afterWordsCount);
    m_historyChoice = v.keepHistory;
    m_keepHistory->setChecked(v.keepHistory);
    m_memoryOrder->setChecked(v.memoryOrder);
    setSpinValue(m_retention, v.desiredRetention.toInt());
    m_retention.text->setText(v.desiredRetention);
    m_moveLearned->setChecked(v.moveLearned);
    setSpinValue(m_learnedAfter, v.learnedAfter.toInt());
    m_learnedAfter.text->setText(v.learnedAfter);
    followMemoryBoxes();
    m_wordLength->setChecked(v.considerWordLength);
    m_startupBox->setChecked(v.startup);
    m_sounds->setChecked(v.soundEffects);
    m_singleClick->setChecked(v.singleClick);
    m_speakOnPopup->setChecked(v.speakOnPopup);
    m_speakAfterCheck->setChecked(v.speakAfterCheck);
    m_speakInSlideShow->setChecked(v.speakInSlideShow);
    setSpinValue(m_minutes, v.minutes.toInt());
    m_minutes.text->setText(v.minutes);
    setSpinValue(m_seconds, v.seconds.toInt());
    m_seconds.text->setText(v.seconds);
    for (int i = 0; i < 2; ++i) {
        const QString& wait = i == 0 ? v.msecBeforeAnswer : v.msecBeforeNext;
        setSpinValue(m_wait[i], wait.toInt());
        m_wait[i].text->setText(wait);
    }
    m_closeOption[v.hideToSysTray ? 1 : 0]->setChecked(true);
}

OptionsValue OptionsDialog::readValue() const
{
    OptionsValue v;
    v.testOriginal = m_original[0]->isChecked();
    v.testTranslation = m_translation[0]->isChecked();
    v.whichWords = std::max(0, m_whichGroup->checkedId());
    v.wordsCount = m_wordsCount[0].text->text();
    v.showOriginal = m_original[1]->isChecked();
    v.showTranslation = m_translation[1]->isChecked();
    v.randomOrder = m_random->isChecked();
    v.setFocus = m_setFocus->isChecked();
    v.afterWordsCount = m_wordsCount[1].text->text();
    v.keepHistory = m_historyChoice;
    v.memoryOrder = m_memoryOrder->isChecked();
    v.desiredRetention = m_retention.text->text();
    v.moveLearned = m_moveLearned->isChecked();
    v.learnedAfter = m_learnedAfter.text->text();
    v.minutes = m_minutes.text->text();
    v.seconds = m_seconds.text->text();
    v.msecBeforeAnswer = m_wait[0].text->text();
    v.msecBeforeNext = m_wait[1].text->text();
    v.considerWordLength = m_wordLength->isChecked();
    v.hideToSysTray = m_closeOption[1]->isChecked();
    v.startup = m_startupBox->isChecked();
    v.soundEffects = m_sounds->isChecked();
    v.singleClick = m_singleClick->isChecked();
    v.speakOnPopup = m_speakOnPopup->isChecked();
    v.speakAfterCheck = m_speakAfterCheck->isChecked();
    v.speakInSlideShow = m_speakInSlideShow->isChecked();
    return v;
}

void OptionsDialog::pressOk()
{
    OptionsValue value = readValue();
    const OptionsApplied result =
        applyOptions(value, m_services.settings.values(), m_services.store, m_startup);
    m_services.settings.setValues(result.settings);
    // The boxes show what was kept.
    m_wordsCount[1].text->setText(value.afterWordsCount);
    m_retention.text->setText(value.desiredRetention);
    m_learnedAfter.text->setText(value.learnedAfter);
    m_minutes.text->setText(value.minutes);
    m_seconds.text->setText(value.seconds);
    m_wait[0].text->setText(value.msecBeforeAnswer);
    m_wait[1].text->setText(value.msecBeforeNext);
    m_startupBox->setChecked(value.startup);
    Q_EMIT applied();
    if (!result.intervalZero) {
        accept();
        return;
    }
    // 0 min 0 s: testing is switched off instead, or the dialog stays open
    // with everything else stored.
    if (m_services.confirmDisable && m_services.confirmDisable()) {
        m_disableTesting = true;
        accept();
    }
}

void OptionsDialog::showSample(int i)
{
    const FieldSample& s = m_samples[i];
    QPlainTextEdit* sample = m_sample[i];
    sample->setFont(s.font);
    QPalette palette = sample->palette();
    if (s.textColor.isValid())
        palette.setColor(QPalette::Text, s.textColor);
    if (s.baseColor.isValid())
        palette.setColor(QPalette::Base, s.baseColor);
    sample->setPalette(palette);
}

std::array<FieldSample, 3> OptionsDialog::samples() const
{
    return m_samples;
}

void OptionsDialog::chooseFont(int i)
{
    FieldSample& s = m_samples[i];
    const std::optional<ChosenFont> chosen =
        m_services.fonts.chooseFont(this, {s.font, scriptOfCoding(s.coding)});
    if (!chosen)
        return;
    s.font = fieldFont(chosen->font);
    s.coding = codingOfScript(chosen->script, s.coding);
    showSample(i);
}

void OptionsDialog::chooseColor(int i, bool back)
{
    FieldSample& s = m_samples[i];
    QColor& colour = back ? s.baseColor : s.textColor;
    if (const std::optional<QColor> chosen = m_services.fonts.chooseColor(this, colour)) {
        colour = *chosen;
        showSample(i);
    }
}

int OptionsDialog::currentPage() const
{
    return m_tabs->currentIndex();
}

void OptionsDialog::switchPage(int by)
{
    const int count = m_tabs->count();
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + by + count) % count);
}

void OptionsDialog::openHelp()
{
    m_services.documents.open(Paths::helpPage(m_services.settings.values().Language, 3));
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // A spin's box steps its bar with Up and Down.
    if (auto* bar = qobject_cast<QScrollBar*>(watched->property("spinBar").value<QObject*>());
        bar && key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        bar->triggerAction(key->key() == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                    : QAbstractSlider::SliderSingleStepAdd);
        return true;
    }
    if (!widget || widget->window() != this || !widget->isWidgetType())
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        (mods & Qt::ControlModifier)) {
        const bool back = (mods & Qt::ShiftModifier) || key->key() == Qt::Key_Backtab;
        switchPage(back ? -1 : 1);
        return true;
    }
    if (key->key() == Qt::Key_F1 && !(mods & Qt::ControlModifier)) {
        openHelp();
        return true;
    }
    return false;
}

void OptionsDialog::languageChosen(int index)
{
    static const qint32 languages[] = {TextTable::Russian, TextTable::English, TextTable::German};
    if (index < 0 || index > 2)
        return;
    m_services.settings.change([index](SettingsRecord& s) { s.Language = languages[index]; });
    m_services.store.write(SettingKey::Language, m_services.settings.values());
    m_services.store.sync();
    applyLanguage();
    m_tabs->setCurrentIndex(GeneralPage);
    Q_EMIT languageChanged();
}

void OptionsDialog::applyLanguage()
{
    withText(TextId::OptionsTitle, [this](const QString& t) { setWindowTitle(t); });
    static const TextId tabs[] = {TextId::Test, TextId::Timer, TextId::General, TextId::View};
    for (int i = 0; i < 4; ++i)
        withText(tabs[i], [this, i](const QString& t) { m_tabs->setTabText(i, t); });
    applyTestPageCaptions();
    applyTimerPageCaptions();
    applyGeneralPageCaptions();
    applyViewPageCaptions();
    caption(m_cancel, TextId::Cancel);
    m_ok->setAccessibleName(m_ok->text());
}

void OptionsDialog::withText(TextId id, const std::function<void(const QString&)>& apply) const
{
    // A missing text leaves the caption as it was.
    try {
        apply(m_services.texts.text(id));
    } catch (const TextTable::TextNotFound& e) {
        qCWarning(lcOptions) << "caption left as it was:" << e.what();
    }
}

void OptionsDialog::caption(QAbstractButton* button, TextId id) const
{
    withText(id, [button](const QString& t) { setButtonCaption(button, t); });
}

void OptionsDialog::label(QLabel* target, TextId id) const
{
    withText(id, [target](const QString& t) { target->setText(t); });
}

void OptionsDialog::name(QWidget* widget, TextId id, const QString& prefix) const
{
    withText(id, [widget, &prefix](const QString& t) { widget->setAccessibleName(prefix + t); });
}

void OptionsDialog::applyTestPageCaptions()
{
    // The second pair is announced with its heading.
    label(m_showTranscription, TextId::ShowTranscriptionWith);
    caption(m_original[0], TextId::OriginalWords);
    caption(m_translation[0], TextId::Translation);
    withText(TextId::ShowTranscriptionWith, [&](const QString& shown) {
        for (auto [box, id] : {std::pair{m_original[1], TextId::OriginalWords},
                               std::pair{m_translation[1], TextId::Translation}})
            withText(id, [box, &shown](const QString& t) {
                setButtonCaption(box, t, shown + u' ' + t);
            });
    });
    caption(m_which[0], TextId::AllWords);
    caption(m_which[1], TextId::OnlyChosen);
    name(m_which[2], TextId::NumberOfWords);
    label(m_wordsLabel[0], TextId::WordsUnit);
    label(m_wordsLabel[1], TextId::CheckedWords);
    for (int i = 0; i < 2; ++i) {
        name(m_wordsCount[i].text, i == 0 ? TextId::WordsUnit : TextId::CheckedWords);
        name(m_wordsCount[i].bar, i == 0 ? TextId::WordsUnit : TextId::CheckedWords);
    }
    caption(m_setFocus, TextId::FocusHideAfter);
    caption(m_random, TextId::RandomOrder);
    label(m_memoryHeading, TextId::LearningMemory);
    caption(m_keepHistory, TextId::KeepAnswerHistory);
    caption(m_memoryOrder, TextId::ByMemory);
    label(m_retentionLabel, TextId::DesiredRetention);
    name(m_retention.text, TextId::DesiredRetention);
    name(m_retention.bar, TextId::DesiredRetention);
    caption(m_moveLearned, TextId::MoveLearnedAfter);
    name(m_learnedAfter.text, TextId::RightInARow);
    name(m_learnedAfter.bar, TextId::RightInARow);
}

void OptionsDialog::applyTimerPageCaptions()
{
    label(m_timerHeading[0], TextId::Test);
    label(m_everyLabel, TextId::ShowTestEvery);
    label(m_minutesLabel, TextId::Minutes);
    label(m_secondsLabel, TextId::Seconds);
    label(m_timerHeading[1], TextId::SlideShow);
    label(m_waitLabel[0], TextId::WaitBeforeAnswer);
    label(m_waitLabel[1], TextId::WaitBeforeNextWord);
    label(m_msecLabel[0], TextId::Milliseconds);
    label(m_msecLabel[1], TextId::Milliseconds);
    caption(m_wordLength, TextId::ConsiderWordLength);
    withText(TextId::ShowTestEvery, [&](const QString& every) {
        for (auto [spin, id] :
             {std::pair{&m_minutes, TextId::Minutes}, std::pair{&m_seconds, TextId::Seconds}})
            for (QWidget* w : {static_cast<QWidget*>(spin->text), static_cast<QWidget*>(spin->bar)})
                name(w, id, every + u' ');
    });
    static const TextId waits[] = {TextId::WaitBeforeAnswer, TextId::WaitBeforeNextWord};
    for (int i = 0; i < 2; ++i)
        withText(waits[i], [&](const QString& wait) {
            for (QWidget* w :
                 {static_cast<QWidget*>(m_wait[i].text), static_cast<QWidget*>(m_wait[i].bar)})
                name(w, TextId::Milliseconds, wait + u' ');
        });
}

void OptionsDialog::applyGeneralPageCaptions()
{
    withText(TextId::CloseButton, [this](const QString& t) { m_close->setTitle(t); });
    caption(m_closeOption[0], TextId::CloseExits);
    caption(m_closeOption[1], TextId::CloseHides);
    caption(m_startupBox, TextId::LoadAtStartup);
    caption(m_sounds, TextId::SoundEffects);
    caption(m_singleClick, TextId::SingleClickShows);
    withText(TextId::Speech, [this](const QString& t) {
        m_speech->setTitle(t);
        m_speech->setAccessibleName(t);
    });
    caption(m_speakOnPopup, TextId::SpeakOnPopup);
    caption(m_speakAfterCheck, TextId::SpeakAfterCheck);
    caption(m_speakInSlideShow, TextId::SpeakInSlideShow);
    label(m_languageLabel, TextId::InterfaceLanguage);
    name(m_language, TextId::InterfaceLanguage);
    static const TextId languages[] = {TextId::Russian, TextId::English, TextId::German};
    for (int i = 0; i < 3; ++i)
        withText(languages[i], [this, i](const QString& t) { m_language->setItemText(i, t); });
    const QSignalBlocker quiet(m_language);
    m_language->setCurrentIndex(m_services.settings.values().Language / 1000);
}

void OptionsDialog::applyViewPageCaptions()
{
    // One block per field, its buttons told apart by the field.
    static const TextId fieldNames[] = {TextId::OriginalWords, TextId::Translation,
                                        TextId::Transcription};
    for (int i = 0; i < 3; ++i) {
        withText(fieldNames[i], [&, i](const QString& field) {
            m_sampleLabel[i]->setText(field);
            m_sample[i]->setAccessibleName(field);
            for (auto [button, id] : {std::pair{m_fontButton[i], TextId::Font},
                                      std::pair{m_foreButton[i], TextId::ForeColor},
                                      std::pair{m_backButton[i], TextId::BackColor}})
                withText(id, [button, &field](const QString& t) {
                    setButtonCaption(button, t, t + QStringLiteral(": ") + field);
                });
            if (m_samples[i].text.trimmed().isEmpty())
                m_sample[i]->setPlainText(field);
            else if (m_sample[i]->toPlainText() != m_samples[i].text)
                m_sample[i]->setPlainText(m_samples[i].text);
        });
    }
}
