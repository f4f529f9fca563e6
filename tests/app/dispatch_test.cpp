/*
 * Tests core::Dispatcher, which turns a menu item name into a call to a registered opener. It is
 * built from three callbacks: a browse-rights query, a preparation step given the item's rights
 * key, and a message sink. Openers are registered with setOpener under a window class name or a
 * "cmd:" frame-command name. dispatch() returns an Outcome: Opened, Refused, NotAvailable,
 * NoAction or UnknownItem. The parameterised suite pins the exact arguments each menu row passes
 * to its opener; the Harness tests pin the rights order, the messages and the commands that bypass
 * the rights check.
 */
#include "core/dispatch.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// One expected dispatch: the menu item, the opener name it must reach, and the exact argument list
// that opener receives.
struct Row {
    const char* item;
    const char* opener;
    QStringList args;
};

// Opener and arguments per menu item, as the menu tables give them.
const Row kRows[] = {
    {"ipeMenu1", "TTipeMenuFrm", {}},
    {"JenisjenisTransaksiBukti1", "TJenisTransaksiFrm", {"", "Jenis-jenis Transaksi/ Bukti"}},
    {"PermintaanUnpost1", "TPermintaanUnpostFrm", {"Permintaan Unpost Bukti"}},
    {"EksekusiUnpost1", "TDaftarUnpostFrm", {"Eksekusi Unpost Bukti"}},
    {"N00KonstruksiSarung1", "TOrganisasiItemFrm", {"0.", "00. Konstruksi Sarung"}},
    {"BengkeldanPeralatan1", "TOrganisasiItemFrm", {"0.", "30. Benang Warna"}},
    {"LokasiBahan1",
     "TOrganisasiLokasiFrm",
     {"21. Lokasi/ Proses/ Mesin di  Pencelupan", "21. Lokasi/ Proses/ Mesin di  Pencelupan"}},
    {"Divisi1", "TOrganisasiFrm", {"", "Divisi"}},
    {"HasilMesin1", "THasilSoftConesFrm", {"791", "791. Hasil Mesin", "10", "10"}},
    {"Koreksi1",
     "TPermintaanKoreksiFrm",
     {"799", "799. Koreksi Dalam Proses", "DALAM_PROSES", "10", "10"}},
    {"KoreksiHSC",
     "TPermintaanKoreksiFrm",
     {"799", "799. Koreksi Hasil Proses", "HASIL_PROSES", "10", "10"}},
    {"InfoMutasiHasilProduksi1",
     "TInfoRealisasiPOFrm",
     {"Info WIP SoftCones", "Info WIP SoftCones", "10"}},
    {"HasilPencelupan1", "THasilCelupFrm", {"792", "792. Hasil Pencelupan", "21", "21", "21"}},
    {"HasilPengeringan1",
     "THasilPengeringFrm",
     {"793", "793. Hasil Pengeringan", "22", "22", "21"}},
    {"PindahLokasi3",
     "TPindahLokasi2Frm",
     {"796", "796. Serah Terima Hasil Pengeringan", "22", "22"}},
    {"N798TerimaHasilMaklon1", "TTerimaMaklonFrm", {"798", "798. Terima Hasil Maklon", "40", "40"}},
    {"erimaKain1", "TOrderJetDyeingFrm", {"810", "810. Terima Order", "22", "810. Terima Order"}},
    {"WIPJetDyeing1", "TWIP_JETDYEINGFRM", {"Info WIP Jet Dyeing", "22"}},
    {"ReturDariMitra1", "TPenerimaanKGFrm", {"884", "884. Retur Dari Mitra", "30", "30"}},
    {"Lainnya1", "TValidasiPenyerahanBBFrm", {"884", "884. Lainnya/ Koreksi", "30", "30"}},
    {"N688KeMitra1", "TValidasiKeluarKeMitraFrm", {"688", "688. Ke Mitra", "30", "30"}},
    {"LapKeluarGWFrm",
     "TLapKeluarGWFrm",
     {"Laporan Pengeluaran Gudang Warna", "Laporan Pengeluaran Gudang Warna", "22"}},
    {"InfoMutasiStok21", "TInfoMutasiGW2Frm", {"Info Mutasi Stok 2", "Info Mutasi Stok 2", "30"}},
    {"OrderCelup1", "TOrderCelupFrm", {"687", "Order Celup", "30", "30"}},
    {"LaporanMutasiStokGudangWarna1",
     "TLapMutStokGWFrm",
     {"Laporan Mutasi Stok Gudang Warna", "Laporan Mutasi Stok Gudang Warna", "30"}},
};

class DispatchRowTest : public ::testing::TestWithParam<Row> {};

TEST_P(DispatchRowTest, OpenerGetsTheTableArguments) {
    const Row& r = GetParam();
    struct Seen {
        int calls = 0;
        core::OpenRequest request;
    } seen;
    // Browse is always granted and preparation is ignored. Any message fails the test, because
    // every row has its opener registered.
    core::Dispatcher d({[](const QString&) { return true; }, [](const QString&) {},
                        [](const QString&) { FAIL() << "no message expected"; }});
    // The opener records how many times it ran and the last request, so a double call or a stale
    // request shows up.
    d.setOpener(QString::fromLatin1(r.opener), [&seen](const core::OpenRequest& req) {
        ++seen.calls;
        seen.request = req;
    });
    EXPECT_EQ(d.dispatch(QString::fromLatin1(r.item)), core::Dispatcher::Outcome::Opened);
    ASSERT_EQ(seen.calls, 1);
    // The rights key is the menu item name itself, not the opener name; for example "HasilMesin1"
    // rather than "THasilSoftConesFrm".
    EXPECT_EQ(seen.request.rightsKey, QString::fromLatin1(r.item));
    EXPECT_EQ(seen.request.args, r.args);
}

