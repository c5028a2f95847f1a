// Qt's font dialog as the View page uses it: opened with the sample's
// script, and the script chosen read back from the dialog's script list.
#include "options/FontChooser.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestFontChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scriptGoesInAndComesBack()
    {
        QtFontChooser chooser;
        QFont sample(QStringLiteral("DejaVu Sans"));
        sample.setPointSizeF(9.75);
        int offeredScript = -1;
        int offeredSize = -1;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const QList<QComboBox*> lists = dialog->findChildren<QComboBox*>();
            QCOMPARE(lists.size(), 1);
            offeredScript = lists.first()->currentIndex();
            offeredSize = dialog->currentFont().pointSize();
            lists.first()->setCurrentIndex(QFontDatabase::Cyrillic);
            dialog->accept();
        });
        const std::optional<ChosenFont> chosen =
            chooser.chooseFont(nullptr, {sample, QFontDatabase::Greek});
        QCOMPARE(offeredScript, int(QFontDatabase::Greek));
        QCOMPARE(offeredSize, 10);
        QVERIFY(chosen);
        QCOMPARE(chosen->script, QFontDatabase::Cyrillic);
        QCOMPARE(codingOfScript(chosen->script), 7);
    }

    void cancelledFontIsNone()
    {
        QtFontChooser chooser;
        QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
        QVERIFY(!chooser.chooseFont(nullptr, {QFont(), QFontDatabase::Latin}));
    }
};

QTEST_MAIN(TestFontChooser)
#include "tst_fontchooser.moc"
