#include "app/pembelianfrm.h"
#include "core/hakmenufrm.h"
#include "core/tipemenufrm.h"
#include "production/hasilcelupfrm.h"
#include "production/hasilpengeringfrm.h"
#include "production/hasilsoftconesfrm.h"

namespace app {

// Windows register here as they are built; menu items without an opener say so when chosen.
void registerOpeners(TPembelianFrm& frame) {
    core::Dispatcher& d = frame.dispatcher();
    QMdiArea* area = frame.mdiArea();
    d.setOpener(QStringLiteral("TTipeMenuFrm"),
                [area](const core::OpenRequest& r) { openTipeMenuFrm(r.rightsKey, area); });
    d.setOpener(QStringLiteral("THakMenuFrm"),
                [area](const core::OpenRequest& r) { openHakMenuFrm(r.rightsKey, area); });

    // Document windows: code, caption, then the station codes of the menu table.
    d.setOpener(QStringLiteral("THasilSoftConesFrm"), [](const core::OpenRequest& r) {
        production::openHasilSoftConesFrm(r.rightsKey, r.args.value(0), r.args.value(1),
                                          r.args.mid(2));
    });
    d.setOpener(QStringLiteral("THasilCelupFrm"), [](const core::OpenRequest& r) {
        production::openHasilCelupFrm(r.rightsKey, r.args.value(0), r.args.value(1), r.args.mid(2));
    });
    d.setOpener(QStringLiteral("THasilPengeringFrm"), [](const core::OpenRequest& r) {
        production::openHasilPengeringFrm(r.rightsKey, r.args.value(0), r.args.value(1),
                                          r.args.mid(2));
    });
}

}  // namespace app
