#include "app/pembelianfrm.h"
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
#include "reports/wipwindows.h"

namespace app {

namespace {

// A document window opens anew each time, with the code, the caption and then the station
// codes of the menu table.
template <class Window>
void setDocumentOpener(core::Dispatcher& d, const char* windowClass) {
    d.setOpener(QString::fromLatin1(windowClass), [](const core::OpenRequest& r) {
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
        window->open(r.rightsKey, r.args.value(1), r.args.value(2));
        core::showChild(window);
    });
}

}  // namespace

// Windows register here as they are built; menu items without an opener say so when chosen.
void registerOpeners(TPembelianFrm& frame) {
    core::Dispatcher& d = frame.dispatcher();
    QMdiArea* area = frame.mdiArea();
    d.setOpener(QStringLiteral("TTipeMenuFrm"),
                [area](const core::OpenRequest& r) { openTipeMenuFrm(r.rightsKey, area); });
    d.setOpener(QStringLiteral("THakMenuFrm"),
                [area](const core::OpenRequest& r) { openHakMenuFrm(r.rightsKey, area); });

    setDocumentOpener<production::THasilSoftConesFrm>(d, "THasilSoftConesFrm");
    setDocumentOpener<production::THasilCelupFrm>(d, "THasilCelupFrm");
    setDocumentOpener<production::THasilPengeringFrm>(d, "THasilPengeringFrm");
    setDocumentOpener<jetdyeing::TOrderJetDyeingFrm>(d, "TOrderJetDyeingFrm");
    setDocumentOpener<jetdyeing::THasilJetDyeingFrm>(d, "THasilJetDyeingFrm");
    setDocumentOpener<jetdyeing::TKeluarJetDyeingFrm>(d, "TKeluarJetDyeingFrm");
    setDocumentOpener<jetdyeing::TKoreksiMasukJDFrm>(d, "TKoreksiMasukJDFrm");
    setDocumentOpener<jetdyeing::TKoreksiKeluarJDFrm>(d, "TKoreksiKeluarJDFrm");
    d.setOpener(QStringLiteral("TWIP_JETDYEINGFRM"), [](const core::OpenRequest& r) {
        jetdyeing::openWipJetDyeing(r.rightsKey, r.args.value(0));
    });

    setInfoOpener<reports::TInfoRealisasiPOFrm>(d, "TInfoRealisasiPOFrm");
    setInfoOpener<reports::TInfoWIPCelupFrm>(d, "TInfoWIPCelupFrm");
    setInfoOpener<reports::TInfoWIPPengeringanFrm>(d, "TInfoWIPPengeringanFrm");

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
}

}  // namespace app
