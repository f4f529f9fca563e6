// reports_shots CONNINFO OUTDIR: pictures of the WIP windows, the stock cards and the warehouse
// mutation windows with the demo's data, and PNGs of their prints, for comparing with what the
// department expects. CONNINFO is a base libpq string without user (the demo accounts log on
// with their passwords).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include <cstdio>

#include "core/dmfrm.h"
#include "report/output.h"
#include "reports/kartustok.h"
#include "reports/mutasigw.h"
#include "reports/wipwindows.h"
#include "ui/datagrid.h"
#include "ui/qttexts.h"

namespace {

QString outDir;
const QDate kMonth(2026, 11, 1);

// A fixed size keeps the pictures comparable between runs; processing events lets layout and
// painting finish before the grab.
void save(QWidget& w, const QString& name) {
    w.resize(1280, 680);
    w.show();
    QApplication::processEvents();
    w.grab().save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void savePrint(const std::optional<report::RenderedReport>& r, const QString& name) {
    // A missing report or one without pages is only noted on stderr, so one absent print does not
    // stop the remaining pictures.
    if (!r || r->pageCount() == 0) {
        std::fprintf(stderr, "no print: %s\n", qPrintable(name));
        return;
    }
    // The page size in millimetres is turned into pixels at 100 dpi; for example, 210 mm gives
    // int(826.77) = 826. Only page 0 is painted.
    const double dpi = 100;
    QImage page(int(r->page.widthMm / 25.4 * dpi), int(r->page.heightMm / 25.4 * dpi),
                QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    report::paintPage(*r, 0, p, dpi, dpi);
    p.end();
    page.save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Refreshes each view of a WIP window for the month and takes its picture and prints.
void wip(reports::WipWindow& w, const QString& name, const char* key, const char* caption,
         const char* station) {
    // A fixed access reading is supplied so that the refresh does not depend on the real access
    // times.
    w.controller().setAccessReader([] { return documents::AccessReading{"0000", "2300", "2301"}; });
    w.open(QString::fromLatin1(key), QString::fromLatin1(caption), QString::fromLatin1(station));
    // Each view is chosen and refreshed on its own; pictures are named name_v, and their prints
    // carry the suffixes _bulanan and _harian.
    for (int v = 0; v < w.controller().viewCount(); ++v) {
        w.chooseView(v);
        w.setStartDate(kMonth);
        w.BtnRefreshClick();
        const QString shot = name + QStringLiteral("_%1").arg(v);
        save(w, shot);
        savePrint(w.controller().monthlyReport(), shot + QStringLiteral("_bulanan"));
        savePrint(w.controller().dailyReport(), shot + QStringLiteral("_harian"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without both arguments the program prints its usage and exits with 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: reports_shots CONNINFO OUTDIR\n");
        return 2;
    }
    // The Indonesian locale and the Qt texts are installed before any window is built, so the
    // dates, numbers and built-in captions come out in Indonesian.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    ui::QtTexts::install();
    const QString conninfo = QString::fromLocal8Bit(argv[1]);
    outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    // The settings live under the temporary directory, so running the program leaves no settings
    // behind.
    TDMFrm dm(TDMFrm::Options{QDir::tempPath(), QStringLiteral("kalimbo"), QString()});
    // The program logs on with a demo account through the given connection string.
    dm.logonWith(conninfo, QStringLiteral("spv"), QStringLiteral("spv"));
    {
        reports::TInfoRealisasiPOFrm w(dm);
        wip(w, QStringLiteral("wip_softcone"), "InfoRealisasiPO", "Info WIP &SoftCones", "10");
    }
    {
        reports::TInfoWIPCelupFrm w(dm);
        wip(w, QStringLiteral("wip_celup"), "InfoWIPCelup", "Info WIP &Celup", "21");
        // Per batch, and the stock card of its first row.
        w.chooseView(1);
        w.chooseGrouping(2);
        w.BtnRefreshClick();
        save(w, QStringLiteral("wip_celup_per_batch"));
        // The stock card opens for the grid's current row, so the first row is made current before
        // the button is pressed.
        w.grid(1)->setCurrentIndex(w.grid(1)->model()->index(0, 0));
        reports::TKartuStokBBFrm card(dm);
        // The opener sends the request to this local card window, which is then saved.
        w.setCardOpener([&](const reports::StockCardRequest& r) { card.open(r); });
        w.BtnKartuStokClick();
        save(card, QStringLiteral("kartu_stok"));
        savePrint(card.controller().printReport(), QStringLiteral("kartu_stok_print"));
    }
    {
        reports::TInfoWIPPengeringanFrm w(dm);
        wip(w, QStringLiteral("wip_pengeringan"), "InfoWIPPengeringan", "Info WIP &Pengeringan",
            "22");
    }
    {
        reports::TInfoMutasiGWFrm w(dm);
        w.open(QStringLiteral("InfoMutasiStok1"), QStringLiteral("Info Mutasi &Stok"),
               QStringLiteral("30"));
        w.detailPage()->setStartDate(kMonth);
        w.detailPage()->BtnRefreshClick();
        save(w, QStringLiteral("info_mutasi_stok"));
        w.pages()->setCurrentIndex(1);
        w.colourPage()->setStartDate(kMonth);
        w.colourPage()->BtnRefreshClick();
        save(w, QStringLiteral("info_mutasi_stok_warna"));
        reports::WipController& c = w.colourPage()->controller();
        c.result().setCurrentRow(0);
        reports::TKartuStokBBWarnaFrm card(dm);
        // For the colour page the card request is built by hand from the result's first row,
        // including its opening kilograms.
        reports::StockCardRequest r;
        r.rightsKey = QStringLiteral("Info Mutasi Stok");
        r.item = c.result().value(0, QStringLiteral("KD_ITEM")).toString();
        r.location = QStringLiteral("30");
        r.colour = c.result().value(0, QStringLiteral("WARNA")).toString();
        r.colourCard = true;
        r.openingKg = c.result().value(0, QStringLiteral("AWAL")).toDouble();
        r.start = kMonth;
        // Adding one month and going back one day gives the last day of kMonth's month.
        r.end = kMonth.addMonths(1).addDays(-1);
        card.open(r);
        save(card, QStringLiteral("kartu_stok_warna"));
        savePrint(card.controller().printReport(), QStringLiteral("kartu_stok_warna_print"));
    }
    {
        reports::TInfoMutasiGW2Frm w(dm);
        w.open(QStringLiteral("InfoMutasiStok2"), QStringLiteral("Info Mutasi Stok &2"),
               QStringLiteral("30"));
        w.setStartDate(kMonth);
        w.BtnRefreshClick();
        save(w, QStringLiteral("info_mutasi_stok_2"));
    }
    // The program logs off before exiting, after the last window is gone.
    dm.logoff();
    return 0;
}
