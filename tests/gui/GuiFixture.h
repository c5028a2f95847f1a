#pragma once

#include "core/AppSettings.h"
#include "core/Startup.h"
#include "core/Texts.h"
#include "gui/mainwindow/FMain.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/VocabularyRules.h"
#include "tests/gui/ScriptedFileDialogs.h"
#include "tests/fakes/FakeAutostart.h"
#include "tests/fakes/FakeDocumentOpener.h"
#include "tests/fakes/FakeKeyboardLayouts.h"
#include "tests/fakes/FakeMessageBoxes.h"
#include "tests/fakes/FakeRandomSource.h"
#include "tests/fakes/FakeSoundPlayer.h"
#include "tests/fakes/FakeTickSource.h"
#include "tests/fakes/FakeTrayIcon.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Everything a main window needs, faked, with the settings store and the
// XDG folders in a temporary directory.
struct GuiFixture
{
    GuiFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        timer.setInterval(500);
    }

    QString settingsFile() const { return dir.filePath(QStringLiteral("Verbarium.conf")); }

    // Stores a value before the window reads the settings.
    void preset(const QString& key, const QVariant& value)
    {
        QSettings raw(settingsFile(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("Settings/") + key, value.toString());
    }

    // A dictionary with "General", "Learned" and the given vocabularies;
    // words go into the vocabulary named before the colon ("General:house").
    QString makeDictionary(const QString& name, const QStringList& tables = {},
                           const QStringList& words = {})
    {
        const QString path = dir.filePath(name);
        DataControl control;
        if (const auto error = VocabularyRules::createDictionary(control, path))
            throw *error;
        for (const QString& table : tables)
            VocabularyRules::CreateTable(*control.database(), table);
        for (const QString& word : words) {
            const QStringList parts = word.split(QLatin1Char(':'));
            auto rs = control.database()->openRecordset(parts[0]);
            rs->addNew();
            rs->setValue(QStringLiteral("original"), parts[1]);
            rs->setValue(QStringLiteral("translation"), parts[1]);
            rs->update();
        }
        control.close();
        return path;
    }

    QString stored(const QString& key) const
    {
        QSettings raw(settingsFile(), QSettings::IniFormat);
        return raw.value(QStringLiteral("Settings/") + key).toString();
    }

    FMain& create()
    {
        return createWith(services());
    }

    // A window whose search delay (tmrDelay) and clock the test drives.
    FMain& createWithSearchClock()
    {
        FMainServices withClock = services();
        withClock.delay = &delay;
        withClock.timeOfDay = [this] { return now; };
        return createWith(withClock);
    }

    FMainServices services()
    {
        window.reset();
        store = std::make_unique<SettingsStore>(settingsFile());
        startup = startUp(*store);
        settings = startup.settings;
        return FMainServices{*store,  settings, texts,     messages, tray,   sound,
                             documents, layouts, autostart, timer,    random, &files};
    }

    FMain& createWith(const FMainServices& services)
    {
        window = std::make_unique<FMain>(services, startup);
        return *window;
    }

    QTemporaryDir dir;
    FakeMessageBoxes messages;
    FakeTrayIcon tray;
    FakeSoundPlayer sound;
    FakeDocumentOpener documents;
    FakeKeyboardLayouts layouts;
    FakeAutostart autostart;
    FakeTickSource timer;
    FakeRandomSource random;
    ScriptedFileDialogs files;
    FakeTickSource delay;
    double now = 1000; // seconds since midnight
    std::unique_ptr<SettingsStore> store;
    SettingsStore::StartupValues startup;
    SettingsRecord settings;
    Texts texts{settings};
    std::unique_ptr<FMain> window;
};

// A window in the editing view on a dictionary built from "Table:original"
// or "Table:original=translation" entries, shown and active so that the
// focus can be checked; the search delay and clock are the test's.
struct EditingFixture : GuiFixture
{
    explicit EditingFixture(const QStringList& tables, const QStringList& words,
                            const QString& current = QStringLiteral("General"), qint32 language = 1000)
    {
        const QString path = dir.filePath(QStringLiteral("Dict.vdb"));
        {
            DataControl control;
            if (const auto error = VocabularyRules::createDictionary(control, path))
                throw *error;
            Database& db = *control.database();
            for (const QString& table : tables)
                VocabularyRules::CreateTable(db, table);
            db.beginTrans();
            for (const QString& word : words) {
                const qsizetype colon = word.indexOf(QLatin1Char(':'));
                const QString entry = word.mid(colon + 1);
                const qsizetype equals = entry.lastIndexOf(QLatin1Char('='));
                auto rs = db.openRecordset(word.left(colon));
                rs->addNew();
                rs->setValue(QStringLiteral("original"), equals < 0 ? entry : entry.left(equals));
                rs->setValue(QStringLiteral("translation"), equals < 0 ? entry : entry.mid(equals + 1));
                rs->update();
            }
            db.commitTrans();
            control.close();
        }
        preset(QStringLiteral("Language"), language);
        preset(QStringLiteral("DatabaseName"), path);
        preset(QStringLiteral("TableName"), current);
        FMain& w = createWithSearchClock();
        w.Form_Load();
        w.show();
        w.activateWindow();
        // Focus checks need the active window; offscreen it activates at once.
        static_cast<void>(QTest::qWaitForWindowActive(&w));
        w.cmdEditWords_Click();
    }

    FMain& w() { return *window; }

    // "original=translation" of every word of a table, in key order.
    QStringList words(const QString& table) const
    {
        QStringList list;
        auto rs = window->datDataBase.database()->openRecordset(table);
        if (rs->recordCount() == 0)
            return list;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            list << rs->value(QStringLiteral("original")).toString() + QLatin1Char('=') +
                        rs->value(QStringLiteral("translation")).toString();
        return list;
    }

    QStringList texts() const
    {
        QStringList list;
        for (const FakeMessageBoxes::Shown& box : messages.shown)
            list << box.text;
        return list;
    }
};
