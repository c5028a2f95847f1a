// The options dialog's pages and the about box in every language: no
// caption is cut off and no two controls overlap. With
// VERBARIUM_SHOT_DIR set, each page is also saved there as a PNG (suffixed
// with VERBARIUM_SHOT_TAG), for a look at the real screen.
#include "about/AboutBox.h"
#include "core/AppSettings.h"
#include "core/Settings.h"
#include "core/TextTable.h"
#include "core/Texts.h"
#include "options/OptionsDialog.h"
#include "tests/fakes/FakeAutostart.h"
#include "tests/fakes/FakeDocumentOpener.h"
#include "tests/options/ScriptedFontChooser.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString tagOf(qint32 language)
{
    return language == TextTable::Russian   ? QStringLiteral("ru")
           : language == TextTable::English ? QStringLiteral("en")
                                            : QStringLiteral("de");
}

bool isControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QScrollBar*>(w);
}

// The controls of `area` shown now, with their places in `area`.
QList<std::pair<QWidget*, QRect>> shownControls(QWidget* area)
{
    QList<std::pair<QWidget*, QRect>> controls;
    for (QWidget* w : area->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(area) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")) || !isControl(w))
            continue;
        // Inner parts of a control (a combo box's or a scroll area's own
        // children) belong to it.
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != area; p = p->parentWidget())
            inner = inner || isControl(p);
        if (!inner)
            controls << std::pair{w, QRect(w->mapTo(area, QPoint(0, 0)), w->size())};
    }
    return controls;
}

QStringList layoutFaults(QWidget* area)
{
    QStringList faults;
    const QList<std::pair<QWidget*, QRect>> controls = shownControls(area);
    for (const auto& [w, place] : controls) {
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !label->wordWrap() && label->pixmap().isNull())
            needed = label->sizeHint().width();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            needed = button->sizeHint().width();
        if (w->width() < needed)
            faults << w->objectName() + QStringLiteral(" cut off: ") + QString::number(w->width()) +
                          u'<' + QString::number(needed);
        if (!QRect(QPoint(0, 0), area->size()).contains(place))
            faults << w->objectName() + QStringLiteral(" outside its page");
    }
    for (QGroupBox* box : area->findChildren<QGroupBox*>())
        if (box->isVisibleTo(area) &&
            box->width() < box->fontMetrics().horizontalAdvance(box->title()) + 16)
            faults << box->objectName() + QStringLiteral(" title cut off");
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (controls[i].second.intersects(controls[j].second))
                faults << controls[i].first->objectName() + QStringLiteral(" overlaps ") +
                              controls[j].first->objectName();
    return faults;
}

void saveShot(QWidget* dialog, const QString& name)
{
    const QString folder = qEnvironmentVariable("VERBARIUM_SHOT_DIR");
    if (folder.isEmpty())
        return;
    const QString tag = qEnvironmentVariable("VERBARIUM_SHOT_TAG");
    QTest::qWait(50);
    dialog->grab().save(folder + u'/' + name + (tag.isEmpty() ? QString() : u'-' + tag) +
                        QStringLiteral(".png"));
}

} // namespace

class TestDialogLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void options_data()
    {
        QTest::addColumn<qint32>("language");
        for (qint32 language : {TextTable::Russian, TextTable::English, TextTable::German})
            QTest::newRow(qPrintable(tagOf(language))) << language;
    }
    void options()
    {
        QFETCH(qint32, language);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("Verbarium.conf")));
        SettingsRecord values;
        values.Language = language;
        Settings settings(values);
        const Texts texts(settings);
        FakeAutostart autostart;
        FakeDocumentOpener documents;
        ScriptedFontChooser fonts;
        QFont field;
        field.setPointSize(12);
        const FieldSample sample{QStringLiteral("house"), field, Qt::black, Qt::white, 0};
        OptionsDialog dialog(
            {settings, store, texts, autostart, documents, fonts, QString(), {}},
            {sample, sample, FieldSample{QString(), field, Qt::black, Qt::white, 7}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabOptions"));
        static const char* const pages[] = {"test", "timer", "general", "view"};
        QStringList faults;
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const QString& fault : layoutFaults(tabs->currentWidget()))
                faults << QString::fromLatin1(pages[page]) + QStringLiteral(": ") + fault;
            saveShot(&dialog, QStringLiteral("options-") + QString::fromLatin1(pages[page]) + u'-' +
                                  tagOf(language));
        }
        // The tab captions fit their tabs.
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->tabBar()->tabRect(page).width() <
                tabs->fontMetrics().horizontalAdvance(tabs->tabText(page)))
                faults << QStringLiteral("tab cut off: ") + tabs->tabText(page);
        for (const QString& fault : layoutFaults(&dialog))
            if (!fault.contains(QLatin1String("outside")))
                faults << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void about_data() { options_data(); }
    void about()
    {
        QFETCH(qint32, language);
        const Texts texts(language);
        FakeDocumentOpener documents;
        AboutBox box(texts, documents);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        saveShot(&box, QStringLiteral("about-") + tagOf(language));
        const QStringList faults = layoutFaults(&box);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // Every text of the box in this language.
        QStringList shown;
        for (QLabel* label : box.findChildren<QLabel*>())
            shown << label->text();
        for (QAbstractScrollArea* area : box.findChildren<QAbstractScrollArea*>())
            shown << area->accessibleName();
        for (int id : {1, 2, 3, 4, 5}) {
            const QString text = TextTable::text(language + id);
            QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                                 [&text](const QString& s) { return s.startsWith(text); }),
                     qPrintable(text));
        }
        QCOMPARE(box.windowTitle(), TextTable::text(language + 0) + QStringLiteral("Verbarium"));
    }
};

QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
