// control_shots CONNINFO OUTDIR: pictures of the unpost, year-start, report and all-items windows
// with the demo's data, and PNGs of their prints, for comparing with what the department expects.
// CONNINFO is a base libpq string without user (the demo accounts log on with their passwords).
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include <cstdio>

#include "control/controlwindows.h"
#include "core/dmfrm.h"
#include "db/dataset.h"
#include "report/output.h"
#include "reports/infosemuaitem.h"
#include "reports/lapwindows.h"
#include "ui/qttexts.h"

namespace {

// Set once in main before any picture is saved; save and savePrint build every file name from it.
QString outDir;

// A fixed size keeps pictures comparable between runs. processEvents lets layout and painting
// finish before the grab.
void save(QWidget& w, const QString& name) {
    w.resize(1200, 640);
    w.show();
    QApplication::processEvents();
    w.grab().save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Converts the page size from millimetres to pixels at 100 dpi: a 210 mm wide page gives int(210 /
// 25.4 * 100) = 826 pixels. Only page 0 is painted, onto a white fill because a new RGB32 image is
// not cleared.
void savePrint(const report::RenderedReport& r, const QString& name) {
    const double dpi = 100;
    QImage page(int(r.page.widthMm / 25.4 * dpi), int(r.page.heightMm / 25.4 * dpi),
                QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    report::paintPage(r, 0, p, dpi, dpi);
    p.end();
    page.save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Logs off first, so each call replaces the previous session. The user name is also passed as the
// password.
void logon(TDMFrm& dm, const QString& conninfo, const QString& user) {
    dm.logoff();
    dm.logonWith(conninfo, user, user);
}

// A fixed month keeps each report's data the same from run to run.
void month(reports::TLapFrm& w) {
    w.startDate()->setDate(QDate(2026, 10, 1));
    w.endDate()->setDate(QDate(2026, 10, 31));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication is already built, but nothing is written when the arguments are missing; the
    // exit code is 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: control_shots CONNINFO OUTDIR\n");
        return 2;
    }
    // The locale is set before any window is built, so dates and numbers are formatted the same in
    // every picture.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    ui::QtTexts::install();
    const QString conninfo = QString::fromLocal8Bit(argv[1]);
    outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    // Settings go to the temporary directory with no fallback directory.
    TDMFrm dm(TDMFrm::Options{QDir::tempPath(), QStringLiteral("kalimbo"), QString()});
    // The unpost windows are pictured under the approver account; the year-start and report
    // windows later use the admin account.
    logon(dm, conninfo, QStringLiteral("spv"));
    {
        control::TPermintaanUnpostFrm w;
        w.show();
        // A wide range, so every demo request appears in the list.
        w.startDate()->setDate(QDate(2020, 1, 1));
        w.endDate()->setDate(QDate(2030, 12, 31));
        w.BtnFilterClick();
        save(w, QStringLiteral("permintaan_unpost"));
        savePrint(w.renderPrint(), QStringLiteral("permintaan_unpost_tiket"));
        // Index 1 of the print choice renders the list instead of the ticket.
        w.printChoice()->setCurrentIndex(1);
        savePrint(w.renderPrint(), QStringLiteral("permintaan_unpost_daftar"));
    }
    {
        control::TDaftarUnpostFrm w;
        w.show();
        w.startDate()->setDate(QDate(2020, 1, 1));
        w.endDate()->setDate(QDate(2030, 12, 31));
        w.BtnFilterClick();
        save(w, QStringLiteral("eksekusi_unpost"));
        savePrint(control::renderUnpostMemo(*w.data()->QMaster, dm.company().perusahaan,
                                            QStringLiteral("spv, 13/12/2026 08:00")),
                  QStringLiteral("eksekusi_unpost_memo"));
    }
    {
        control::TUnpostNotaDlg w;
        save(w, QStringLiteral("unpost_nota"));
    }
    logon(dm, conninfo, QStringLiteral("admin"));
    {
        control::TProsesAwalTahunFrm w;
        save(w, QStringLiteral("awal_tahun"));
        w.pages()->setCurrentIndex(1);
        save(w, QStringLiteral("kunci_transaksi"));
    }
    {
        reports::TLapProduksiFrm w(QStringLiteral("Laporan Produksi Dept Dyeing"));
        w.show();
        month(w);
        w.BtnOkClick();
        save(w, QStringLiteral("lap_produksi"));
        w.tabs()->setCurrentIndex(1);
        save(w, QStringLiteral("lap_produksi_bop"));
        savePrint(w.renderPrint(0), QStringLiteral("lap_produksi_print"));
        savePrint(w.renderPrint(1), QStringLiteral("lap_produksi_print2"));
    }
    {
        reports::TLapKeluarGWFrm w(QStringLiteral("Laporan Pengeluaran Gudang Warna"));
        w.show();
        month(w);
        w.report()->accessRefusal = nullptr;  // pictures are taken at any hour
        w.BtnOkClick();
        save(w, QStringLiteral("lap_keluar_gw"));
        savePrint(w.renderPrint(0), QStringLiteral("lap_keluar_gw_print"));
    }
    {
        reports::TLapMutStokDyeingFrm w(QStringLiteral("Laporan Mutasi Stok Dept Dyeing"));
        w.show();
        month(w);
        w.BtnOkClick();
        save(w, QStringLiteral("lap_mut_stok_softcone"));
        // The second tab loads only after its own BtnOkClick.
        w.tabs()->setCurrentIndex(1);
        w.BtnOkClick();
        save(w, QStringLiteral("lap_mut_stok_celup"));
    }
    {
        reports::TLapMutStokGWFrm w(QStringLiteral("Laporan Mutasi Stok Gudang Warna"));
        w.show();
        month(w);
        w.BtnOkClick();
        save(w, QStringLiteral("lap_mut_stok_gw"));
    }
    {
        reports::TInfoSemuaItemFrm w;
        save(w, QStringLiteral("info_semua_item"));
        // Tab 0 is already saved above, so the loop starts at 1. File numbers are the tab index
        // plus one, so tab 1 becomes info_semua_item_2.
        for (int i = 1; i < w.tabs()->count(); ++i) {
            w.tabs()->setCurrentIndex(i);
            save(w, QStringLiteral("info_semua_item_%1").arg(i + 1));
        }
    }
    // Ends the admin session before the program exits.
    dm.logoff();
    return 0;
}
