/*
 * Holds the 799 softcone correction document in two window kinds: raw yarn still in process,
 * counted in kilograms and bales, and softcone results, counted in kilograms and pieces.
 * permintaanKoreksiDefinition builds everything the DocumentWindow shows: the browse list, the
 * entry lines, the item pick list, the line check and the printouts. The window kind chooses the
 * list of correction kinds, the second unit and the pick-list query. Picking an item copies its
 * stock into the stock-before columns. The user types the correction into QTY4/QTY5, and
 * checkSoftconeCorrectionLine derives the stock after (QTY2/QTY7) from the header's kind.
 */
#include "transfers/permintaankoreksifrm.h"

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "transfers/transferkit.h"

namespace transfers {

namespace {

using namespace documents::kit;
using documents::EntryController;
using documents::numberOf;
using documents::textOf;

}  // namespace

// Any window kind other than kDalamProses gets the results list. Each kind ends in _IN or _OUT,
// and checkSoftconeCorrectionLine reads that suffix to add or take off. Both lists start with an
// _IN kind, so kindDefault is always an incoming correction.
QStringList softconeCorrectionKinds(const QString& windowKind) {
    if (windowKind == kDalamProses) {
        return {"KOREKSI1_IN", "KOREKSI1_OUT", "RETUR_GD_WARNA_IN", "RETUR_GD_WARNA_OUT"};
    }
    return {"KOREKSI2_IN",        "KOREKSI2_OUT",        "PROSES_ULANG_IN",  "PROSES_ULANG_OUT",
            "RETUR_GD_WARNA2_IN", "RETUR_GD_WARNA2_OUT", "KELUAR_PROSES_IN", "KELUAR_PROSES_OUT",
            "KEMITRAAN_IN",       "KEMITRAAN_OUT"};
}

// The final select lists every vitemall item whose kd_jns_item equals :pkd_lokasi and that has a
// pgd conversion row, so one parameter serves as both the location and the item kind. Items with
// no requisition or movement still appear, with 0 kg. Every row takes sub-location '10-00000' and
// the ratio 181.44, the same figure as kKgPerBale, so 362.88 kg shows as 2 bales. The largest
// stock comes first.
QString rawYarnSql() {
    // The requisitions up to the day are the running total of each grey-yarn code less the
    // months and days after it (there is no link to the mill's other database: see the stock
    // model). Station movements count up to the first instant of the document day: the running
    // totals less the months after the document's month and the days of it from the document
    // day on. Either way the list costs what moved after the day, not the history. The sums keep
    // the signs of their ledger rows (faktor says whether a row adds or takes off), so
    // "qty_in < 0" picks the same movements it picks among the ledger rows. The sums per item
    // are materialised: the planner cannot tell how many items they hold and would otherwise
    // re-aggregate them once per item.
    return QStringLiteral(R"(with bon as (
    select t.kd_item, t.qty
    from ivarto_db3.bon_nbb_total t
    where t.id_bag = 'H' and t.id_sub_bag = 'A'
    union all
    select b.kd_item, -b.qty
    from ivarto_db3.bon_nbb_bulanan b
    where b.id_bag = 'H' and b.id_sub_bag = 'A'
      and b.tgl >= date_trunc('month', cast(:psysdate as timestamp)) + interval '1 month'
    union all
    select h.kd_item, -h.qty
    from ivarto_db3.bon_nbb_harian h
    where h.id_bag = 'H' and h.id_sub_bag = 'A'
      and h.tgl > cast(:psysdate as date)
      and h.tgl < date_trunc('month', cast(:psysdate as timestamp)) + interval '1 month'
),
grey as materialized (
    select c.kd_item1, sum(g.qty) as awmasuk1
    from ivarto_db3.vkonversi_item_grey c
    join (select b.kd_item, round(sum(b.qty), 4) as qty from bon b group by b.kd_item) g
      on g.kd_item = c.kd_item
    group by c.kd_item1
),
gerak as (
    select t.kd_item, t.kd_transaksi, t.jns_lokasi, t.jns_koreksi, 1 as faktor, t.qty_in,
           t.qty_out
    from ivarto_db3.kartu_stok_total t
    where t.kd_lokasi = :pkd_lokasi
      and (t.kd_transaksi = '791'
           or (t.kd_transaksi = '799'
               and t.jns_koreksi in ('RETUR GD WARNA', 'RETUR_GD_WARNA_IN', 'KOREKSI1',
                                     'KOREKSI1_IN', 'KOREKSI1_OUT')))
    union all
    select b.kd_item, b.kd_transaksi, b.jns_lokasi, b.jns_koreksi, -1, b.qty_in, b.qty_out
    from ivarto_db3.kartu_stok_bulanan b
    where b.kd_lokasi = :pkd_lokasi
      and b.tgl >= date_trunc('month', cast(:psysdate as timestamp)) + interval '1 month'
      and (b.kd_transaksi = '791'
           or (b.kd_transaksi = '799'
               and b.jns_koreksi in ('RETUR GD WARNA', 'RETUR_GD_WARNA_IN', 'KOREKSI1',
                                     'KOREKSI1_IN', 'KOREKSI1_OUT')))
    union all
    select h.kd_item, h.kd_transaksi, h.jns_lokasi, h.jns_koreksi, -1, h.qty_in, h.qty_out
    from ivarto_db3.kartu_stok_harian h
    where h.kd_lokasi = :pkd_lokasi
      and h.tgl >= date_trunc('day', cast(:psysdate as timestamp))
      and h.tgl < date_trunc('month', cast(:psysdate as timestamp)) + interval '1 month'
      and (h.kd_transaksi = '791'
           or (h.kd_transaksi = '799'
               and h.jns_koreksi in ('RETUR GD WARNA', 'RETUR_GD_WARNA_IN', 'KOREKSI1',
                                     'KOREKSI1_IN', 'KOREKSI1_OUT')))
),
stasiun as materialized (
    select k.kd_item,
           coalesce(round(sum(k.faktor * (k.qty_out - k.qty_in)) filter (
               where k.jns_koreksi = 'RETUR GD WARNA'), 4), 0) as awmasuk3,
           coalesce(round(sum(k.faktor * k.qty_in) filter (
               where k.jns_koreksi = 'RETUR_GD_WARNA_IN'), 4), 0) as awmasuk3in,
           coalesce(round(sum(k.faktor * (k.qty_out - k.qty_in)) filter (
               where k.jns_koreksi = 'KOREKSI1' and k.qty_in < 0), 4), 0) as awkoreksi1,
           coalesce(round(sum(k.faktor * k.qty_in) filter (
               where k.jns_koreksi = 'KOREKSI1_IN'), 4), 0) as awkoreksi1in,
           coalesce(round(sum(k.faktor * (k.qty_in - k.qty_out)) filter (
               where k.kd_transaksi = '791' and k.jns_lokasi = 'LOKASI'), 4), 0) as awkeluar1,
           coalesce(round(sum(k.faktor * (k.qty_in - k.qty_out)) filter (
               where k.jns_koreksi = 'KOREKSI1' and k.qty_in > 0), 4), 0) as awkeluar5,
           coalesce(round(sum(k.faktor * k.qty_out) filter (
               where k.jns_koreksi = 'KOREKSI1_OUT'), 4), 0) as awkeluar5out
    from gerak k
    group by k.kd_item
)
select x.kd_item, x.nama_item, '10-00000'::text as kd_sub_lokasi,
       x.qty, round(x.qty / 181.44, 4) as qty2, 181.44 as rasio2
from (select a.kd_item, a.nama_item,
             (coalesce(g.awmasuk1, 0) + coalesce(s.awmasuk3 + s.awmasuk3in, 0)
              + coalesce(s.awkoreksi1 + s.awkoreksi1in, 0))
             - (coalesce(s.awkeluar1, 0) + coalesce(s.awkeluar5 + s.awkeluar5out, 0)) as qty
      from ivarto_db3.vitemall a
      join ivarto_db3.vkonversi_item_pgd b on a.kd_item = b.kd_item1
      left join grey g on g.kd_item1 = b.kd_item1
      left join stasiun s on s.kd_item = a.kd_item
      where a.kd_jns_item = :pkd_lokasi) x
order by x.qty desc, qty2 desc, x.nama_item)");
}

