/*
 * Defines the dyeing-result document as one DocumentDefinition that the generic DocumentWindow
 * runs: browse and entry fields and columns, pick lists, line checks and printed layouts. On the
 * entry page, choosing a machine copies its spindle count and capacity into the line, stores its
 * yarn group and closes the item list. Choosing an item then runs dyeingAvailabilitySql to copy
 * the stock on hand and the ratio into the line. checkResultLine recomputes the kilograms from the
 * pieces and the ratio before posting. lineEfficiency derives the EFF column from the kilograms
 * and the copied capacity.
 */
#include "production/hasilcelupfrm.h"

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"

namespace production {

namespace {

using namespace documents::kit;
using documents::EntryController;
using documents::numberOf;

// Efficiency of a line: kilograms per hundred of the machine's capacity.
QVariant lineEfficiency(const db::Dataset& ds, int row) {
    // QTY4 is the capacity copied from the machine pick list. A zero or negative capacity gives an
    // empty value instead of dividing by it. Example: QTY1 = 450 kg and QTY4 = 500 give 450 * 100
    // / 500 = 90.
    const double kps = ds.value(row, QStringLiteral("QTY4")).toDouble();
    if (kps <= 0) {
        return {};
    }
    return ds.value(row, QStringLiteral("QTY1")).toDouble() * 100.0 / kps;
}

}  // namespace

// Per item, the stock on hand up to the end of the document's day, less what the document
// identified by :ibukti already holds in bukti_detail. A null :pfilter becomes '' and so matches
// every item. Only items whose pieces balance (the qty2 side) is above zero are kept, but the
// kilograms balance is not filtered. The first lateral join reads the ledger under another item
// code: the first three characters are replaced by '10.', so '21.ABC' is looked up as '10.ABC'.
// Every row carries the same fixed kd_sub_lokasi text.
QString dyeingAvailabilitySql() {
    // Sums are rounded to two decimals and 0 without rows; "day of the row <= day of the
    // document" is written as a range so the ledger's index on (location, item, code, date)
    // serves it.
    return QStringLiteral(R"(select a.kd_item, a.nama_item, a.kd_satuan, a.satuan, a.rasio,
       a.kd_sub_lokasi,
       coalesce(a.qty, 0) - coalesce(b.qty1, 0) as qty,
       coalesce(a.qty2, 0) - coalesce(b.qty2, 0) as qty2
from (select x.*,
             (x.awmasuk1 + x.awmasuk3) - (x.awkeluar1 + x.awkoreksi1) as qty,
             (x.awmasuk2 + x.awmasuk4) - (x.awkeluar2 + x.awkoreksi2) as qty2
      from (select a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.rasio,
                   a.kd_sub_kel, '21-10000'::text as kd_sub_lokasi,
                   coalesce(sc.awmasuk1, 0) as awmasuk1, coalesce(sc.awmasuk2, 0) as awmasuk2,
                   coalesce(dy.awmasuk3, 0) as awmasuk3, coalesce(dy.awmasuk4, 0) as awmasuk4,
                   coalesce(dy.awkeluar1, 0) as awkeluar1, coalesce(dy.awkeluar2, 0) as awkeluar2,
                   coalesce(dy.awkoreksi1, 0) as awkoreksi1,
                   coalesce(dy.awkoreksi2, 0) as awkoreksi2
            from ivarto_db3.vitemall a
            left join lateral (
                select round(sum(k.qty_in - k.qty_out), 2) as awmasuk1,
                       round(sum(k.qty_in2 - k.qty_out2), 2) as awmasuk2
                from ivarto_db3.vkartu_stok_p1 k
                where k.kd_lokasi = :vjns_brg
                  and k.kd_item = '10.' || substr(a.kd_item, 4, 20)
                  and k.kd_transaksi = '794' and k.jns_lokasi = 'PROSES'
                  and k.tgl < date_trunc('day', cast(:psysdate as timestamp)) + interval '1 day'
            ) sc on true
            left join lateral (
                select round(sum(k.qty_in - k.qty_out) filter (
                           where k.kd_transaksi = '804' and k.jns_koreksi = 'KOREKSI1'
                             and k.qty_in > 0), 2) as awmasuk3,
                       round(sum(k.qty_in2 - k.qty_out2) filter (
                           where k.kd_transaksi = '804' and k.jns_koreksi = 'KOREKSI1'
                             and k.qty_in2 > 0), 2) as awmasuk4,
                       round(sum(k.qty_in - k.qty_out) filter (
                           where k.kd_transaksi = '792' and k.jns_lokasi = 'LOKASI'), 2)
                           as awkeluar1,
                       round(sum(k.qty_in2 - k.qty_out2) filter (
                           where k.kd_transaksi = '792' and k.jns_lokasi = 'LOKASI'), 2)
                           as awkeluar2,
                       round(sum(k.qty_out - k.qty_in) filter (
                           where k.kd_transaksi = '804' and k.jns_koreksi = 'KOREKSI1'
                             and k.qty_in < 0), 2) as awkoreksi1,
                       round(sum(k.qty_out2 - k.qty_in2) filter (
                           where k.kd_transaksi = '804' and k.jns_koreksi = 'KOREKSI1'
                             and k.qty_in2 < 0), 2) as awkoreksi2
                from ivarto_db3.vkartu_stok_p1 k
                where k.kd_lokasi = :vjns_brg
                  and k.kd_item = a.kd_item
                  and k.kd_transaksi in ('792', '804')
                  and k.tgl < date_trunc('day', cast(:psysdate as timestamp)) + interval '1 day'
            ) dy on true
            where a.kd_jns_item = :vjns_item
              and a.kd_sub_kel = :vkd_benang
              and ((a.kd_item like '%' || coalesce(:pfilter, '') || '%')
                   or (a.nama_item like '%' || coalesce(:pfilter, '') || '%'))) x
      where (x.awmasuk2 + x.awmasuk4) - (x.awkeluar2 + x.awkoreksi2) > 0) a
left join (select d.ibukti, d.kd_item, sum(d.qty1) as qty1, sum(d.qty2) as qty2
           from ivarto_db3.bukti_detail d
           where d.ibukti = :ibukti
           group by d.ibukti, d.kd_item) b on b.kd_item = a.kd_item
order by a.nama_item)");
}

// The stock check runs first, on the line as entered. Only after that is QTY1 rewritten, so the
// kilograms typed into the line are always replaced.
void checkResultLine(db::Dataset& line, EntryController& entry) {
    checkLineStock(line, entry);
    // Kilograms come from pieces times ratio, e.g. 12 pcs * 2.5 = 30 kg. Zero pieces or a zero
    // ratio give 0, which requireNonZero on QTY1 then refuses. That check must stay after the
    // rewrite so it sees the computed value.
    const double pieces = numberOf(line, QStringLiteral("QTY2"));
    line.setValue(QStringLiteral("QTY1"),
                  pieces != 0 ? pieces * numberOf(line, QStringLiteral("RASIO")) : 0.0);

    requireText(line, "KD_ITEM", "BARANG");
    requireNonZero(line, "QTY1", "QTY");
    requireText(line, "KD_WARNA", "WARNA");
    requireText(line, "NO_BATCH", "NO BATCH");
    requireText(line, "KD_SUB_LOKASI", "LOKASI");
}

// Builds a new definition on each call. The colour pick list keeps a reference to dm, so dm must
// outlive whatever uses the definition.
documents::DocumentDefinition hasilCelupDefinition(TDMFrm& dm) {
    documents::DocumentDefinition d;
    d.windowClass = QStringLiteral("THasilCelupFrm");
    d.componentName = QStringLiteral("HasilCelupFrm");

    // Browse list.
    db::FieldDef tgl = field("TGL", "Tanggal", QStringLiteral("dd mmm yyyy"));
    // The hidden fields travel with each browse row but get no column. The eighteen visible fields
    // match browseColumns one for one.
    d.browseFields = {field("NO_NOTA", "Nomer"),
                      tgl,
                      field("SHIFTGRUP", "Shift"),
                      field("KD_SUB_LOKASI", "Mesin"),
                      field("JML", "Jml", kPcs),
                      field("EFF", "Eff", kPercent),
                      field("QTY3", "Jml", kPcs),
                      field("QTY4", "Kps", kKg),
                      field("EFF_MESIN", "Eff", kPercent),
                      field("KD_ITEM", "Kode"),
                      field("KETERANGAN", "Nama"),
                      field("RASIO", "RASIO", kKg),
                      field("WARNA", "WARNA"),
                      field("NO_BATCH", "NO BATCH"),
                      field("QTY1", "Kg", kKg),
                      field("QTY2", "Pcs", kPcs),
                      field("NO_LOT", "NO_LOT"),
                      field("JENIS", "JENIS"),
                      hidden("SHIFT"),
                      hidden("GRUP"),
                      hidden("IBUKTI"),
                      hidden("NO_MESIN")};
    d.browseColumns = {column("NO_NOTA", "Nomer", 22),
                       column("TGL", "Tanggal", 11),
                       column("SHIFTGRUP", "Shift", 5),
                       column("KD_SUB_LOKASI", "Mesin", 9, false, "MESIN"),
                       column("JML", "Jml", 5, false, "MESIN"),
                       column("EFF", "Eff", 8, false, "MESIN"),
                       column("QTY3", "Jml", 5, false, "TERPAKAI"),
                       column("QTY4", "Kps", 7, false, "TERPAKAI"),
                       column("EFF_MESIN", "Eff", 8, false, "TERPAKAI"),
                       column("KD_ITEM", "Kode", 9, false, "BARANG"),
                       column("KETERANGAN", "Nama", 24, false, "BARANG"),
                       column("RASIO", "RASIO", 6),
                       column("WARNA", "WARNA", 14),
                       column("NO_BATCH", "NO BATCH", 10),
                       column("QTY1", "Kg", 10, false, "QTY"),
                       column("QTY2", "Pcs", 7, false, "QTY"),
                       column("NO_LOT", "NO_LOT", 10),
                       column("JENIS", "JENIS", 12)};
    // Totals of kilograms and pieces under the browse list.
    d.browseFooters = {{QStringLiteral("QTY1"), kKg, {}}, {QStringLiteral("QTY2"), kPcs, {}}};

    // Entry page.
    d.referenceLabel = QStringLiteral("No. Rencana Produksi");
    d.warning = QStringLiteral(
        ">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!");
    d.defaultDivision = QStringLiteral("312");
    d.locationStation = 0;
    d.batchFromDate = true;
    // These four quantities start at zero on every new line, so the efficiency and the check never
    // read a value left over from an earlier line.
    d.zeroOnNewLine = {QStringLiteral("QTY1"), QStringLiteral("QTY2"), QStringLiteral("QTY3"),
                       QStringLiteral("QTY4")};
    // The lot number is made a required field here, separately from checkResultLine.
    db::FieldDef lot = field("KD_ITEM2", "NO LOT");
    lot.required = true;
    // Order matters: the two assignments after this list reach the EFF field by its position, 13.
    d.lineFields = {field("NO_MESIN", "Nomer"),
                    field("QTY3", "Jml", kPcs, true),
                    field("QTY4", "Kps", kKg, true),
                    field("KD_ITEM", "KODE"),
                    field("KETERANGAN", "ITEM", {}, true),
                    field("QTY8", "Qty (Pcs)", kPcs, true),
                    field("QTY7", "Qty (Kg)", kKg, true),
                    field("RASIO", "RASIO", QStringLiteral("#,0.00##;-#,0.00##;-"), true),
                    field("KD_WARNA", "Kode"),
                    db::FieldDef::lookup(QStringLiteral("WARNA"), QStringLiteral("Warna"),
                                         dm.QWarna, QStringLiteral("KD_WARNA"),
                                         QStringLiteral("WARNA"), QStringLiteral("KD_WARNA")),
                    field("NO_BATCH", "NO BATCH"),
                    field("QTY2", "Pcs", kPcs),
                    field("QTY1", "Kg", kKg, true),
                    db::FieldDef::calculated(QStringLiteral("EFF"), QStringLiteral("EFF"),
                                             db::ColumnType::Number, lineEfficiency),
                    lot,
                    hidden("KD_SUB_LOKASI"),
                    hidden("KD_SATUAN"),
                    hidden("IBUKTI"),
                    hidden("IBUKTI_DETAIL")};
    // Index 13 is the calculated EFF field. Inserting or removing a field before it would move
    // this pattern and the read-only flag onto a different field.
    d.lineFields[13].displayPattern = kPercent;
    d.lineFields[13].readOnly = true;
    // QTY8 and QTY7 show the stock copied from the item list. QTY2 and QTY1 are the produced
    // pieces and kilograms.
    d.lineColumns = {column("NO_MESIN", "Nomer", 9, false, "MESIN"),
                     column("QTY3", "Jml", 5, true, "MESIN"),
                     column("QTY4", "Kps", 7, true, "MESIN"),
                     column("KD_ITEM", "KODE", 9),
                     column("KETERANGAN", "ITEM", 24, true),
                     column("QTY8", "Qty (Pcs)", 7, true, "STOK"),
                     column("QTY7", "Qty (Kg)", 9, true, "STOK"),
                     column("RASIO", "RASIO", 6, true),
                     column("KD_WARNA", "Kode", 6, false, "WARNA"),
                     column("WARNA", "Warna", 14, true, "WARNA"),
                     column("NO_BATCH", "NO BATCH", 10),
                     column("QTY2", "Pcs", 7, false, "QTY"),
                     column("QTY1", "Kg", 9, true, "QTY"),
                     column("EFF", "EFF", 8, true),
                     column("KD_ITEM2", "NO LOT", 10)};
    // Document totals are summed on the server over every detail row of :ibukti, not over the
    // grid.
    d.totalSql = QStringLiteral(
        "select sum(qty2) as pcs, sum(qty1) as kg from ivarto_db3.bukti_detail a "
        "where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("QTY2"), kPcs, QStringLiteral("PCS")},
                     {QStringLiteral("QTY1"), kKg, QStringLiteral("KG")}};
    // Runs on each line as described in checkResultLine.
    d.checkLine = checkResultLine;
    // Runs after posting with the document's :no_po parameter.
    d.afterPostingSql = QStringLiteral("select ivarto_db3.proc_update_po(:no_po)");

    // Machine list: choosing a machine fixes the yarn group of the item list.
    documents::PickListDef machines = subLocationList("NO_MESIN", "MESIN", "kode");
    // The machine list shows its spindle count, capacity and yarn code. KD_SUB_LOKASI stays
    // hidden.
    machines.fields = {field("KODE", "KODE"),        field("SPESIFIKASI", "SPESIFIKASI"),
                       field("KD_BENANG", "BENANG"), field("JML", "JML"),
                       field("KPS", "KPS"),          field("EFF", "EFF"),
                       hidden("KD_SUB_LOKASI")};
    // Copies JML into QTY3 and KPS into QTY4, and lineEfficiency divides by QTY4.
    machines.copies = {{QStringLiteral("QTY3"), QStringLiteral("JML")},
                       {QStringLiteral("QTY4"), QStringLiteral("KPS")}};
    // Keeps the machine's yarn code under kd_benang. The item list is then closed, if it exists,
    // so rows fetched for the previous machine are not reused for the new one.
    machines.chosen = [](const db::Dataset& list, EntryController& e) {
        e.remember(QStringLiteral("kd_benang"), list.value(QStringLiteral("KD_BENANG")));
        if (db::Dataset* items = e.pickList(QStringLiteral("KD_ITEM"))) {
            items->close();
        }
    };

    documents::PickListDef colours;
    colours.field = QStringLiteral("KD_WARNA");
    colours.keyField = QStringLiteral("KD_WARNA");
    // The colours come from the data module's shared QWarna dataset, captured through the dm
    // reference.
    colours.shared = [&dm] { return dm.QWarna; };
    // Before the list opens, the myparam substitution is set to a fixed table,
    // ivarto_db3.warna_baru a.
    colours.prepare = [](db::Dataset& list, EntryController&) {
        list.setSubstitution(QStringLiteral("myparam"),
                             db::SqlFragment::fixed("ivarto_db3.warna_baru a"));
    };

    documents::PickListDef items;
    items.field = QStringLiteral("KD_ITEM");
    items.keyField = QStringLiteral("KD_ITEM");
    // Its parameters are :vjns_brg, :psysdate, :vjns_item, :vkd_benang, :pfilter and :ibukti. Only
    // vjns_item is set directly in prepare below.
    items.sql = {dyeingAvailabilitySql()};
    items.fields = {field("NAMA_ITEM", "NAMA ITEM"),
                    field("KD_ITEM", "KODE"),
                    field("SATUAN", "SATUAN"),
                    field("RASIO", "RASIO"),
                    field("QTY2", "QTY (Pcs)", kPcs),
                    field("QTY", "QTY (Kg)", kKg),
                    hidden("KD_SATUAN")};
    // The filter button lets :pfilter narrow the list by code or name.
    items.filterButton = true;
    // Copies the available pieces and kilograms into the stock columns. RASIO is copied too, so
    // checkResultLine can multiply by it.
    items.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("KD_SATUAN"), QStringLiteral("KD_SATUAN")},
                    {QStringLiteral("QTY8"), QStringLiteral("QTY2")},
                    {QStringLiteral("QTY7"), QStringLiteral("QTY")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO")}};
    // Runs each time before the list is queried. vjns_item is the code taken from the third
    // station entry, e.station(2).
    items.prepare = [](db::Dataset& list, EntryController& e) {
        bindAvailability(list, e, 1);
        list.setParam(QStringLiteral("vjns_item"), e.station(2));
    };
    // The machines come first so that their choice, and the closing of the item list, happen
    // before items are picked.
    d.pickLists = {machines, colours, items};

    // Reports.
    const QString kgPrint = QStringLiteral("#,##0.##;(#,##0.##)");
    const QString pcsPrint = QStringLiteral("#,##0.######;(#,##0.######); ");
    // The printed list's columns. The last two are totalled, with the kilogram pattern used for
    // the totals.
    d.listColumns = {printed("NO_NOTA", "NO. NOTA", 30),
                     printed("TGL", "TANGGAL", 20, QStringLiteral("dd mmm yyyy")),
                     printed("GRUP", "GRUP", 10),
                     printed("KD_SUB_LOKASI", "MESIN", 18),
                     printed("JML", "SPINDLE", 14, QStringLiteral("#,#")),
                     printed("KETERANGAN", "NAMA BARANG", 38),
                     printed("WARNA", "WARNA", 20),
                     printed("NO_LOT", "NO LOT", 15),
                     printed("QTY2", "PCS", 12, pcsPrint, true, kgPrint),
                     printed("QTY1", "KG", 15, kgPrint, true, kgPrint)};
    // The printed document's detail columns. Pieces and kilograms are totalled with their own
    // patterns.
    const QString kgDoc = QStringLiteral("0.0,0;(0.0,0);-");
    d.documentColumns = {printed("NO_MESIN", "MESIN", 18),
                         printed("QTY3", "JML", 10, QStringLiteral("#,0;-#,0")),
                         printed("QTY4", "KPS", 12, QStringLiteral("#,0;-#,0")),
                         printed("KD_ITEM", "KODE", 18),
                         printed("KETERANGAN", "BENANG", 42),
                         printed("WARNA", "WARNA", 22),
                         printed("NO_BATCH", "BATCH", 18),
                         printed("QTY2", "PCS", 14, QStringLiteral("#,0;-#,0"), true, pcsPrint),
                         printed("QTY1", "KG", 18, kgDoc, true, kgDoc)};
    d.printedReference = QStringLiteral("No. WO");
    d.sentence = QStringLiteral("Telah diproduksi barang-barang berikut :");
    d.secondExportTitle = QStringLiteral("HASIL PENCELUPAN");
    return d;
}

// Each window gets its own definition, built from the same dm it receives.
THasilCelupFrm::THasilCelupFrm(TDMFrm& dm, QWidget* parent)
    : documents::DocumentWindow(hasilCelupDefinition(dm), dm, parent) {
    setObjectName(QStringLiteral("HasilCelupFrm"));
}

}  // namespace production
