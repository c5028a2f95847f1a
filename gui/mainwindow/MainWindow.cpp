#include "gui/mainwindow/MainWindow.h"

#include "core/Settings.h"
#include "core/Texts.h"
#include "core/TickSource.h"
#include "gui/mainwindow/ControllerWiring.h"
#include "gui/mainwindow/controllers/AboutController.h"
#include "gui/mainwindow/controllers/DictionaryController.h"
#include "gui/mainwindow/controllers/FieldAppearanceController.h"
#include "gui/mainwindow/controllers/KeyCommandController.h"
#include "gui/mainwindow/controllers/KeyboardController.h"
#include "gui/mainwindow/controllers/LanguageController.h"
#include "gui/mainwindow/controllers/LayoutController.h"
#include "gui/mainwindow/controllers/OptionsController.h"
#include "gui/mainwindow/controllers/PageCheckController.h"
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
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/MainLayout.h"
#include "gui/widgets/DefaultButtonKeys.h"
#include "gui/widgets/Guards.h"
#include "gui/widgets/VocabularyCombo.h"
#include "platform/TrayIcon.h"
#include "resources/Resources.h"
#include "store/Recordset.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString WindowParts::text(TextId id) const
{
    return services.texts.text(id);
}

MainWindow::MainWindow(const MainWindowServices& services,
                       const SettingsStore::StartupValues& startup, QWidget* parent)
    : QMainWindow(parent), m_services(services),
      m_vocabulary(services.settings.values().TableName, services.settings.values().ToTableName),
      m_parts{*this, m_services, m_state, m_data, m_looks, m_checkAction, m_vocabulary}
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Verbarium"));
    setWindowIcon(Resources::applicationIcon());
    // The window keeps the size the user gives it: no maximize button.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_state.setSizeTwips(startup.width, startup.height);
    m_state.setDatabaseName(startup.databaseName);
    // The words shown and tested are those of the current vocabulary.
    connect(&m_vocabulary, &VocabularySelection::currentChanged, &m_data,
            &DataControl::setRecordSource);
}

MainWindow::~MainWindow()
{
    // The bound fields go before the widgets they show.
    m_owned.clear();
    m_data.close();
}

bool MainWindow::load()
{
    // The tray icon goes up first; clicks on it are ignored until loading
    // has finished.
    m_state.setLoaded(false);
    auto* tray = new TrayController(m_parts);
    m_owned.emplace_back(tray);
    m_wired.tray = tray;
    tray->addStartingIcon();
    // The dialogs belong to the window, built when first needed.
    connect(tray, &TrayController::optionsRequested, this, [this] {
        ensureBuilt();
        m_wired.options->openFromTray();
    });
    connect(tray, &TrayController::aboutRequested, this, [this] {
        ensureBuilt();
        m_wired.about->openFromTray();
    });
    // The statistics window needs no views: it and its charts are built
    // when first opened.
    m_wired.statistics = new StatisticsController(m_parts);
    m_owned.emplace_back(m_wired.statistics);
    connect(tray, &TrayController::statisticsRequested, m_wired.statistics,
            &StatisticsController::open);
    connect(m_wired.statistics, &StatisticsController::wordRequested, this,
            &MainWindow::openWordForEditing);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // A program resting in the tray needs the dictionary, the test set and
    // the popup cycle, not the views: those are built when the window is
    // first needed, so that the hidden start loads no fonts.
    m_parts.testing = new TestController(m_parts, *tray);
    m_owned.emplace_back(m_parts.testing);
    m_parts.cycle = &m_parts.testing->cycle();
    m_wired.dictionary = new DictionaryController(m_parts);
    m_owned.emplace_back(m_wired.dictionary);
    m_owned.emplace_back(new PageCheckController(m_parts));
    m_parts.testing->start();
    // The dictionary comes after the tray icon, so that an error reported
    // while opening it already has the program visible in the tray.
    if (m_wired.dictionary->openAtStartup())
        m_state.setLoaded(true);
    if (!m_loadFailed && !m_unloaded)
        tray->keepInTaskBarWithoutTray();
    return !m_loadFailed;
}

