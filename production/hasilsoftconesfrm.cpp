/*
 * Builds the softcone machine result document: its browse list, entry lines, pick lists, line
 * check and reports, and a window that adds a crate-weight field to the header page. When a line
 * is checked, its net kilograms are computed from the gross weight, less the crates times the
 * header's crate weight, less the pieces times the spring weight. The calculated line columns
 * (ratio, standard kilograms, percentage against standard, efficiency) are then derived from the
 * stored line values. The item list offers each item's balance from the stock ledgers, less what
 * this document's own lines already hold. The operator of the last checked line is remembered and
 * becomes the default on the next new line.
 */
#include "production/hasilsoftconesfrm.h"

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "ui/dbwidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace production {

namespace {

using namespace documents::kit;
using documents::EntryController;
using documents::numberOf;

const QString kKg4 = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kStdPercent = QStringLiteral("0.0,0;(0.0,0)");
// This memory key is written by checkSoftconeLine and read by lineDefaults.
const QString kOperatorMemory = QStringLiteral("operator");

// A missing or null value reads as 0, so the calculations below never work on a null.
double num(const db::Dataset& ds, int row, const char* name) {
    const QVariant v = ds.value(row, QString::fromLatin1(name));
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// Standard kilograms of a line: pieces times the item's standard kilograms per piece.
double standardKg(const db::Dataset& ds, int row) {
    // Example: 40 pieces at 1.25 kg per piece give a standard of 50 kg.
    return num(ds, row, "QTY2") * num(ds, row, "RASIO2");
}

// This is the actual kilograms per piece, QTY1 / QTY2. Example: 51 kg over 40 pieces gives 1.275.
// The result is empty when the kilograms are not positive or the pieces are zero.
QVariant lineRatio(const db::Dataset& ds, int row) {
    const double kg = num(ds, row, "QTY1");
    const double pcs = num(ds, row, "QTY2");
    if (kg <= 0 || pcs == 0) {
        return {};
    }
    return kg / pcs;
}

QVariant lineStandard(const db::Dataset& ds, int row) {
    return standardKg(ds, row);
}

QVariant lineStandardPercent(const db::Dataset& ds, int row) {
    // Example: 51 kg against a standard of 50 kg gives (51 - 50) * 100 / 50 = 2. A standard of
    // zero or less leaves the cell empty, which also avoids dividing by zero.
    const double std = standardKg(ds, row);
    if (std <= 0) {
        return {};
    }
    return (num(ds, row, "QTY1") - std) * 100.0 / std;
}

// Efficiency against all spindles of the machine.
QVariant lineEfficiency(const db::Dataset& ds, int row) {
    // The output is set against capacity, which is QTY4 times QTY3. Example: 24 spindles at 2.5
    // give 60, so 51 kg gives 85. The result is empty unless both factors are positive.
    const double spindles = num(ds, row, "QTY3");
    const double kps = num(ds, row, "QTY4");
    if (spindles <= 0 || kps <= 0) {
        return {};
    }
    return num(ds, row, "QTY1") * 100.0 / (kps * spindles);
}

}  // namespace

// Each item of kind :vjns_brg and yarn group :vkd_benang that matches :pfilter gets a balance. The
// balance adds the grey-yarn voucher totals for id_bag H / id_sub_bag A of every grey code
// converting into the item. It then adds and subtracts the 799 correction rows and the 791 LOKASI
// rows of the ledger. Pieces are the balance over RASIO2, and are null when RASIO2 is 0. The
// document's own lines are then taken off. Example: a balance of 100 kg at RASIO2 1.25 is 80
// pieces; if the document already holds 20 kg and 16 pieces, 80 kg and 64 pieces are offered.
QString softconeAvailabilitySql() {
    // Only the local issue vouchers are read: there is no link to the mill's other database.
    // Their sum up to the document's day is the running total of each grey-yarn code less the
    // days after it, so the list costs the same however long the history is.
    // Ledger rows count up to the end of the document's day, like the dyeing result's list,
    // so results booked earlier that day are not offered twice.
    return QStringLiteral(
        R"(select a.kd_item, a.nama_item, a.rasio2, a.satuan, a.rasio, a.kd_satuan,
       a.kd_sub_lokasi,
       coalesce(a.qty, 0) - coalesce(b.qty1, 0) as qty,
       coalesce(a.qty2, 0) - coalesce(b.qty2, 0) as qty2
from (select x.*,
             round(coalesce(x.saldo, 0), 4) as qty,
             round(coalesce(x.saldo, 0) / nullif(x.rasio2, 0), 4) as qty2
      from (select a.kd_item, a.nama_item, a.rasio2, a.satuan, a.rasio, a.kd_satuan,
                   '10-00000'::text as kd_sub_lokasi,
                   (coalesce(g.awmasuk1, 0)
                    + (coalesce(s.awmasuk3, 0) + coalesce(s.awmasuk3in, 0))
                    + (coalesce(s.awkoreksi1, 0) + coalesce(s.awkoreksi1in, 0)))
                   - (coalesce(s.awkeluar1, 0)
                      + (coalesce(s.awkeluar5, 0) + coalesce(s.awkeluar5out, 0))) as saldo
            from ivarto_db3.vitemall a
            join ivarto_db3.vkonversi_item_pgd b on a.kd_item = b.kd_item1
            left join lateral (
                select sum(round(t.qty - coalesce(s.qty, 0), 4)) as awmasuk1
                from ivarto_db3.vkonversi_item_grey c
                join ivarto_db3.bon_nbb_total t
                  on t.kd_item = c.kd_item and t.id_bag = 'H' and t.id_sub_bag = 'A'
                left join lateral (
                    select sum(h.qty) as qty
                    from ivarto_db3.bon_nbb_harian h
                    where h.kd_item = t.kd_item and h.id_bag = 'H' and h.id_sub_bag = 'A'
                      and h.tgl > cast(:psysdate as date)
                ) s on true
                where c.kd_item1 = b.kd_item1
            ) g on true
            left join lateral (
                select round(sum(k.qty_out - k.qty_in) filter (
                           where k.kd_transaksi = '799'
                             and k.jns_koreksi = 'RETUR GD WARNA'), 4) as awmasuk3,
                       round(sum(k.qty_in) filter (
                           where k.kd_transaksi = '799'
                             and k.jns_koreksi = 'RETUR_GD_WARNA_IN'), 4) as awmasuk3in,
                       round(sum(k.qty_out - k.qty_in) filter (
                           where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI1'
                             and k.qty_in < 0), 4) as awkoreksi1,
                       round(sum(k.qty_in) filter (
                           where k.kd_transaksi = '799'
                             and k.jns_koreksi = 'KOREKSI1_IN'), 4) as awkoreksi1in,
                       round(sum(k.qty_in - k.qty_out) filter (
                           where k.kd_transaksi = '791' and k.jns_lokasi = 'LOKASI'), 4)
                           as awkeluar1,
                       round(sum(k.qty_in - k.qty_out) filter (
                           where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI1'
                             and k.qty_in > 0), 4) as awkeluar5,
                       round(sum(k.qty_out) filter (
                           where k.kd_transaksi = '799'
                             and k.jns_koreksi = 'KOREKSI1_OUT'), 4) as awkeluar5out
                from ivarto_db3.vkartu_stok_p1 k
                where k.kd_lokasi = :vjns_brg
                  and k.kd_item = a.kd_item
                  and k.kd_transaksi in ('791', '799')
                  and k.tgl < date_trunc('day', cast(:psysdate as timestamp)) + interval '1 day'
            ) s on true
            where a.kd_jns_item = :vjns_brg
              and a.kd_sub_kel = :vkd_benang
              and ((a.kd_item like '%' || coalesce(:pfilter, '') || '%')
                   or (a.nama_item like '%' || coalesce(:pfilter, '') || '%'))) x) a
left join (select d.ibukti, d.kd_item, sum(d.qty1) as qty1, sum(d.qty2) as qty2
           from ivarto_db3.bukti_detail d
           where d.ibukti = :ibukti
           group by d.ibukti, d.kd_item) b on b.kd_item = a.kd_item
where a.qty <> 0 or coalesce(a.qty2, 0) <> 0
order by a.nama_item)");
}

// Example: 60 kg gross, 4 crates of 2 kg and 40 pieces of 0.025 kg spring give 60 - 8 - 1 = 51 kg.
double softconeNetWeight(double gross, double crates, double crateWeight, double pieces,
                         double springWeight) {
    // With no pieces the net weight is 0, however much gross weight was entered.
    if (pieces == 0) {
        return 0.0;
    }
    return gross - crates * crateWeight - pieces * springWeight;
}

void checkSoftconeLine(db::Dataset& line, EntryController& entry) {
    // QTY1 is overwritten on every check, so a net weight typed by hand never survives it.
    checkLineStock(line, entry);
    line.setValue(QStringLiteral("QTY1"),
                  softconeNetWeight(numberOf(line, QStringLiteral("QTY6")),
                                    numberOf(line, QStringLiteral("QTY5")),
                                    numberOf(entry.header(), QStringLiteral("QTY_RESEP")),
                                    numberOf(line, QStringLiteral("QTY2")),
                                    numberOf(line, QStringLiteral("RASIO"))));
    // Kept even when a check below refuses the line: the next line starts with it.
    entry.remember(kOperatorMemory, line.value(QStringLiteral("OPR_INSERT")));

    // These checks run after the net weight is set, so the QTY check sees the computed value.
    requireText(line, "KD_ITEM", "BARANG");
    requireNonZero(line, "QTY1", "QTY");
    requireText(line, "KD_SUB_LOKASI", "LOKASI");
}

documents::DocumentDefinition hasilSoftConesDefinition(TDMFrm& dm) {
    // This definition starts empty; nothing is inherited from another document.
    documents::DocumentDefinition d;
    d.windowClass = QStringLiteral("THasilSoftConesFrm");
    d.componentName = QStringLiteral("HasilSoftConesFrm");
    d.monthPeriod = true;
    d.lastRowAfterBrowse = true;
    d.wholeRowSelection = true;

    // Browse list.
    d.browseFields = {
        field("NO_NOTA", "Nomer"), field("TGL", "Tanggal", QStringLiteral("dd mmm yyyy")),
        field("SHIFTGRUP", "Shift"), field("KD_SUB_LOKASI", "Mesin"), field("RPM", "Rpm"),
        field("JML", "Jml", kPcs), field("QTY4", "Kps", kKg), field("EFF", "Eff", kPercent),
        field("QTY3", "MESIN~TERPAKAI", kPcs), field("KD_ITEM", "Kode"),
        field("KETERANGAN", "Nama"), field("RASIO", "Spring", kKg4), field("RASIO2", "isi", kKg4),
        field("QTY2", "Pcs", kPcs), field("QTY1", "Hasil (Kg)", kKg4),
        // No computation is known for the ratio of a browsed row: it stays empty.
        calculated("RASIO3", "Rasio", kKg4, [](const db::Dataset&, int) { return QVariant(); }),
        field("QTY_STD", "Std (Kg)", kKg4), field("STD_PSN", "%", kStdPercent),
        field("NO_LOT", "NO LOT"), field("OPR_INSERT", "OPERATOR"), hidden("SHIFT"), hidden("GRUP"),
        hidden("IBUKTI"), hidden("NO_MESIN")};
    d.browseColumns = {column("NO_NOTA", "Nomer", 22, false, "NOTA"),
                       column("TGL", "Tanggal", 11, false, "NOTA"),
                       column("SHIFTGRUP", "Shift", 5, false, "NOTA"),
                       column("KD_SUB_LOKASI", "Mesin", 9, false, "MESIN TERPASANG"),
                       column("RPM", "Rpm", 8, false, "MESIN TERPASANG"),
                       column("JML", "Jml", 5, false, "MESIN TERPASANG"),
                       column("QTY4", "Kps", 7, false, "MESIN TERPASANG"),
                       column("EFF", "Eff", 8, false, "MESIN TERPASANG"),
                       column("QTY3", "MESIN~TERPAKAI", 8),
                       column("KD_ITEM", "Kode", 9, false, "BENANG"),
                       column("KETERANGAN", "Nama", 24, false, "BENANG"),
                       column("RASIO", "Spring", 8, false, "RASIO MASTER"),
                       column("RASIO2", "isi", 8, false, "RASIO MASTER"),
                       column("QTY2", "Pcs", 7, false, "QTY"),
                       column("QTY1", "Hasil (Kg)", 11, false, "QTY"),
                       column("RASIO3", "Rasio", 8, false, "QTY"),
                       column("QTY_STD", "Std (Kg)", 11, false, "QTY"),
                       column("STD_PSN", "%", 7, false, "QTY"),
                       column("NO_LOT", "NO LOT", 10),
                       column("OPR_INSERT", "OPERATOR", 12)};
    // The browse footers use the same formats as the QTY2 and QTY1 columns.
    d.browseFooters = {{QStringLiteral("QTY2"), kPcs, {}}, {QStringLiteral("QTY1"), kKg4, {}}};

    // Entry page.
    d.referenceLabel = QStringLiteral("No. Rencana Produksi");
    d.warning =
        QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");
    d.hasJenis = false;
    d.defaultDivision = QStringLiteral("311");
    d.locationStation = 0;
    d.batchFromDate = false;
    // A new header gets the default crate weight, and every line check then subtracts crates at
    // that weight.
    d.headerDefaults = [](db::Dataset& header, EntryController&) {
        header.setValue(QStringLiteral("QTY_RESEP"), kDefaultCrateWeight);
    };
    // These are the weighing, quantity and machine figures a new line starts with at 0, so the
    // calculations above find numbers.
    d.zeroOnNewLine = {QStringLiteral("QTY1"), QStringLiteral("QTY2"), QStringLiteral("QTY3"),
                       QStringLiteral("QTY4"), QStringLiteral("QTY5"), QStringLiteral("QTY6")};
    // The operator comes from the last checked line. When nothing is remembered, or the value is
    // empty, the user in QTime's VUSER is used.
    d.lineDefaults = [](db::Dataset& line, EntryController& e) {
        QVariant opr = e.memory(kOperatorMemory);
        if (!opr.isValid() || opr.toString().isEmpty()) {
            opr = e.dm().QTime->value(QStringLiteral("VUSER"));
        }
        line.setValue(QStringLiteral("OPR_INSERT"), opr);
    };
    // RASIO3, QTY_STANDAR, STD_PSN and EFF are not stored. They are computed from the row's QTY1,
    // QTY2, RASIO2, QTY3 and QTY4.
    d.lineFields = {field("NO_MESIN", "Nomer"),
                    field("MESIN", "Rpm", {}, true),
                    field("QTY3", "Spindle", kPcs, true),
                    field("QTY4", "Kps", kKg, true),
                    field("KD_ITEM", "KODE"),
                    field("KETERANGAN", "ITEM", {}, true),
                    field("QTY7", "Qty (Kg)", kKg4, true),
                    field("QTY8", "Qty (Pcs)", kPcs, true),
                    field("QTY5", "Krat", kPcs),
                    field("QTY6", "Bruto (Kg)", kKg4),
                    field("RASIO", "Spring", kKg4, true),
                    field("RASIO2", "ISI", kKg4, true),
                    field("QTY2", "Pcs", kPcs),
                    field("QTY1", "Net (Kg)", kKg4, true),
                    calculated("RASIO3", "Rasio", kKg4, lineRatio),
                    calculated("QTY_STANDAR", "Std (Kg)", kKg4, lineStandard),
                    calculated("STD_PSN", "%", kStdPercent, lineStandardPercent),
                    field("OPR_INSERT", "OPERATOR"),
                    field("KD_ITEM2", "NO LOT"),
                    calculated("EFF", "EFF", kPercent, lineEfficiency),
                    field("KD_SUB_LOKASI", "LOKASI"),
                    hidden("KD_SATUAN"),
                    hidden("IBUKTI"),
                    hidden("IBUKTI_DETAIL")};
    d.lineColumns = {column("NO_MESIN", "Nomer", 9, false, "MESIN"),
                     column("MESIN", "Rpm", 7, true, "MESIN"),
                     column("QTY3", "Spindle", 6, true, "MESIN"),
                     column("QTY4", "Kps", 7, true, "MESIN"),
                     column("KD_ITEM", "KODE", 9),
                     column("KETERANGAN", "ITEM", 24, true),
                     column("QTY7", "Qty (Kg)", 10, true, "STOK"),
                     column("QTY8", "Qty (Pcs)", 7, true, "STOK"),
                     column("QTY5", "Krat", 5, false, "PENIMBANGAN"),
                     column("QTY6", "Bruto (Kg)", 10, false, "PENIMBANGAN"),
                     column("RASIO", "Spring", 7, true, "RASIO MASTER"),
                     column("RASIO2", "ISI", 7, true, "RASIO MASTER"),
                     column("QTY2", "Pcs", 6, false, "QTY SPRING"),
                     column("QTY1", "Net (Kg)", 10, true, "QTY SPRING"),
                     column("RASIO3", "Rasio", 7, true, "QTY SPRING"),
                     column("QTY_STANDAR", "Std (Kg)", 10, true, "QTY SPRING"),
                     column("STD_PSN", "%", 6, true, "QTY SPRING"),
                     column("OPR_INSERT", "OPERATOR", 12),
                     column("KD_ITEM2", "NO LOT", 10),
                     column("EFF", "EFF", 8, true),
                     column("KD_SUB_LOKASI", "LOKASI", 9)};
    // The aliases krat, kg and pcs are the keys named by lineFooters. Note that kg sums the gross
    // weight QTY6, not the net weight.
    d.totalSql = QStringLiteral(
        "select sum(qty5) as krat, sum(qty6) as kg, sum(qty2) as pcs from "
        "ivarto_db3.bukti_detail a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("QTY5"), kPcs, QStringLiteral("KRAT")},
                     {QStringLiteral("QTY6"), kKg4, QStringLiteral("KG")},
                     {QStringLiteral("QTY2"), kPcs, QStringLiteral("PCS")}};
    d.checkLine = checkSoftconeLine;
    // After posting, the document's :no_po is handed to proc_update_po.
    d.afterPostingSql = QStringLiteral("select ivarto_db3.proc_update_po(:no_po)");

    // Machine list: the speed goes into the line; the yarn group narrows the item list.
    documents::PickListDef machines = subLocationList("NO_MESIN", "MESIN", "kd_sub_lokasi");
    machines.fields = {field("KD_SUB_LOKASI", "MESIN"),
                       field("KD_BENANG", "BENANG"),
                       field("SPESIFIKASI", "SPESIFIKASI"),
                       field("JML", "JML"),
                       field("KPS", "KPS"),
                       field("EFF", "EFF")};
    // The machine's SPESIFIKASI becomes the line's Rpm field, while JML and KPS become QTY3 and
    // QTY4. Those two then feed lineEfficiency.
    machines.copies = {{QStringLiteral("MESIN"), QStringLiteral("SPESIFIKASI")},
                       {QStringLiteral("QTY3"), QStringLiteral("JML")},
                       {QStringLiteral("QTY4"), QStringLiteral("KPS")}};
    // Unlike the drying result, choosing a machine here only remembers its yarn group and empties
    // nothing on the line.
    machines.chosen = [](const db::Dataset& list, EntryController& e) {
        e.remember(QStringLiteral("kd_benang"), list.value(QStringLiteral("KD_BENANG")));
    };

    // Storage places of the station.
    documents::PickListDef places = subLocationList("KD_SUB_LOKASI", "LOKASI", "kd_sub_lokasi");
    places.fields = {field("KD_SUB_LOKASI", "LOKASI")};

    documents::PickListDef items;
    items.field = QStringLiteral("KD_ITEM");
    items.keyField = QStringLiteral("KD_ITEM");
    // The whole query is one string, wrapped as a one-element list.
    items.sql = {softconeAvailabilitySql()};
    items.fields = {field("NAMA_ITEM", "NAMA ITEM"),    field("KD_ITEM", "KODE"),
                    field("SATUAN", "SATUAN"),          field("RASIO", "Rasio Spring", kKg4),
                    field("RASIO2", "Rasio ISI", kKg4), field("QTY", "QTY (Kg)", kKg4),
                    field("QTY2", "QTY (Pcs)", kPcs),   hidden("KD_SATUAN")};
    items.filterButton = true;
    // The standard kilograms per piece is kept on the line so the browse list shows it.
    items.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO")},
                    {QStringLiteral("RASIO2"), QStringLiteral("RASIO2")},
                    {QStringLiteral("KD_SATUAN"), QStringLiteral("KD_SATUAN")},
                    {QStringLiteral("QTY7"), QStringLiteral("QTY")},
                    {QStringLiteral("QTY8"), QStringLiteral("QTY2")}};
    // The binding of the availability parameters is left to bindAvailability with 1.
    items.prepare = [](db::Dataset& list, EntryController& e) { bindAvailability(list, e, 1); };
    // The line fields are picked in this order: machine, storage place, item.
    d.pickLists = {machines, places, items};

