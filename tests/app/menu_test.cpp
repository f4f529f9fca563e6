/*
 * Checks the static main-menu tree against a hand-written list and against the dispatch table.
 * flattenedMenu() walks the tree into FlatMenuItem records, each with name, caption, visibility,
 * kind, parent name and level. findMenuItem looks a record up by component name, and mainMenu()
 * gives the menus on the bar. The tests pin each command's caption, visibility and parent, the
 * five bar menus and their order, unique names, the exact hidden set, depth levels, the match
 * between Item entries and dispatch rows, and how accelerators are stripped for messages.
 */
#include "core/dispatch.h"
#include "core/menudefinition.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// One expected command: component name, caption as shown (with any "&" mark), visibility, and the
// name of its immediate parent menu.
struct Expected {
    const char* name;
    const char* caption;
    bool visible;
    const char* parent;
};

// Every command of the main menu with its caption, visibility and menu.
const Expected kItems[] = {
    {"ipeMenu1", "Tipe Menu", true, "File1"},
    {"OtoritasUser1", "Otoritas User", true, "File1"},
    {"JenisjenisTransaksiBukti1", "Jenis-jenis Transaksi/ Bukti", true, "File1"},
    {"InfoGlobal1", "Info Aplikasi dan Banner", true, "File1"},
    {"PermintaanUnpost1", "Permintaan Unpost", true, "File1"},
    {"EksekusiUnpost1", "Eksekusi Unpost", true, "File1"},
    {"ProsesAwalTahun1", "Kunci Transaksi", true, "File1"},
    {"GantiPassword1", "Ganti Password", true, "File1"},
    {"Login1", "Login", true, "File1"},
    {"Keluar1", "Keluar", true, "File1"},
    {"Backup1", "Backup", false, "File1"},
    {"UnpostNota1", "Unpost Nota", false, "File1"},
    {"N00KonstruksiSarung1", "00. Konstruksi Sarung", true, "Master1"},
    {"BahanBakuBenang2", "10. WIP SoftCone", true, "Master1"},
    {"SparepartdanPelumas1", "21. WIP Pencelupan", true, "Master1"},
    {"N22WIPPengeringan1", "22. WIP Pengeringan", true, "Master1"},
    {"BengkeldanPeralatan1", "30. Benang Warna", true, "Master1"},
    {"Warna1", "Warna", true, "Master1"},
    {"LokasiBarang1", "10. Lokasi/ Proses/ Mesin di SoftCone", true, "Master1"},
    {"LokasiBahan1", "21. Lokasi/ Proses/ Mesin di  Pencelupan", true, "Master1"},
    {"N22LokasiProsesMesinPengeringan1", "22. Lokasi/ Proses/ Mesin Pengeringan", true, "Master1"},
    {"LokasiBahanBakuKimia1", "30. Lokasi Gudang Benang Warna", false, "Master1"},
    {"Divisi1", "Divisi", true, "Master1"},
    {"JenisBarang1", "Jenis Barang", true, "Master1"},
    {"InfoSemuaItem1", "Info Semua Item dan Pengelompokan", true, "Master1"},
    {"HasilMesin1", "791. Hasil Mesin", true, "SoftCone1"},
    {"PindahLokasi32", "794. Serah Terima Hasil Softcones", true, "SoftCone1"},
    {"Koreksi1", "799. Koreksi Dalam Proses", true, "SoftCone1"},
    {"KoreksiHSC", "799. Koreksi Hasil Proses", true, "SoftCone1"},
    {"InfoMutasiHasilProduksi1", "Info WIP SoftCones", true, "SoftCone1"},
    {"HasilPencelupan1", "792. Hasil Pencelupan", true, "Pencelupan1"},
    {"SerahTerimaHasilCelup1", "795. Serah Terima Hasil Celup", true, "Pencelupan1"},
    {"Koreksi2", "804. Koreksi", true, "Pencelupan1"},
    {"InfoWIP2", "Info WIP Celup", true, "Pencelupan1"},
    {"HasilPengeringan1", "793. Hasil Pengeringan", true, "Pencelupan1"},
    {"PindahLokasi3", "796. Serah Terima Hasil Pengeringan", true, "Pencelupan1"},
    {"Koreksi3", "807. Koreksi", true, "Pencelupan1"},
    {"InfoMutasiHasilProduksi2", "Info WIP Pengeringan", true, "Pencelupan1"},
    {"N797SJMaklon1", "797. Surat Jalan Maklon", true, "Pencelupan1"},
    {"N798TerimaHasilMaklon1", "798. Terima Hasil Maklon", true, "Pencelupan1"},
    {"JetDyeing1", "Jet Dyeing", false, "Transaksi1"},
    {"erimaKain1", "810. Terima Order", true, "JetDyeing1"},
    {"HasilJetDyeing1", "811. Hasil Jet Dyeing", true, "JetDyeing1"},
    {"Pengeluaran2", "812. Pengeluaran", true, "JetDyeing1"},
    {"KoreksiMasuk1", "813. Koreksi Masuk", true, "JetDyeing1"},
    {"KoreksiKeluar1", "814. Koreksi Keluar", true, "JetDyeing1"},
    {"WIPJetDyeing1", "Info WIP Jet Dyeing", true, "JetDyeing1"},
    {"HasilProduksiCelup1", "881. Hasil Produksi Celup", true, "Penerimaan1"},
    {"HasilKelos1", "882. Gudang Benang Grey", true, "Penerimaan1"},
    {"ReturDariProduksi1", "883. Retur Dari Produksi", true, "Penerimaan1"},
    {"Lainnya1", "884. Lainnya/ Koreksi", true, "Penerimaan1"},
    {"erimaHasilDoubling1", "885. Terima Hasil Doubling", true, "Penerimaan1"},
    {"PenerimaanJasaKelos", "886. Penerimaan Jasa Kelos", true, "Penerimaan1"},
    {"ReturDariMitra1", "884. Retur Dari Mitra", true, "Penerimaan1"},
    {"KePersiapan1", "681. Ke Persiapan", true, "Pengeluaran1"},
    {"KeTenun1", "682. Ke Tenun", true, "Pengeluaran1"},
    {"KeFinishing1", "683. Ke Jahit / Finishing", true, "Pengeluaran1"},
    {"UntukDiKelos1", "684. Retur ke Pencelupan", true, "Pengeluaran1"},
    {"PenggantiReturProduksi1", "685. Pengganti Retur Produksi", true, "Pengeluaran1"},
    {"Lainnya2", "686. Lainnya/ Koreksi", true, "Pengeluaran1"},
    {"N687JasaKelos1", "687. Jasa Kelos", true, "Pengeluaran1"},
    {"N688KeMitra1", "688. Ke Mitra", true, "Pengeluaran1"},
    {"SuratJalanDoubling1", "689. Surat Jalan Doubling", true, "Pengeluaran1"},
    {"LapKeluarGWFrm", "Laporan Pengeluaran Gudang Warna", true, "Pengeluaran1"},
    {"InfoMutasiStok1", "Info Mutasi Stok", true, "GudangWarna1"},
    {"InfoMutasiStok21", "Info Mutasi Stok 2", false, "GudangWarna1"},
    {"OrderCelup1", "Order Celup", false, "GudangWarna1"},
    {"LaporanProduksi1", "Laporan Produksi Dept Dyeing", true, "Laporan1"},
    {"LaporanMutasiStokDeptDyeing1", "Laporan Mutasi Stok Dept Dyeing", false, "Laporan1"},
    {"LaporanMutasiStokGudangWarna1", "Laporan Mutasi Stok Gudang Warna", false, "Laporan1"},
    {"About1", "About", true, "Window1"},
    {"Cascade1", "&Cascade", true, "Window1"},
    {"ile1", "&Tile Vertically", true, "Window1"},
    {"ileHorizontally1", "Tile &Horizontally", true, "Window1"},
    {"Close1", "C&lose", true, "Window1"},
};

