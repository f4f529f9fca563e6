/*
 * Binds each menu window-class name to a function that opens that window, so the frame's
 * dispatcher can turn a chosen menu item into an open call. Most document windows go through a
 * template that builds a new window on the data module each time and passes it the request's
 * rights key and arguments. Information windows use a second template that starts reading
 * arguments at position one. The rest call module functions with one argument or none. The frame
 * calls registerOpeners() once, while it registers its own commands.
 */
#include "app/pembelianfrm.h"
#include "control/controlwindows.h"
#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "core/hakmenufrm.h"
#include "core/tipemenufrm.h"
#include "jetdyeing/jetdyeingfrms.h"
#include "jetdyeing/wipjetdyeingfrm.h"
#include "master/masterwindows.h"
#include "production/hasilcelupfrm.h"
#include "production/hasilpengeringfrm.h"
#include "production/hasilsoftconesfrm.h"
#include "reports/infosemuaitem.h"
#include "reports/lapwindows.h"
#include "reports/mutasigw.h"
#include "reports/wipwindows.h"
#include "transfers/transferwindows.h"
#include "warehouse/issues.h"
#include "warehouse/receipts.h"

namespace app {

namespace {

// A document window opens anew each time, with the code, the caption and then the station
// codes of the menu table.
template <class Window>
void setDocumentOpener(core::Dispatcher& d, const char* windowClass) {
    d.setOpener(QString::fromLatin1(windowClass), [](const core::OpenRequest& r) {
        // A new window is built for every request, so choosing the item twice opens two windows.
        // Arguments missing from the request arrive as empty strings and an empty station list,
        // because QStringList::value returns an empty string past the end and mid(2) returns an
        // empty list.
        auto* window = new Window(*DMFrm);
        window->open(r.rightsKey, r.args.value(0), r.args.value(1), r.args.mid(2));
        core::showChild(window);
    });
}

// An information window: (caption, caption, station).
template <class Window>
void setInfoOpener(core::Dispatcher& d, const char* windowClass) {
    d.setOpener(QString::fromLatin1(windowClass), [](const core::OpenRequest& r) {
        auto* window = new Window(*DMFrm);
        // The first argument is skipped: the caption comes from position one and the station from
        // position two.
        window->open(r.rightsKey, r.args.value(1), r.args.value(2));
        core::showChild(window);
    });
}

}  // namespace

// Windows register here as they are built; menu items without an opener say so when chosen.
void registerOpeners(TPembelianFrm& frame) {
    // The MDI area pointer is captured once here, and the two rights windows receive it on each
    // open.
    core::Dispatcher& d = frame.dispatcher();
    QMdiArea* area = frame.mdiArea();
    d.setOpener(QStringLiteral("TTipeMenuFrm"),
                [area](const core::OpenRequest& r) { openTipeMenuFrm(r.rightsKey, area); });
    d.setOpener(QStringLiteral("THakMenuFrm"),
                [area](const core::OpenRequest& r) { openHakMenuFrm(r.rightsKey, area); });

    setDocumentOpener<production::THasilSoftConesFrm>(d, "THasilSoftConesFrm");
    setDocumentOpener<production::THasilCelupFrm>(d, "THasilCelupFrm");
    setDocumentOpener<production::THasilPengeringFrm>(d, "THasilPengeringFrm");
    transfers::registerOpeners(d);
    setDocumentOpener<warehouse::TPenerimaanHasilCelupFrm>(d, "TPenerimaanHasilCelupFrm");
    setDocumentOpener<warehouse::TPenerimaanKGFrm>(d, "TPenerimaanKGFrm");
    setDocumentOpener<warehouse::TValidasiPenyerahanBBFrm>(d, "TValidasiPenyerahanBBFrm");
    setDocumentOpener<warehouse::TPenerimaan_JasaKelosFrm>(d, "TPenerimaan_JasaKelosFrm");
    setDocumentOpener<warehouse::TPengeluaranPCSFrm>(d, "TPengeluaranPCSFrm");
    setDocumentOpener<warehouse::TValidasiKeluarBBFrm>(d, "TValidasiKeluarBBFrm");
    setDocumentOpener<warehouse::TValidasiKeluarKeMitraFrm>(d, "TValidasiKeluarKeMitraFrm");
    setDocumentOpener<warehouse::TOrderCelupFrm>(d, "TOrderCelupFrm");
    setDocumentOpener<jetdyeing::TOrderJetDyeingFrm>(d, "TOrderJetDyeingFrm");
    setDocumentOpener<jetdyeing::THasilJetDyeingFrm>(d, "THasilJetDyeingFrm");
    setDocumentOpener<jetdyeing::TKeluarJetDyeingFrm>(d, "TKeluarJetDyeingFrm");
    setDocumentOpener<jetdyeing::TKoreksiMasukJDFrm>(d, "TKoreksiMasukJDFrm");
    setDocumentOpener<jetdyeing::TKoreksiKeluarJDFrm>(d, "TKoreksiKeluarJDFrm");
    // Only the first argument reaches the WIP window. The master-data openers below read only the
    // second argument, and the openers that ignore the request get neither the arguments nor the
    // rights key.
    d.setOpener(QStringLiteral("TWIP_JETDYEINGFRM"), [](const core::OpenRequest& r) {
        jetdyeing::openWipJetDyeing(r.rightsKey, r.args.value(0));
    });

    setInfoOpener<reports::TInfoRealisasiPOFrm>(d, "TInfoRealisasiPOFrm");
    setInfoOpener<reports::TInfoWIPCelupFrm>(d, "TInfoWIPCelupFrm");
    setInfoOpener<reports::TInfoWIPPengeringanFrm>(d, "TInfoWIPPengeringanFrm");
    setInfoOpener<reports::TInfoMutasiGWFrm>(d, "TInfoMutasiGWFrm");
    setInfoOpener<reports::TInfoMutasiGW2Frm>(d, "TInfoMutasiGW2Frm");

    d.setOpener(QStringLiteral("TOrganisasiItemFrm"), [](const core::OpenRequest& r) {
        master::openOrganisasiItemFrm(r.rightsKey, r.args.value(1));
    });
    d.setOpener(QStringLiteral("TOrganisasiLokasiFrm"), [](const core::OpenRequest& r) {
        master::openOrganisasiLokasiFrm(r.rightsKey, r.args.value(1));
    });
    d.setOpener(QStringLiteral("TOrganisasiFrm"), [](const core::OpenRequest& r) {
        master::openOrganisasiFrm(r.rightsKey, r.args.value(1));
    });
    d.setOpener(QStringLiteral("TJenisTransaksiFrm"), [](const core::OpenRequest& r) {
        master::openJenisTransaksiFrm(r.rightsKey, r.args.value(1));
    });
    d.setOpener(QStringLiteral("TJnsBarangFrm"),
                [](const core::OpenRequest&) { master::openJnsBarangFrm(); });
    d.setOpener(QStringLiteral("TDaftarWarnaFrm"),
                [](const core::OpenRequest&) { master::openDaftarWarnaFrm(); });

    d.setOpener(QStringLiteral("TPermintaanUnpostFrm"),
                [](const core::OpenRequest&) { control::openPermintaanUnpostFrm(); });
    d.setOpener(QStringLiteral("TDaftarUnpostFrm"),
                [](const core::OpenRequest&) { control::openDaftarUnpostFrm(); });
    d.setOpener(QStringLiteral("TUnpostNotaDlg"),
                [](const core::OpenRequest&) { control::openUnpostNotaDlg(); });
    d.setOpener(QStringLiteral("TInfoSemuaItemFrm"),
                [](const core::OpenRequest&) { reports::openInfoSemuaItemFrm(); });
    const std::pair<const char*, reports::LapKind> lap[] = {
        {"TLapProduksiFrm", reports::LapKind::Produksi},
        {"TLapKeluarGWFrm", reports::LapKind::KeluarGW},
        {"TLapMutStokDyeingFrm", reports::LapKind::MutStokDyeing},
        {"TLapMutStokGWFrm", reports::LapKind::MutStokGW}};
    // Each report opener captures its own kind by value, so the four keys share one open function
    // that tells them apart by kind and passes only the first argument.
    for (const auto& [windowClass, kind] : lap) {
        d.setOpener(QString::fromLatin1(windowClass), [kind](const core::OpenRequest& r) {
            reports::openLapFrm(kind, r.args.value(0));
        });
    }
    d.setOpener(QStringLiteral("TProsesAwalTahunFrm"),
                [](const core::OpenRequest&) { control::openProsesAwalTahunFrm(); });
}

}  // namespace app
