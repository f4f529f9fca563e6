/*
 * Registers on a dispatcher one opener per window class name. Each opener builds the window on the
 * shared data module, opens it with the request's rights key, its first two arguments and the
 * remaining ones, and shows it as a child. The softcone correction window differs in two ways: a
 * function-local guarded pointer keeps it to a single instance, and the first of its station
 * arguments, or an empty string when there are none, also goes to its constructor.
 */
#include "transfers/transferwindows.h"

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "transfers/maklonfrm.h"
#include "transfers/permintaankoreksicelupfrm.h"
#include "transfers/permintaankoreksifrm.h"
#include "transfers/pindahlokasi2frm.h"
#include "transfers/pindahlokasifrm.h"

#include <QPointer>

namespace transfers {

namespace {

template <class Window>
void setOpener(core::Dispatcher& d, const char* windowClass) {
    // The lambda captures nothing, so the template parameter alone decides which class is built.
    // `value(0)` and `value(1)` give empty strings when fewer arguments arrive.
    d.setOpener(QString::fromLatin1(windowClass), [](const core::OpenRequest& r) {
        auto* window = new Window(*DMFrm);
        window->open(r.rightsKey, r.args.value(0), r.args.value(1), r.args.mid(2));
        core::showChild(window);
    });
}

}  // namespace

void registerOpeners(core::Dispatcher& d) {
    setOpener<TPindahLokasiFrm>(d, "TPindahLokasiFrm");
    setOpener<TPindahLokasi2Frm>(d, "TPindahLokasi2Frm");
    setOpener<TPermintaanKoreksiCelupFrm>(d, "TPermintaanKoreksiCelupFrm");
    setOpener<TSJMaklonFrm>(d, "TSJMaklonFrm");
    setOpener<TTerimaMaklonFrm>(d, "TTerimaMaklonFrm");
    // One softcone correction window at a time: while it is open both of its commands do
    // nothing. The kind comes before the station codes.
    d.setOpener(QStringLiteral("TPermintaanKoreksiFrm"), [](const core::OpenRequest& r) {
        // A QPointer becomes null once the window object is destroyed, so the next request after
        // that opens a new window.
        static QPointer<TPermintaanKoreksiFrm> open;
        if (open) {
            return;
        }
        const QStringList stations = r.args.mid(2);
        open = new TPermintaanKoreksiFrm(*DMFrm, stations.value(0));
        open->open(r.rightsKey, r.args.value(0), r.args.value(1), stations);
        core::showChild(open);
    });
}

}  // namespace transfers
