/*
 * Builds the definition of the softcone handover document and the window that shows it. The browse
 * list reads a view with a derived kilograms-per-piece column. The entry page fills each line from
 * an item pick list, whose availability comes from softconeResultSql for the first station and the
 * header date. Each line is then checked by checkSoftconeHandoverLine. The window constructor only
 * hands the finished definition to DocumentWindow, so every behaviour of the document is set in
 * pindahLokasiDefinition.
 */
#include "transfers/pindahlokasifrm.h"

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "transfers/transferkit.h"

namespace transfers {

namespace {

using namespace documents::kit;
using documents::EntryController;
using documents::numberOf;

}  // namespace

// Refuses an item already stored on the document, throwing before anything is changed. It then
// replaces whatever kilograms were typed with ratio x destination pieces, and runs the shared
// checks against that derived value. Example: ratio 1.25 and 8 pieces give QTY2 = 10; with QTY1 =
// 9.99995 the limit is 9.99995 + 0.0001 = 10.00005, so the line passes. A zero ratio or zero
// pieces makes QTY2 zero, which the shared checks refuse.
void checkSoftconeHandoverLine(db::Dataset& line, EntryController& entry) {
    refuseStoredItem(line, entry);
    line.setValue(QStringLiteral("QTY2"),
                  numberOf(line, QStringLiteral("RASIO")) * numberOf(line, QStringLiteral("QTY7")));
    checkHandoverQuantities(line, kSoftconeAllowance);
}

// The data module is not used; every setting below is fixed.
documents::DocumentDefinition pindahLokasiDefinition(TDMFrm& dm) {
    (void)dm;
    documents::DocumentDefinition d;
    d.windowClass = QStringLiteral("TPindahLokasiFrm");
    d.componentName = QStringLiteral("PindahLokasiFrm");

    // Browse list: a line without a ratio shows the kilograms per piece it handed over.
    d.browseSource = [](const QDate&) {
        // The browse source ignores the date. nullif turns zero pieces into null, so such a line
        // shows a null ratio instead of failing on division; for example qty2 12 over qty7 10
        // shows 1.2.
        return QStringLiteral(
            "(select t.*, case when coalesce(t.rasio, 0) = 0 then t.qty2 / nullif(t.qty7, 0) "
            "else t.rasio end as rasio2 from ivarto_db3.vpindahlokasifrm t) t");
    };
    d.browseFields = {field("NO_NOTA", "NO NOTA"),
                      field("TGL", "TANGGAL", QStringLiteral("dd/mm/yyyy")),
                      field("KODE_BRG", "Kode"),
                      field("NAMA_BRG", "Nama"),
                      field("SATUAN", "Sat"),
                      field("RASIO2", "RASIO ISI", kKg4),
                      field("QTY1", "Qty", kKg4),
                      field("QTY6", "Pcs", kPcs),
                      field("LOKASI", "Lokasi"),
                      field("LOKASI2", "Lokasi"),
                      field("QTY2", "Qty", kKg4),
                      field("QTY7", "Pcs", kPcs),
                      field("NO_LOT", "NO LOT"),
                      hidden("IBUKTI"),
                      hidden("SHIFT"),
                      hidden("GRUP"),
                      hidden("KD_DIV"),
                      hidden("NAMA_DIVISI"),
                      divisionShiftGroup()};
    // The computed SHIFT/GRUP field is hidden in the browse grid but stays in the dataset for the
    // printed list, which prints SHIFTGRUP.
    d.browseFields.back().visible = false;
    // The last argument puts columns under a shared caption, which separates the item, source and
    // destination quantities.
    d.browseColumns = {column("NO_NOTA", "NO NOTA", 16),
                       column("TGL", "TANGGAL", 11),
                       column("KODE_BRG", "Kode", 9, false, "ITEM"),
                       column("NAMA_BRG", "Nama", 26, false, "ITEM"),
                       column("SATUAN", "Sat", 5, false, "ITEM"),
                       column("RASIO2", "RASIO ISI", 8, false, "ITEM"),
                       column("QTY1", "Qty", 11, false, "ASAL"),
                       column("QTY6", "Pcs", 7, false, "ASAL"),
                       column("LOKASI", "Lokasi", 9, false, "ASAL"),
                       column("LOKASI2", "Lokasi", 9, false, "TUJUAN"),
                       column("QTY2", "Qty", 11, false, "TUJUAN"),
                       column("QTY7", "Pcs", 7, false, "TUJUAN"),
                       column("NO_LOT", "NO LOT", 10)};
    // Each browse footer totals one quantity column in the format of that column.
    d.browseFooters = {{QStringLiteral("QTY1"), kKg4, {}},
                       {QStringLiteral("QTY6"), kPcs, {}},
                       {QStringLiteral("QTY2"), kKg4, {}},
                       {QStringLiteral("QTY7"), kPcs, {}}};

    // Entry page.
    d.referenceLabel = QStringLiteral("No. Bukti");
    d.warning =
        QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");
    d.hasJenis = false;
    d.defaultDivision = QStringLiteral("311");
    d.defaultStatus = QStringLiteral("MUTASI");
    d.lineSubLocation = false;
    // These four quantities start at zero on each new line.
    d.zeroOnNewLine = {QStringLiteral("QTY1"), QStringLiteral("QTY6"), QStringLiteral("QTY7"),
                       QStringLiteral("QTY2")};
    // Every new line gets the destination sub-location '21-10000'. The shared checks refuse a line
    // whose source sub-location equals its destination.
    d.lineDefaults = [](db::Dataset& line, EntryController&) {
        line.setValue(QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("21-10000"));
    };
    // The lot number must be filled before the line can be kept.
    db::FieldDef lot = field("KD_ITEM2", "NO LOT");
    lot.required = true;
    d.lineFields = {field("KD_ITEM", "KODE"),
                    field("KETERANGAN", "ITEM", {}, true),
                    field("KD_SUB_LOKASI", "Lokasi", {}, true),
                    field("QTY1", "Kg", kKg4, true),
                    field("QTY6", "Pcs", kPcs, true),
                    field("KD_SUB_LOKASI2", "Lokasi", {}, true),
                    field("QTY7", "Pcs", kPcs),
                    field("QTY2", "Kg", kKg4, true),
                    field("RASIO", "RASIO ISI", kKg4, true),
                    lot,
                    hidden("IBUKTI"),
                    hidden("IBUKTI_DETAIL")};
    d.lineColumns = {column("KD_ITEM", "KODE", 9),
                     column("KETERANGAN", "ITEM", 26, true),
                     column("KD_SUB_LOKASI", "Lokasi", 9, true, "ASAL"),
                     column("QTY1", "Kg", 11, true, "ASAL"),
                     column("QTY6", "Pcs", 7, true, "ASAL"),
                     column("KD_SUB_LOKASI2", "Lokasi", 9, true, "TUJUAN"),
                     column("QTY7", "Pcs", 7, false, "TUJUAN"),
                     column("QTY2", "Kg", 11, true, "TUJUAN"),
                     column("RASIO", "RASIO ISI", 8, true),
                     column("KD_ITEM2", "NO LOT", 10)};
    // The footer totals come from the stored lines of the document (:ibukti), not from the grid.
    // Each footer below names its column and the total it shows.
    d.totalSql = QStringLiteral(
        "select sum(qty1) as qty1, sum(qty6) as qty6, sum(qty2) as qty2, sum(qty7) as qty7 "
        "from ivarto_db3.bukti_detail a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("QTY1"), kKg4, QStringLiteral("QTY1")},
                     {QStringLiteral("QTY6"), kPcs, QStringLiteral("QTY6")},
                     {QStringLiteral("QTY2"), kKg4, QStringLiteral("QTY2")},
                     {QStringLiteral("QTY7"), kPcs, QStringLiteral("QTY7")}};
    // Runs for each line before it is kept; a thrown db::CheckFailed stops the line.
    d.checkLine = checkSoftconeHandoverLine;

    // The availability is read once per document, on the first entry into the item column.
    documents::PickListDef items;
    items.field = QStringLiteral("KD_ITEM");
    items.keyField = QStringLiteral("KD_ITEM");
    // Only items whose item kind equals the first station are listed, each with its balance at the
    // end of the document day.
    items.sql = {softconeResultSql()};
    items.fields = {field("NAMA_ITEM", "NAMA ITEM"),  field("KD_ITEM", "KODE"),
                    field("KD_SUB_LOKASI", "LOKASI"), field("QTY", "QTY (Kg)", kKg4),
                    field("QTY2", "QTY (Pcs)", kPcs), field("RASIO2", "RASIO ISI", kKg4)};
    items.keepUntilNewDocument = true;
    // Picking an item copies its name, kilograms, pieces, the fixed sub-location '10-00000' and
    // its ratio into the line. The source quantities on a line are therefore the balance shown in
    // the list.
    items.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("QTY1"), QStringLiteral("QTY")},
                    {QStringLiteral("QTY6"), QStringLiteral("QTY2")},
                    {QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KD_SUB_LOKASI")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO2")}};
    // Binds the first station and the header date. A change of date after the list was read does
    // not reach it until a new document, because the list is kept.
    items.prepare = [](db::Dataset& list, EntryController& e) {
        list.setParam(QStringLiteral("pkd_lokasi"), e.station(0));
        list.setParam(QStringLiteral("psysdate"), e.header().value(QStringLiteral("TGL")),
                      db::ParamType::Date);
    };
    d.pickLists = {items};

    // Reports.
    d.listColumns = {printed("NO_NOTA", "NO. NOTA", 28),
                     printed("TGL", "TANGGAL", 20, QStringLiteral("dd/mm/yyyy")),
                     printed("NAMA_DIVISI", "DIVISI", 30),
                     printed("SHIFTGRUP", "SHIFT/GRUP", 14),
                     printed("KODE_BRG", "KODE", 18),
                     printed("NAMA_BRG", "NAMA BARANG", 50),
                     printed("SATUAN", "SATUAN", 14),
                     printed("QTY1", "QTY", 18, QStringLiteral("#,#")),
                     printed("LOKASI", "LOKASI", 18)};
    // The printed document shows each item with its source and destination quantities and
    // sub-locations.
    d.documentColumns = {
        printed("KETERANGAN", "ITEM", 60), printed("QTY1", "ASAL Qty", 22, kPrintQty),
        printed("KD_SUB_LOKASI", "ASAL Lokasi", 20), printed("QTY2", "TUJUAN Qty", 22, kPrintQty),
        printed("KD_SUB_LOKASI2", "TUJUAN Lokasi", 20)};
    d.printedReference = QStringLiteral("No. Bukti");
    d.sentence = QStringLiteral("Telah diterima barang-barang berikut :");
    d.secondExportTitle = kSerahTerima;
    return d;
}

// The definition is built once here and passed to DocumentWindow together with the data module.
TPindahLokasiFrm::TPindahLokasiFrm(TDMFrm& dm, QWidget* parent)
    : documents::DocumentWindow(pindahLokasiDefinition(dm), dm, parent) {
    setObjectName(QStringLiteral("PindahLokasiFrm"));
}

}  // namespace transfers