void MainWindow::openGivenFile(const QString& path)
{
    if (m_unloaded || !m_state.isLoaded())
        return;
    ensureBuilt();
    m_parts.cycle->popUpNow();
    if (!isVisible())
        setVisible(true);
    raise();
    activateWindow();
    m_wired.dictionary->newOrOpen(QStringLiteral("Open"), path);
}

void MainWindow::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    buildViews();
    const auto add = [this](auto* controller) {
        m_owned.emplace_back(controller);
        return controller;
    };
    m_parts.layout = add(new LayoutController(m_parts));
    m_wired.language = add(new LanguageController(m_parts));
    m_wired.views = add(new ViewController(m_parts));
    m_wired.dictionary->attachViews();
    m_wired.vocabularies = add(new VocabularyController(m_parts));
    m_wired.records = add(new RecordsController(m_parts));
    m_wired.search = add(new SearchController(m_parts));
    m_parts.transfer = add(new TransferController(m_parts));
    m_parts.testing->attachViews();
    m_parts.keyboard = add(new KeyboardController(m_parts));
    m_parts.appearance = add(new FieldAppearanceController(m_parts));
    m_wired.speech = add(new SpeechController(m_parts));
    m_parts.slideShow = add(new SlideShowController(m_parts));
    m_wired.keys = add(new KeyCommandController(m_parts));
    m_wired.options = add(new OptionsController(m_parts));
    m_wired.about = add(new AboutController(m_parts));
    wireControllers(m_parts, m_wired);

    const SettingsRecord& settings = m_services.settings.values();
    followVocabularies();
    m_wired.search->restoreTool();
    if (settings.WhichWords == 0)
        m_parts.words->markBox()->setEnabled(false);
    m_wired.views->showPin();
    connect(&m_services.settings, &Settings::changed, this, [this](SettingKey key) {
        if (key == SettingKey::OnTop) {
            m_wired.views->showPin();
            applyOnTop();
        }
    });
    connect(m_parts.buttons->check(), &QPushButton::clicked, this, &MainWindow::checkClicked);
    connect(&m_checkAction, &CheckActionState::changed, m_wired.language,
            &LanguageController::showCheckCaption);
    m_wired.language->applyLanguage();

    m_state.setTrackSize(false);
    m_parts.layout->applyMinimumSize();
    m_parts.layout->setClientTwips(m_state.widthTwips(), m_state.heightTwips());
    // Already where the first show puts it, for the flight from the tray.
    m_parts.layout->centreOnScreen();
    m_state.setTrackSize(true);
    m_parts.layout->relayout();
    m_wired.views->applyToolStates();
    m_wired.dictionary->presentAtStartup();
}

void MainWindow::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QMainWindow::setVisible(visible);
}

void MainWindow::buildViews()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("fraAllControls"));
    setCentralWidget(client);
    m_parts.toolbars = new MainToolBars(client);
    m_parts.words = new WordArea(client);
    m_parts.buttons = new ButtonColumn(client, twipsPerPixel(this));
    m_parts.panel = new EditingPanel(client);

    // The controls' 8.25-point font (scaled by the screen's DPI); the word
    // fields and the search box keep the font they are given.
    QFont controls = font();
    controls.setPointSizeF(8.25);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_parts.toolbars, m_parts.buttons, m_parts.panel,
                                         m_parts.words->emptyMessage(), m_parts.words->markFrame()})
        w->setFont(controls);
    m_parts.panel->findBox()->setFont(font());
    QFont small = controls;
    small.setPointSizeF(controls.pointSizeF() * 0.8);
    m_parts.panel->recordsLabel()->setFont(small);
    setDefaultButton(m_parts.buttons->check());
    setCancelButton(m_parts.buttons->minimize());
    new DefaultButtonKeys(
        this, [this] { return m_defaultButton; }, [this] { return m_cancelButton; });
}

void MainWindow::followVocabularies()
{
    VocabularyCombo* current = m_parts.toolbars->vocabularyList();
    VocabularyCombo* target = m_parts.panel->targetList();
    current->setToolTip(m_vocabulary.current());
    target->setToolTip(m_vocabulary.target());
    connect(&m_vocabulary, &VocabularySelection::currentChanged, current, &QWidget::setToolTip);
    connect(&m_vocabulary, &VocabularySelection::currentChanged, m_wired.language,
            &LanguageController::updateEmptyMessage);
    connect(&m_vocabulary, &VocabularySelection::targetChanged, target, &QWidget::setToolTip);
    connect(&m_vocabulary, &VocabularySelection::targetChanged, m_wired.vocabularies,
            &VocabularyController::setMoveTip);
}

