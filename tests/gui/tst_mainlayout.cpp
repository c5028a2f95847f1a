// The window's twips arithmetic and its tool-state table, without widgets.
#include "gui/models/MainLayout.h"
#include "gui/models/ToolStates.h"

#include <QTest>

// Tests MainLayout and ToolStates as plain values. Each test builds a layout, gives it a size,
// splitter moves or column widths, and reads the rectangles back in twips. No widget is ever
// created, so the GUI-less test main is enough.
class TestMainLayout : public QObject
{
    Q_OBJECT

private:
    // Exclusive right edge, x plus width. QRect::right() would give one less, so comparing ends
    // through these helpers keeps abutting rectangles equal instead of one twip apart.
    static int end(const QRect& r) { return r.x() + r.width(); }
    // Exclusive bottom edge, y plus height, for the same reason.
    static int bottom(const QRect& r) { return r.y() + r.height(); }

private Q_SLOTS:
    // The two rows differ by 1560 twips in width, and every expected x and width moves by the same
    // 1560 (6045 to 7605, 5655 to 7215, 5340 to 6900). The extra width goes to the word field,
    // while the button column keeps its size and shifts right.
    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columnLeft");
        QTest::addColumn<int>("containerLeft");
        QTest::addColumn<int>("fieldWidth");
        QTest::newRow("minimum width") << 7440 << 6045 << 5655 << 5340;
        QTest::newRow("wider") << 9000 << 7605 << 7215 << 6900;
    }
    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columnLeft);
        QFETCH(int, containerLeft);
        QFETCH(int, fieldWidth);
        MainLayout layout;
        layout.resize(width, 2400, true);
        const auto& g = layout.geometry();
        QCOMPARE(g.picMainControlPanel.x(), columnLeft);
        // The toolbar stops 90 twips short of the column: 5955 at the minimum width.
        QCOMPARE(g.picToolbar.width(), columnLeft - 90);
        QCOMPARE(g.picContainer.x(), containerLeft);
        QCOMPARE(g.txtField[1].width(), fieldWidth);
        QCOMPARE(g.imgSplitter.width(), fieldWidth);
        // The empty-vocabulary label is the field width plus 285 and 270, less 15, which gives
        // 5880 twips at the minimum width.
        QCOMPARE(g.lblNoOneRecord.width(), fieldWidth + 285 + 270 - 15);
        // The open transcription column ends with the translation row.
        QCOMPARE(end(g.txtField[2]), end(g.txtField[1]));
        // The transcription field begins exactly where its tools strip ends, with no gap.
        QCOMPARE(g.txtField[2].x(), end(g.picFieldTools[2]));
    }

    // A requested column narrower than 1305 is held at 1305, so the first two rows share the 7440
    // minimum. A 1950 column adds its extra 645 to the minimum (8085). A 7500 panel minimum lifts
    // the window minimum to 7740 while the column stays at 1305.
    void widerColumnKeepsTheWordArea_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("minimumWidth");
        QTest::newRow("original column") << 1305 << 0 << 7440;
        QTest::newRow("narrower asks stay at the original") << 900 << 0 << 7440;
        QTest::newRow("wider column") << 1950 << 0 << 8085;
        QTest::newRow("wide editing panel") << 1305 << 7500 << 7740;
    }
    void widerColumnKeepsTheWordArea()
    {
        QFETCH(int, column);
        QFETCH(int, panel);
        QFETCH(int, minimumWidth);
        // Reference layout at the original minimum width; the wider layouts' word field is
        // compared against its width.
        MainLayout design;
        design.resize(7440, 2400, true);
        MainLayout layout;
        layout.setColumnWidth(column);
        layout.setPanelMinimumWidth(panel);
        QCOMPARE(layout.minimumWidth(), minimumWidth);
        // Each layout is checked at its own minimum, the narrowest width it allows.
        layout.resize(layout.minimumWidth(), 2400, true);
        const auto& g = layout.geometry();
        QCOMPARE(g.picMainControlPanel.width(), std::max(column, 1305));
        QCOMPARE(g.cmdEditWords.width(), std::max(column, 1305));
        // At every minimum the column ends 90 twips inside the window's right edge, for example
        // 7350 for the original 7440.
        QCOMPARE(end(g.picMainControlPanel), layout.minimumWidth() - 90);
        // At its minimum the window's word area is at least the original.
        QVERIFY(g.txtField[1].width() >= design.geometry().txtField[1].width());
        // A 105-twip gap separates the word container from the button column in every row.
        QCOMPARE(g.picContainer.x() + g.picContainer.width() + 105, g.picMainControlPanel.x());
    }

    // The editing view's heights are the test view's plus 915 (3315 = 2400 + 915, 4915 = 4000 +
    // 915). Each pair expects the same panel top, so the extra height lies below the panel top and
    // the word rows are unchanged.
    void rowsFollowTheHeightAndView_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("testView");
        QTest::addColumn<int>("panelTop");
        QTest::newRow("test view, minimum") << 2400 << true << 2400;
        QTest::newRow("editing view, minimum") << 3315 << false << 2400;
        QTest::newRow("test view, tall") << 4000 << true << 4000;
        QTest::newRow("editing view, tall") << 4915 << false << 4000;
    }
    void rowsFollowTheHeightAndView()
    {
        QFETCH(int, height);
        QFETCH(bool, testView);
        QFETCH(int, panelTop);
        MainLayout layout;
        layout.resize(7440, height, testView);
        const auto& g = layout.geometry();
        QCOMPARE(g.fraDataControlPanel.y(), panelTop);
        // The column, the translation row, its tools strip and the container all stop 90 twips
        // above the panel, at 2310 for the minimum height.
        QCOMPARE(bottom(g.picMainControlPanel), panelTop - 90);
        // Edit Words sits at the foot of the column: its bottom equals the column's height,
        // measured in the column's own coordinates.
        QCOMPARE(bottom(g.cmdEditWords), g.picMainControlPanel.height());
        QCOMPARE(bottom(g.txtField[1]), panelTop - 90);
        QCOMPARE(bottom(g.picFieldTools[1]), panelTop - 90);
        QCOMPARE(bottom(g.picContainer), panelTop - 90);
        QCOMPARE(g.lblNoOneRecord.height(), g.picContainer.height());
        // The stored default 975 is raised to the limit at the first layout.
        QCOMPARE(layout.splitterTop(), 1140);
        // The rows above the splitter are 450 twips shorter than its top: 1140 - 450 = 690.
        QCOMPARE(g.txtField[0].height(), 1140 - 450);
        QCOMPARE(g.txtField[2].height(), 1140 - 450);
        QCOMPARE(g.imgVSplitter.height(), 1140 - 450);
        // The translation row starts 60 twips below the splitter top.
        QCOMPARE(g.txtField[1].y(), 1200);
    }

    // The y argument is a drag position in which 15 means no move, and the top moves by y - 15
    // from 1140, so 615 lands at 1740. A move up to -2000 stops at the 1140 limit. A move down to
    // 9000 stops 840 above the panel top: 3160 in both views, because the panel top is 4000 in
    // each.
    void splitterStopsAtItsLimits_data()
    {
        QTest::addColumn<bool>("testView");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("top");
        QTest::newRow("up past the limit") << true << 4000 << -2000 << 1140;
        QTest::newRow("free move") << true << 4000 << 615 << 1740;
        QTest::newRow("down past the bottom, test view") << true << 4000 << 9000 << 4000 - 840;
        QTest::newRow("down past the panel, editing view") << false << 4915 << 9000 << 4000 - 840;
    }
    void splitterStopsAtItsLimits()
    {
        QFETCH(bool, testView);
        QFETCH(int, height);
        QFETCH(int, y);
        QFETCH(int, top);
        MainLayout layout;
        layout.resize(7440, height, testView);
        layout.moveSplitter(y);
        QCOMPARE(layout.splitterTop(), top);
        const auto& g = layout.geometry();
        QCOMPARE(g.txtField[0].height(), top - 450);
        QCOMPARE(g.txtField[1].y(), top + 60);
        // Wherever the splitter stops, the translation row still ends 90 twips above the panel.
        QCOMPARE(bottom(g.txtField[1]), g.fraDataControlPanel.y() - 90);
    }

    // The x argument moves the splitter by x - 15 from where it stands, so from 3270 the value 15
    // + 4950 - 3270 lands on 4950. From 10000 (stored as closed) the splitter starts parked at
    // 5535; a move of -1000 reopens it at 4535, and -5000 stops at 930.
    void vSplitterOpensAndClosesTheColumn_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("open");
        // At 7440 twips the tools strip of the column starts at 5655 - 270;
        // the column closes once the splitter's right edge passes 360 left
        // of it, and parks 120 left of the container.
        QTest::newRow("last open place") << 3270 << 15 + 4950 - 3270 << 4950 << true;
        QTest::newRow("one twip further closes") << 3270 << 15 + 4951 - 3270 << 5535 << false;
        QTest::newRow("back left reopens") << 10000 << 15 - 1000 << 4535 << true;
        QTest::newRow("not near the field's left") << 3270 << -5000 << 930 << true;
        QTest::newRow("stored as closed") << 10000 << 15 << 5535 << false;
    }
    void vSplitterOpensAndClosesTheColumn()
    {
        QFETCH(int, from);
        QFETCH(int, x);
        QFETCH(int, left);
        QFETCH(bool, open);
        MainLayout layout;
        // The first value is the row splitter's stored 975. The second is the stored column
        // position, where 10000 stands for closed.
        layout.setSplitters(975, from);
        layout.resize(7440, 2400, true);
        layout.moveVSplitter(x);
        QCOMPARE(layout.vSplitterLeft(), left);
        QCOMPARE(layout.isPronounceShown(), open);
        // The stored position is the live left edge while the column is open and 10000 once it is
        // closed, so the row stored as closed loads closed.
        QCOMPARE(layout.storedVSplitter(), open ? left : 10000);
        const auto& g = layout.geometry();
        // The original field ends 330 twips before the splitter's left edge: 4620 when the left
        // edge is at 4950.
        QCOMPARE(g.txtField[0].width(), left - 330);
        // The transcription's tools strip starts 75 twips right of the splitter's left edge.
        QCOMPARE(g.picFieldTools[2].x(), left + 75);
        if (open)
            QCOMPARE(end(g.txtField[2]), end(g.txtField[1]));
    }

    // At 9000 by 5000 the row splitter moves 3000 from 1140 to 4140, under its 4160 limit (5000 -
    // 840). The column edge moves 2000, to 5270.
    void resizeKeepsTheSplittersWithinLimits()
    {
        MainLayout layout;
        layout.resize(9000, 5000, true);
        layout.moveSplitter(15 + 3000);
        layout.moveVSplitter(15 + 2000);
        QCOMPARE(layout.splitterTop(), 4140);
        QCOMPARE(layout.vSplitterLeft(), 5270);
        QVERIFY(layout.isPronounceShown());
        // Back to the minimum size: the splitter is pulled up to its new
        // limit and the column, too narrow now, closes.
        layout.resize(7440, 2400, true);
        QCOMPARE(layout.splitterTop(), 1560);
        QVERIFY(!layout.isPronounceShown());
        QCOMPARE(layout.vSplitterLeft(), 5535);
    }

    // The view and editing flags select the state. As the rows show, only the test view has a
    // separate empty state; an empty editing view is still EditBrowsing.
    void toolStatesFollowTheTable_data()
    {
        using ToolStates::State;
        QTest::addColumn<bool>("testView");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("hasRecords");
        QTest::addColumn<int>("state");
        QTest::newRow("test view with words") << true << false << true << int(State::TestWords);
        QTest::newRow("test view, empty") << true << false << false << int(State::TestEmpty);
        QTest::newRow("browsing") << false << false << true << int(State::EditBrowsing);
        QTest::newRow("browsing, empty") << false << false << false << int(State::EditBrowsing);
        QTest::newRow("editing") << false << true << true << int(State::EditEditing);
    }
    void toolStatesFollowTheTable()
    {
        using namespace ToolStates;
        QFETCH(bool, testView);
        QFETCH(bool, editing);
        QFETCH(bool, hasRecords);
        QFETCH(int, state);
        QCOMPARE(int(stateOf(testView, editing, hasRecords)), state);
        // The state passes through an int because the data table stores it as one. The last
        // argument is true here and false in the final check.
        const Tools t = toolsFor(State(state), hasRecords, true);
        // The panel works exactly in the editing view.
        QCOMPARE(t.panelEnabled, !testView);
        // Only one of Check and the panel's record tools can act at a time.
        QVERIFY(!(t.cmdCheck && t.recordTools == Tri::On));
        // Check is the default button exactly when it is enabled.
        QCOMPARE(t.cmdCheck, t.cmdCheckDefault);
        QCOMPARE(t.fieldsReadOnly, !editing);
        QCOMPARE(t.cmdMinimizeText, testView ? TextId::Hide : TextId::Cancel);
        QCOMPARE(t.cmdEditWordsText, testView ? TextId::EditWords : TextId::TestView);
        // With no records, testing cannot be switched on and the move tools stay off.
        if (!hasRecords) {
            QVERIFY(!t.chkTest);
            QCOMPARE(t.moveTools, Tri::Off);
        }
        // While a record is being edited, deleting and moving are off, but the test box stays
        // usable.
        if (editing) {
            QCOMPARE(t.editDelete, Tri::Off);
            QCOMPARE(t.moveTools, Tri::Off);
            QVERIFY(t.chkTest);
        }
        // The area tools are hidden only in the test view over an empty vocabulary.
        QCOMPARE(t.areaToolsShown, hasRecords || !testView);
        // WhichWords 0 (all words tested) disables chkTest everywhere.
        QVERIFY(!toolsFor(State(state), hasRecords, false).chkTest);
    }
};

QTEST_GUILESS_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