// Each row is named after its item, which works because every item name here contains only letters
// and digits, as gtest parameter names require.
INSTANTIATE_TEST_SUITE_P(MenuTable, DispatchRowTest, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.item); });

// browse feeds the rights query for every key, prepared records each key passed to the preparation
// step in call order, and messages collects what the user would be told.
struct Harness {
    bool browse = true;
    QStringList prepared;
    QStringList messages;
    core::Dispatcher dispatcher{{[this](const QString&) { return browse; },
                                 [this](const QString& key) { prepared << key; },
                                 [this](const QString& m) { messages << m; }}};
};

TEST(Dispatcher, WithoutBrowseRightTheWindowDoesNotOpen) {
    Harness h;
    h.browse = false;
    int opened = 0;
    h.dispatcher.setOpener("THasilCelupFrm", [&opened](const core::OpenRequest&) { ++opened; });
    // With browse denied, dispatch stops before the preparation step and the opener, and sends
    // exactly one refusal naming the caption "792. Hasil Pencelupan".
    EXPECT_EQ(h.dispatcher.dispatch("HasilPencelupan1"), core::Dispatcher::Outcome::Refused);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(h.prepared.isEmpty());
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_EQ(h.messages.first(), "Maaf, Anda tidak berhak membuka menu 792. Hasil Pencelupan !");
}

TEST(Dispatcher, RightsAreSetBeforeTheOpenerRuns) {
    Harness h;
    QStringList preparedWhenOpened;
    // The opener copies prepared at the moment it runs. Finding "ipeMenu1" already there proves
    // preparation happens before the window opens.
    h.dispatcher.setOpener("TTipeMenuFrm",
                           [&](const core::OpenRequest&) { preparedWhenOpened = h.prepared; });
    h.dispatcher.dispatch("ipeMenu1");
    EXPECT_EQ(preparedWhenOpened, QStringList{"ipeMenu1"});
}

TEST(Dispatcher, WindowNotBuiltYetSaysSo) {
    Harness h;
    // No opener is registered for this item's window, so the outcome is NotAvailable and the
    // message uses the item's caption "682. Ke Tenun".
    EXPECT_EQ(h.dispatcher.dispatch("KeTenun1"), core::Dispatcher::Outcome::NotAvailable);
    EXPECT_EQ(h.messages, QStringList{"Menu 682. Ke Tenun belum tersedia."});
}

TEST(Dispatcher, FrameCommandsNeedNoBrowseRight) {
    Harness h;
    h.browse = false;
    QStringList ran;
    // These eight ids are the frame-command openers; the items below are dispatched to them with
    // the browse right denied.
    for (const char* id :
         {"cmd:Login", "cmd:Keluar", "cmd:GantiPassword", "cmd:About", "cmd:Cascade",
          "cmd:TileVertical", "cmd:TileHorizontal", "cmd:CloseChild"}) {
        h.dispatcher.setOpener(id, [&ran, id](const core::OpenRequest&) { ran << id; });
    }
    // Each of these items must open through one of the cmd: openers even without the browse right.
    // The count of eight and the empty message list show that none was refused.
    for (const char* item : {"Login1", "Keluar1", "GantiPassword1", "About1", "Cascade1", "ile1",
                             "ileHorizontally1", "Close1"}) {
        EXPECT_EQ(h.dispatcher.dispatch(item), core::Dispatcher::Outcome::Opened) << item;
    }
    EXPECT_EQ(ran.size(), 8);
    EXPECT_TRUE(h.messages.isEmpty());
}

// InfoGlobal1 also runs through a cmd: opener, but unlike the window commands it is still gated by
// the browse right.
TEST(Dispatcher, InfoDialogNeedsTheBrowseRight) {
    Harness h;
    h.browse = false;
    int opened = 0;
    h.dispatcher.setOpener("cmd:InfoGlobal", [&opened](const core::OpenRequest&) { ++opened; });
    EXPECT_EQ(h.dispatcher.dispatch("InfoGlobal1"), core::Dispatcher::Outcome::Refused);
    EXPECT_EQ(opened, 0);
}

TEST(Dispatcher, BackupDoesNothingAndUnknownItemsAreRejected) {
    Harness h;
    // Backup1 is a known item whose outcome is NoAction, so nothing runs and nothing is said.
    EXPECT_EQ(h.dispatcher.dispatch("Backup1"), core::Dispatcher::Outcome::NoAction);
    EXPECT_EQ(h.dispatcher.dispatch("NoSuchItem1"), core::Dispatcher::Outcome::UnknownItem);
    // "File1" names a menu on the bar rather than a command, so it is UnknownItem like a name
    // missing from the tree, and it gets no message.
    EXPECT_EQ(h.dispatcher.dispatch("File1"), core::Dispatcher::Outcome::UnknownItem);
    EXPECT_TRUE(h.messages.isEmpty());
}

TEST(Dispatcher, MessagesShowTheCaptionWithoutItsAccelerator) {
    // Both message builders drop the accelerator mark, so "C&lose" appears as "Close".
    EXPECT_EQ(core::notAvailableMessage("C&lose"), "Menu Close belum tersedia.");
    EXPECT_EQ(core::refusalMessage("C&lose"), "Maaf, Anda tidak berhak membuka menu Close !");
}

}  // namespace