void MainWindow::openWordForEditing(qint64 wordId)
{
    ensureBuilt();
    if (!isVisible() || isMinimized())
        m_wired.tray->showWindow();
    raise();
    activateWindow();
    if (m_state.isTestView())
        m_wired.views->toggleView();
    if (m_state.isTestView() || m_state.isEditing() || m_state.isAddingNew())
        return;
    if (Recordset* rs = m_data.recordset()) {
        skipOnError([rs, wordId] { rs->findId(wordId); });
        m_wired.records->showPosition();
    }
}

void MainWindow::checkClicked()
{
    switch (m_checkAction.action()) {
    case CheckAction::Check:
        m_parts.testing->checkTypedAnswer();
        return;
    case CheckAction::Next:
        m_parts.testing->nextWord();
        return;
    case CheckAction::Update:
        m_wired.records->save();
        return;
    case CheckAction::StartShow:
    case CheckAction::StopShow:
        m_parts.slideShow->startOrStop();
        return;
    }
}

void MainWindow::setDefaultButton(QPushButton* button)
{
    if (m_defaultButton)
        m_defaultButton->setDefault(false);
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

void MainWindow::setCancelButton(QPushButton* button)
{
    m_cancelButton = button;
}

void MainWindow::applyOnTop()
{
    const bool onTop = m_services.settings.values().OnTop != 0;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing a window flag hides a shown window; keep it where it was,
    // and in front when it was.
    const bool shown = isVisible();
    const bool active = isActiveWindow();
    const QRect frame = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        setGeometry(frame);
        show();
        if (active)
            activateWindow();
    }
}

bool MainWindow::unload(UnloadMode mode)
{
    if (m_unloaded || m_closing)
        return m_unloaded;
    if (!queryUnload(mode))
        return false;
    m_unloaded = true;
    Q_EMIT unloaded();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    const UnloadMode mode = event->spontaneous() ? ClosedByUser : ClosedByProgram;
    if (unload(mode))
        event->accept();
    else
        event->ignore();
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Centred the first time only: later the window comes back where the
    // user left it.
    if (!m_shownBefore && m_parts.layout) {
        m_shownBefore = true;
        m_parts.layout->centreOnScreen();
    }
    QMainWindow::showEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_parts.layout)
        m_parts.layout->relayout();
}

bool MainWindow::queryUnload(UnloadMode mode)
{
    // Without a notification area there is nowhere to hide to: close exits.
    if (m_services.settings.values().HideToSysTray != 0 && !m_state.isExitRequested() &&
        mode < ClosedBySystem && m_services.tray.isAvailable()) {
        if (m_wired.tray)
            m_wired.tray->hideToTray();
        return false;
    }
    m_services.timer.stop();
    if (isVisible()) {
        const QRect frame = frameGeometry();
        hide();
        // The frame's flight waits in an event loop: no second close meanwhile.
        m_closing = true;
        if (m_wired.tray)
            m_wired.tray->animateClosing(frame);
        m_closing = false;
    }
    if (m_parts.testing)
        m_parts.testing->closeTestSet();
    const qint32 height = m_state.isTestView()
                              ? m_state.heightTwips()
                              : m_state.heightTwips() - MainLayout::EditingViewExtra;
    // The vocabularies chosen are stored with the other settings.
    SettingsRecord atExit = m_services.settings.values();
    atExit.TableName = m_vocabulary.current();
    atExit.ToTableName = m_vocabulary.target();
    m_services.settingsStore.writeAtExit(atExit, m_state.databaseName(), height,
                                         m_state.widthTwips());
    // The look read at start is written back even when the window was
    // never built: a hand-edited file comes back corrected.
    if (m_parts.appearance)
        m_parts.appearance->saveAppearance();
    else
        m_looks.save();
    if (m_wired.tray)
        m_wired.tray->removeIcon();
    return true;
}
