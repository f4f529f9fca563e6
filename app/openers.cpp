#include "app/pembelianfrm.h"
#include "core/hakmenufrm.h"
#include "core/tipemenufrm.h"

namespace app {

// Windows register here as they are built; menu items without an opener say so when chosen.
void registerOpeners(TPembelianFrm& frame) {
    core::Dispatcher& d = frame.dispatcher();
    QMdiArea* area = frame.mdiArea();
    d.setOpener(QStringLiteral("TTipeMenuFrm"),
                [area](const core::OpenRequest& r) { openTipeMenuFrm(r.rightsKey, area); });
    d.setOpener(QStringLiteral("THakMenuFrm"),
                [area](const core::OpenRequest& r) { openHakMenuFrm(r.rightsKey, area); });
}

}  // namespace app
