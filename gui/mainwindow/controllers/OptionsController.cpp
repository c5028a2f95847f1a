/*
 * Runs the options dialog modally and brings its results into the window. open refuses a second
 * dialog, notes the settings that shape the test set, holds the popup cycle back when opened from
 * the tray, and runs the dialog. Each "applied" from the dialog runs applyToWindow, which sets the
 * field looks, the mark box, the search font, the codings and the popup interval; a language
 * change passes straight on as a signal. After the dialog closes, the testing state is shown
 * again, and the test set is rebuilt only when a setting it depends on changed.
 */
#include "gui/mainwindow/controllers/OptionsController.h"

#include "core/AppSettings.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/FieldAppearanceController.h"
#include "gui/mainwindow/controllers/TestController.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/widgets/Guards.h"
#include "options/FontChooser.h"
#include "platform/TrayIcon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

OptionsController::OptionsController(WindowParts& parts) : QObject(&parts.window), m_parts(parts)
{
    // A chooser of its own is made only when the services bring none; the dialog then uses this
    // one.
    if (!parts.services.fonts)
        m_ownFonts = std::make_unique<QtFontChooser>();
    connect(parts.buttons->options(), &QPushButton::clicked, this,
            &OptionsController::openFromWindow);
}

OptionsController::~OptionsController() = default;

std::array<FieldSample, 3> OptionsController::fieldSamples() const
{
    std::array<FieldSample, 3> samples;
    for (int i = 0; i < 3; ++i) {
        // Each sample carries the field's current text, font, colours and coding, for the dialog's
        // previews of the three fields.
        const FieldLook look = m_parts.words->fieldLook(i);
        samples[i] = {m_parts.words->field(i)->toPlainText(), look.font, look.text, look.base,
                      m_parts.appearance->coding(i)};
    }
    return samples;
}

void OptionsController::open(bool fromTray)
{
    // A second call while the dialog runs only brings it to the front; the QPointer turns null
    // once the dialog is destroyed.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    Q_EMIT aboutToOpen();
    const MainWindowServices& services = m_parts.services;
    const SettingsRecord& settings = services.settings.values();
    // The values before the dialog, compared with the settings record after it closes to tell
    // whether the test set must be built anew.
    const qint16 whichBefore = settings.WhichWords;
    const qint16 countBefore = settings.WordsCount;
    const quint8 memoryBefore = settings.MemoryOrder;
    const qint16 retentionBefore = settings.DesiredRetention;
    PopupCycle& cycle = *m_parts.cycle;
    // Only when opened from the tray is the cycle suspended; showTestingState resumes it after the
    // dialog closes.
    if (fromTray)
        cycle.suspend();
    {
        OptionsDialog dialog(
            {services.settings, services.settingsStore, services.texts, services.autostart,
             services.documents, services.fonts ? *services.fonts : *m_ownFonts,
             QCoreApplication::applicationFilePath(),
             [this] {
                 return m_parts.services.messages.show(m_parts.text(TextId::DisableTestingQuestion),
                                                       MessageBoxes::Icon::Question,
                                                       MessageBoxes::Buttons::OkCancel) ==
                        MessageBoxes::Answer::Ok;
             }},
            fieldSamples(), &m_parts.window);
        // The dialog lives only in this block, so m_dialog is cleared and the connections end
        // before the test set is rebuilt below.
        m_dialog = &dialog;
        connect(&dialog, &OptionsDialog::languageChanged, this,
                &OptionsController::languageChanged);
        connect(&dialog, &OptionsDialog::applied, this, [this, &dialog] { applyToWindow(dialog); });
        dialog.exec();
        // Switched off with the interval kept for when it is switched on.
        if (dialog.disableTestingChosen() && cycle.isEnabled())
            cycle.toggleEnabled();
    }
    showTestingState();
    // The memory order fills the count mode's set by its own rule.
    const bool memoryChanged =
        settings.MemoryOrder != memoryBefore ||
        (settings.MemoryOrder != 0 && settings.DesiredRetention != retentionBefore);
    if (settings.WhichWords != whichBefore || settings.WordsCount != countBefore || memoryChanged)
        rebuildTestSet();
    Q_EMIT closed();
}

void OptionsController::applyToWindow(const OptionsDialog& dialog)
{
    const SettingsRecord& settings = m_parts.services.settings.values();
    WordArea& words = *m_parts.words;
    QCheckBox* mark = words.markBox();
    // With WhichWords 0 the mark box is always disabled. Otherwise it is enabled only when there
    // are records; with none, it stays as it was.
    if (settings.WhichWords == 0)
        mark->setEnabled(false);
    else if (m_parts.state.recordCount() != 0)
        mark->setEnabled(true);

    const std::array<FieldSample, 3> samples = dialog.samples();
    for (int i = 0; i < 3; ++i) {
        words.setFieldLook(i, {samples[i].font, samples[i].textColor, samples[i].baseColor});
    }
    // The search box looks for original words in their face.
    QLineEdit* find = m_parts.panel->findBox();
    // Only the family is taken from the original-words sample; the box keeps its own size and
    // style.
    QFont findFont = find->font();
    findFont.setFamily(samples[0].font.family());
    find->setFont(findFont);
    // The coding goes to the field, its twin and the search box together,
    // and into the dictionary's appearance file.
    for (int i = 0; i < 3; ++i)
        Q_EMIT codingChosen(i, samples[i].coding);

    // The interval is updated on each apply, without waiting for the dialog to close.
    m_parts.cycle->setSecTimes(settings.SecTimes);
}

void OptionsController::showTestingState()
{
    // The dialog opened from the tray held the popups back; the icon shows
    // whether testing is on now.
    if (m_parts.window.isVisible())
        return;
    PopupCycle& cycle = *m_parts.cycle;
    if (m_parts.services.tray.isShown())
        cycle.showStatusIcon();
    cycle.resume();
}

void OptionsController::rebuildTestSet()
{
    MainWindow& window = m_parts.window;
    UpdatesGuard frozen(&window);
    // The window's updates stay frozen for as long as `frozen` lives, through the rebuild and the
    // popup below.
    const bool empty = m_parts.testing->rebuildTestSet();
    // Testing switched off for want of test words comes back with them; one
    // the user switched off stays off.
    if (!empty && m_parts.state.recordCount() != 0 && !m_parts.cycle->isDisableCommandEnabled())
        m_parts.cycle->switchOn();
    // In the test view of a shown window, the next quiz comes at once from the new set.
    if (m_parts.state.isTestView() && window.isVisible())
        m_parts.cycle->popUpNow();
    Q_EMIT testSetRebuilt();
}
