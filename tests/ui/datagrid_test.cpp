/*
 * Tests ui::DataGrid on a fixed set of design columns from designed(). The tests cover saving a
 * user's column layout into a section of a settings file and restoring it onto fresh grids,
 * rejecting stale or foreign layout entries, naming fields on title clicks, row heights as a
 * percentage, header height for multi-line and grouped titles, and footers addressed by field.
 * expectSame compares the six column properties the layout round trip must keep, position by
 * position.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>

#include "tests/support/testenv.h"
#include "ui/datagrid.h"

namespace {

// Four columns: KODE read-only with width 10, NAMA with a two-line title ("~" breaks the line) in
// group ITEM, HAK_INPUT as a check box in group HAK, and QTY at the default width.
ui::GridColumns designed() {
    ui::GridColumn hak(QStringLiteral("HAK_INPUT"), QStringLiteral("Input"), 6);
    hak.checkBox = true;
    hak.group = QStringLiteral("HAK");
    ui::GridColumn nama(QStringLiteral("NAMA"), QStringLiteral("Nama~Barang"), 30);
    nama.group = QStringLiteral("ITEM");
    return {ui::GridColumn(QStringLiteral("KODE"), QStringLiteral("Kode"), 10, true), nama, hak,
            ui::GridColumn(QStringLiteral("QTY"), QStringLiteral("Kg"))};
}

void expectSame(const ui::GridColumns& a, const ui::GridColumns& b) {
    // Checking the sizes first stops the test before the loop could index past the shorter list.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].field, b[i].field) << i;
        EXPECT_EQ(a[i].title, b[i].title) << i;
        EXPECT_EQ(a[i].width, b[i].width) << i;
        EXPECT_EQ(a[i].readOnly, b[i].readOnly) << i;
        EXPECT_EQ(a[i].checkBox, b[i].checkBox) << i;
        EXPECT_EQ(a[i].group, b[i].group) << i;
    }
}

QStringList fields(const ui::GridColumns& columns) {
    QStringList f;
    for (const auto& c : columns) f << c.field;
    return f;
}

TEST(DataGrid, LayoutRoundTripKeepsOrderWidthsTitlesAndMarks) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kalimbo2.ini"));
    const QString section = QStringLiteral("792. HASIL PENCELUPAN/ WARNA2");

    ui::DataGrid grid;
    grid.setColumns(designed());
    // The user moves QTY to the front, widens NAMA, retitles KODE and unmarks it.
    grid.horizontalHeader()->moveSection(3, 0);
    const int cw = grid.fontMetrics().averageCharWidth();
    // Widths are kept in average character widths plus an 8-pixel margin: 42 × cw + 8 pixels reads
    // back as 42.
    grid.horizontalHeader()->resizeSection(1, 42 * cw + 8);
    grid.datasetModel()->setColumnTitle(0, QStringLiteral("Kode~Item"));
    grid.datasetModel()->setColumnReadOnly(0, false);
    grid.datasetModel()->setColumnReadOnly(2, true);
    // columns() follows the visual order, so QTY comes first.
    const ui::GridColumns shown = grid.columns();
    ASSERT_EQ(fields(shown), (QStringList{QStringLiteral("QTY"), QStringLiteral("KODE"),
                                          QStringLiteral("NAMA"), QStringLiteral("HAK_INPUT")}));
    EXPECT_EQ(shown[2].width, 42);
    grid.saveLayout(file, section);

    // A fresh grid starts from the design and takes the saved layout over it.
    ui::DataGrid again;
    again.setColumns(designed());
    ASSERT_TRUE(again.restoreLayout(file, section));
    expectSame(again.columns(), shown);
    // Saving what was restored gives the same layout again.
    again.saveLayout(file, section);
    ui::DataGrid third;
    third.setColumns(designed());
    ASSERT_TRUE(third.restoreLayout(file, section));
    expectSame(third.columns(), shown);
}

TEST(DataGrid, MissingSectionLeavesTheDesignedColumns) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kalimbo2.ini"));
    ui::DataGrid grid;
    grid.setColumns(designed());
    // The file exists but holds only another section. Both this miss and the missing file return
    // false and leave the designed columns untouched.
    grid.saveLayout(file, QStringLiteral("LAIN2"));
    EXPECT_FALSE(grid.restoreLayout(file, QStringLiteral("TIPE MENU2")));
    EXPECT_FALSE(grid.restoreLayout(dir.filePath(QStringLiteral("tidakada.ini")),
                                    QStringLiteral("TIPE MENU2")));
    expectSame(grid.columns(), designed());
}

TEST(DataGrid, StaleLayoutCannotInventOrRepeatColumns) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kalimbo2.ini"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[S]\n"
            "Columns\\1\\Field=ZZZ\nColumns\\1\\Width=5\n"
            "Columns\\2\\Field=nama\nColumns\\2\\Width=12\nColumns\\2\\Title=N\n"
            "Columns\\3\\Field=NAMA\nColumns\\3\\Width=50\n"
            "Columns\\4\\Field=KODE\nColumns\\4\\Width=-3\n"
            "Columns\\size=4\n");
    }
    ui::DataGrid grid;
    grid.setColumns(designed());
    ASSERT_TRUE(grid.restoreLayout(file, QStringLiteral("S")));
    const ui::GridColumns c = grid.columns();
    // Only designed fields, each once; columns left out of the layout are not shown.
    ASSERT_EQ(fields(c), (QStringList{QStringLiteral("NAMA"), QStringLiteral("KODE")}));
    EXPECT_EQ(c[0].width, 12);
    EXPECT_EQ(c[0].title, QStringLiteral("N"));
    EXPECT_EQ(c[0].group, QStringLiteral("ITEM"));  // design marks that the file lacks stay
    EXPECT_EQ(c[1].width, 0);
    EXPECT_TRUE(c[1].readOnly);
}

TEST(DataGrid, TitleClickNamesTheField) {
    ui::DataGrid grid;
    grid.setColumns(designed());
    QStringList clicked;
    QObject::connect(&grid, &ui::DataGrid::titleClicked,
                     [&clicked](const QString& f) { clicked << f; });
    grid.horizontalHeader()->moveSection(3, 0);
    // After QTY moves to the front, the clicks still carry logical indexes, and the signal names
    // the field of each logical column, not the column at that visual position.
    for (int logical : {3, 0, 1}) emit grid.horizontalHeader()->sectionClicked(logical);
    EXPECT_EQ(clicked,
              (QStringList{QStringLiteral("QTY"), QStringLiteral("KODE"), QStringLiteral("NAMA")}));
}

TEST(DataGrid, RowHeightIsAPercentOfTheNormalHeight) {
    ui::DataGrid grid;
    // The normal height is taken at 100 percent. For example, if it were 20 pixels, 300 percent
    // would give 60; the check uses integer division.
    grid.setRowHeightPercent(100);
    const int normal = grid.verticalHeader()->defaultSectionSize();
    ASSERT_GT(normal, 0);
    for (int percent : {100, 200, 300, 400}) {
        grid.setRowHeightPercent(percent);
        EXPECT_EQ(grid.rowHeightPercent(), percent);
        EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), normal * percent / 100) << percent;
    }
    // A larger font makes the normal height larger; the percentage stays.
    grid.setRowHeightPercent(200);
    QFont f = grid.font();
    f.setPointSize(f.pointSize() + 6);
    grid.setFont(f);
    EXPECT_EQ(grid.rowHeightPercent(), 200);
    EXPECT_GT(grid.verticalHeader()->defaultSectionSize(), normal * 2);
}

TEST(DataGrid, TitlesOfSeveralLinesAndGroupsMakeTheHeaderTaller) {
    ui::DataGrid one;
    one.setColumns({ui::GridColumn(QStringLiteral("A"), QStringLiteral("A"))});
    ui::DataGrid three;
    three.setColumns({ui::GridColumn(QStringLiteral("A"), QStringLiteral("A~B~C"))});
    ui::DataGrid grouped;
    ui::GridColumn g(QStringLiteral("A"), QStringLiteral("A~B~C"));
    g.group = QStringLiteral("HAK");
    grouped.setColumns({g});
    const int h1 = one.horizontalHeader()->sizeHint().height();
    const int h3 = three.horizontalHeader()->sizeHint().height();
    const int hg = grouped.horizontalHeader()->sizeHint().height();
    // Each extra title line adds height, and a group row adds more on top.
    EXPECT_GT(h3, h1);
    EXPECT_GT(hg, h3);
}

TEST(DataGrid, FootersByField) {
    ui::DataGrid grid;
    grid.setColumns(designed());
    EXPECT_FALSE(grid.footersVisible());
    // The field is given in lower case but read back as "QTY", so footers match field names
    // regardless of case. The first footer set makes the footer row visible.
    grid.setFooter(QStringLiteral("qty"), QStringLiteral("1.234,50"));
    EXPECT_TRUE(grid.footersVisible());
    EXPECT_EQ(grid.footer(QStringLiteral("QTY")), QStringLiteral("1.234,50"));
    EXPECT_EQ(grid.footer(QStringLiteral("NAMA")), QString());
    grid.clearFooters();
    EXPECT_EQ(grid.footer(QStringLiteral("QTY")), QString());
}

}  // namespace

namespace {

TEST(DataGrid, TitlesStayAboveTheCellsAndFootersBelow) {
    ui::DataGrid grid;
    grid.setColumns(designed());
    grid.resize(500, 300);
    grid.show();
    QCoreApplication::processEvents();
    // show() and processEvents() give the header and viewport their real geometry.
    const int titles = grid.horizontalHeader()->height();
    ASSERT_GT(titles, 0);
    EXPECT_GE(grid.viewport()->geometry().top(), titles);
    const int without = grid.viewport()->height();

    grid.setFooter(QStringLiteral("QTY"), QStringLiteral("-"));
    QCoreApplication::processEvents();
    EXPECT_GE(grid.viewport()->geometry().top(), titles);  // the titles keep their room
    // The footer takes room from the viewport, not from the titles.
    EXPECT_LT(grid.viewport()->height(), without);
    const QWidget* footer = nullptr;
    for (const QWidget* w : grid.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->inherits("ui::GridFooter"))
            footer = w;
    }
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    // QRect::bottom() is top + height − 1, so the footer's top lying one pixel below it means it
    // touches the viewport with no gap.
    EXPECT_EQ(footer->geometry().top(), grid.viewport()->geometry().bottom() + 1);
}

}  // namespace
