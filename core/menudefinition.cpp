/*
 * Holds the main menu as a fixed tree, together with a flat list and a name index derived from it.
 * The small builders make item, hidden-item, separator and submenu nodes, and buildMenu assembles
 * the five top menus from them. mainMenu builds the tree once, on its first call. flattenedMenu
 * walks that tree depth first, recording each node's level and parent name. findMenuItem maps a
 * name to its entry in the flat list. Each cache is a function-local static filled once, so every
 * later call returns the same objects.
 */
#include "core/menudefinition.h"

#include <QHash>

namespace core {
namespace {

// Names are Latin-1 and captions UTF-8; the node gets no children.
MenuNode item(const char* name, const char* caption, bool visible = true) {
    return MenuNode{
        QString::fromLatin1(name), QString::fromUtf8(caption), MenuKind::Item, visible, {}};
}

// A hidden item stays in the tree and in the flat list, with only its visible flag cleared, so it
// still has a name usable as a rights key.
MenuNode hidden(const char* name, const char* caption) {
    return item(name, caption, false);
}

// Separators carry the component names the form designer gives them (N1, N2, ...).
MenuNode separator(const char* name) {
    // Every separator uses "-" as its caption and is always visible.
    return MenuNode{QString::fromLatin1(name), QStringLiteral("-"), MenuKind::Separator, true, {}};
}

// The visible flag belongs to this heading alone, and flatten copies each node's own flag. The
// children of the hidden "Jet Dyeing" submenu are therefore still listed as visible.
MenuNode submenu(const char* name, const char* caption, std::vector<MenuNode> children,
                 bool visible = true) {
    return MenuNode{QString::fromLatin1(name), QString::fromUtf8(caption), MenuKind::Submenu,
                    visible, std::move(children)};
}

// The order of push_back calls, and of entries inside each list, is the order of the menu bar and
// of the flat list.
std::vector<MenuNode> buildMenu() {
    std::vector<MenuNode> bar;
    bar.push_back(submenu("File1", "&File",
                          {
                              item("ipeMenu1", "Tipe Menu"),
                              item("OtoritasUser1", "Otoritas User"),
                              separator("N1"),
                              item("JenisjenisTransaksiBukti1", "Jenis-jenis Transaksi/ Bukti"),
                              item("InfoGlobal1", "Info Aplikasi dan Banner"),
                              separator("N2"),
                              item("PermintaanUnpost1", "Permintaan Unpost"),
                              item("EksekusiUnpost1", "Eksekusi Unpost"),
                              hidden("UnpostNota1", "Unpost Nota"),
                              item("ProsesAwalTahun1", "Kunci Transaksi"),
                              separator("N3"),
                              hidden("Backup1", "Backup"),
                              item("GantiPassword1", "Ganti Password"),
                              item("Login1", "Login"),
                              separator("N4"),
                              item("Keluar1", "Keluar"),
                          }));
    // Captions here carry numeric prefixes as text; nothing in this code reads them.
    bar.push_back(submenu(
        "Master1", "&Master",
        {
            item("N00KonstruksiSarung1", "00. Konstruksi Sarung"),
            item("BahanBakuBenang2", "10. WIP SoftCone"),
            item("SparepartdanPelumas1", "21. WIP Pencelupan"),
            item("N22WIPPengeringan1", "22. WIP Pengeringan"),
            item("BengkeldanPeralatan1", "30. Benang Warna"),
            separator("N5"),
            item("Warna1", "Warna"),
            separator("N6"),
            item("LokasiBarang1", "10. Lokasi/ Proses/ Mesin di SoftCone"),
            item("LokasiBahan1", "21. Lokasi/ Proses/ Mesin di  Pencelupan"),
            item("N22LokasiProsesMesinPengeringan1", "22. Lokasi/ Proses/ Mesin Pengeringan"),
            hidden("LokasiBahanBakuKimia1", "30. Lokasi Gudang Benang Warna"),
            separator("N7"),
            item("Divisi1", "Divisi"),
            item("JenisBarang1", "Jenis Barang"),
            separator("N8"),
            item("InfoSemuaItem1", "Info Semua Item dan Pengelompokan"),
        }));
    // This is the deepest branch: Transaksi1 sits at level 0, GudangWarna1 at 1, Penerimaan1 at 2,
    // and HasilProduksiCelup1 at 3 with parent Penerimaan1.
    bar.push_back(submenu(
        "Transaksi1", "&Transaksi",
        {
            submenu("SoftCone1", "SoftCone",
                    {
                        item("HasilMesin1", "791. Hasil Mesin"),
                        item("PindahLokasi32", "794. Serah Terima Hasil Softcones"),
                        separator("N9"),
                        item("Koreksi1", "799. Koreksi Dalam Proses"),
                        item("KoreksiHSC", "799. Koreksi Hasil Proses"),
                        separator("N10"),
                        item("InfoMutasiHasilProduksi1", "Info WIP SoftCones"),
                    }),
            submenu("Pencelupan1", "Pencelupan",
                    {
                        item("HasilPencelupan1", "792. Hasil Pencelupan"),
                        item("SerahTerimaHasilCelup1", "795. Serah Terima Hasil Celup"),
                        item("Koreksi2", "804. Koreksi"),
                        item("InfoWIP2", "Info WIP Celup"),
                        separator("N11"),
                        item("HasilPengeringan1", "793. Hasil Pengeringan"),
                        item("PindahLokasi3", "796. Serah Terima Hasil Pengeringan"),
                        item("Koreksi3", "807. Koreksi"),
                        item("InfoMutasiHasilProduksi2", "Info WIP Pengeringan"),
                        separator("N12"),
                        item("N797SJMaklon1", "797. Surat Jalan Maklon"),
                        item("N798TerimaHasilMaklon1", "798. Terima Hasil Maklon"),
                    }),
            submenu("JetDyeing1", "Jet Dyeing",
                    {
                        item("erimaKain1", "810. Terima Order"),
                        item("HasilJetDyeing1", "811. Hasil Jet Dyeing"),
                        item("Pengeluaran2", "812. Pengeluaran"),
                        item("KoreksiMasuk1", "813. Koreksi Masuk"),
                        item("KoreksiKeluar1", "814. Koreksi Keluar"),
                        separator("N13"),
                        item("WIPJetDyeing1", "Info WIP Jet Dyeing"),
                    },
                    false),
            submenu(
                "GudangWarna1", "Gudang Warna",
                {
                    submenu("Penerimaan1", "Penerimaan",
                            {
                                item("HasilProduksiCelup1", "881. Hasil Produksi Celup"),
                                item("HasilKelos1", "882. Gudang Benang Grey"),
                                item("ReturDariProduksi1", "883. Retur Dari Produksi"),
                                item("Lainnya1", "884. Lainnya/ Koreksi"),
                                item("erimaHasilDoubling1", "885. Terima Hasil Doubling"),
                                item("PenerimaanJasaKelos", "886. Penerimaan Jasa Kelos"),
                                item("ReturDariMitra1", "884. Retur Dari Mitra"),
                            }),
                    submenu("Pengeluaran1", "Pengeluaran",
                            {
                                item("KePersiapan1", "681. Ke Persiapan"),
                                item("KeTenun1", "682. Ke Tenun"),
                                item("KeFinishing1", "683. Ke Jahit / Finishing"),
                                item("UntukDiKelos1", "684. Retur ke Pencelupan"),
                                item("PenggantiReturProduksi1", "685. Pengganti Retur Produksi"),
                                item("Lainnya2", "686. Lainnya/ Koreksi"),
                                item("N687JasaKelos1", "687. Jasa Kelos"),
                                item("N688KeMitra1", "688. Ke Mitra"),
                                item("SuratJalanDoubling1", "689. Surat Jalan Doubling"),
                                separator("N14"),
                                item("LapKeluarGWFrm", "Laporan Pengeluaran Gudang Warna"),
                            }),
                    separator("N15"),
                    item("InfoMutasiStok1", "Info Mutasi Stok"),
                    hidden("InfoMutasiStok21", "Info Mutasi Stok 2"),
                    hidden("OrderCelup1", "Order Celup"),
                }),
        }));
    // Two of the three report items are built hidden.
    bar.push_back(
        submenu("Laporan1", "&Laporan",
                {
                    item("LaporanProduksi1", "Laporan Produksi Dept Dyeing"),
                    hidden("LaporanMutasiStokDeptDyeing1", "Laporan Mutasi Stok Dept Dyeing"),
                    hidden("LaporanMutasiStokGudangWarna1", "Laporan Mutasi Stok Gudang Warna"),
                }));
    // Accelerator marks in these captions are removed only by stripAccelerator.
    bar.push_back(submenu("Window1", "&Window",
                          {
                              item("Cascade1", "&Cascade"),
                              item("ile1", "&Tile Vertically"),
                              item("ileHorizontally1", "Tile &Horizontally"),
                              item("Close1", "C&lose"),
                              separator("N16"),
                              item("About1", "About"),
                          }));
    return bar;
}

// Pre-order walk: each node is written before its children, and its children follow directly at
// level plus one. For example, File1 gets level 0 and an empty parent, ipeMenu1 gets level 1 and
// parent File1, and then N1 follows. Nodes without children add nothing further.
void flatten(const std::vector<MenuNode>& nodes, int level, const QString& parent,
             std::vector<FlatMenuItem>& out) {
    for (const MenuNode& n : nodes) {
        out.push_back(FlatMenuItem{n.name, n.caption, n.kind, n.visible, level, parent});
        flatten(n.children, level + 1, n.name, out);
    }
}

}  // namespace

const std::vector<MenuNode>& mainMenu() {
    // Built on the first call; later calls return the same vector unchanged.
    static const std::vector<MenuNode> menu = buildMenu();
    return menu;
}

const std::vector<FlatMenuItem>& flattenedMenu() {
    // The lambda runs once, and it calls mainMenu, which builds the tree first if needed.
    static const std::vector<FlatMenuItem> flat = [] {
        std::vector<FlatMenuItem> out;
        flatten(mainMenu(), 0, QString(), out);
        return out;
    }();
    return flat;
}

const FlatMenuItem* findMenuItem(const QString& name) {
    // The index maps a name to its position in the flat list; if a name occurred twice, insert
    // would keep the later position.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& flat = flattenedMenu();
        for (int i = 0; i < static_cast<int>(flat.size()); ++i) {
            h.insert(flat[static_cast<size_t>(i)].name, i);
        }
        return h;
    }();
    auto it = index.constFind(name);
    if (it == index.constEnd()) {
        return nullptr;
    }
    // The returned pointer refers into a static vector that is never modified after it is built,
    // so it stays valid for the rest of the program.
    return &flattenedMenu()[static_cast<size_t>(*it)];
}

// Only the first '&' is removed: "&Tile Vertically" becomes "Tile Vertically", and a caption
// without '&' is returned as given.
QString stripAccelerator(const QString& caption) {
    QString s = caption;
    const qsizetype at = s.indexOf(QLatin1Char('&'));
    if (at >= 0) {
        s.remove(at, 1);
    }
    return s;
}

}  // namespace core
