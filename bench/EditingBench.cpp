// verbarium-editing-bench: times the editing view on a 100 000-word
// vocabulary: typing in the search box, dragging the record scroll bar,
// saving and deleting a word, moving all words, deleting a vocabulary.
// Prints "name value unit" per measurement; nothing passes or fails.
// Run with QT_QPA_PLATFORM=offscreen.
#include "app/DesktopServices.h"
#include "bench/BenchSupport.h"
#include "core/AppSettings.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/Texts.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/controllers/RecordsController.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/Statements.h"
#include "store/VocabularyRules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
constexpr int Words = 100000;

// Every question is answered Yes, as the timed paths need.
class YesMessageBoxes : public MessageBoxes
{
public:
    Answer show(const QString&, Icon, Buttons buttons, const QString&,
                std::optional<Answer>) override
    {
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
};

QString word(QRandomGenerator& random)
{
    QString text(random.bounded(4, 12), Qt::Uninitialized);
    for (QChar& c : text)
        c = QChar(char16_t(u'a' + random.bounded(26)));
    return text;
}

void fill(const QString& path)
{
    DataControl control;
    if (const auto error = VocabularyRules::createDictionary(control, path))
        throw *error;
    Database& db = *control.database();
    VocabularyRules::createTable(db, QStringLiteral("Bulk"));
    VocabularyRules::createTable(db, QStringLiteral("Empty"));
    QRandomGenerator random(2024);
    auto rs = db.openRecordset(VocabularyRules::General, Database::Dynaset, Database::AppendOnly);
    db.beginTrans();
    for (int added = 0; added < Words;) {
        rs->addNew();
        const QString original = word(random);
        rs->setValue(QStringLiteral("original"), original);
        rs->setValue(QStringLiteral("translation"), original.toUpper());
        try {
            rs->update();
            ++added;
        } catch (const std::exception&) {
            rs->cancelUpdate();
        }
    }
    db.commitTrans();
    Statements::copyAll(db, VocabularyRules::General, QStringLiteral("Bulk"));
    control.close();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const QString path = dir.filePath(QStringLiteral("bench.vdb"));
    fill(path);
    const QString ini = dir.filePath(QStringLiteral("Verbarium.conf"));
    {
        QSettings raw(ini, QSettings::IniFormat);
        raw.setValue(QStringLiteral("Settings/DatabaseName"), path);
        raw.setValue(QStringLiteral("Settings/TableName"), QStringLiteral("General"));
        raw.setValue(QStringLiteral("Settings/Language"), 1000);
    }
    SettingsStore settingsStore(ini);
    const SettingsStore::StartupValues startup = startUp(settingsStore);
    Settings settings(startup.settings);
    const Texts texts(settings);
    YesMessageBoxes messages;
    DesktopServices desktop(1);
    MainWindowServices services = desktop.forWindow(settingsStore, settings, texts, messages);
    // No dialog opens while the paths are timed.
    services.files = nullptr;
    double now = 1000; // the search pause is always over
    services.clock = [&now] { return now += 1; };
    MainWindow w(services, startup);
    const auto button = [&w](const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    };
    print("open_100k", milliseconds([&] {
              w.load();
              w.ensureBuilt();
          }),
          "ms");
    auto* find = w.findChild<QLineEdit*>(QStringLiteral("txtFind"));
    auto* records = w.findChild<QScrollBar*>(QStringLiteral("hsbRecords"));
    auto* target = w.findChild<VocabularyCombo*>(QStringLiteral("cboUserVocabs"));
    button("cmdEditWords")->click();

    // A typed beginning: one find; a text no word begins with: a find per
    // shorter beginning down to one letter, then the first word.
    double best = 1e300;
    for (const char* typed : {"k", "kq", "kqz", "mno", "abcd"})
        best = std::min(best, milliseconds([&] { find->setText(QString::fromLatin1(typed)); }));
    print("search_found_best", best, "ms");
    print("search_fallback_12_letters",
          milliseconds([&] { find->setText(QStringLiteral("zzzzzzzzzzzz")); }), "ms");

    // Dragging the thumb: each step moves the record and redraws the counter.
    QRandomGenerator steps(7);
    const int drags = 2000;
    const double drag = milliseconds([&] {
        for (int i = 0; i < drags; ++i)
            records->setSliderPosition(-32768 + steps.bounded(65536));
    });
    print("scroll_drag_step_mean", drag / drags, "ms");

    print("save_new_word", milliseconds([&] {
              button("cmdAddNew")->click();
              w.findChild<QPlainTextEdit*>(QStringLiteral("txtField_0"))
                  ->insertPlainText(QStringLiteral("zzzbench"));
              w.findChild<QPlainTextEdit*>(QStringLiteral("txtField_1"))
                  ->insertPlainText(QStringLiteral("bench"));
              button("cmdCheck")->click();
          }),
          "ms");
    records->setSliderPosition(-32768 + 30000);
    print("delete_word", milliseconds([&] { w.controllers().records->deleteCurrent(); }), "ms");

    // Deleting "Bulk" (100 000 words) after moving its words to "Learned".
    target->setEditText(QStringLiteral("Bulk"));
    print("delete_vocabulary_move_100k",
          milliseconds([&] { button("cmdDeleteVocabulary")->click(); }), "ms");

    target->setEditText(QStringLiteral("Empty"));
    print("move_all_100k", milliseconds([&] { button("cmdMove_1")->click(); }), "ms");
    return 0;
}
