/*
 * Checks the printing side of the list report. A 70-row list is laid out by report::Engine,
 * printed to a temporary PDF and read back with the pdftools helpers. The same list is shown in a
 * preview dialog, which a zero-delay timer inspects and closes. Columns are edited through
 * ListDesignDialog by writing its QTableWidget cells directly: column 0 is the visible check box,
 * column 2 the title and column 3 the width. apply() commits the edits and returns an empty string
 * on success or a message when it refuses them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "pdftools.h"
#include "report/designdialog.h"
#include "report/listreport.h"
#include "report/rowsource.h"

namespace {

// Two 30 mm columns on the report's page setup; the dialog tests reuse these columns through
// columns().
report::ListReportSpec smallList() {
    report::ListReportSpec spec;
    spec.title = QStringLiteral("MASTER 21");
    spec.page = report::PageSetup::halfA4();
    report::ListColumn a;
    a.field = QStringLiteral("KD_SUB_LOKASI");
    a.title = QStringLiteral("LOKASI");
    a.widthMm = 30;
    report::ListColumn b;
    b.field = QStringLiteral("JNS_LOKASI");
    b.title = QStringLiteral("JENIS");
    b.widthMm = 30;
    spec.columns = {a, b};
    return spec;
}

// Builds n rows whose codes are zero-padded to five digits, so i = 7 gives "21-00007" and every
// code is distinct; the second field is the same in every row.
report::TableSource locations(int n) {
    report::TableSource t({QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("JNS_LOKASI")});
    for (int i = 0; i < n; ++i)
        t.addRow({QStringLiteral("21-%1").arg(i, 5, 10, QChar('0')), QStringLiteral("MESIN")});
    return t;
}

TEST(Printer, PrintsEveryPageOnTheReportsPaper) {
    QTemporaryDir dir;
    const auto src = locations(70);
    const auto r = report::Engine().layout(report::buildListReport(smallList()), &src);
    // Seventy rows must overflow a single page, or the page-break checks below would prove
    // nothing.
    ASSERT_GE(r.pageCount(), 2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(pdf);
    // The printer takes its page from the laid-out report, and the PDF size checked below is
    // expected to match it.
    report::setupPrinter(printer, r.page);
    QString error;
    ASSERT_TRUE(report::print(r, printer, &error)) << error.toStdString();
    EXPECT_EQ(testutil::pdfPageCount(pdf), r.pageCount());
    const QSizeF size = testutil::pdfPageSizePt(pdf);
    // pdfinfo reports the size in points, and the check allows 0.6 points either way on each side.
    EXPECT_NEAR(size.width(), 595.28, 0.6);
    EXPECT_NEAR(size.height(), 396.85, 0.6);
    const QStringList pages = testutil::pdfPages(pdf);
    ASSERT_EQ(pages.size(), r.pageCount());
    const QString all = pages.join(QChar('\n'));
    // Counting each code across all pages catches a row that is lost or printed twice at a page
    // break.
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(all.count(QStringLiteral("21-%1").arg(i, 5, 10, QChar('0'))), 1) << i;
    // The footer of the last page must carry the total page count after "Hal : ".
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Hal : %1").arg(r.pageCount())));
}

TEST(Preview, ShowsTheCaptionAndEveryPage) {
    const auto src = locations(70);
    const auto r = report::Engine().layout(report::buildListReport(smallList()), &src);
    QString caption;
    int pages = -1;
    // The zero-delay timer fires only once preview's modal dialog runs its event loop. It records
    // the caption and page count, then rejects the dialog so that preview returns. If the active
    // modal widget is no preview dialog, the ASSERT leaves the lambda early, caption stays empty
    // and pages stays -1, so both checks below fail.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        caption = dlg->windowTitle();
        if (auto* view = dlg->findChild<QPrintPreviewWidget*>())
            pages = view->pageCount();
        dlg->reject();
    });
    report::preview(r, nullptr, QStringLiteral("MASTER 21"), 75);
    EXPECT_EQ(caption, QStringLiteral("MASTER 21"));
    EXPECT_EQ(pages, r.pageCount());
}

QList<report::ListColumn> columns() {
    return smallList().columns;
}

TEST(DesignDialog, EditsReachTheDesignOnlyWhenApplied) {
    report::ListDesign design(columns());
    report::ListDesignDialog dlg(design);
    QTableWidget* t = dlg.table();
    ASSERT_EQ(t->rowCount(), 2);
    t->setCurrentCell(1, 2);
    // With the current cell on row 1, moving by -1 swaps the two rows, so the row-0 edits below
    // land on JNS_LOKASI.
    dlg.moveCurrent(-1);  // JENIS first
    t->item(0, 2)->setText(QStringLiteral("JNS"));
    // The decimal comma parses as 12.5 under the Indonesian default locale that main sets.
    t->item(0, 3)->setText(QStringLiteral("12,5"));
    // After the swap, row 1 is KD_SUB_LOKASI, and unchecking column 0 hides it.
    t->item(1, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(design.columns()[0].field, QStringLiteral("KD_SUB_LOKASI"));  // not yet
    ASSERT_TRUE(dlg.apply().isEmpty());
    EXPECT_EQ(design.columns()[0].field, QStringLiteral("JNS_LOKASI"));
    EXPECT_EQ(design.columns()[0].title, QStringLiteral("JNS"));
    EXPECT_DOUBLE_EQ(design.columns()[0].widthMm, 12.5);
    EXPECT_FALSE(design.columns()[1].visible);
}

// Wraps a raw C string so that each width text can be a test parameter.
struct BadWidth {
    const char* text;
};
class DesignDialogWidth : public ::testing::TestWithParam<BadWidth> {};

TEST_P(DesignDialogWidth, BadWidthIsRefusedAndChangesNothing) {
    report::ListDesign design(columns());
    const QString before = design.save();
    report::ListDesignDialog dlg(design);
    // A valid title edit on another row is made first, so the check below also proves that a
    // refused apply commits no row at all.
    dlg.table()->item(0, 2)->setText(QStringLiteral("BARU"));
    dlg.table()->item(1, 3)->setText(QString::fromLatin1(GetParam().text));
    EXPECT_FALSE(dlg.apply().isEmpty());
    // save() output must be unchanged, title edit included, whichever bad width was given.
    EXPECT_EQ(design.save(), before);
}

INSTANTIATE_TEST_SUITE_P(Texts, DesignDialogWidth,
                         ::testing::Values(BadWidth{""}, BadWidth{"abc"}, BadWidth{"0"},
                                           BadWidth{"-3"}, BadWidth{"1000"}));

TEST(DesignDialog, DefaultsRestoreTheWindowsLayout) {
    report::ListDesign design(columns());
    // Hides and reorders the design first so restoreDefaults has something to undo; the applied
    // defaults must bring KD_SUB_LOKASI back to first place and make it visible again.
    ASSERT_TRUE(design.setVisible(0, false).isEmpty());
    ASSERT_TRUE(design.move(0, 1).isEmpty());
    report::ListDesignDialog dlg(design);
    dlg.restoreDefaults();
    ASSERT_TRUE(dlg.apply().isEmpty());
    EXPECT_EQ(design.columns()[0].field, QStringLiteral("KD_SUB_LOKASI"));
    EXPECT_TRUE(design.columns()[0].visible);
}

}  // namespace