// Kilograms divide straight into bales with no rounding: 90.72 kg gives 0.5 bales, and 100 kg
// gives a long fraction that lineChanged stores as it is.
double balesOf(double kg) {
    return kg == 0 ? 0.0 : kg / kKgPerBale;
}

void checkSoftconeCorrectionLine(db::Dataset& line, EntryController& entry,
                                 const QString& windowKind) {
    // The stored-line check runs before anything else, so an item already on a stored line is
    // refused before its quantities are read.
    refuseStoredItem(line, entry);
    const double kg = numberOf(line, QStringLiteral("QTY4"));
    const double second = numberOf(line, QStringLiteral("QTY5"));
    // Both the kilograms and the second unit must be above zero; the negated comparisons also
    // refuse a NaN. The direction of the correction comes only from the header's kind, never from
    // the sign of the quantities.
    if (!(kg > 0) || !(second > 0)) {
        throw db::CheckFailed(QStringLiteral("QTY harus diisi NILAI Positif !"));
    }
    const QString kind = textOf(entry.header(), QStringLiteral("NO_RESEP"));
    const QStringList kinds = softconeCorrectionKinds(windowKind);
    const double kgBefore = numberOf(line, QStringLiteral("QTY1"));
    const double secondBefore = numberOf(line, QStringLiteral("QTY6"));
    // A kind outside this window's list leaves QTY2 and QTY7 as they were, which is zero on a new
    // line. Incoming example: 100 kg / 5 pcs before, plus 30 kg / 2 pcs, gives 130 kg / 7 pcs
    // after.
    if (kinds.contains(kind) && kind.endsWith(QLatin1String("_IN"))) {
        line.setValue(QStringLiteral("QTY2"), kgBefore + kg);
        line.setValue(QStringLiteral("QTY7"), secondBefore + second);
    } else if (kinds.contains(kind) && kind.endsWith(QLatin1String("_OUT"))) {
        // Raw yarn is counted by the bale: its kilograms may differ from the bales' weight.
        const bool fits = secondBefore >= second && (windowKind == kDalamProses || kgBefore >= kg);
        // For raw yarn only the bales are held within stock. With 350 kg / 2.5 bales before,
        // taking 400 kg / 2.2 bales passes and leaves -50 kg / 0.3 bales. For results both units
        // must stay within stock.
        if (!fits) {
            throw db::CheckFailed(QStringLiteral("QTY Koreksi OUT lebih dari QTY Stok !"));
        }
        line.setValue(QStringLiteral("QTY2"), kgBefore - kg);
        line.setValue(QStringLiteral("QTY7"), secondBefore - second);
    }
    // Required text is checked after the quantities, so a line with no item and zero quantities
    // reports the quantity message first.
    requireText(line, "KD_ITEM", "BARANG");
    requireText(line, "KD_SUB_LOKASI", "LOKASI");
}

