/*
 * Maps menu item names to the windows or commands they open and runs them, then hosts opened
 * windows in one shared MDI area. A fixed table pairs each item with an opener id and argument
 * templates. Dispatcher looks an item up there and in the menu definition, checks browse rights
 * through its hooks for window entries, finds the opener registered under the id and calls it with
 * the caption filled into the arguments. The remaining functions keep a guarded pointer to the MDI
 * area and show, re-show, close and find child windows inside it, falling back to top-level
 * windows when no area is set.
 */
#include "core/dispatch.h"

#include "core/menudefinition.h"
#include "core/rights.h"

namespace core {
namespace {

// Argument placeholders: kCaption becomes the whole item caption, and kCaptionCode the two
// characters after its first (see expandArgs).
const QString kCaption = QStringLiteral("{caption}");
const QString kCaptionCode = QStringLiteral("{caption:2,3}");

// Window entries are browse-checked (last member true), so dispatch asks mayBrowse before opening
// them.
MenuAction window(const char* item, const char* opener, QStringList args = {}) {
    return MenuAction{QString::fromLatin1(item), QString::fromLatin1(opener), std::move(args),
                      true};
}

// Command entries are not browse-checked, so they skip the rights check and prepareRights.
MenuAction command(const char* item, const char* opener) {
    return MenuAction{QString::fromLatin1(item), QString::fromLatin1(opener), {}, false};
}

// Document windows: (code, caption, station codes...).
MenuAction doc(const char* item, const char* opener, const char* code,
               std::initializer_list<const char*> stations) {
    // The Koreksi1 entry, for example, expands to the args 799, the caption placeholder,
    // DALAM_PROSES, 10, 10.
    QStringList args{QString::fromLatin1(code), kCaption};
    for (const char* s : stations) {
        args << QString::fromLatin1(s);
    }
    return window(item, opener, args);
}

// Information and report windows: (caption, caption, station).
MenuAction info(const char* item, const char* opener, const char* station) {
    // The caption placeholder appears twice, followed by the station code.
    return window(item, opener, {kCaption, kCaption, QString::fromLatin1(station)});
}

std::vector<MenuAction> buildTable() {
    const QString c = kCaption;
    // Backup1 has an empty opener, so dispatch reports NoAction for it before any rights check.
    // Several items share one opener and differ only in their args.
    return {
        // File
        window("ipeMenu1", "TTipeMenuFrm"),
        window("OtoritasUser1", "THakMenuFrm"),
        window("JenisjenisTransaksiBukti1", "TJenisTransaksiFrm", {QString(), c}),
        window("InfoGlobal1", "cmd:InfoGlobal"),
        window("PermintaanUnpost1", "TPermintaanUnpostFrm", {"Permintaan Unpost Bukti"}),
        window("EksekusiUnpost1", "TDaftarUnpostFrm", {"Eksekusi Unpost Bukti"}),
        window("UnpostNota1", "TUnpostNotaDlg"),
        window("ProsesAwalTahun1", "TProsesAwalTahunFrm"),
        MenuAction{"Backup1", QString(), {}, false},
        command("GantiPassword1", "cmd:GantiPassword"),
        command("Login1", "cmd:Login"),
        command("Keluar1", "cmd:Keluar"),
        // Master
        window("N00KonstruksiSarung1", "TOrganisasiItemFrm", {kCaptionCode, c}),
        window("BahanBakuBenang2", "TOrganisasiItemFrm", {kCaptionCode, c}),
        window("SparepartdanPelumas1", "TOrganisasiItemFrm", {kCaptionCode, c}),
        window("N22WIPPengeringan1", "TOrganisasiItemFrm", {kCaptionCode, c}),
        window("BengkeldanPeralatan1", "TOrganisasiItemFrm", {kCaptionCode, c}),
        window("Warna1", "TDaftarWarnaFrm"),
        window("LokasiBarang1", "TOrganisasiLokasiFrm", {c, c}),
        window("LokasiBahan1", "TOrganisasiLokasiFrm", {c, c}),
        window("N22LokasiProsesMesinPengeringan1", "TOrganisasiLokasiFrm", {c, c}),
        window("LokasiBahanBakuKimia1", "TOrganisasiLokasiFrm", {c, c}),
        window("Divisi1", "TOrganisasiFrm", {QString(), c}),
        window("JenisBarang1", "TJnsBarangFrm"),
        window("InfoSemuaItem1", "TInfoSemuaItemFrm"),
        // Transaksi, SoftCone
        doc("HasilMesin1", "THasilSoftConesFrm", "791", {"10", "10"}),
        doc("PindahLokasi32", "TPindahLokasiFrm", "794", {"10", "10"}),
        doc("Koreksi1", "TPermintaanKoreksiFrm", "799", {"DALAM_PROSES", "10", "10"}),
        doc("KoreksiHSC", "TPermintaanKoreksiFrm", "799", {"HASIL_PROSES", "10", "10"}),
        info("InfoMutasiHasilProduksi1", "TInfoRealisasiPOFrm", "10"),
        // Transaksi, Pencelupan
        doc("HasilPencelupan1", "THasilCelupFrm", "792", {"21", "21", "21"}),
        doc("SerahTerimaHasilCelup1", "TPindahLokasi2Frm", "795", {"21", "21"}),
        doc("Koreksi2", "TPermintaanKoreksiCelupFrm", "804", {"21", "21"}),
        info("InfoWIP2", "TInfoWIPCelupFrm", "21"),
        doc("HasilPengeringan1", "THasilPengeringFrm", "793", {"22", "22", "21"}),
        doc("PindahLokasi3", "TPindahLokasi2Frm", "796", {"22", "22"}),
        doc("Koreksi3", "TPermintaanKoreksiCelupFrm", "807", {"22", "22"}),
        info("InfoMutasiHasilProduksi2", "TInfoWIPPengeringanFrm", "22"),
        doc("N797SJMaklon1", "TSJMaklonFrm", "797", {"21", "21"}),
        doc("N798TerimaHasilMaklon1", "TTerimaMaklonFrm", "798", {"40", "40"}),
        // Transaksi, Jet Dyeing: (code, caption, "22", caption)
        window("erimaKain1", "TOrderJetDyeingFrm", {"810", c, "22", c}),
        window("HasilJetDyeing1", "THasilJetDyeingFrm", {"811", c, "22", c}),
        window("Pengeluaran2", "TKeluarJetDyeingFrm", {"812", c, "22", c}),
        window("KoreksiMasuk1", "TKoreksiMasukJDFrm", {"813", c, "22", c}),
        window("KoreksiKeluar1", "TKoreksiKeluarJDFrm", {"814", c, "22", c}),
        window("WIPJetDyeing1", "TWIP_JETDYEINGFRM", {c, "22"}),
        // Transaksi, Gudang Warna, Penerimaan
        doc("HasilProduksiCelup1", "TPenerimaanHasilCelupFrm", "881", {"30", "30"}),
        doc("HasilKelos1", "TPenerimaanKGFrm", "882", {"30", "30"}),
        doc("ReturDariProduksi1", "TPenerimaanKGFrm", "883", {"30", "30"}),
        doc("Lainnya1", "TValidasiPenyerahanBBFrm", "884", {"30", "30"}),
        doc("erimaHasilDoubling1", "TValidasiPenyerahanBBFrm", "885", {"30", "30"}),
        doc("PenerimaanJasaKelos", "TPenerimaan_JasaKelosFrm", "886", {"30", "30"}),
        doc("ReturDariMitra1", "TPenerimaanKGFrm", "884", {"30", "30"}),
        // Transaksi, Gudang Warna, Pengeluaran
        doc("KePersiapan1", "TPengeluaranPCSFrm", "681", {"30", "30"}),
        doc("KeTenun1", "TValidasiKeluarBBFrm", "682", {"30", "30"}),
        doc("KeFinishing1", "TValidasiKeluarBBFrm", "683", {"30", "30"}),
        doc("UntukDiKelos1", "TValidasiKeluarBBFrm", "684", {"30", "30"}),
        doc("PenggantiReturProduksi1", "TValidasiKeluarBBFrm", "685", {"30", "30"}),
        doc("Lainnya2", "TValidasiKeluarBBFrm", "686", {"30", "30"}),
        doc("N687JasaKelos1", "TValidasiKeluarBBFrm", "687", {"30", "30"}),
        doc("N688KeMitra1", "TValidasiKeluarKeMitraFrm", "688", {"30", "30"}),
        doc("SuratJalanDoubling1", "TValidasiKeluarBBFrm", "689", {"30", "30"}),
        info("LapKeluarGWFrm", "TLapKeluarGWFrm", "22"),
        // Transaksi, Gudang Warna
        info("InfoMutasiStok1", "TInfoMutasiGWFrm", "30"),
        info("InfoMutasiStok21", "TInfoMutasiGW2Frm", "30"),
        doc("OrderCelup1", "TOrderCelupFrm", "687", {"30", "30"}),
        // Laporan
        info("LaporanProduksi1", "TLapProduksiFrm", "22"),
        info("LaporanMutasiStokDeptDyeing1", "TLapMutStokDyeingFrm", "22"),
        info("LaporanMutasiStokGudangWarna1", "TLapMutStokGWFrm", "30"),
        // Window
        command("Cascade1", "cmd:Cascade"),
        command("ile1", "cmd:TileVertical"),
        command("ileHorizontally1", "cmd:TileHorizontal"),
        command("Close1", "cmd:CloseChild"),
        command("About1", "cmd:About"),
    };
}

}  // namespace

// Built once on first use and never changed afterwards, so pointers returned by findMenuAction
// stay valid for the life of the program.
const std::vector<MenuAction>& dispatchTable() {
    static const std::vector<MenuAction> table = buildTable();
    return table;
}

// Linear scan by exact, case-sensitive name; the first entry wins, and null means absent.
const MenuAction* findMenuAction(const QString& itemName) {
    for (const MenuAction& a : dispatchTable()) {
        if (a.itemName == itemName) {
            return &a;
        }
    }
    return nullptr;
}

// Only arguments equal to a placeholder as a whole are replaced; all others pass through
// unchanged. mid(1, 2) skips the first character, so a caption "&22 Lokasi" gives "22", and a
// caption under three characters gives a shorter or empty code.
QStringList expandArgs(const MenuAction& action, const QString& caption) {
    QStringList out;
    out.reserve(action.args.size());
    for (const QString& a : action.args) {
        if (a == kCaption) {
            out << caption;
        } else if (a == kCaptionCode) {
            out << caption.mid(1, 2);
        } else {
            out << a;
        }
    }
    return out;
}

QString refusalMessage(const QString& caption) {
    // The accelerator mark is stripped before the caption goes into the message.
    return noBrowseRightMessage(stripAccelerator(caption));
}

QString notAvailableMessage(const QString& caption) {
    return QStringLiteral("Menu %1 belum tersedia.").arg(stripAccelerator(caption));
}

Dispatcher::Dispatcher(Hooks hooks) : hooks_(std::move(hooks)) {}

void Dispatcher::setOpener(const QString& openerId, const Opener& opener) {
    openers_.insert(openerId, opener);
}

bool Dispatcher::hasOpener(const QString& openerId) const {
    return openers_.contains(openerId);
}

Dispatcher::Outcome Dispatcher::dispatch(const QString& itemName) {
    const MenuAction* action = findMenuAction(itemName);
    const FlatMenuItem* item = findMenuItem(itemName);
    // Both the dispatch table and the menu definition must know the item; the caption comes from
    // the menu definition.
    if (action == nullptr || item == nullptr) {
        return Outcome::UnknownItem;
    }
    if (action->opener.isEmpty()) {
        return Outcome::NoAction;
    }
    if (action->browseChecked) {
        // A missing mayBrowse hook refuses just like a false answer. inform is optional, so
        // without it only the outcome reports the refusal.
        if (!hooks_.mayBrowse || !hooks_.mayBrowse(itemName)) {
            if (hooks_.inform) {
                hooks_.inform(refusalMessage(item->caption));
            }
            return Outcome::Refused;
        }
    }
    // Rights are checked before this lookup, so an unregistered window still reports Refused to a
    // user without rights.
    auto it = openers_.constFind(action->opener);
    if (it == openers_.constEnd()) {
        if (hooks_.inform) {
            hooks_.inform(notAvailableMessage(item->caption));
        }
        return Outcome::NotAvailable;
    }
    // prepareRights runs only after every check has passed, just before the opener, and only for
    // browse-checked entries.
    if (action->browseChecked && hooks_.prepareRights) {
        hooks_.prepareRights(itemName);
    }
    // Copy: an opener may replace the registry while it runs.
    const Opener opener = *it;
    opener(OpenRequest{itemName, item->caption, expandArgs(*action, item->caption)});
    return Outcome::Opened;
}

}  // namespace core

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace core {
namespace {
// The QPointer clears itself when the area is destroyed. mdiArea then returns null and showChild
// falls back to top-level windows.
QPointer<QMdiArea>& hostArea() {
    static QPointer<QMdiArea> area;
    return area;
}
}  // namespace

void setMdiArea(QMdiArea* area) {
    hostArea() = area;
}

QMdiArea* mdiArea() {
    return hostArea().data();
}

void showChild(QWidget* window) {
    showChild(window, mdiArea());
}

namespace {

// The window at the size it asked for, inside the visible area; maximised when the area is
// too small for it.
void fitInArea(QMdiSubWindow* sub, QMdiArea* area, QSize wanted) {
    const QSize room = area->viewport()->size();
    // The frame size is the sub-window size minus its widget's size, taken after both are shown;
    // adding it makes wanted cover the whole sub-window.
    const QSize frame = sub->size() - sub->widget()->size();
    wanted += frame;
    // An empty viewport leaves the sub-window as it is, neither resized nor maximised.
    if (room.isEmpty()) {
        return;
    }
    if (wanted.width() > room.width() || wanted.height() > room.height()) {
        sub->showMaximized();
        return;
    }
    // The check above guarantees room at least as large as wanted, so std::clamp always gets lo <=
    // hi. For example, a 700x500 window in a 1000x600 viewport at x 500 moves left to x 300.
    sub->resize(wanted);
    sub->move(std::clamp(sub->x(), 0, room.width() - wanted.width()),
              std::clamp(sub->y(), 0, room.height() - wanted.height()));
}

}  // namespace

void showChild(QWidget* window, QMdiArea* area) {
    // Closing deletes the widget; with an area, the sub-window is also deleted when it closes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (area == nullptr) {
        window->show();
        return;
    }
    // The wanted size is taken before addSubWindow, and is never smaller than the widget's minimum
    // size hint.
    const QSize wanted = window->size().expandedTo(window->minimumSizeHint());
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(window->windowIcon());
    window->show();
    sub->show();
    fitInArea(sub, area, wanted);
    area->setActiveSubWindow(sub);
}

// Restores and activates the sub-window holding this widget. When there is no area or no such
// sub-window, the widget is treated as a top-level window.
void showAgain(QWidget* window, QMdiArea* area) {
    if (area != nullptr) {
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (sub->widget() == window) {
                sub->showNormal();
                area->setActiveSubWindow(sub);
                return;
            }
        }
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void closeChild(QWidget* window) {
    // Closing the enclosing sub-window removes its frame along with the widget; a widget outside
    // an area is closed directly.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        sub->close();
        return;
    }
    window->close();
}

// Returns the widget of the first sub-window whose object name matches, or null when there is no
// area or no match.
QWidget* findChildWindow(const QString& objectName) {
    QMdiArea* area = mdiArea();
    if (area == nullptr) {
        return nullptr;
    }
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->widget() != nullptr && sub->widget()->objectName() == objectName) {
            return sub->widget();
        }
    }
    return nullptr;
}

}  // namespace core