// Runs one StandsInTheTreeAsListed check for each row of kItems.
class MenuItemTest : public ::testing::TestWithParam<Expected> {};

TEST_P(MenuItemTest, StandsInTheTreeAsListed) {
    const Expected& e = GetParam();
    // Names are looked up as Latin-1 and captions compared as UTF-8. The parent is the immediate
    // one, so "erimaKain1" expects "JetDyeing1", not a bar menu.
    const core::FlatMenuItem* item = core::findMenuItem(QString::fromLatin1(e.name));
    ASSERT_NE(item, nullptr) << e.name;
    EXPECT_EQ(item->caption, QString::fromUtf8(e.caption));
    // Visibility is stored per component. The children of the hidden "JetDyeing1" still expect
    // true, as listed.
    EXPECT_EQ(item->visible, e.visible);
    EXPECT_EQ(item->parentName, QString::fromLatin1(e.parent));
}

// Each case is named after its component name, which contains only letters and digits.
INSTANTIATE_TEST_SUITE_P(MainMenu, MenuItemTest, ::testing::ValuesIn(kItems),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MenuTree, BarHoldsTheFiveMenusInOrder) {
    QStringList names;
    for (const auto& m : core::mainMenu()) {
        names << m.name;
    }
    // Order matters: the comparison is of lists, so reordering the bar fails even with the same
    // five names.
    EXPECT_EQ(names, (QStringList{"File1", "Master1", "Transaksi1", "Laporan1", "Window1"}));
}