// Every raw-yarn switch below hangs on windowKind == kDalamProses. Bales use the kKg4 pattern
// because they are fractional; pieces use kPcs.
documents::DocumentDefinition permintaanKoreksiDefinition(TDMFrm& dm, const QString& windowKind) {
    const bool raw = windowKind == kDalamProses;
    const QString second = raw ? QStringLiteral("Ball") : QStringLiteral("Pcs");
    const QString secondPattern = raw ? kKg4 : kPcs;

    documents::DocumentDefinition d;
    d.windowClass = QStringLiteral("TPermintaanKoreksiFrm");
    d.componentName = QStringLiteral("PermintaanKoreksiFrm");
    d.panelTitle = raw ? QStringLiteral("799. KOREKSI DALAM PROSES SOFTCONE")
                       : QStringLiteral("799. KOREKSI HASIL PROSES SOFTCONE");

    // Browse list: every 799 document, whatever its kind.
    d.browseFields = {field("NO_NOTA", "NO NOTA"),
                      field("TGL", "TANGGAL", QStringLiteral("dd/mm/yyyy")),
                      field("NO_RESEP", "JENIS"),
                      field("KODE_BRG", "Kode"),
                      field("NAMA_BRG", "Nama"),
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
    // Hides the last browse field, the one divisionShiftGroup() returns, so that entry has to stay
    // last in the list above.
    d.browseFields.back().visible = false;
    d.browseColumns = {column("NO_NOTA", "NO NOTA", 16),
                       column("TGL", "TANGGAL", 11),
                       column("NO_RESEP", "JENIS", 16),
                       column("KODE_BRG", "Kode", 9, false, "BARANG"),
                       column("NAMA_BRG", "Nama", 26, false, "BARANG"),
                       column("SATUAN", "Sat", 5, false, "BARANG"),
                       column("LOKASI", "Lokasi", 9),
                       column("QTY1", "Qty", 11, false, "AWAL"),
                       column("SELISIH", "Qty", 11, false, "KOREKSI"),
                       column("QTY2", "Qty", 11, false, "AKHIR"),
                       column("NO_LOT", "NO LOT", 10)};

    // Entry page.
    d.referenceLabel = QStringLiteral("No. Bukti");
    d.warning =
        QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");
    // The header's NO_RESEP field holds the correction kind, and checkSoftconeCorrectionLine reads
    // it back from there.
    d.kindField = QStringLiteral("NO_RESEP");
    d.kindItems = softconeCorrectionKinds(windowKind);
    d.kindDefault = d.kindItems.first();
    d.defaultDivision = QStringLiteral("311");
    d.defaultStatus = QStringLiteral("KOREKSI_IO");
    d.headerDefaults = [](db::Dataset& header, EntryController&) {
        header.setValue(QStringLiteral("QTY_RESEP"), 0);
    };
    d.locationStation = 1;
    d.lineSubLocation = false;
    d.zeroOnNewLine = {QStringLiteral("QTY1"), QStringLiteral("QTY6"), QStringLiteral("QTY4"),
                       QStringLiteral("QTY5"), QStringLiteral("QTY2"), QStringLiteral("QTY7")};
    if (raw) {
        // Raw yarn only: every line change recomputes QTY5 from QTY4 and writes it only when the
        // value differs, so the bales always follow the kilograms. For results, QTY5 is left for
        // the user to type.
        d.lineChanged = [](db::Dataset& line, EntryController&) {
            const double bales = balesOf(numberOf(line, QStringLiteral("QTY4")));
            if (numberOf(line, QStringLiteral("QTY5")) != bales) {
                line.setValue(QStringLiteral("QTY5"), bales);
            }
        };
    }
    db::FieldDef item = field("KD_ITEM", "KODE");
    item.required = true;
    db::FieldDef lot = field("KD_ITEM2", "NO LOT");
    lot.required = true;
    db::FieldDef satuan = db::FieldDef::lookup(QStringLiteral("LSATUAN"), QStringLiteral("SATUAN"),
                                               dm.QItemAll, QStringLiteral("KD_ITEM"),
                                               QStringLiteral("SATUAN"), QStringLiteral("KD_ITEM"));
    satuan.visible = false;
    d.lineFields = {item,
                    field("KETERANGAN", "ITEM", {}, true),
                    field("KD_SUB_LOKASI", "Lokasi", {}, true),
                    field("QTY1", "Kg", kKg4, true),
                    field("QTY6", second.toLatin1().constData(), secondPattern, true),
                    field("QTY4", "Kg", kKg4),
                    field("QTY5", second.toLatin1().constData(), secondPattern, raw),
                    field("RASIO", "RASIO ISI", kKg4, true),
                    field("QTY2", "Kg", kKg4, true),
                    field("QTY7", second.toLatin1().constData(), secondPattern, true),
                    lot,
                    calculated("SELISIH", "Selisih", kKg4,
                               [](const db::Dataset& ds, int row) -> QVariant {
                                   // Stock after less stock before, so taking 30 kg out of 100 kg
                                   // shows as -30.
                                   return ds.value(row, QStringLiteral("QTY2")).toDouble() -
                                          ds.value(row, QStringLiteral("QTY1")).toDouble();
                               }),
                    satuan,
                    hidden("IBUKTI"),
                    hidden("IBUKTI_DETAIL")};
    // Index 11 is SELISIH, counting KD_ITEM as 0. Adding or removing a line field ahead of it
    // changes which field this hides.
    d.lineFields[11].visible = false;
    // Keeps the Latin-1 bytes of the unit label alive for the column titles below, which are given
    // a character pointer.
    const QByteArray title = second.toLatin1();
    d.lineColumns = {column("KD_ITEM", "KODE", 9),
                     column("KETERANGAN", "ITEM", 26, true),
                     column("KD_SUB_LOKASI", "Lokasi", 9, true, "AWAL"),
                     column("QTY1", "Kg", 11, true, "AWAL"),
                     column("QTY6", title.constData(), 9, true, "AWAL"),
                     column("QTY4", "Kg", 11, false, "QTY"),
                     column("QTY5", title.constData(), 9, raw, "QTY"),
                     column("RASIO", "RASIO ISI", 8, true),
                     column("QTY2", "Kg", 11, true, "AKHIR"),
                     column("QTY7", title.constData(), 9, true, "AKHIR"),
                     column("KD_ITEM2", "NO LOT", 10)};
    // Totals the correction quantities (QTY5 as pcs, QTY4 as kg) over the open document's stored
    // lines, not over its stock columns.
    d.totalSql = QStringLiteral(
        "select sum(qty5) as pcs, sum(qty4) as kg from ivarto_db3.bukti_detail a "
        "where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("QTY4"), kKg4, QStringLiteral("KG")},
                     {QStringLiteral("QTY5"), secondPattern, QStringLiteral("PCS")}};
    // windowKind is captured by value, so the check keeps its own copy after this function
    // returns.
    d.checkLine = [windowKind](db::Dataset& line, EntryController& e) {
        checkSoftconeCorrectionLine(line, e, windowKind);
    };

    // Item list, read afresh on each entry into the item column.
    documents::PickListDef items;
    items.field = QStringLiteral("KD_ITEM");
    items.keyField = QStringLiteral("KD_ITEM");
    // The query is fixed here for each window kind; only its parameters change from one read to
    // the next.
    items.sql = {raw ? rawYarnSql() : softconeResultSql()};
    items.fields = {field("NAMA_ITEM", "NAMA ITEM"),
                    field("KD_ITEM", "KODE"),
                    field("KD_SUB_LOKASI", "LOKASI"),
                    field("QTY", "KG", kKg4),
                    field("QTY2", raw ? "BALL" : "PCS", secondPattern),
                    field("RASIO2", "RASIO ISI", kKg4)};
    // Copies the picked stock row into the stock-before columns: QTY into QTY1, the bale or piece
    // count QTY2 into QTY6, and RASIO2 into RASIO, together with the name and the sub-location.
    items.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("QTY1"), QStringLiteral("QTY")},
                    {QStringLiteral("QTY6"), QStringLiteral("QTY2")},
                    {QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KD_SUB_LOKASI")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO2")}};
    // Binds the location code and the header's day to :pkd_lokasi and :psysdate, the parameters
    // rawYarnSql reads. Changing the header date therefore changes the stock offered the next time
    // the item column is entered.
    items.prepare = [](db::Dataset& list, EntryController& e) {
        list.setParam(QStringLiteral("pkd_lokasi"), e.locationCode());
        list.setParam(QStringLiteral("psysdate"), e.header().value(QStringLiteral("TGL")),
                      db::ParamType::Date);
    };
    d.pickLists = {items};

    // Reports.
    const QString qtyList = QStringLiteral("#,#;(#,#)");
    // The qtyList pattern prints negatives in parentheses, so a correction of -30 prints as (30).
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
    d.documentColumns = {
        printed("KETERANGAN", "ITEM", 55),           printed("LSATUAN", "SATUAN", 14),
        printed("QTY1", "AWAL Qty", 20, kPrintQty),  printed("KD_SUB_LOKASI", "AWAL Lokasi", 18),
        printed("QTY2", "AKHIR Qty", 20, kPrintQty), printed("SELISIH", "Selisih", 20, kPrintQty)};
    d.printedReference = QStringLiteral("No. Bukti");
    d.sentence = QStringLiteral("Telah diterima barang-barang berikut :");
    d.secondExportTitle = QStringLiteral("TRANSAKSI LAINNYA SOFTCONES");
    d.documentPageHeightMm = kHalfSheetMm;
    d.printNumberBarcode = true;
    // The handover of softcone results to a partner mill, from the open document.
    d.secondPrintButton = QStringLiteral("&Print Mitra");
    // "Print Mitra" reprints the open document with its own title and sentence. It puts "Kode :
    // 799" first among the right-hand details and prints only the item and the correction
    // quantities QTY4 and QTY5.
    d.secondPrint = [](report::DocumentReportSpec& spec, EntryController&) {
        spec.title = QStringLiteral("MUTASI HASIL SOFTCONE");
        spec.rightInfo.insert(spec.rightInfo.begin(),
                              {QStringLiteral("Kode :"), QStringLiteral("799")});
        spec.sentence = QStringLiteral("Telah diserahkan barang-barang berikut :");
        spec.columns = {printed("KETERANGAN", "ITEM", 80),
                        printed("QTY4", "Qty (Kg)", 28, kPrintQty),
                        printed("QTY5", "Qty (Pcs)", 28, kPrintQty)};
    };
    return d;
}

// The window kind is fixed at construction, so each window shows only one of the two definitions
// for its whole life.
TPermintaanKoreksiFrm::TPermintaanKoreksiFrm(TDMFrm& dm, const QString& windowKind, QWidget* parent)
    : documents::DocumentWindow(permintaanKoreksiDefinition(dm, windowKind), dm, parent) {
    setObjectName(QStringLiteral("PermintaanKoreksiFrm"));
}

}  // namespace transfers
