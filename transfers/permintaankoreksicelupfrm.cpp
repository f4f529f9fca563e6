/*
 * Defines the dyeing-station stock correction request: its browse list, entry grid, stock pick
 * list and reports, which the window constructor hands to DocumentWindow. A line starts from a
 * stock row returned by dyeingStockSql as of the document day. Picking that row copies its start
 * quantities and sets the sub-location through correctionSubLocation, based on the header's kind.
 * The user then enters signed in/out amounts, checkDyeingCorrectionLine derives the final
 * quantities from them, and SELISIH reads back the difference.
 */
#include "transfers/permintaankoreksicelupfrm.h"

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "transfers/transferkit.h"

#include <QDateTime>

namespace transfers {

namespace {

using namespace documents::kit;
using documents::EntryController;
using documents::numberOf;
using documents::textOf;

}  // namespace

QString dyeingStockSql(const QDate& documentDay) {
    // The batches of the location as of the end of the document day, from the server's batch
    // totals: every sub-location from 2017 (as the correction stock view lists them), its
    // storage places only before.
    const QString places =
        documentDay >= kFrom2017 ? QString() : QStringLiteral(" and c.jns_lokasi = 'LOKASI'");
    // %1 adds the storage-only filter to the sub-location join. %2 puts the containsPattern() text
    // into a one-row cross join, which is matched with LIKE against the upper-cased, null-safe
    // colour, item name and batch. :vjns_lokasi, :tgl and :vjns_brg are left for the caller to
    // bind. The outer filter drops a row when its rounded kilograms plus pieces are zero; for
    // example, qty 0.0000001 with qty2 0 is dropped, and so is qty 5 with qty2 -5.
    return QStringLiteral(R"(select * from (
    select a.kd_item, a.nama_item, a.kd_satuan, a.rasio, a.satuan, a.kd_jns_item,
           c.kd_lokasi, b.kd_sub_lokasi, b.kd_warna, e.warna, b.no_batch,
           sum(b.qty_in - b.qty_out) as qty, sum(b.qty_in2 - b.qty_out2) as qty2
    from ivarto_db3.gd_stok_batch(cast(:vjns_lokasi as text), cast(:tgl as timestamp)) b
    join ivarto_db3.vitemall a on a.kd_item = b.kd_item
    join ivarto_db3.sub_lokasi c on c.kd_sub_lokasi = b.kd_sub_lokasi%1
    left join ivarto_db3.vi_warna_baru_2017 e on e.kd_warna = b.kd_warna
    cross join (select %2 as pola) f
    where a.kd_jns_item = :vjns_brg and c.kd_lokasi = :vjns_lokasi
      and (upper(coalesce(e.warna, '')) like f.pola or upper(a.nama_item) like f.pola
           or upper(coalesce(b.no_batch, '')) like f.pola)
    group by a.kd_item, a.nama_item, a.kd_satuan, a.rasio, a.satuan, a.kd_jns_item, c.kd_lokasi,
             b.kd_sub_lokasi, b.kd_warna, e.warna, b.no_batch) x
where round(coalesce(x.qty, 0), 6) + round(coalesce(x.qty2, 0), 6) <> 0
order by x.nama_item, x.warna, x.no_batch)")
        .arg(places, containsPattern());
}

// An exact, case-sensitive match on the kind. KOREKSI1 and KOREKSI3 always place the line on a
// fixed sub-location, and every other kind, empty included, keeps the picked stock row's.
QString correctionSubLocation(const QString& kind, const QString& rowSubLocation) {
    if (kind == QLatin1String("KOREKSI1")) {
        return QStringLiteral("21-10000");
    }
    if (kind == QLatin1String("KOREKSI3")) {
        return QStringLiteral("22-10000");
    }
    return rowSubLocation;
}

// The final figures are the start plus the signed in/out amounts; for example, 120 kg with QTY4
// -15 gives QTY2 105, and pieces work the same from QTY6 and QTY5. They are written before the
// required-field tests, so a line that fails still carries the new totals.
void checkDyeingCorrectionLine(db::Dataset& line, EntryController&) {
    line.setValue(QStringLiteral("QTY2"),
                  numberOf(line, QStringLiteral("QTY1")) + numberOf(line, QStringLiteral("QTY4")));
    line.setValue(QStringLiteral("QTY7"),
                  numberOf(line, QStringLiteral("QTY6")) + numberOf(line, QStringLiteral("QTY5")));
    requireText(line, "KD_ITEM", "BARANG");
    requireText(line, "KD_SUB_LOKASI", "LOKASI");
}

