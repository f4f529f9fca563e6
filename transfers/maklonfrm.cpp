/*
 * Builds the entry-window definitions for the two toll-processing documents: goods sent to the
 * processor (797) and its results received back (798). One shared builder makes both, and they
 * differ only where the receipt flag is tested. Each window constructor hands its definition to
 * DocumentWindow, which later calls the callbacks stored in it: line defaults, the item pick
 * list's prepare and chosen hooks, the line check and the report adjustment. tollItemSql and
 * checkTollLine are the free functions those callbacks use, and tollPrintTitle turns the header's
 * JENIS into the printed title.
 */
#include "transfers/maklonfrm.h"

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

// What the two toll windows share; `receipt` tells 798 from 797.
documents::DocumentDefinition tollDefinition(TDMFrm& dm, bool receipt) {
    documents::DocumentDefinition d;
    d.windowClass = receipt ? QStringLiteral("TTerimaMaklonFrm") : QStringLiteral("TSJMaklonFrm");
    // componentName also names the second view passed to browseViewSince2017, lower-cased and
    // prefixed; for example, the receipt gives ivarto_db3.vterimamaklonfrm.
    d.componentName = receipt ? QStringLiteral("TerimaMaklonFrm") : QStringLiteral("SJMaklonFrm");
    // Both windows read and write the same header and line tables and draw from the same header
    // sequence.
    d.headerTable = QStringLiteral("ivarto_db3.bukti_mkl");
    d.lineTable = QStringLiteral("ivarto_db3.bukti_detail_mkl");
    d.headerSequence = QStringLiteral("ivarto_db3.ibukti_mkl");

    // Browse list: from 2017 one view serves both codes.
    d.browseSource =
        browseViewSince2017(QStringLiteral("ivarto_db3.vsjmaklonfrm"),
                            QStringLiteral("ivarto_db3.v") + d.componentName.toLower());
    // IBUKTI and JENIS are loaded but hidden and have no browse column; every other field has
    // exactly one column of the same name below.
    d.browseFields = {field("NO_NOTA", "NO NOTA"),
                      field("TGL", "TANGGAL", QStringLiteral("dd/mm/yyyy")),
                      field("SHIFT", "SHIFT"),
                      field("GRUP", "GRUP"),
                      field("KODE_BRG", "Kode"),
                      field("NAMA_BRG", "Nama"),
                      field("RASIO", "RASIO", kKg4),
                      field("WARNA", "WARNA"),
                      field("ISPOST", "ISPOST"),
                      field("LOKASI", "Lokasi"),
                      field("QTY1", "Kg", kKg4),
                      field("QTY6", "PCS", kPcs),
                      field("LOKASI2", "Lokasi"),
                      field("QTY2", "Kg", kKg4),
                      field("QTY7", "PCS", kPcs),
                      field("NO_LOT", "NO LOT"),
                      hidden("IBUKTI"),
                      hidden("JENIS")};
    // Built apart from the list so its checkBox flag can be set before it is placed, which makes
    // ISPOST show as a tick box.
    ui::GridColumn posted = column("ISPOST", "ISPOST", 6);
    posted.checkBox = true;
    // LOKASI, QTY1 and QTY6 sit under ASAL, and LOKASI2, QTY2 and QTY7 sit under TUJUAN, so each
    // side shows place, kilograms and pieces in the same order.
    d.browseColumns = {column("NO_NOTA", "NO NOTA", 16),
                       column("TGL", "TANGGAL", 11),
                       column("SHIFT", "SHIFT", 5),
                       column("GRUP", "GRUP", 5),
                       column("KODE_BRG", "Kode", 9, false, "BARANG"),
                       column("NAMA_BRG", "Nama", 26, false, "BARANG"),
                       column("RASIO", "RASIO", 8),
                       column("WARNA", "WARNA", 14),
                       posted,
                       column("LOKASI", "Lokasi", 9, false, "ASAL"),
                       column("QTY1", "Kg", 11, false, "ASAL"),
                       column("QTY6", "PCS", 7, false, "ASAL"),
                       column("LOKASI2", "Lokasi", 9, false, "TUJUAN"),
                       column("QTY2", "Kg", 11, false, "TUJUAN"),
                       column("QTY7", "PCS", 7, false, "TUJUAN"),
                       column("NO_LOT", "NO LOT", 10)};
    d.browseFooters = {{QStringLiteral("QTY1"), kKg4, {}},
                       {QStringLiteral("QTY6"), kPcs, {}},
                       {QStringLiteral("QTY2"), kKg4, {}},
                       {QStringLiteral("QTY7"), kPcs, {}}};

    // Entry page: no default division, the processing ordered has no default either.
    d.referenceLabel = QStringLiteral("No. Bukti");
    d.warning = QStringLiteral(
        ">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!");
    d.kindCaption = QStringLiteral("Jenis");
    // The leading empty entry and the cleared default let a document start with no processing
    // chosen; tollItemSql and tollPrintTitle each give that empty value a meaning.
    d.kindItems = {QString(), QStringLiteral("CELUP"), QStringLiteral("PENGERING"),
                   QStringLiteral("CELUP + PENGERING")};
    d.kindDefault.clear();
    d.defaultStatus = QStringLiteral("MUTASI");
    d.lineSubLocation = false;
    d.zeroOnNewLine = {QStringLiteral("QTY1"), QStringLiteral("QTY6"), QStringLiteral("QTY7"),
                       QStringLiteral("QTY2")};
    // A 797 line only gets the toll place as its destination, and its source comes from the picked
    // item's sub-location. A 798 line starts at the toll place and gets a fixed destination, which
    // the places pick list can replace.
    d.lineDefaults = [receipt](db::Dataset& line, EntryController&) {
        if (receipt) {
            line.setValue(QStringLiteral("KD_SUB_LOKASI"), kTollPlace);
            line.setValue(QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("22-00000"));
        } else {
            line.setValue(QStringLiteral("KD_SUB_LOKASI2"), kTollPlace);
        }
    };
    // The colour name is looked up in dm.QWarna by the line's KD_WARNA and is read-only, so it
    // follows the code rather than being typed.
    db::FieldDef warna = db::FieldDef::lookup(QStringLiteral("WARNA"), QStringLiteral("Warna"),
                                              dm.QWarna, QStringLiteral("KD_WARNA"),
                                              QStringLiteral("WARNA"), QStringLiteral("KD_WARNA"));
    warna.readOnly = true;
    // The fourth argument is !receipt only for destination location and kilograms, so just those
    // two behave differently between the windows; QTY7 and the lot number take no fourth argument.
    d.lineFields = {field("KD_ITEM", "KODE"),
                    field("KETERANGAN", "ITEM", {}, true),
                    field("RASIO", "RASIO", kKg4, true),
                    field("KD_WARNA", "KODE"),
                    warna,
                    field("KD_SUB_LOKASI", "Lokasi", {}, true),
                    field("QTY1", "Kg", kKg4, true),
                    field("QTY6", "Pcs", kPcs4, true),
                    field("KD_SUB_LOKASI2", "Lokasi", {}, !receipt),
                    field("QTY2", "Kg", kKg4, !receipt),
                    field("QTY7", "Pcs", kPcs4),
                    field("KD_ITEM2", "NO LOT"),
                    hidden("IBUKTI"),
                    hidden("IBUKTI_DETAIL")};
    d.lineColumns = {column("KD_ITEM", "KODE", 9),
                     column("KETERANGAN", "ITEM", 24, true),
                     column("RASIO", "RASIO", 7, true),
                     column("KD_WARNA", receipt ? "Kode" : "KODE", 6, false, "WARNA"),
                     column("WARNA", "Warna", 14, true, "WARNA"),
                     column("KD_SUB_LOKASI", "Lokasi", 9, true, "ASAL"),
                     column("QTY1", "Kg", 11, true, "ASAL"),
                     column("QTY6", "Pcs", 9, true, "ASAL"),
                     column("KD_SUB_LOKASI2", "Lokasi", 9, !receipt, "TUJUAN"),
                     column("QTY2", "Kg", 11, !receipt, "TUJUAN"),
                     column("QTY7", "Pcs", 9, false, "TUJUAN"),
                     column("KD_ITEM2", "NO LOT", 10)};
    // Totals for the open document, bound by :ibukti; the aliases match, case aside, the third
    // members of lineFooters (pcsaw to PCSAW and so on).
    d.totalSql = QStringLiteral(
        "select sum(qty6) as pcsaw, sum(qty1) as kgaw, sum(qty7) as pcs, sum(qty2) as kg "
        "from ivarto_db3.bukti_detail_mkl a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("QTY6"), kPcs, QStringLiteral("PCSAW")},
                     {QStringLiteral("QTY1"), kKg4, QStringLiteral("KGAW")},
                     {QStringLiteral("QTY7"), kPcs, QStringLiteral("PCS")},
                     {QStringLiteral("QTY2"), kKg4, QStringLiteral("KG")}};
    d.checkLine = checkTollLine;

    documents::PickListDef items;
    items.field = QStringLiteral("KD_ITEM");
    items.keyField = QStringLiteral("KD_ITEM");
    items.fields = {field("NAMA_ITEM", "NAMA ITEM"), field("KD_ITEM", "Kode ITEM"),
                    field("RASIO", "RASIO", kKg4), hidden("KD_SUB_LOKASI")};
    // Each pair copies a pick-list column into a line field. Only 797 also copies the item row's
    // sub-location as the source, because 798 lines keep the toll place that lineDefaults set.
    items.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO")}};
    if (!receipt) {
        items.copies.emplace_back(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KD_SUB_LOKASI"));
    }
    // The item query is rebuilt from the document code and the header's current JENIS each time
    // the list is prepared, so changing Jenis changes which station's items are offered.
    items.prepare = [](db::Dataset& list, EntryController& e) {
        list.setSql(tollItemSql(e.code(), textOf(e.header(), QStringLiteral("JENIS"))));
    };
    // There is no stock figure at the source.
    items.chosen = [](const db::Dataset&, EntryController& e) {
        // Both source quantities are reset on every pick, which discards any that were typed
        // before the item changed.
        e.lines().setValue(QStringLiteral("QTY1"), 0);
        e.lines().setValue(QStringLiteral("QTY6"), 0);
    };
    d.pickLists = {items, colourList(dm)};
    if (receipt) {
        documents::PickListDef places;
        places.field = QStringLiteral("KD_SUB_LOKASI2");
        places.keyField = QStringLiteral("KD_SUB_LOKASI");
        // Destinations are limited to 'LOKASI' sub-locations of locations 21 and 22, the same two
        // stations that tollItemSql chooses between.
        places.sql = {
            QStringLiteral("select * from ivarto_db3.sub_lokasi where "
                           "jns_lokasi='LOKASI' and kd_lokasi in ('21','22') "
                           "order by kd_sub_lokasi")};
        places.fields = {field("KD_SUB_LOKASI", "LOKASI"), field("JNS_LOKASI", "JENIS")};
        d.pickLists.push_back(places);
    }

    // Reports.
    const QString kgList = QStringLiteral("0.0,0;(0.0,0);-");
    const QString pcsList = QStringLiteral("#,#;(#,#);-");
    d.listColumns = {printed("NO_NOTA", "NO. NOTA", 30),
                     printed("KODE_BRG", "BARANG Kode", 20),
                     printed("NAMA_BRG", "BARANG Nama", 50),
                     printed("WARNA", "WARNA", 26),
                     printed("QTY2", "JUMLAH Kg", 20, kgList, true),
                     printed("QTY7", "JUMLAH Pcs", 16, pcsList, true)};
    // Every row answers PCS, so the printed SATUAN column reads PCS for each line whatever the
    // item's unit. The field is hidden and appended only after the grid fields are listed.
    db::FieldDef satuan = db::FieldDef::calculated(
        QStringLiteral("LSATUAN"), QStringLiteral("SATUAN"), db::ColumnType::String,
        [](const db::Dataset&, int) -> QVariant { return QStringLiteral("PCS"); });
    satuan.visible = false;
    d.lineFields.push_back(satuan);
    d.documentColumns = {printed("KETERANGAN", "ITEM", 55), printed("WARNA", "WARNA", 28),
                         printed("LSATUAN", "SATUAN", 14),
                         printed("QTY7", "JUMLAH", 20, kPrintQty, receipt),
                         printed("KD_SUB_LOKASI2", "LOKASI", 20)};
    d.printedReference = QStringLiteral("No. Bukti");
    d.sentence = QStringLiteral("Telah diserahkan barang-barang berikut :");
    d.secondExportTitle = kSerahTerima;
    d.listTitle =
        receipt ? QStringLiteral("TERIMA HASIL MAKLON") : QStringLiteral("SURAT JALAN MAKLON");
    d.listSignatures = dyeingOfficeSignatures;
    // The processing ordered beside the transaction name; the receipt signs in four columns.
    d.adjustDocument = [receipt](report::DocumentReportSpec& spec, EntryController& e) {
        spec.title +=
            QStringLiteral(" ") + tollPrintTitle(textOf(e.header(), QStringLiteral("JENIS")));
        if (receipt) {
            const db::Dataset& t = e.transaksi();
            spec.signatures.push_back({textOf(t, QStringLiteral("DIV4")),
                                       textOf(e.header(), QStringLiteral("TTD4")),
                                       textOf(t, QStringLiteral("JAB4"))});
        }
    };
    return d;
}

}  // namespace

