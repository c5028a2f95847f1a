#include "tests/gui/GuiFixture.h"

#include "core/AppSettings.h"
#include "core/Startup.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/controllers/LanguageController.h"
#include "gui/mainwindow/controllers/LayoutController.h"
#include "gui/mainwindow/controllers/TestController.h"
#include "gui/mainwindow/controllers/TransferController.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "tests/support/DictionaryBuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

GuiFixture::GuiFixture()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    timer.setInterval(500);
}

// The window goes before the fakes and the folder it uses.
GuiFixture::~GuiFixture()
{
    m_window.reset();
}

QString GuiFixture::settingsFile() const
{
    return dir.filePath(QStringLiteral("Verbarium.conf"));
}

void GuiFixture::preset(const QString& key, const QVariant& value)
{
    QSettings raw(settingsFile(), QSettings::IniFormat);
    raw.setValue(QStringLiteral("Settings/") + key, value.toString());
}

void GuiFixture::preset(const Presets& presets)
{
    for (const auto& [key, value] : presets)
        preset(key, value);
}

QString GuiFixture::stored(const QString& key) const
{
    QSettings raw(settingsFile(), QSettings::IniFormat);
    return raw.value(QStringLiteral("Settings/") + key).toString();
}

QString GuiFixture::makeDictionary(const QString& name, const QStringList& tables,
                                   const QStringList& words)
{
    DictionaryBuilder dictionary(path(name));
    dictionary.vocabularies(tables).words(words);
    return dictionary.path();
}

QString GuiFixture::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

QMainWindow& GuiFixture::load()
{
    start();
    // The tests act on the controls at once, as after the first show.
    m_window->ensureBuilt();
    return *m_window;
}

QMainWindow& GuiFixture::start()
{
    m_window.reset();
    store = std::make_unique<SettingsStore>(settingsFile());
    const SettingsStore::StartupValues startup = startUp(*store);
    m_settings.setValues(startup.settings);
    MainWindowServices services{*store,    m_settings, m_texts,   messages,
                                tray,      sound,      documents, keyboard ? *keyboard : layouts,
                                autostart, timer,      random,    &files};
    services.delay = &delay;
    services.slideShow = &slideShow;
    services.fonts = &fonts;
    services.soundConverter = &soundConverter;
    services.speaker = speech;
    services.clock = [this] { return now; };
    m_window = std::make_unique<MainWindow>(services, startup);
    QObject::connect(m_window.get(), &MainWindow::unloaded, [this] { ++m_unloadedSignals; });
    m_window->load();
    return *m_window;
}

void GuiFixture::showActive()
{
    window().show();
    window().activateWindow();
    // Focus checks need the active window; offscreen it activates at once.
    if (!QTest::qWaitForWindowActive(&window()))
        qWarning("the window did not become active");
}

void GuiFixture::loadEditing(const QString& dictionary, const QString& current, qint32 language)
{
    preset(QStringLiteral("Language"), language);
    preset(QStringLiteral("DatabaseName"), dictionary);
    preset(QStringLiteral("TableName"), current);
    load();
    showActive();
    click(QStringLiteral("cmdEditWords"));
}

QMainWindow& GuiFixture::window() const
{
    return w();
}

MainWindow& GuiFixture::w() const
{
    if (!m_window)
        qFatal("GuiFixture: the window is not loaded");
    return *m_window;
}

void GuiFixture::missing(const char* type, const QString& name)
{
    qFatal("GuiFixture: no %s named \"%s\"", type, qPrintable(name));
}

QPlainTextEdit* GuiFixture::field(int index) const
{
    return find<QPlainTextEdit>(QStringLiteral("txtField_%1").arg(index));
}

QPushButton* GuiFixture::defaultButton() const
{
    QPushButton* found = nullptr;
    for (QPushButton* button : window().findChildren<QPushButton*>()) {
        if (!button->isDefault())
            continue;
        if (found)
            return nullptr;
        found = button;
    }
    return found;
}

void GuiFixture::click(const QString& button) const
{
    find<QAbstractButton>(button)->click();
}

void GuiFixture::trigger(const QString& action) const
{
    find<QAction>(action)->trigger();
}