documents::DocumentDefinition permintaanKoreksiCelupDefinition(TDMFrm& dm) {
    documents::DocumentDefinition d;
    d.windowClass = QStringLiteral("TPermintaanKoreksiCelupFrm");
    d.componentName = QStringLiteral("PermintaanKoreksiCelupFrm");

    // Browse list.
    d.browseSource = browseViewSince2017(QStringLiteral("ivarto_db3.vpermintaankoreksicelup2017"),
                                         QStringLiteral("ivarto_db3.vpermintaankoreksicelupfrm"));
    d.browseFields = {field("NO_NOTA", "NO NOTA"),
                      field("TGL", "TANGGAL", QStringLiteral("dd/mm/yyyy")),
                      field("NO_RESEP", "JENIS"),
                      field("KODE_BRG", "Kode"),
                      field("NAMA_BRG", "Nama"),
                      field("WARNA", "WARNA"),
                      field("SATUAN", "Sat"),
                      field("LOKASI", "Lokasi"),
                      field("QTY1", "Qty", kKg4),
                      field("SELISIH", "Qty", kKg4),
                      field("QTY2", "Qty", kKg4),
                      field("NO_LOT", "NO LOT"),
                      hidden("IBUKTI"),
                      hidden("SHIFT"),
                      hidden("GRUP"),
                      hidden("NAMA_DIVISI"),
                      divisionShiftGroup()};
    // Hides the last entry, the divisionShiftGroup() field; it must stay last in the list for this
    // line to reach it.
    d.browseFields.back().visible = false;
    d.browseColumns = {column("NO_NOTA", "NO NOTA", 16),
                       column("TGL", "TANGGAL", 11),
                       column("NO_RESEP", "JENIS", 14),
                       column("KODE_BRG", "Kode", 9, false, "BARANG"),
                       column("NAMA_BRG", "Nama", 26, false, "BARANG"),
                       column("WARNA", "WARNA", 14),
                       column("SATUAN", "Sat", 5, false, "BARANG"),
                       column("LOKASI", "Lokasi", 9),
                       column("QTY1", "Qty", 11, false, "AWAL"),
                       column("SELISIH", "Qty", 11, false, "KOREKSI"),
                       column("QTY2", "Qty", 11, false, "AKHIR"),
                       column("NO_LOT", "NO LOT", 10)};

    // Entry page.
    d.referenceLabel = QStringLiteral("No. Bukti");
    d.warning = QStringLiteral(
        ">>> UNTUK PROSES ULANG DAN KELUAR PROSES (MENGURANGI STOK), INPUT QTY DIBERI TANDA "
        "MINUS ( - ) !!!");
    // The correction kind is stored in NO_RESEP, which the browse shows as JENIS. With KOREKSI1 as
    // the default, a fresh pick lands on correctionSubLocation's first fixed place.
    d.kindField = QStringLiteral("NO_RESEP");
    d.kindItems = {"KOREKSI1",     "KOREKSI2",      "KOREKSI3",      "KOREKSI4",
                   "PROSES ULANG", "KELUAR PROSES", "RETUR GD WARNA"};
    d.kindDefault = QStringLiteral("KOREKSI1");
    d.kindTyped = true;
    d.defaultDivision = QStringLiteral("313");
    d.defaultStatus = QStringLiteral("KOREKSI");
    d.lineSubLocation = false;
    // All six quantities start at zero, so the sums in checkDyeingCorrectionLine and SELISIH work
    // on numbers.
    d.zeroOnNewLine = {QStringLiteral("QTY1"), QStringLiteral("QTY6"), QStringLiteral("QTY4"),
                       QStringLiteral("QTY5"), QStringLiteral("QTY2"), QStringLiteral("QTY7")};
    // Item code and lot number are marked required here, separately from the item and location
    // tests in the line check.
    db::FieldDef item = field("KD_ITEM", "KODE");
    item.required = true;
    db::FieldDef lot = field("KD_ITEM2", "NO LOT");
    lot.required = true;
    db::FieldDef warna = db::FieldDef::lookup(QStringLiteral("WARNA"), QStringLiteral("Warna"),
                                              dm.QWarna, QStringLiteral("KD_WARNA"),
                                              QStringLiteral("WARNA"), QStringLiteral("KD_WARNA"));
    warna.readOnly = true;
    // The unit name is looked up in dm.QItemAll by the line's KD_ITEM; it is hidden from the grid
    // and printed as the SATUAN column.
    db::FieldDef satuan = db::FieldDef::lookup(QStringLiteral("LSATUAN"), QStringLiteral("SATUAN"),
                                               dm.QItemAll, QStringLiteral("KD_ITEM"),
                                               QStringLiteral("SATUAN"), QStringLiteral("KD_ITEM"));
    satuan.visible = false;
    // The per-row difference, final minus start. After the line check it equals QTY4; for example,
    // 105 - 120 = -15. It is hidden on screen but printed in both reports.
    db::FieldDef selisih =
        calculated("SELISIH", "Selisih", kKg4, [](const db::Dataset& ds, int row) -> QVariant {
            return ds.value(row, QStringLiteral("QTY2")).toDouble() -
                   ds.value(row, QStringLiteral("QTY1")).toDouble();
        });
    selisih.visible = false;
    d.lineFields = {item,
                    field("KETERANGAN", "ITEM", {}, true),
                    field("RASIO", "RASIO", kKg4, true),
                    field("KD_WARNA", "Kode", {}, true),
                    warna,
                    field("NO_BATCH", "NO BATCH", {}, true),
                    field("KD_SUB_LOKASI", "Lokasi", {}, true),
                    field("QTY1", "Kg", kKg4, true),
                    field("QTY6", "Pcs", kPcs, true),
                    field("QTY4", "Kg", kKg4),
                    field("QTY5", "Pcs", kPcs),
                    field("QTY2", "Kg", kKg4, true),
                    field("QTY7", "Pcs", kPcs, true),
                    lot,
                    selisih,
                    satuan,
                    hidden("IBUKTI"),
                    hidden("IBUKTI_DETAIL")};
    d.lineColumns = {column("KD_ITEM", "KODE", 9),
                     column("KETERANGAN", "ITEM", 24, true),
                     column("RASIO", "RASIO", 7, true),
                     column("KD_WARNA", "Kode", 6, true, "WARNA"),
                     column("WARNA", "Warna", 14, true, "WARNA"),
                     column("NO_BATCH", "NO BATCH", 11, true),
                     column("KD_SUB_LOKASI", "Lokasi", 9, true, "AWAL"),
                     column("QTY1", "Kg", 11, true, "AWAL"),
                     column("QTY6", "Pcs", 7, true, "AWAL"),
                     column("QTY4", "Kg", 11, false, "IN (OUT)"),
                     column("QTY5", "Pcs", 7, false, "IN (OUT)"),
                     column("QTY2", "Kg", 11, true, "AKHIR"),
                     column("QTY7", "Pcs", 7, true, "AKHIR"),
                     column("KD_ITEM2", "NO LOT", 10)};
    // Totals only the in/out columns, so the footers show the document's net correction; KG and
    // PCS match the footer names below.
    d.totalSql = QStringLiteral(
        "select sum(qty5) as pcs, sum(qty4) as kg from ivarto_db3.bukti_detail a "
        "where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("QTY4"), kKg4, QStringLiteral("KG")},
                     {QStringLiteral("QTY5"), kPcs, QStringLiteral("PCS")}};
    d.checkLine = checkDyeingCorrectionLine;

    // Stock rows of the station, read afresh on each entry; "&Filter" narrows them.
    documents::PickListDef items;
    items.field = QStringLiteral("KD_ITEM");
    items.keyField = QStringLiteral("KD_ITEM");
    items.fields = {
        field("NAMA_ITEM", "NAMA ITEM"), field("KD_ITEM", "KODE"),   field("RASIO", "RASIO", kKg4),
        field("KD_WARNA", "WARNA"),      field("WARNA", "WARNA"),    field("NO_BATCH", "NO BATCH"),
        field("QTY", "KG", kKg4),        field("QTY2", "PCS", kPcs), hidden("KD_SUB_LOKASI")};
    items.filterButton = true;
    // The list's QTY (kilograms) becomes the start QTY1, and its QTY2 (pieces) becomes QTY6. The
    // list's QTY2 is not the line's QTY2, which the line check derives.
    items.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("QTY1"), QStringLiteral("QTY")},
                    {QStringLiteral("QTY6"), QStringLiteral("QTY2")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO")},
                    {QStringLiteral("KD_WARNA"), QStringLiteral("KD_WARNA")},
                    {QStringLiteral("NO_BATCH"), QStringLiteral("NO_BATCH")}};
    // Stock is taken as of 23:59:59 on the header date so that the whole day's movements count.
    // The SQL is rebuilt each time because its places filter depends on that date; station(1) is
    // bound as the item kind and station(0) as the location.
    items.prepare = [](db::Dataset& list, EntryController& e) {
        const QDate day = e.header().value(QStringLiteral("TGL")).toDateTime().date();
        list.setSql(dyeingStockSql(day));
        list.setParam(QStringLiteral("vjns_brg"), e.station(1));
        list.setParam(QStringLiteral("vjns_lokasi"), e.station(0));
        list.setParam(QStringLiteral("tgl"), QDateTime(day, QTime(23, 59, 59)),
                      db::ParamType::Date);
    };
    // The sub-location follows the header's kind as it stands when the row is picked; for example,
    // KOREKSI3 sets 22-10000 whatever the row holds.
    items.chosen = [](const db::Dataset& list, EntryController& e) {
        e.lines().setValue(
            QStringLiteral("KD_SUB_LOKASI"),
            correctionSubLocation(textOf(e.header(), QStringLiteral("NO_RESEP")),
                                  list.value(QStringLiteral("KD_SUB_LOKASI")).toString()));
    };
    d.pickLists = {items};

    // Reports.
    const QString qtyList = QStringLiteral("#,#;(#,#)");
    d.listColumns = {printed("NO_NOTA", "NO. NOTA", 28),
                     printed("TGL", "TANGGAL", 20, QStringLiteral("dd/mm/yyyy")),
                     printed("NAMA_DIVISI", "DIVISI", 28),
                     printed("SHIFTGRUP", "SHIFT/GRUP", 14),
                     printed("KODE_BRG", "KODE", 18),
                     printed("NAMA_BRG", "NAMA BARANG", 45),
                     printed("SATUAN", "SATUAN", 12),
                     printed("LOKASI", "LOKASI", 16),
                     printed("QTY1", "AWAL", 16, qtyList),
                     printed("QTY2", "AKHIR", 16, qtyList),
                     printed("SELISIH", "SELISIH", 16, qtyList)};
    // The printed slip shows the start quantity and place, the final quantity and the difference;
    // the in/out amounts appear only through SELISIH.
    d.documentColumns = {printed("KETERANGAN", "ITEM", 45),
                         printed("WARNA", "WARNA", 22),
                         printed("LSATUAN", "SATUAN", 14),
                         printed("QTY1", "AWAL Qty", 20, kPrintQty),
                         printed("KD_SUB_LOKASI", "AWAL Lokasi", 18),
                         printed("QTY2", "AKHIR Qty", 20, kPrintQty),
                         printed("SELISIH", "Selisih", 20, kPrintQty)};
    d.printedReference = QStringLiteral("No. Bukti");
    d.sentence = QStringLiteral("Telah diterima barang-barang berikut :");
    d.secondExportTitle = QStringLiteral("TRANSAKSI LAINNYA CELUP");
    // Printed on a half-sheet page, with the document number also shown as a barcode.
    d.documentPageHeightMm = kHalfSheetMm;
    d.printNumberBarcode = true;
    return d;
}

// The definition is built during base construction, and the object name repeats its componentName.
TPermintaanKoreksiCelupFrm::TPermintaanKoreksiCelupFrm(TDMFrm& dm, QWidget* parent)
    : documents::DocumentWindow(permintaanKoreksiCelupDefinition(dm), dm, parent) {
    setObjectName(QStringLiteral("PermintaanKoreksiCelupFrm"));
}

}  // namespace transfers
