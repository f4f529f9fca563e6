/*
 * Drives the production, warehouse-issue and dyeing stock-mutation report windows and checks the
 * messages they raise, the rows they list, the grid footers, the export file and the rendered
 * prints. Each window test opens a testenv::Session, builds a window, plugs in a ScriptedPrompter
 * that collects messages and answers file dialogs from its queue, shows the window and sets the
 * period. Only then does it press BtnOkClick and read the report's datasets. Exporting before a
 * tab is computed, or ordering by a calculated column, must give a refusal message. One test runs
 * LapReport directly on an empty period, and the last checks that design layouts are kept per tab.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "db/dataset.h"
#include "format/number.h"
#include "reports/lap.h"
#include "reports/lapwindows.h"
#include "tests/support/docsupport.h"
#include "tests/support/testenv.h"
#include "ui/datagrid.h"

namespace {

using reports::LapKind;

// The period used by the window tests is one whole month; what it lists depends on the test
// environment's data.
const QDate kStart(2026, 10, 1);
const QDate kEnd(2026, 10, 31);

// Writes both date editors the way a user would; the window reads them only when BtnOkClick runs.
void setPeriod(reports::TLapFrm& w, const QDate& start, const QDate& end) {
    w.startDate()->setDate(start);
    w.endDate()->setDate(end);
}

double sumOf(const db::Dataset& ds, const QString& field) {
    double s = 0;
    for (int r = 0; r < ds.rowCount(); ++r) s += ds.value(r, field).toDouble();
    return s;
}

TEST(LapProduksi, ListsFootersBalesAndOrder) {
    testenv::Session session;
    // The caption carries an ampersand accelerator; the title checked next is that caption
    // upper-cased and without it.
    reports::TLapProduksiFrm window(QStringLiteral("&Laporan Produksi Dept Dyeing"));
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("LAPORAN PRODUKSI DEPT DYEING"));
    EXPECT_EQ(window.startDate()->date(), window.endDate()->date()) << "both today on show";

    // Nothing computed yet: nothing to export.
    window.BtnExportClick();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Tabel belum di-OPEN !")});
    prompter.messages.clear();

    setPeriod(window, kStart, kEnd);
    window.BtnOkClick();
    // Joining the collected messages into the failure text shows what the window complained about
    // if the run was refused.
    ASSERT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    const db::Dataset& ds = *window.report()->dataset(0);
    ASSERT_GT(ds.rowCount(), 0);
    const int rows = ds.rowCount();
    // ds refers to the report's live dataset, so its count is reread after the second OK;
    // re-running must replace the rows, not append them.
    window.BtnOkClick();
    EXPECT_EQ(ds.rowCount(), rows) << "OK twice lists the same rows once";

    // Every listed row has a figure; the footers are the listed rows' sums.
    for (int r = 0; r < ds.rowCount(); ++r) {
        // Absolute values are summed so that a row holding, for example, +2 in QTY1 and -2 in QTY2
        // still counts as having a figure.
        double any = 0;
        for (int i = 1; i <= 8; ++i)
            any += std::abs(ds.value(r, QStringLiteral("QTY%1").arg(i)).toDouble());
        EXPECT_GT(any, 0) << "row " << r;
    }
    // QTY1 and QTY2 are formatted with different masks, so each footer is compared with its own
    // mask.
    EXPECT_EQ(window.grid(0)->footer(QStringLiteral("QTY1")),
              format::formatNumber(sumOf(ds, QStringLiteral("QTY1")),
                                   QStringLiteral("0.00,0;(0.00,0);-")));
    EXPECT_EQ(
        window.grid(0)->footer(QStringLiteral("QTY2")),
        format::formatNumber(sumOf(ds, QStringLiteral("QTY2")), QStringLiteral("0,0;(0,0);-")));
    EXPECT_TRUE(window.banner()->text().startsWith(QStringLiteral("Record ke 1 dari ")));

    // "BOP Softcone": bales of 181.44 kg, metres by the yarn number.
    const double qty1 = ds.value(0, QStringLiteral("QTY1")).toDouble();
    const double benang = ds.value(0, QStringLiteral("NO_BENANG")).toDouble();
    // The bale count is the kilograms over 181.44; for example, 362.88 kg gives exactly 2 bales.
    EXPECT_NEAR(ds.value(0, QStringLiteral("SC_BALE")).toDouble(), qty1 / 181.44, 1e-9);
    // The metres depend only on the yarn number, not on the kilograms. A yarn number of 30 gives
    // 30 × 181.44 × 768 / 453.6 = 9216.
    EXPECT_NEAR(ds.value(0, QStringLiteral("SC_BALE_MTR")).toDouble(),
                benang * 181.44 * 768 / 453.6, 1e-9);
    // scBaleMtr is called directly with a zero yarn number and must return exactly 0.
    EXPECT_EQ(reports::scBaleMtr(0), 0.0) << "no yarn number: no metres";
    // The SC_BALE footer is on the second grid and uses a four-decimal mask.
    EXPECT_EQ(window.grid(1)->footer(QStringLiteral("SC_BALE")),
              format::formatNumber(sumOf(ds, QStringLiteral("SC_BALE")),
                                   QStringLiteral("#,0.0000;(#,0.0000);-")));

    // A title click orders the grid's own rows; a calculated column cannot order.
    window.TitleButtonClick(QStringLiteral("QTY1"));
    ASSERT_TRUE(prompter.messages.isEmpty());
    for (int r = 1; r < ds.rowCount(); ++r)
        EXPECT_LE(ds.value(r - 1, QStringLiteral("QTY1")).toDouble(),
                  ds.value(r, QStringLiteral("QTY1")).toDouble());
    // The title click acts on the current tab's grid, so tab 1 is selected before clicking the
    // calculated SC_BALE column.
    window.tabs()->setCurrentIndex(1);
    window.TitleButtonClick(QStringLiteral("SC_BALE"));
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("Maaf, tidak bisa Urut menurut kolom SC_BALE !")});

    // The export: the first grid whichever tab is shown, with its title and footers.
    QTemporaryDir dir;
    // The prompter answers the save dialog with this path; the name the window proposed is kept in
    // lastProposed.
    prompter.fileNames.push_back(dir.filePath(QStringLiteral("lap.XLK")));
    window.BtnExportClick();
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("Simpan Sukses !"));
    // The proposed name is the caption without its accelerator, then the two date editors'
    // displayed texts, then the extension written as "xlK".
    EXPECT_EQ(prompter.lastProposed,
              QStringLiteral("Laporan Produksi Dept Dyeing %1 sd %2.xlK")
                  .arg(window.startDate()->text(), window.endDate()->text()));
    QFile file(dir.filePath(QStringLiteral("lap.XLK")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The export is read back as UTF-8 HTML and must hold the window title and the softcone
    // section heading.
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("LAPORAN PRODUKSI DEPT DYEING")));
    EXPECT_TRUE(html.contains(QStringLiteral("HASIL SOFTCONE")));

    // Both prints carry the rows and the totals.
    const QStringList print2 = window.renderPrint(1).pageTexts(0);
    EXPECT_TRUE(print2.contains(QStringLiteral("LAPORAN PRODUKSI DEPT DYEING")));
    EXPECT_TRUE(print2.contains(ds.value(0, QStringLiteral("NAMA_ITEM")).toString()));
    const report::RenderedReport print = window.renderPrint(0);
    EXPECT_TRUE(print.pageTexts(0).contains(QStringLiteral("I. SOFTCONE")));
    // The totals row is looked for on the last page, because a long list can push it past the
    // first page.
    EXPECT_TRUE(print.pageTexts(print.pageCount() - 1).contains(QStringLiteral("Jumlah")));
}

TEST(LapProduksi, EmptyPeriodPrintsDashes) {
    testenv::Session session;
    // LapReport is built without a window, reading through the session's OS connection, and run
    // for tab 0 on a period in which the fixture has no rows.
    reports::LapReport report(LapKind::Produksi, &session.dm().OS->connection());
    report.run(0, QDate(2041, 3, 1), QDate(2041, 3, 31));
    EXPECT_EQ(report.dataset(0)->rowCount(), 0);
    // With no rows each footer shows the zero section of its mask, a dash; QTY10, the last
    // quantity column, is checked as well as QTY1.
    EXPECT_EQ(report.footers(0).value(QStringLiteral("QTY1")), QStringLiteral("-"));
    EXPECT_EQ(report.footers(0).value(QStringLiteral("QTY10")), QStringLiteral("-"));
}

TEST(LapKeluarGW, InputHoursCloseTheReportTotalsAddTheColumns) {
    testenv::Session session;
    reports::TLapKeluarGWFrm window(QStringLiteral("Laporan Pengeluaran Gudang Warna"));
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.show();
    setPeriod(window, kStart, kEnd);
    const QString refusal =
        QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam 11");
    // The report consults accessRefusal before querying; when it returns a message, OK shows that
    // message and leaves dataset 0 closed.
    window.report()->accessRefusal = [refusal]() -> std::optional<QString> { return refusal; };
    window.BtnOkClick();
    EXPECT_EQ(prompter.messages, QStringList{refusal});
    EXPECT_FALSE(window.report()->dataset(0)->isActive());

    // Clearing the hook with nullptr lets the next OK run the query.
    window.report()->accessRefusal = nullptr;
    window.BtnOkClick();
    const db::Dataset& ds = *window.report()->dataset(0);
    ASSERT_GT(ds.rowCount(), 0);
    for (int r = 0; r < ds.rowCount(); ++r) {
        // TOT_KG must equal the odd QTY columns and TOT_PCS the even ones; for example, QTY1..QTY8
        // of 1..8 give 16 and 20.
        auto q = [&](int i) { return ds.value(r, QStringLiteral("QTY%1").arg(i)).toDouble(); };
        EXPECT_DOUBLE_EQ(ds.value(r, QStringLiteral("TOT_KG")).toDouble(),
                         q(1) + q(3) + q(5) + q(7));
        EXPECT_DOUBLE_EQ(ds.value(r, QStringLiteral("TOT_PCS")).toDouble(),
                         q(2) + q(4) + q(6) + q(8));
    }
    EXPECT_EQ(
        window.grid(0)->footer(QStringLiteral("TOT_PCS")),
        format::formatNumber(sumOf(ds, QStringLiteral("TOT_PCS")), QStringLiteral("0,0;(0,0);-")));
    // Only the first page of the first print is searched for the title and a column caption.
    const QStringList print = window.renderPrint(0).pageTexts(0);
    EXPECT_TRUE(print.contains(QStringLiteral("LAPORAN PENGELUARAN GUDANG WARNA")));
    EXPECT_TRUE(print.contains(QStringLiteral("KE JAHIT / FINISHING")));
}

TEST(LapMutStokDyeing, TabsKeepTheirOwnResultsAndServerSums) {
    testenv::Session session;
    reports::TLapMutStokDyeingFrm window(QStringLiteral("Laporan Mutasi Stok Dept Dyeing"));
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    window.show();
    setPeriod(window, kStart, kEnd);
    window.BtnOkClick();
    // OK computed only tab 0, so after switching, dataset 1 is still closed and the export refuses
    // although tab 0 has rows.
    window.tabs()->setCurrentIndex(1);
    EXPECT_FALSE(window.report()->dataset(1)->isActive()) << "the CELUP tab is not computed yet";
    window.BtnExportClick();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Tabel belum di-OPEN !")});
    // The second OK, with tab 1 current, fills dataset 1 while dataset 0 keeps its rows.
    window.BtnOkClick();
    const db::Dataset& sc = *window.report()->dataset(0);
    const db::Dataset& cl = *window.report()->dataset(1);
    ASSERT_GT(sc.rowCount(), 0);
    ASSERT_GT(cl.rowCount(), 0);
    // Opening plus receipts less issues is the closing, in every row of both tabs.
    for (const db::Dataset* ds : {&sc, &cl}) {
        for (int r = 0; r < ds->rowCount(); ++r) {
            // The test recomputes the closing from the opening and seven pairs of receipts (M) and
            // issues (K). For example, opening 10 with QTY1M 5 and QTY2K 3 must give a QTYAKHIR of
            // 12, within 1e-6.
            double net = ds->value(r, QStringLiteral("QTYAWAL")).toDouble();
            for (int i = 1; i <= 7; ++i) {
                net += ds->value(r, QStringLiteral("QTY%1M").arg(i)).toDouble();
                net -= ds->value(r, QStringLiteral("QTY%1K").arg(i)).toDouble();
            }
            EXPECT_NEAR(net, ds->value(r, QStringLiteral("QTYAKHIR")).toDouble(), 1e-6);
        }
    }
    EXPECT_EQ(window.grid(1)->footer(QStringLiteral("QTYAKHIR")),
              format::formatNumber(sumOf(cl, QStringLiteral("QTYAKHIR")),
                                   QStringLiteral("#,0.00;(#,0.00);-")));
    // exportFileName is called for tab 1 with an empty second argument and the two date texts; tab
    // 1's name uses the celup wording and a lowercase "xlk".
    EXPECT_EQ(window.report()->exportFileName(1, QString(), QStringLiteral("01 Okt 2026"),
                                              QStringLiteral("31 Okt 2026")),
              QStringLiteral("Laporan Mutasi Stok Celup 01 Okt 2026 sd 31 Okt 2026.xlk"));
    // Plain date texts "a" and "b" are passed so that the whole HTML title can be compared
    // exactly; the table must carry one footer per column.
    const format::ExportTable table = window.report()->exportTable(
        1, window.grid(1)->columns(), QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(table.title,
              QStringLiteral("<font size=4>LAPORAN MUTASI STOK CELUP DEPT DYEING</font>"
                             "<br><font size=3>a s.d b</font><br><font size=0>."));
    EXPECT_EQ(table.footers.size(), table.columns.size());
}

// "Design" keeps its layout per tab: the next design of the same tab starts from it, another
// tab starts from its own columns.
TEST(LapMutStokDyeing, DesignIsKeptPerTab) {
    testenv::Session session;
    reports::TLapMutStokDyeingFrm window(QStringLiteral("Laporan Mutasi Stok Dept Dyeing"));
    testenv::ScriptedPrompter prompter;
    window.setPrompter(&prompter);
    QList<report::ListColumn> seen;
    bool hideFirst = true;
    // The editor stub records the columns it is offered, hides column 0 the first time, and
    // returns whether the design is accepted.
    window.setDesignEditor([&](report::ListDesign& d, QWidget*) {
        seen = d.columns();
        if (hideFirst) {
            // setVisible returns an empty string when the change is allowed.
            EXPECT_TRUE(d.setVisible(0, false).isEmpty());
        }
        return hideFirst;  // the later designs are cancelled: no preview
    });
    // The preview the accepted design opens is closed as soon as it shows.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            w->close();
        }
    });
    window.BtnDesignClick();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.front().visible);
    hideFirst = false;
    // The second design on tab 0 starts from the layout the first one saved, so column 0 arrives
    // hidden.
    window.BtnDesignClick();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.front().visible);
    window.tabs()->setCurrentIndex(1);
    // Tab 1 has no saved design, so it starts from its own columns with column 0 visible.
    window.BtnDesignClick();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.front().visible);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

}  // namespace
