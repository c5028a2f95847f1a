// What a screen reader announces for the main window: every control a user
// operates has a name of its own in the interface language, and the name
// follows the caption it shows.
#include "tests/gui/GuiFixture.h"

#include "core/TextTable.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace {

// The roles of controls a user operates or reads a state from; frames,
// plain labels and splitter handles are left out.
const QSet<QAccessible::Role> kInteractiveRoles = {
    QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,
    QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::ScrollBar,
    QAccessible::Slider,     QAccessible::SpinBox,      QAccessible::ToolBar,
    QAccessible::Graphic,    QAccessible::ButtonMenu,   QAccessible::ButtonDropDown,
    QAccessible::MenuItem,   QAccessible::Link,
};

// Labels that open a menu on a click but show a character, not a picture.
const QStringList kClickableTextLabels = {QStringLiteral("imgExtendedMove_0"),
                                          QStringLiteral("imgExtendedMove_1")};

// One announced control.
struct Control
{
    QString id;        // objectName; a combo box's edit field "<combo>.edit"
    QString identity;  // the control as the user knows it: a twin field is its field
    QString group;     // the window or menu it is announced in
    QString name;      // what the screen reader says
    QString caption;   // the text the control shows, when it shows one
    bool shown = true; // present for the user in this state
};

