// warehouse_shots CONNINFO OUTDIR: pictures of every coloured-yarn warehouse window (browse and
// entry page) with the demo's documents, and PNGs of their printed documents and lists, for
// comparing with the forms the warehouse uses. CONNINFO is a base libpq string without user (the
// demo accounts log on with their passwords).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <cstdio>

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "documents/entrycontroller.h"
#include "documents/outputcontroller.h"
#include "report/output.h"
#include "ui/datagrid.h"
#include "ui/picklist.h"
#include "ui/qttexts.h"
#include "warehouse/issues.h"
#include "warehouse/receipts.h"

namespace {

// Set by main before any picture is taken. The timer lambda in shootStockList reads it without a
// capture, which only a variable at namespace scope allows.
QString outDir;

void save(QWidget& w, const QString& name) {
    // A fixed size makes every picture the same size, whatever the screen.
    w.resize(1400, 720);
    w.show();
    // Processing events lets the shown window lay itself out and paint before grab() reads it.
    QApplication::processEvents();
    w.grab().save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void savePrint(const report::RenderedReport& r, const QString& name) {
    const double dpi = 100;
    // The page size in millimetres becomes pixels at 100 dpi and is truncated. For example, a
    // width of 210 mm gives 210 / 25.4 × 100 = 826.77, so 826 pixels.
    QImage page(int(r.page.widthMm / 25.4 * dpi), int(r.page.heightMm / 25.4 * dpi),
                QImage::Format_RGB32);
    // An image of this format starts with undefined pixels, so it is filled white first.
    page.fill(Qt::white);
    QPainter p(&page);
    // Only the first page is painted, whatever the report's page count.
    report::paintPage(r, 0, p, dpi, dpi);
    // The painter is ended before save() so that all painting has reached the image.
    p.end();
    page.save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Opens the window as its menu command does, browses the demo's October and shows the first
// document of the list on the entry page.
template <class Window>
void shoot(TDMFrm& dm, const QString& code, const QString& caption, const QString& name) {
    Window w(dm);
    w.open(QStringLiteral("Gudang"), code, caption, {QStringLiteral("30"), QStringLiteral("30")});
    // Pictures are taken at any hour.
    w.browseController().setAccessReader([] {
        return documents::AccessReading{QStringLiteral("2359"), QStringLiteral("0000"),
                                        QStringLiteral("0001")};
    });
    w.setPeriod(QDate(2026, 10, 1), QDate(2026, 10, 31));
    w.browseController().run();
    w.browseGrid()->reload();
    save(w, QStringLiteral("gudang_") + name + QStringLiteral("_browse"));
    // listReport gives no value when there is no list, and then no list picture is written.
    if (const auto list = w.outputController().listReport(w.windowTitle())) {
        savePrint(*list, QStringLiteral("gudang_") + name + QStringLiteral("_daftar"));
    }
    w.showEntryPage();
    save(w, QStringLiteral("gudang_") + name + QStringLiteral("_input"));
    savePrint(w.outputController().documentReport(true),
              QStringLiteral("gudang_") + name + QStringLiteral("_cetak"));
    w.askNothingOnClose();
    w.close();
}

// The stock list of a new 682 issue as the item column drops it down, with its own filter
// buttons.
void shootStockList(TDMFrm& dm) {
    warehouse::TValidasiKeluarBBFrm w(dm);
    w.open(QStringLiteral("Gudang"), QStringLiteral("682"), QStringLiteral("682. Ke Tenun"),
           {QStringLiteral("30"), QStringLiteral("30")});
    w.showEntryPage();
    w.resize(1400, 720);
    w.show();
    documents::EntryController& e = w.entryController();
    // If the new document, its date or its line is refused, the function returns without a
    // picture, and the window is destroyed as w goes out of scope.
    if (!e.newDocument() || !e.setHeaderValue("TGL", QDateTime(QDate(2026, 10, 31), {8, 0})) ||
        !e.newLine()) {
        return;
    }
    ui::DataGrid* grid = w.lineGrid();
    grid->reload();
    // Row 0 is the line that newLine has just added.
    const QModelIndex cell = grid->model()->index(0, grid->columnOf(QStringLiteral("KD_ITEM")));
    grid->setCurrentIndex(cell);
    // Editing the cell creates the PickListEdit editor inside the grid, which is looked up next.
    grid->edit(cell);
    const auto editors = grid->findChildren<ui::PickListEdit*>();
    if (editors.isEmpty()) {
        return;
    }
    // The drop-down runs a modal dialog in its own event loop, so this timer fires inside it after
    // 200 ms. It saves the dialog's picture and rejects it, and only then does the emit below
    // return.
    QTimer::singleShot(200, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->grab().save(outDir + QStringLiteral("/gudang_682_daftar_stok.png"));
            dialog->reject();
        }
    });
    emit editors.last()->dropDownRequested();
    // The unsaved line is cancelled before the document it belongs to.
    e.lines().cancel();
    e.cancel();
    w.askNothingOnClose();
    w.close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: warehouse_shots CONNINFO OUTDIR\n");
        // Exit code 2 marks missing arguments. The application object exists already, as Qt
        // requires before any widget is made.
        return 2;
    }
    // The default locale and Qt's translations are set before any window is built, so the windows
    // and prints use them.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    ui::QtTexts::install();
    const QString conninfo = QString::fromLocal8Bit(argv[1]);
    outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    // Settings of its own, with an installation file giving the company's address lines.
    const QString config = outDir + QStringLiteral("/config");
    QDir().mkpath(config);
    QFile install(config + QStringLiteral("/kalimbo-instalasi.ini"));
    // Lines end in CR LF. If the file cannot be opened, the run goes on without it.
    if (install.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        install.write(
            "[Perusahaan]\r\nPERUSAHAAN=PT. TORAVELA\r\n"
            "ALAMAT1=Jl. Raya Industri No. 12, Bandung\r\n"
            "TELEPON1=Telp. (022) 555-0101  Fax. (022) 555-0102\r\n");
        install.close();
    }
    TDMFrm dm(TDMFrm::Options{config, QStringLiteral("kalimbo"), config});
    dm.logonWith(conninfo, QStringLiteral("spv"), QStringLiteral("spv"));
    // The three rights are set after logon and before the first window is built.
    dm.inputRight = true;
    dm.exportRight = true;
    dm.designRight = true;
    using namespace warehouse;
    shoot<TPenerimaanHasilCelupFrm>(dm, "881", "881. Hasil Produksi Celup", "881");
    shoot<TPenerimaanKGFrm>(dm, "882", "882. Gudang Benang Grey", "882");
    shoot<TPenerimaanKGFrm>(dm, "883", "883. Retur Dari Produksi", "883");
    // Code 884 is shot twice with different window classes; the name part keeps their pictures
    // apart.
    shoot<TPenerimaanKGFrm>(dm, "884", "884. Retur Dari Mitra", "884_mitra");
    shoot<TValidasiPenyerahanBBFrm>(dm, "884", "884. Lainnya/ Koreksi", "884_koreksi");
    shoot<TValidasiPenyerahanBBFrm>(dm, "885", "885. Terima Hasil Doubling", "885");
    shoot<TPenerimaan_JasaKelosFrm>(dm, "886", "886. Penerimaan Jasa Kelos", "886");
    shoot<TPengeluaranPCSFrm>(dm, "681", "681. Ke Persiapan", "681");
    for (const char* code : {"682", "683", "684", "685", "686", "687", "689"}) {
        // Being static, the hash is built once, on the first pass of the loop.
        static const QHash<QString, QString> captions = {{"682", "682. Ke Tenun"},
                                                         {"683", "683. Ke Jahit / Finishing"},
                                                         {"684", "684. Retur ke Pencelupan"},
                                                         {"685", "685. Pengganti Retur Produksi"},
                                                         {"686", "686. Lainnya/ Koreksi"},
                                                         {"687", "687. Jasa Kelos"},
                                                         {"689", "689. Surat Jalan Doubling"}};
        shoot<TValidasiKeluarBBFrm>(dm, QString::fromLatin1(code), captions.value(code),
                                    QString::fromLatin1(code));
    }
    shoot<TValidasiKeluarKeMitraFrm>(dm, "688", "688. Ke Mitra", "688");
    // The order window reuses code 687 from the issue loop; the name "order_celup" keeps its
    // pictures from overwriting that issue's.
    shoot<TOrderCelupFrm>(dm, "687", "Order Celup", "order_celup");
    shootStockList(dm);
    dm.logoff();
    return 0;
}
