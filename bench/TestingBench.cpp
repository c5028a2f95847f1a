// testing-bench: times the quiz logic on a 100 000-word vocabulary in count
// mode, and the test-set rebuild on 100 000 and 1 000 000 words. Prints one
// line per measurement: "name value unit". Not a test: nothing here passes or
// fails.
#include "bench/BenchSupport.h"
#include "core/StdRandomSource.h"
#include "core/TickSource.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/VocabularyRules.h"
#include "testing/PopupCycle.h"
#include "testing/TestSet.h"
#include "testing/WordChoice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Words = 100000;
constexpr int ManyWords = 1000000;

void createVocabulary(const QString& path, int words)
{
    auto db = Database::create(path);
    VocabularyRules::createTable(*db, VocabularyRules::General);
    auto rs = db->openRecordset(VocabularyRules::General, Database::Dynaset, Database::AppendOnly);
    db->beginTrans();
    for (int i = 0; i < words; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("original"), QStringLiteral("word%1").arg(i));
        rs->setValue(QStringLiteral("translation"), QStringLiteral("translation %1").arg(i));
        rs->setValue(QStringLiteral("test"), false);
        rs->update();
    }
    db->commitTrans();
}

// Each timed rebuild starts with no word ticked and picks 95 at random, as
// a start in count mode after the user untied the set does.
double bestRebuild(DataControl& dat, TestSet& set, SettingsRecord& settings, int words)
{
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        settings.WordsCount = 0;
        set.rebuild(dat, settings, words);
        settings.WordsCount = 95;
        best = std::min(best, milliseconds([&] { set.rebuild(dat, settings, words); }));
    }
    return best;
}

// A tick source fired by hand, so a popup is timed from its tick.
class ManualTicks : public TickSource
{
    Q_OBJECT
public:
    void setInterval(int msec) override { m_interval = msec; }
    int interval() const override { return m_interval; }
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int remainingTime() const override { return m_active ? m_interval : -1; }
    void fire() { emit tick(); }

private:
    int m_interval = 0;
    bool m_active = false;
};

// The window's part reduced to what a popup costs outside the widgets: the
// word chosen and the side decided.
class ChoosingView : public PopupView, public PopupTray
{
public:
    ChoosingView(DataControl& dat, TestSet& set, WordChoice& choice, SettingsRecord& settings)
        : m_dat(dat), m_set(set), m_choice(choice), m_settings(settings)
    {
    }
    bool isWindowVisible() const override { return visible; }
    void showTestingEnabled(bool) override {}
    void setDisableCommandEnabled(bool) override {}
    void addTrayIcon(TrayPicture) override {}
    void modifyTrayIcon(TrayPicture) override {}
    void deleteTrayIcon() override {}
    bool showTestWord(bool fNewWord) override
    {
        const qint32 count = m_dat.recordset()->recordCount();
        if (fNewWord)
            m_choice.chooseWord(*m_dat.recordset(), m_set, m_settings, count);
        m_choice.chooseSide(m_settings.TestWords, count);
        return count > 0;
    }
    void animateFromTray() override {}
    void showWindow() override { visible = true; }
    void hideWindow() override { visible = false; }
    void playPopupSound() override {}
    void focusAnswer() override {}

    bool visible = false;

private:
    DataControl& m_dat;
    TestSet& m_set;
    WordChoice& m_choice;
    SettingsRecord& m_settings;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    // A dictionary of `words` words, its General open as the window opens it.
    const auto openVocabulary = [&dir](DataControl& data, const QString& name, int words) {
        const QString path = dir.filePath(name);
        createVocabulary(path, words);
        data.setDatabaseName(path);
        data.setRecordSource(VocabularyRules::General);
        data.refresh();
    };
    DataControl dat;
    openVocabulary(dat, QStringLiteral("bench.vdb"), Words);

    SettingsRecord settings;
    settings.WhichWords = 2;
    settings.RandomOrder = 1;
    StdRandomSource random;
    TestSet set(random);
    WordChoice choice(random);

    {
        DataControl many;
        openVocabulary(many, QStringLiteral("many.vdb"), ManyWords);
        TestSet manySet(random);
        print("rebuild_95_of_1000000_ms", bestRebuild(many, manySet, settings, ManyWords), "ms");
    }
    print("rebuild_95_of_100000_ms", bestRebuild(dat, set, settings, Words), "ms");

    ManualTicks ticks;
    ChoosingView view(dat, set, choice, settings);
    PopupCycle cycle(ticks, view, view, 1);
    ticks.start();
    double popupWorst = 0;
    double popupBest = 1e300;
    for (int popup = 0; popup < 200; ++popup) {
        // Up to the last tick before the popup, untimed.
        while (cycle.blinks() < PopupCycle::BlinkTicks)
            ticks.fire();
        const double ms = milliseconds([&] { ticks.fire(); });
        popupWorst = std::max(popupWorst, ms);
        popupBest = std::min(popupBest, ms);
        cycle.hideToTray();
    }
    print("popup_count_mode_100000_best_ms", popupBest, "ms");
    print("popup_count_mode_100000_worst_ms", popupWorst, "ms");
    return 0;
}

#include "TestingBench.moc"