TEST(MenuTree, ComponentNamesAreUnique) {
    QSet<QString> seen;
    for (const auto& item : core::flattenedMenu()) {
        // The name is the key for findMenuItem, findMenuAction and the frame's menuAction, so a
        // repeated name would make one component unreachable by name.
        EXPECT_FALSE(seen.contains(item.name)) << item.name.toStdString();
        seen.insert(item.name);
    }
}

TEST(MenuTree, HiddenItemsAreExactlyTheListedOnes) {
    QSet<QString> hidden;
    for (const auto& item : core::flattenedMenu()) {
        if (!item.visible) {
            hidden.insert(item.name);
        }
    }
    // Exactly these eight are hidden; unhiding any of them or hiding anything else fails. The set
    // includes the "JetDyeing1" submenu and "LokasiBahanBakuKimia1".
    const QSet<QString> expected{"Backup1",
                                 "UnpostNota1",
                                 "LokasiBahanBakuKimia1",
                                 "JetDyeing1",
                                 "InfoMutasiStok21",
                                 "OrderCelup1",
                                 "LaporanMutasiStokDeptDyeing1",
                                 "LaporanMutasiStokGudangWarna1"};
    EXPECT_EQ(hidden, expected);
}

TEST(MenuTree, LevelIsTheDepthBelowTheBar) {
    // Level counts menus above the item. "File1" on the bar is 0, and "ipeMenu1" directly in it is
    // 1. "HasilMesin1" sits in "SoftCone1", one menu deeper, so it is 2. "KePersiapan1" in
    // "Pengeluaran1" is 3.
    EXPECT_EQ(core::findMenuItem("File1")->level, 0);
    EXPECT_EQ(core::findMenuItem("ipeMenu1")->level, 1);
    EXPECT_EQ(core::findMenuItem("HasilMesin1")->level, 2);
    EXPECT_EQ(core::findMenuItem("KePersiapan1")->level, 3);
}

TEST(MenuTree, EveryCommandHasOneDispatchRowAndEveryRowACommand) {
    int commands = 0;
    for (const auto& item : core::flattenedMenu()) {
        // Only Item entries may have a dispatch action; bar menus, submenus and separators must
        // have none.
        if (item.kind != core::MenuKind::Item) {
            EXPECT_EQ(core::findMenuAction(item.name), nullptr) << item.name.toStdString();
            continue;
        }
        ++commands;
        EXPECT_NE(core::findMenuAction(item.name), nullptr) << item.name.toStdString();
    }
    // Every command already has an action, so equal counts mean the table holds no rows beyond one
    // per command. The loop below checks that each row names an Item entry in the tree.
    EXPECT_EQ(static_cast<int>(core::dispatchTable().size()), commands);
    for (const auto& row : core::dispatchTable()) {
        const auto* item = core::findMenuItem(row.itemName);
        ASSERT_NE(item, nullptr) << row.itemName.toStdString();
        EXPECT_EQ(item->kind, core::MenuKind::Item);
    }
}

// Only the first mark is consumed: "A&&B" becomes "A&B", so an escaped ampersand stays a literal
// one. Text without "&" is unchanged.
TEST(MenuTree, StripAcceleratorRemovesOnlyTheFirstMark) {
    EXPECT_EQ(core::stripAccelerator("C&lose"), "Close");
    EXPECT_EQ(core::stripAccelerator("Tile &Horizontally"), "Tile Horizontally");
    EXPECT_EQ(core::stripAccelerator("A&&B"), "A&B");
    EXPECT_EQ(core::stripAccelerator("Warna"), "Warna");
}

}  // namespace
