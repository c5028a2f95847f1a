// Message boxes caption their buttons in the interface language, whatever
// the system's language is.
#include "core/Texts.h"
#include "gui/dialogs/WidgetMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonsSpeakTheInterfaceLanguage_data()
    {
        QTest::addColumn<qint32>("language");
        QTest::addColumn<QStringList>("captions"); // OK, Yes, No, Cancel
        QTest::newRow("Russian") << 0 << QStringList{"OK", "&Да", "&Нет", "Отмена"};
        QTest::newRow("English") << 1000 << QStringList{"OK", "&Yes", "&No", "Cancel"};
        QTest::newRow("German") << 2000 << QStringList{"OK", "&Ja", "&Nein", "Abbrechen"};
    }
    void buttonsSpeakTheInterfaceLanguage()
    {
        QFETCH(qint32, language);
        QFETCH(QStringList, captions);
        const Texts texts(language);
        WidgetMessageBoxes boxes(texts);
        const auto shownCaptions = [&](MessageBoxes::Buttons buttons, MessageBoxes::Answer answer) {
            QStringList seen;
            QTimer poll;
            poll.setInterval(10);
            connect(&poll, &QTimer::timeout, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                poll.stop();
                for (QMessageBox::StandardButton b :
                     {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                    seen << (box->button(b) ? box->button(b)->text() : QString());
                const QMessageBox::StandardButton click =
                    answer == MessageBoxes::Answer::No ? QMessageBox::No : QMessageBox::Ok;
                box->button(click)->click();
            });
            poll.start();
            const MessageBoxes::Answer got =
                boxes.show(QStringLiteral("text"), MessageBoxes::Icon::Question, buttons, QString(),
                           std::nullopt);
            // The answer still comes from the button's role, not its caption.
            if (got != answer)
                seen << QStringLiteral("wrong answer");
            return seen;
        };
        QCOMPARE(shownCaptions(MessageBoxes::Buttons::YesNoCancel, MessageBoxes::Answer::No),
                 (QStringList{QString(), captions[1], captions[2], captions[3]}));
        QCOMPARE(shownCaptions(MessageBoxes::Buttons::OkCancel, MessageBoxes::Answer::Ok),
                 (QStringList{captions[0], QString(), QString(), captions[3]}));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
