/*
 * Holds the handover of coloured batches from a station's location to sub-location '22-10000',
 * under window code 795 or another code. The item pick list shows the handing station's batch
 * stock at the end of the document day, built by stationStockSql for the window code. Picking a
 * row fills the source kilograms, pieces, ratio, colour and batch. The user types the pieces
 * handed into QTY7, and checkStationHandoverLine derives the destination kilograms from them. The
 * window code also sets the default division, and for codes other than 795 it makes the list
 * subtract what the open document already takes.
 */
#include "transfers/pindahlokasi2frm.h"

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

}  // namespace

// Both variants share this stock query. Its %1 becomes ">" for 795, which keeps batches with
// pieces left, and "<>" otherwise, which keeps any non-zero piece balance. The where clause drops
// item '21.14581' and returns nothing when :tgl falls before 1 January 2017.
QString stationStockSql(const QString& code) {
    // The batches of the handing location as of the end of the document day, from the server's
    // batch totals (what each batch holds now less what moved after the instant).
    const QString stock =
        QStringLiteral(R"(select a.kd_item, a.nama_item, a.kd_satuan, a.rasio, d.satuan,
       a.min_stok, a.kd_jns_item, b.kd_sub_lokasi, b.kd_warna, e.warna, b.no_batch,
       sum(b.qty_in - b.qty_out) as qty, sum(b.qty_in2 - b.qty_out2) as qty2
from ivarto_db3.gd_stok_batch(cast(:vjns_lokasi as text), cast(:tgl as timestamp)) b
join ivarto_db3.item a on a.kd_item = b.kd_item
join ivarto_db3.sub_lokasi c on b.kd_sub_lokasi = c.kd_sub_lokasi
join ivarto_db3.satuan d on a.kd_satuan = d.kd_satuan
join ivarto_db3.vi_warna_baru_2017 e on b.kd_warna = e.kd_warna
where c.jns_lokasi = 'LOKASI' and a.kd_jns_item = :vjns_brg and c.kd_lokasi = :vjns_lokasi
  and a.kd_item <> '21.14581' and cast(:tgl as timestamp) >= timestamp '2017-01-01'
group by a.kd_item, a.nama_item, a.kd_satuan, a.rasio, d.satuan, a.min_stok, a.kd_jns_item,
         b.kd_sub_lokasi, b.kd_warna, e.warna, b.no_batch
having sum(b.qty_in2 - b.qty_out2) %1 0)");
    if (code == QLatin1String("795")) {
        return stock.arg(QStringLiteral(">")) + QStringLiteral("\norder by nama_item, warna");
    }
    // For other codes the stock is net of the open document's stored lines for the same item,
    // colour and batch, using their destination kilograms (qty2) and pieces (qty7). For example, a
    // batch of 50 kg / 10 pcs with 20 kg / 4 pcs already on the document shows 30 kg / 6 pcs.
    // Through the left join, batches that are not on the document keep their full balance.
    return QStringLiteral(R"(select v.kd_item, v.nama_item, v.kd_satuan, v.rasio, v.satuan,
       v.kd_sub_lokasi, v.kd_warna, v.warna, v.no_batch,
       coalesce(v.qty, 0) - coalesce(w.qty1, 0) as qty,
       coalesce(v.qty2, 0) - coalesce(w.qty2, 0) as qty2
from ()") + stock.arg(QStringLiteral("<>")) +
           QStringLiteral(R"() v
left join (select kd_item, kd_warna, no_batch, coalesce(sum(qty2), 0) as qty1,
                  coalesce(sum(qty7), 0) as qty2
           from ivarto_db3.bukti_detail a
           where ibukti = cast(:ibukti as bigint)
           group by ibukti, kd_item, kd_warna, no_batch) w
  on v.kd_item = w.kd_item and v.kd_warna = w.kd_warna and v.no_batch = w.no_batch
order by v.nama_item, v.warna)");
}

void checkStationHandoverLine(db::Dataset& line, EntryController& entry) {
    const double sourcePieces = numberOf(line, QStringLiteral("QTY6"));
    const double pieces = numberOf(line, QStringLiteral("QTY7"));
    // When the source piece count is known, destination kilograms are the source's kilograms per
    // piece times the pieces handed: 50 kg over 10 pcs, handing 4 pcs, gives 20 kg.
    if (sourcePieces > 0) {
        line.setValue(QStringLiteral("QTY2"),
                      numberOf(line, QStringLiteral("QTY1")) / sourcePieces * pieces);
        // The ratio is refreshed only while the item pick list is open and on a row. Otherwise
        // RASIO keeps the value copied when the item was picked.
        const db::Dataset* list = entry.pickList(QStringLiteral("KD_ITEM"));
        if (list && list->isActive() && list->currentRow() >= 0) {
            line.setValue(QStringLiteral("RASIO"), list->value(QStringLiteral("RASIO")));
        }
    } else {
        // With no positive source piece count, the ratio alone gives the weight: a ratio of 1.25
        // and 4 pcs give 5 kg.
        line.setValue(QStringLiteral("QTY2"), numberOf(line, QStringLiteral("RASIO")) * pieces);
    }
    // Runs only after QTY2 is set, so the shared check sees the derived kilograms.
    checkHandoverQuantities(line, 0.0);
}

documents::DocumentDefinition pindahLokasi2Definition(TDMFrm& dm) {
    documents::DocumentDefinition d;
    d.windowClass = QStringLiteral("TPindahLokasi2Frm");
    d.componentName = QStringLiteral("PindahLokasi2Frm");

    // Browse list.
    d.browseSource = browseViewSince2017(QStringLiteral("ivarto_db3.vpindahlokasi217"),
                                         QStringLiteral("ivarto_db3.vpindahlokasi2frm"));
    d.browseFields = {field("NO_NOTA", "NO NOTA"),
                      field("TGL", "TANGGAL", QStringLiteral("dd/mm/yyyy")),
                      field("SHIFT", "SHIFT"),
                      field("GRUP", "GRUP"),
                      field("KODE_BRG", "Kode"),
                      field("NAMA_BRG", "Nama"),
                      field("RASIO", "RASIO", kKg4),
                      field("WARNA", "WARNA"),
                      field("NO_BATCH", "NO BATCH"),
                      field("ISPOST", "ISPOST"),
                      field("LOKASI", "Lokasi"),
                      field("QTY1", "Kg", kKg4),
                      field("QTY6", "PCS", kPcs),
                      field("LOKASI2", "Lokasi"),
                      field("QTY2", "Kg", kKg4),
                      field("QTY7", "PCS", kPcs),
                      field("NO_LOT", "NO LOT"),
                      field("JENIS", "JENIS"),
                      hidden("IBUKTI"),
                      hidden("KD_DIV"),
                      hidden("NAMA_DIVISI")};
    ui::GridColumn posted = column("ISPOST", "ISPOST", 6);
    // Shows the posted flag as a check box in the browse grid.
    posted.checkBox = true;
    d.browseColumns = {column("NO_NOTA", "NO NOTA", 16),
                       column("TGL", "TANGGAL", 11),
                       column("SHIFT", "SHIFT", 5),
                       column("GRUP", "GRUP", 5),
                       column("KODE_BRG", "Kode", 9, false, "BARANG"),
                       column("NAMA_BRG", "Nama", 26, false, "BARANG"),
                       column("RASIO", "RASIO", 8),
                       column("WARNA", "WARNA", 14),
                       column("NO_BATCH", "NO BATCH", 12),
                       posted,
                       column("LOKASI", "Lokasi", 9, false, "ASAL"),
                       column("QTY1", "Kg", 11, false, "ASAL"),
                       column("QTY6", "PCS", 7, false, "ASAL"),
                       column("LOKASI2", "Lokasi", 9, false, "TUJUAN"),
                       column("QTY2", "Kg", 11, false, "TUJUAN"),
                       column("QTY7", "PCS", 7, false, "TUJUAN"),
                       column("NO_LOT", "NO LOT", 10),
                       column("JENIS", "JENIS", 12)};
    d.browseFooters = {{QStringLiteral("QTY1"), kKg4, {}},
                       {QStringLiteral("QTY6"), kPcs, {}},
                       {QStringLiteral("QTY2"), kKg4, {}},
                       {QStringLiteral("QTY7"), kPcs, {}}};

    // Entry page.
    d.referenceLabel = QStringLiteral("No. Bukti");
    d.warning = QStringLiteral(
        ">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!");
    d.defaultStatus = QStringLiteral("MUTASI");
    d.headerDefaults = [](db::Dataset& header, EntryController& e) {
        // Division 310 for code 795 and 313 for every other code.
        header.setValue(QStringLiteral("KD_DIV"), e.code() == QLatin1String("795")
                                                      ? QStringLiteral("310")
                                                      : QStringLiteral("313"));
    };
    d.lineSubLocation = false;
    d.batchFromDate = true;
    d.batchEndsWithSeparator = true;
    d.zeroOnNewLine = {QStringLiteral("QTY1"), QStringLiteral("QTY6"), QStringLiteral("QTY7"),
                       QStringLiteral("QTY2")};
    d.lineDefaults = [](db::Dataset& line, EntryController&) {
        // Every new line hands to sub-location '22-10000'; the pick list fills only the source
        // sub-location.
        line.setValue(QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("22-10000"));
    };
    db::FieldDef warna = db::FieldDef::lookup(QStringLiteral("WARNA"), QStringLiteral("Warna"),
                                              dm.QWarna, QStringLiteral("KD_WARNA"),
                                              QStringLiteral("WARNA"), QStringLiteral("KD_WARNA"));
    warna.readOnly = true;
    // QTY7, the pieces handed, is the one quantity field without the true flag, because
    // checkStationHandoverLine derives QTY2 from it. The other flagged fields are filled by the
    // pick list or by that check.
    d.lineFields = {field("KD_ITEM", "KODE"),
                    field("KETERANGAN", "ITEM", {}, true),
                    field("RASIO", "RASIO", kKg4, true),
                    field("KD_WARNA", "Kode", {}, true),
                    warna,
                    field("NO_BATCH", "NO BATCH", {}, true),
                    field("KD_SUB_LOKASI", "Lokasi", {}, true),
                    field("QTY1", "Kg", kKg4, true),
                    field("QTY6", "Pcs", kPcs4, true),
                    field("KD_SUB_LOKASI2", "Lokasi", {}, true),
                    field("QTY2", "Kg", kKg4, true),
                    field("QTY7", "Pcs", kPcs4),
                    field("KD_ITEM2", "NO LOT"),
                    hidden("IBUKTI"),
                    hidden("IBUKTI_DETAIL")};
    d.lineColumns = {column("KD_ITEM", "KODE", 9),
                     column("KETERANGAN", "ITEM", 24, true),
                     column("RASIO", "RASIO", 7, true),
                     column("KD_WARNA", "Kode", 6, true, "WARNA"),
                     column("WARNA", "Warna", 14, true, "WARNA"),
                     column("NO_BATCH", "NO BATCH", 11, true),
                     column("KD_SUB_LOKASI", "Lokasi", 9, true, "ASAL"),
                     column("QTY1", "Kg", 11, true, "ASAL"),
                     column("QTY6", "Pcs", 9, true, "ASAL"),
                     column("KD_SUB_LOKASI2", "Lokasi", 9, true, "TUJUAN"),
                     column("QTY2", "Kg", 11, true, "TUJUAN"),
                     column("QTY7", "Pcs", 9, false, "TUJUAN"),
                     column("KD_ITEM2", "NO LOT", 10)};
    // Sums the source and destination kilograms and pieces over the open document's stored lines,
    // for the four line footers.
    d.totalSql = QStringLiteral(
        "select sum(qty1) as qty1, sum(qty6) as qty6, sum(qty2) as qty2, sum(qty7) as qty7 "
        "from ivarto_db3.bukti_detail a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("QTY1"), kKg4, QStringLiteral("QTY1")},
                     {QStringLiteral("QTY6"), kPcs, QStringLiteral("QTY6")},
                     {QStringLiteral("QTY2"), kKg4, QStringLiteral("QTY2")},
                     {QStringLiteral("QTY7"), kPcs, QStringLiteral("QTY7")}};
    d.checkLine = checkStationHandoverLine;

    // Stock of the handing station, read afresh on each entry into the item column.
    documents::PickListDef items;
    items.field = QStringLiteral("KD_ITEM");
    items.keyField = QStringLiteral("KD_ITEM");
    items.fields = {field("NAMA_ITEM", "NAMA ITEM"), field("KD_ITEM", "Kode ITEM"),
                    field("KD_WARNA", "Kode WARNA"), field("WARNA", "WARNA"),
                    field("NO_BATCH", "NO BATCH"),   field("QTY", "KG", kKg4),
                    field("QTY2", "PCS", kPcs),      field("RASIO", "RASIO", kKg4),
                    hidden("KD_SUB_LOKASI")};
    // Copies the picked batch's name, kilograms into QTY1, pieces into QTY6, sub-location, ratio,
    // colour and batch, so that each line names a single batch.
    items.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("QTY1"), QStringLiteral("QTY")},
                    {QStringLiteral("QTY6"), QStringLiteral("QTY2")},
                    {QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KD_SUB_LOKASI")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO")},
                    {QStringLiteral("KD_WARNA"), QStringLiteral("KD_WARNA")},
                    {QStringLiteral("NO_BATCH"), QStringLiteral("NO_BATCH")}};
    items.prepare = [](db::Dataset& list, EntryController& e) {
        // The SQL is rebuilt on every read because its shape depends on the window code.
        // station(1) feeds the item kind and station(0) feeds the location.
        list.setSql(stationStockSql(e.code()));
        list.setParam(QStringLiteral("vjns_brg"), e.station(1));
        list.setParam(QStringLiteral("vjns_lokasi"), e.station(0));
        const QDate day = e.header().value(QStringLiteral("TGL")).toDateTime().date();
        // The time 23:59:59 makes the stock include the whole document day.
        list.setParam(QStringLiteral("tgl"), QDateTime(day, QTime(23, 59, 59)),
                      db::ParamType::Date);
        // Only the query for codes other than 795 reads :ibukti, so it is bound only then.
        if (e.code() != QLatin1String("795")) {
            list.setParam(QStringLiteral("ibukti"), e.header().value(QStringLiteral("IBUKTI")),
                          db::ParamType::Integer);
        }
    };
    d.pickLists = {items};

    // Reports.
    const QString kgList = QStringLiteral("0.0,0;(0.0,0);-");
    const QString pcsList = QStringLiteral("#,#;(#,#);-");
    d.listColumns = {printed("NO_NOTA", "NO. NOTA", 28),
                     printed("KODE_BRG", "BARANG Kode", 18),
                     printed("NAMA_BRG", "BARANG Nama", 45),
                     printed("WARNA", "WARNA", 22),
                     printed("NO_BATCH", "NO. BATCH", 18),
                     printed("QTY1", "ASAL Kg", 18, kgList, true),
                     printed("QTY6", "ASAL Pcs", 14, pcsList, true),
                     printed("QTY2", "TUJUAN Kg", 18, kgList, true),
                     printed("QTY7", "TUJUAN Pcs", 14, pcsList, true)};
    // Every line gets the constant "PCS" as its unit. The field is appended after lineFields is
    // set, so it is the last field, and it feeds only the SATUAN column of the printed document.
    db::FieldDef satuan = db::FieldDef::calculated(
        QStringLiteral("LSATUAN"), QStringLiteral("SATUAN"), db::ColumnType::String,
        [](const db::Dataset&, int) -> QVariant { return QStringLiteral("PCS"); });
    satuan.visible = false;
    d.lineFields.push_back(satuan);
    d.documentColumns = {printed("KETERANGAN", "ITEM", 50),
                         printed("WARNA", "WARNA", 24),
                         printed("NO_BATCH", "BATCH", 18),
                         printed("LSATUAN", "SATUAN", 14),
                         printed("QTY6", "JUMLAH ASAL", 18, kPrintQty, true),
                         printed("QTY7", "JUMLAH TUJUAN", 18, kPrintQty, true),
                         printed("KD_SUB_LOKASI2", "LOKASI", 18)};
    d.printedReference = QStringLiteral("No. Bukti");
    d.sentence = QStringLiteral("Telah diserahkan barang-barang berikut :");
    d.secondExportTitle = kSerahTerima;
    d.listTitle = QStringLiteral("SERAH TERIMA KE GUDANG WARNA");
    // The printed list carries the dyeing office's signature block.
    d.listSignatures = dyeingOfficeSignatures;
    return d;
}

// The definition is built fresh for each window from the shared data module.
TPindahLokasi2Frm::TPindahLokasi2Frm(TDMFrm& dm, QWidget* parent)
    : documents::DocumentWindow(pindahLokasi2Definition(dm), dm, parent) {
    setObjectName(QStringLiteral("PindahLokasi2Frm"));
}

}  // namespace transfers