    // Reports: the list report carries no sums, only the signature block.
    d.listColumns = {printed("NO_NOTA", "NO. NOTA", 25),
                     printed("TGL", "TANGGAL", 19, QStringLiteral("dd/mm/yyyy")),
                     printed("GRUP", "GRUP", 11),
                     printed("KD_SUB_LOKASI", "MESIN", 15),
                     printed("JML", "SPINDLE", 15, QStringLiteral("#,#")),
                     printed("QTY4", "KPS", 11, kKg),
                     printed("KD_ITEM", "KODE", 17),
                     printed("KETERANGAN", "NAMA BARANG", 28),
                     printed("QTY2", "PCS", 10, kPcs),
                     printed("QTY1", "KG", 15, kKg4),
                     printed("QTY_STD", "KG STD", 15, kKg4),
                     printed("STD_PSN", "(%)", 12, QStringLiteral("0.0,0;(0.0,0) %"))};
    d.documentColumns = {printed("NO_MESIN", "MESIN", 16),
                         printed("MESIN", "RPM", 12),
                         printed("QTY3", "SPIN", 10, QStringLiteral("#,0;-#,0")),
                         printed("QTY4", "KPS", 13, QStringLiteral("#,0.00;-#,0.00")),
                         printed("KD_ITEM", "KODE", 20),
                         printed("KETERANGAN", "BENANG", 38),
                         printed("QTY2", "PCS", 12, QStringLiteral("#,0;-#,0"), true),
                         printed("QTY1", "KG", 16, kKg4, true),
                         printed("QTY_STANDAR", "KG STD", 16, kKg4),
                         printed("STD_PSN", "%", 12, kStdPercent)};
    (void)dm;
    // These are the texts printed on the document form and in the second export.
    d.printedReference = QStringLiteral("No. WO");
    d.sentence = QStringLiteral("Telah diproduksi barang-barang berikut :");
    d.secondExportTitle = QStringLiteral("HASIL MESIN SOFTCONES");
    return d;
}