// Only the two single processes pass through unchanged. Any other value, including an empty one or
// the combined entry, prints as the combination.
QString tollPrintTitle(const QString& jenis) {
    return jenis == QLatin1String("CELUP") || jenis == QLatin1String("PENGERING")
               ? jenis
               : QStringLiteral("CELUP + PENGERING");
}

// Any code other than 798 takes the 797 path, and the chosen station fills both the item kind and
// the location condition. For 798, CELUP gives station 21 with each 'PROSES' sub-location, while
// an empty or combined JENIS gives 22. For 797, PENGERING gives 22 with only its '22-20000'
// sub-location, and anything else gives 21.
QString tollItemSql(const QString& code, const QString& jenis) {
    const bool receipt = code == QLatin1String("798");
    // The two codes read JENIS in opposite ways: a receipt dries unless dyeing alone was ordered,
    // and a dispatch dries only when drying alone was ordered.
    const bool drying =
        receipt ? jenis != QLatin1String("CELUP") : jenis == QLatin1String("PENGERING");
    const QString station = drying ? QStringLiteral("22") : QStringLiteral("21");
    const QString place =
        receipt
            ? QStringLiteral("c.jns_lokasi='PROSES'")
            : QStringLiteral("c.jns_lokasi='LOKASI' and c.kd_sub_lokasi='%1-20000'").arg(station);
    // Only the two station codes above ever enter the text.
    return QStringLiteral(
               "select a.kd_item, a.nama_item, a.kd_satuan, a.rasio, d.satuan, a.min_stok, "
               "a.kd_jns_item, c.kd_sub_lokasi from ivarto_db3.item a, ivarto_db3.sub_lokasi c, "
               "ivarto_db3.satuan d where a.kd_satuan=d.kd_satuan and %1 and a.kd_jns_item='%2' "
               "and c.kd_lokasi='%2' and a.kd_item <>'21.14581' group by a.kd_item, a.nama_item, "
               "a.kd_satuan, a.rasio, d.satuan, a.min_stok, a.kd_jns_item, c.kd_sub_lokasi "
               "order by a.nama_item, c.kd_sub_lokasi")
        .arg(place, station);
}