void GuiFixture::type(QWidget* widget, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClicks(widget, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void GuiFixture::choose(const QString& combo, const QString& text) const
{
    auto* list = find<QComboBox>(combo);
    list->showPopup();
    list->setCurrentIndex(list->findText(text));
    Q_EMIT list->activated(list->currentIndex());
    list->hidePopup();
    QCoreApplication::processEvents();
}

void GuiFixture::typeTarget(const QString& name) const
{
    auto* target = find<QComboBox>(QStringLiteral("cboUserVocabs"));
    target->setEditText(QString());
    QTest::keyClicks(target->lineEdit(), name);
}

void GuiFixture::wheel(QWidget* widget, int notches)
{
    // The innermost widget under the pointer gets it first, as from the desktop.
    const QPoint centre = widget->rect().center();
    QWidget* under = widget->childAt(centre);
    if (!under)
        under = widget;
    const QPointF at = under->mapFrom(widget, centre);
    QWheelEvent event(at, widget->mapToGlobal(QPointF(centre)), QPoint(), QPoint(0, notches * 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Spontaneous: the application then passes an ignored wheel on to the
    // parents and gives the focus where a focus policy asks for it.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(under, &event);
}

void GuiFixture::drag(QWidget* splitter, QPoint by)
{
    const QPoint grab = splitter->rect().center();
    QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(splitter, grab + by);
    QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, splitter->rect().center());
}

QStringList GuiFixture::words(const QString& table)
{
    QStringList list;
    auto rs = database().openRecordset(table);
    if (rs->recordCount() == 0)
        return list;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        list << rs->value(QStringLiteral("original")).toString() + QLatin1Char('=') +
                    rs->value(QStringLiteral("translation")).toString();
    return list;
}

QStringList GuiFixture::messageTexts() const
{
    QStringList list;
    for (const FakeMessageBoxes::Shown& box : messages.shown)
        list << box.text;
    return list;
}

// The queries and operations below are the only code that reads or drives
// the window's internals.

bool GuiFixture::isLoaded() const
{
    return w().state().isLoaded();
}

bool GuiFixture::loadFailed() const
{
    return w().loadFailed();
}

bool GuiFixture::exitRequested() const
{
    return w().state().isExitRequested();
}

bool GuiFixture::isUnloaded() const
{
    return w().isUnloaded();
}

bool GuiFixture::isTestView() const
{
    return w().state().isTestView();
}

bool GuiFixture::isEditing() const
{
    return w().state().isEditing();
}

bool GuiFixture::isAddingNew() const
{
    return w().state().isAddingNew();
}

qint32 GuiFixture::recordNumber() const
{
    return w().state().recordCount();
}

qint32 GuiFixture::currentWordId() const
{
    return w().parts().data.recordset()->value(QStringLiteral("id")).toInt();
}

QString GuiFixture::openDictionary() const
{
    return w().state().databaseName();
}

bool GuiFixture::testingEnabled() const
{
    return w().parts().testing->cycle().isEnabled();
}

bool GuiFixture::transcriptionShown() const
{
    return w().parts().layout->model().isPronounceShown();
}

bool GuiFixture::wordMoved() const
{
    return w().parts().transfer->wordMoved();
}

bool GuiFixture::keepsLocked() const
{
    return w().parts().transfer->keepsLocked();
}

QPushButton* GuiFixture::cancelButton() const
{
    return w().cancelButton();
}

const SettingsRecord& GuiFixture::settings() const
{
    return m_settings.values();
}

void GuiFixture::changeSettings(const std::function<void(SettingsRecord&)>& edit)
{
    m_settings.change(edit);
}

const VocabularySelection& GuiFixture::vocabulary() const
{
    return w().parts().vocabulary;
}

const MainLayout& GuiFixture::layoutModel() const
{
    return w().parts().layout->model();
}

QSize GuiFixture::clientTwips() const
{
    return {w().parts().layout->clientWidthTwips(), w().parts().layout->clientHeightTwips()};
}

TestSet& GuiFixture::testSet() const
{
    return w().parts().testing->testSet();
}

Database& GuiFixture::database() const
{
    return *w().parts().data.database();
}

bool GuiFixture::unload(Closing how)
{
    switch (how) {
    case Closing::ByUser:
        return w().unload(MainWindow::ClosedByUser);
    case Closing::ByProgram:
        return w().unload(MainWindow::ClosedByProgram);
    case Closing::BySystem:
        break;
    }
    return w().unload(MainWindow::ClosedBySystem);
}

void GuiFixture::switchLanguage(qint32 language)
{
    m_settings.change([language](SettingsRecord& s) { s.Language = language; });
    w().controllers().language->applyLanguage();
}

void GuiFixture::pretendStillLoading()
{
    w().parts().state.setLoaded(false);
}

void GuiFixture::moveToWord(qint32 id)
{
    w().parts().data.recordset()->findId(id);
}

bool GuiFixture::runDialog(const QString& dialog, const std::function<void()>& opener,
                           const std::function<void(QDialog&)>& act)
{
    bool ran = false;
    bool leftOpen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QDialog* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == dialog && w->isVisible())
                shown = qobject_cast<QDialog*>(w);
        if (!shown)
            return;
        poll.stop();
        ran = true;
        act(*shown);
        if (shown->isVisible()) {
            leftOpen = true;
            shown->reject();
        }
    });
    poll.start();
    opener();
    return QTest::qWaitFor([&ran] { return ran; }, 5000) && !leftOpen;
}

QByteArray GuiFixture::iniValue(const QByteArray& text, const QByteArray& section,
                                const QByteArray& key)
{
    const qsizetype start = text.indexOf(QByteArray("[" + section + "]\n"));
    if (start < 0)
        return "<no section>";
    const qsizetype end = text.indexOf("\n[", start + 1);
    const QByteArray body = text.mid(start, end < 0 ? -1 : end - start);
    const qsizetype at = body.indexOf(QByteArray("\n" + key + "="));
    if (at < 0)
        return "<no key>";
    const qsizetype from = at + key.size() + 2;
    return body.mid(from, body.indexOf('\n', from) - from);
}