// Each window builds its own copy of the definition from dm.
THasilSoftConesFrm::THasilSoftConesFrm(TDMFrm& dm, QWidget* parent)
    : documents::DocumentWindow(hasilSoftConesDefinition(dm), dm, parent) {
    setObjectName(QStringLiteral("HasilSoftConesFrm"));
    // The crate weight sits under the header fields, before the warning.
    QWidget* page = pages()->widget(0);
    // The crate-weight row is added only when the first page's layout is a QVBoxLayout; with any
    // other layout the field does not appear.
    if (auto* layout = qobject_cast<QVBoxLayout*>(page->layout())) {
        auto* box = new QHBoxLayout;
        // The edit writes straight into the header's QTY_RESEP, which checkSoftconeLine reads as
        // the crate weight.
        auto* crate =
            new ui::DbEdit(&entryController().header(), QStringLiteral("QTY_RESEP"), page);
        crate->setObjectName(QStringLiteral("QTY_RESEP"));
        crate->setMaximumWidth(80);
        box->addWidget(new QLabel(QStringLiteral("Berat Krat"), page));
        box->addWidget(crate);
        box->addWidget(new QLabel(QStringLiteral("Kg"), page));
        box->addStretch(1);
        // Index 1 puts the row right after the layout's first item.
        layout->insertLayout(1, box);
        // A rejected crate-weight entry is reported through the entry controller.
        connect(crate, &ui::DbEdit::editFailed, this,
                [this](const QString& m) { entryController().inform(m); });
    }
}

}  // namespace production