// Kilograms are derived before any test; for example, RASIO 0.25 with 40 pieces gives QTY2 10, so
// a zero ratio or zero pieces fails as an empty quantity. The tests run in order and the first
// failure throws: item, destination, destination equal to source, kilograms, then source. Because
// the source comes last, an empty source passes the equality test when a destination is given and
// only fails at the end.
void checkTollLine(db::Dataset& line, EntryController&) {
    line.setValue(QStringLiteral("QTY2"),
                  numberOf(line, QStringLiteral("RASIO")) * numberOf(line, QStringLiteral("QTY7")));
    requireText(line, "KD_ITEM", "BARANG");
    requireText(line, "KD_SUB_LOKASI2", "LOKASI TUJUAN");
    if (textOf(line, QStringLiteral("KD_SUB_LOKASI2")) ==
        textOf(line, QStringLiteral("KD_SUB_LOKASI"))) {
        throw db::CheckFailed(QStringLiteral("LOKASI TUJUAN harus berbeda !"));
    }
    if (numberOf(line, QStringLiteral("QTY2")) == 0) {
        throw db::CheckFailed(QStringLiteral("QTY dipindah harus diisi !"));
    }
    requireText(line, "KD_SUB_LOKASI", "LOKASI");
}

// Each call returns a newly built definition, with the receipt flag off here (797) and on below
// (798).
documents::DocumentDefinition sjMaklonDefinition(TDMFrm& dm) {
    return tollDefinition(dm, false);
}

documents::DocumentDefinition terimaMaklonDefinition(TDMFrm& dm) {
    return tollDefinition(dm, true);
}

// The definition is built while the base is constructed, and the object name repeats its
// componentName.
TSJMaklonFrm::TSJMaklonFrm(TDMFrm& dm, QWidget* parent)
    : documents::DocumentWindow(sjMaklonDefinition(dm), dm, parent) {
    setObjectName(QStringLiteral("SJMaklonFrm"));
}

TTerimaMaklonFrm::TTerimaMaklonFrm(TDMFrm& dm, QWidget* parent)
    : documents::DocumentWindow(terimaMaklonDefinition(dm), dm, parent) {
    setObjectName(QStringLiteral("TerimaMaklonFrm"));
}

}  // namespace transfers