QString accessibleName(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString withoutMnemonic(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// The typing twin txtField_1<i> stands in its field's place; a spin's
// scroll bar vsb<X> is one control with its box txt<X>.
QString identityOf(const QString& objectName)
{
    static const QRegularExpression twin(QStringLiteral("^txtField_1(\\d)$"));
    const QRegularExpressionMatch match = twin.match(objectName);
    if (match.hasMatch())
        return QStringLiteral("txtField_") + match.captured(1);
    if (objectName.startsWith(QLatin1String("vsb")))
        return QStringLiteral("txt") + objectName.mid(3);
    return objectName;
}

QList<Control> announcedControls(QWidget& window)
{
    QList<Control> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const QString id = w->objectName();
        if (id.isEmpty() || id.startsWith(QLatin1String("qt_")) || w->window() != &window)
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (!iface ||
            (!kInteractiveRoles.contains(iface->role()) && !kClickableTextLabels.contains(id)))
            continue;
        Control c{id,
                  identityOf(id),
                  QStringLiteral("window"),
                  iface->text(QAccessible::Name),
                  QString(),
                  true};
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            c.caption = withoutMnemonic(button->text());
        c.shown = w->isVisibleTo(&window);
        controls << c;
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
            controls << Control{id + QStringLiteral(".edit"),      id,        c.group,
                                accessibleName(combo->lineEdit()), QString(), c.shown};
    }
    for (QAction* action : window.findChildren<QAction*>()) {
        const QString id = action->objectName();
        if (id.isEmpty() || action->isSeparator())
            continue;
        for (QObject* owner : action->associatedObjects()) {
            if (auto* bar = qobject_cast<QToolBar*>(owner)) {
                QWidget* button = bar->widgetForAction(action);
                controls << Control{id,
                                    id,
                                    QStringLiteral("window"),
                                    accessibleName(button),
                                    withoutMnemonic(action->iconText()),
                                    button->isVisibleTo(&window)};
            } else if (auto* menu = qobject_cast<QMenu*>(owner)) {
                // A menu is a window of its own: its entries are told apart there.
                controls << Control{id,
                                    id,
                                    menu->objectName(),
                                    withoutMnemonic(action->text()),
                                    QString(),
                                    action->isVisible()};
            }
        }
    }
    return controls;
}

// Every text of the other languages that the current one does not share:
// a name among them was left behind by a language switch.
QSet<QString> foreignTexts(qint32 language)
{
    QSet<QString> own, foreign;
    for (qint32 base : {TextTable::Russian, TextTable::English, TextTable::German})
        for (int relative : TextTable::relativeIds())
            (base == language ? own : foreign) << TextTable::text(base + relative).trimmed();
    return foreign - own;
}

QString languageTag(qint32 language)
{
    return language == TextTable::Russian   ? QStringLiteral("ru")
           : language == TextTable::English ? QStringLiteral("en")
                                            : QStringLiteral("de");
}

// What is wrong with the names: none, not the caption shown, another
// language's words, or one name for two controls shown together.
QStringList nameFaults(const QList<Control>& controls, qint32 language)
{
    const QSet<QString> foreign = foreignTexts(language);
    QHash<QString, QSet<QString>> holders; // group + name -> identities shown with it
    QStringList faults;
    for (const Control& c : controls) {
        if (c.name.trimmed().isEmpty()) {
            faults << c.id + QStringLiteral(": no name");
            continue;
        }
        if (!c.caption.isEmpty() && !c.name.contains(c.caption, Qt::CaseInsensitive))
            faults << c.id + QStringLiteral(": named \"") + c.name +
                          QStringLiteral("\" while showing \"") + c.caption + u'"';
        for (const QString& part : c.name.split(QStringLiteral(": ")))
            if (foreign.contains(part.trimmed()))
                faults << c.id + QStringLiteral(": \"") + c.name +
                              QStringLiteral("\" is of another language");
        if (c.shown)
            holders[c.group + u'|' + c.name] << c.identity;
    }
    for (auto it = holders.cbegin(); it != holders.cend(); ++it)
        if (it.value().size() > 1) {
            QStringList ids = it.value().values();
            ids.sort();
            faults << it.key() + QStringLiteral(" shared by ") + ids.join(u", ");
        }
    return faults;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlHasItsOwnName_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint32>("language");
        for (const char* state : {"test view", "editing view", "editing a word"})
            for (qint32 language : {TextTable::Russian, TextTable::English, TextTable::German})
                QTest::newRow(qPrintable(QString::fromLatin1(state) + u' ' + languageTag(language)))
                    << QString::fromLatin1(state) << language;
    }
    void everyControlHasItsOwnName()
    {
        QFETCH(QString, state);
        QFETCH(qint32, language);
        // Started in another language and switched, as the options dialog
        // does: every name must follow the switch.
        const qint32 startLanguage =
            language == TextTable::English ? TextTable::German : TextTable::English;
        GuiFixture f;
        f.preset(QStringLiteral("Language"), startLanguage);
        f.preset(QStringLiteral("DatabaseName"),
                 f.makeDictionary(
                     QStringLiteral("Dict.vdb"), {QStringLiteral("English")},
                     {QStringLiteral("General:house=Haus"), QStringLiteral("General:tree=Baum")}));
        QMainWindow& window = f.load();
        f.showActive();
        if (state != QLatin1String("test view"))
            f.click(QStringLiteral("cmdEditWords"));
        if (state == QLatin1String("editing a word"))
            f.click(QStringLiteral("cmdEdit"));
        f.switchLanguage(language);

        const QList<Control> controls = announcedControls(window);
        QVERIFY(controls.size() > 30);
        const QStringList faults = nameFaults(controls, language);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        // The names the captions alone would not give.
        const auto text = [language](int relative) { return TextTable::text(language + relative); };
        const auto nameOf = [&controls](const QString& id) {
            for (const Control& c : controls)
                if (c.id == id)
                    return c.name;
            return QStringLiteral("<missing>");
        };
        const bool testView = state == QLatin1String("test view");
        const QList<std::pair<QString, QString>> expected = {
            {"cmdCheck", text(testView ? 201 : 202)},
            {"cmdEditWords", text(testView ? 207 : 208)},
            {"cmdMinimize", text(testView ? 204 : 124)},
            {"cboVocabularies", text(279)},
            {"cboUserVocabs", text(280)},
            {"cboUserVocabs.edit", text(280)},
            {"cmdAddNew", text(210)},
            {"cmdAddNewVocabulary", text(281)},
            {"cmdDelete", text(211)},
            {"cmdDeleteVocabulary", text(282)},
            {"txtFind", text(283)},
            {"txtField_0", text(109)},
            {"tbrDictionary", text(285)},
            {"tbrVocabulary", text(286)},
            {"imgKbLayout_0", text(284) + QStringLiteral(": ") + text(109)},
            {"imgTextDirection_1", text(233) + QStringLiteral(": ") + text(110)},
            {"imgCoding_2", text(234) + QStringLiteral(": ") + text(127)},
        };
        for (const auto& [id, name] : expected)
            QCOMPARE(nameOf(id), name);
    }

    void dialogControlsHaveTheirOwnNames_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<qint32>("language");
        for (const char* dialog : {"FOptions", "FAbout"})
            for (qint32 language : {TextTable::Russian, TextTable::English, TextTable::German})
                QTest::newRow(
                    qPrintable(QString::fromLatin1(dialog) + u' ' + languageTag(language)))
                    << QString::fromLatin1(dialog) << language;
    }
    void dialogControlsHaveTheirOwnNames()
    {
        QFETCH(QString, dialog);
        QFETCH(qint32, language);
        GuiFixture f;
        f.preset(QStringLiteral("Language"), language);
        f.load();
        f.showActive();
        QStringList faults;
        const QString opener = dialog == QLatin1String("FOptions") ? QStringLiteral("cmdOptions")
                                                                   : QStringLiteral("cmdAbout");
        QVERIFY(GuiFixture::runDialog(
            dialog, [&f, &opener] { f.click(opener); },
            [&](QDialog& box) {
                auto* pages = box.findChild<QTabWidget*>(QStringLiteral("tabOptions"));
                for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
                    if (pages)
                        pages->setCurrentIndex(page);
                    const QList<Control> controls = announcedControls(box);
                    if (controls.isEmpty())
                        faults << QStringLiteral("no control on page ") + QString::number(page);
                    for (const QString& fault : nameFaults(controls, language))
                        faults << QString::number(page) + QStringLiteral(": ") + fault;
                }
                box.reject();
            }));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void namesFollowCaptionsThroughAnEdit()
    {
        EditingFixture f({}, {QStringLiteral("General:house=Haus")});
        QPushButton* check = f.button(QStringLiteral("cmdCheck"));
        QPushButton* cancel = f.button(QStringLiteral("cmdMinimize"));
        f.click(QStringLiteral("cmdAddNew"));
        QCOMPARE(accessibleName(check), QStringLiteral("Update"));
        QCOMPARE(accessibleName(cancel), QStringLiteral("Cancel"));
        f.click(QStringLiteral("cmdMinimize"));
        f.click(QStringLiteral("cmdEditWords"));
        QCOMPARE(accessibleName(f.button(QStringLiteral("cmdEditWords"))),
                 QStringLiteral("Edit Words >>"));
        QCOMPARE(accessibleName(check), QStringLiteral("Check"));
        QCOMPARE(accessibleName(cancel), QStringLiteral("Hide"));
        f.click(QStringLiteral("cmdEditWords"));
        QCOMPARE(accessibleName(f.button(QStringLiteral("cmdEditWords"))),
                 QStringLiteral("Test View <<"));
        QCOMPARE(accessibleName(check), QStringLiteral("Update"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
