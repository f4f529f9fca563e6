/*
 * Defines the warehouse receipt windows. receiptDefinition builds one DocumentDefinition per
 * Receipt kind, covering browse, entry, pick-list and print settings, and it attaches
 * checkReceiptLine and the Pcs rule to the line events. Every kind except KG gets an "Ambil Data"
 * button. Its flow is fetchReceipt, then replaceReceiptLines, then fetchInsertSql: the header is
 * saved first, then the document's lines are deleted and re-inserted from a source document inside
 * one transaction, and the window reloads the document. The Receipt value indexes the class-name
 * and view-name arrays, so the enum order must match those arrays.
 */
#include "warehouse/receipts.h"

#include "core/dmfrm.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "ui/datagrid.h"
#include "warehouse/kit.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace warehouse {

namespace {

using namespace documents::kit;
using documents::EntryController;
using documents::numberOf;
using documents::textOf;

const QString kKoreksi = QStringLiteral("KOREKSI");

// Only three kind and code pairs have entry lists; any other pair returns an empty list.
QStringList receiptKinds(Receipt kind, const QString& code) {
    if (kind == Receipt::KG && code == QLatin1String("883")) {
        return {QStringLiteral("DARI PERSIAPAN"), QStringLiteral("DARI TENUN")};
    }
    if (kind == Receipt::KG && code == QLatin1String("884")) {
        return {QStringLiteral("DARI MITRA")};
    }
    if (kind == Receipt::ValidasiPenyerahan && code == QLatin1String("884")) {
        return {QStringLiteral("KOREKSI"), QStringLiteral("PROSES ULANG"),
                QStringLiteral("KELUAR PROSES"), QStringLiteral("LAINNYA")};
    }
    return {};
}

// A new receipt's kind: the first entry, in the corrections' list the third.
QString defaultKind(Receipt kind, const QString& code) {
    const QStringList kinds = receiptKinds(kind, code);
    // Only the corrections list (ValidasiPenyerahan with 884) has four entries, so it yields
    // "KELUAR PROSES". Code 883 in KG yields "DARI PERSIAPAN", and an empty list yields an empty
    // string, which setHeaderDefaults stores as null.
    return kinds.size() == 4 ? kinds[2] : kinds.value(0);
}

// Pieces received follow from kilograms where the clerk types kilograms.
void piecesFromKilograms(db::Dataset& line, EntryController& entry) {
    // Pieces are kilograms divided by the ratio: QTY1 50 and RASIO 2.5 give QTY6 20.
    const double ratio = numberOf(line, QStringLiteral("RASIO"));
    if (ratio > 0) {
        line.setValue(QStringLiteral("QTY6"), numberOf(line, QStringLiteral("QTY1")) / ratio);
    } else {
        // When the ratio is zero or negative, QTY6 is left as it was and kCheckRatio is shown.
        entry.inform(kCheckRatio);
    }
}

void checkReceiptLine(Receipt kind, db::Dataset& line, EntryController& entry) {
    // Every kind requires an item.
    requireText(line, "KD_ITEM", "BARANG");
    // A correction ("KOREKSI") in ValidasiPenyerahan skips the quantity rules: only the location
    // is required, and the quantities stay as typed.
    if (kind == Receipt::ValidasiPenyerahan &&
        textOf(entry.header(), QStringLiteral("NO_RESEP")) == kKoreksi) {
        requireText(line, "KD_SUB_LOKASI", "LOKASI");
        return;
    }
    const double kg = numberOf(line, QStringLiteral("QTY1"));
    switch (kind) {
        case Receipt::HasilCelup:
        case Receipt::ValidasiPenyerahan:
            // Non-zero kilograms require a location. Zero kilograms are recomputed as pieces times
            // ratio (QTY6 8 and RASIO 2.5 give QTY1 20), and in that branch no location is
            // demanded.
            if (kg != 0) {
                requireText(line, "KD_SUB_LOKASI", "LOKASI");
            } else {
                line.setValue(QStringLiteral("QTY1"), numberOf(line, QStringLiteral("QTY6")) *
                                                          numberOf(line, QStringLiteral("RASIO")));
            }
            return;
        case Receipt::KG:
            // The test reads QTY6 as it stands, before piecesFromKilograms recomputes it from QTY1
            // below.
            if (numberOf(line, QStringLiteral("QTY6")) != 0) {
                requireText(line, "KD_SUB_LOKASI", "LOKASI");
            }
            piecesFromKilograms(line, entry);
            return;
        case Receipt::JasaKelos:
            // Here the location depends on the kilograms, which the clerk types, and the pieces
            // then follow from them.
            if (kg != 0) {
                requireText(line, "KD_SUB_LOKASI", "LOKASI");
            }
            piecesFromKilograms(line, entry);
            return;
    }
}

// --- The fetch ---------------------------------------------------------------------------

// Source rows of each fetching kind, as the lines they become (binds :no_nota, :ibukti). The
// kilograms are the pieces times the ratio where the window's Pcs rule says so.
QString fetchInsertSql(Receipt kind) {
    // Each select below must produce its values in exactly this column order.
    const QString into = QStringLiteral(
        "insert into ivarto_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_satuan, "
        "no_batch, no_bukti, qty1, qty6, kd_warna, kd_sub_lokasi) ");
    switch (kind) {
        case Receipt::HasilCelup:
            // The source is the posted 796 documents with this number. The item is mapped through
            // the conversion view from '30.' plus ten characters of the source item starting at
            // position 4, and that code is also stored in NO_BUKTI. Kilograms are qty7 times
            // rasio, with nulls counted as 0 (qty7 4 and rasio 2.5 give 10), and every line goes
            // to location '30-00000'.
            return into + QStringLiteral(R"(
select cast(:ibukti as bigint), v.kd_item_benang, v.nama_item, a.rasio, a.kd_satuan, a.no_batch,
       '30.' || substr(a.kd_item, 4, 10), coalesce(a.qty7, 0) * coalesce(a.rasio, 0), a.qty7,
       a.kd_warna, '30-00000'
from ivarto_db3.bukti_detail a
join ivarto_db3.bukti b on b.ibukti = a.ibukti
left join ivarto_db3.vkonversi_item_benang30 v on v.kd_item = '30.' || substr(a.kd_item, 4, 10)
where b.kd_transaksi = '796' and b.ispost = '1' and b.no_nota = :no_nota
order by a.ibukti_detail)");
        case Receipt::JasaKelos:
            // The source is the posted 861 kelos documents marked 'GUDANG WARNA'. Kilograms come
            // from the kelos line, and pieces are kilograms divided by the converted item's ratio,
            // or 0 when that ratio is missing or not positive.
            return into + QStringLiteral(R"(
select cast(:ibukti as bigint), v.kd_item_benang, v.nama_item, v.rasio, null, '-',
       d.kd_konstruksi, d.kg, case when v.rasio > 0 then d.kg / v.rasio else 0 end,
       d.kd_warna, '30-00000'
from ivarto_db4.kelos k
join ivarto_db4.kelos_detail d on d.no_reg = k.no_reg
left join ivarto_db3.vkonversi_item_benang30 v on v.kd_item = d.kd_konstruksi
where k.kd_transaksi = '861' and k.ispost = '1' and k.keterangan = 'GUDANG WARNA'
  and k.no_nota = :no_nota
order by d.kd_konstruksi, d.kd_warna)");
        // The source is any header with this number, whatever its transaction code. Only a number
        // starting with '804' reads qty5 instead of qty7, and NO_BUKTI stays null.
        case Receipt::ValidasiPenyerahan:
            // A dyeing-department correction (804) carries its quantities in QTY4/QTY5.
            return into + QStringLiteral(R"(
select cast(:ibukti as bigint), '30.' || substr(a.kd_item, 4, 10), a.keterangan, a.rasio,
       a.kd_satuan, a.no_batch, null,
       coalesce(case when left(:no_nota, 3) = '804' then a.qty5 else a.qty7 end, 0)
           * coalesce(a.rasio, 0),
       case when left(:no_nota, 3) = '804' then a.qty5 else a.qty7 end,
       a.kd_warna, '30-00000'
from ivarto_db3.bukti_detail a
join ivarto_db3.bukti b on b.ibukti = a.ibukti
where b.no_nota = :no_nota
order by a.ibukti_detail)");
        // KG has no fetch, so it gets an empty statement; fetchReceipt returns before reaching it.
        case Receipt::KG:
            break;
    }
    return {};
}

// Source lines without a warehouse yarn item (881 and 886).
QString untranslatedSql(Receipt kind) {
    // This counts the source lines whose item the conversion view cannot map. Any count above zero
    // refuses the fetch. The kelos query is used for every kind other than HasilCelup, which in
    // practice is only JasaKelos.
    if (kind == Receipt::HasilCelup) {
        return QStringLiteral(R"(
select count(*) from ivarto_db3.bukti_detail a
join ivarto_db3.bukti b on b.ibukti = a.ibukti
left join ivarto_db3.vkonversi_item_benang30 v on v.kd_item = '30.' || substr(a.kd_item, 4, 10)
where b.kd_transaksi = '796' and b.ispost = '1' and b.no_nota = :no_nota
  and v.kd_item_benang is null)");
    }
    return QStringLiteral(R"(
select count(*) from ivarto_db4.kelos k
join ivarto_db4.kelos_detail d on d.no_reg = k.no_reg
left join ivarto_db3.vkonversi_item_benang30 v on v.kd_item = d.kd_konstruksi
where k.kd_transaksi = '861' and k.ispost = '1' and k.keterangan = 'GUDANG WARNA'
  and k.no_nota = :no_nota and v.kd_item_benang is null)");
}

}  // namespace

documents::DocumentDefinition receiptDefinition(TDMFrm& dm, Receipt kind) {
    documents::DocumentDefinition d;
    static const char* const classes[] = {"TPenerimaanHasilCelupFrm", "TPenerimaanKGFrm",
                                          "TValidasiPenyerahanBBFrm", "TPenerimaan_JasaKelosFrm"};
    static const char* const views[] = {"PenerimaanHasilCelupFrm4", "PenerimaanKGFrm4",
                                        "ValidasiPenyerahanBBFrm4", "Penerimaan_JasaKelosFrm4"};
    // int(kind) indexes both arrays, so adding a Receipt value needs a matching entry in each.
    d.windowClass = QString::fromLatin1(classes[int(kind)]);
    d.componentName = QString::fromLatin1(views[int(kind)]);
    d.headerTable = QStringLiteral("ivarto_db3.bukti4");
    d.lineTable = QStringLiteral("ivarto_db3.bukti_detail4");
    d.captionWithCode = true;
    if (kind == Receipt::KG) {
        // 884 in this window is only the returns from partner mills.
        d.panelTitleFor = [](const QString& code) {
            return code == QLatin1String("884") ? QStringLiteral("884. RETUR DARI MITRA")
                                                : QString();
        };
    }

    // 884 is shared: the returns from partner mills in one window, the other kinds in another.
    if (kind == Receipt::KG) {
        // Code 884 is split between two windows: KG browses only "DARI MITRA" documents.
        d.browseCondition = [](const QString& code) {
            return code == QLatin1String("884") ? QStringLiteral(" and JNS_LAINNYA='DARI MITRA'")
                                                : QString();
        };
    } else if (kind == Receipt::ValidasiPenyerahan) {
        d.browseCondition = [](const QString& code) {
            // ValidasiPenyerahan browses every other 884 document. Null kinds count as '-', so
            // they are included here.
            return code == QLatin1String("884")
                       ? QStringLiteral(" and coalesce(JNS_LAINNYA, '-')<>'DARI MITRA'")
                       : QString();
        };
    }

    const bool celup = kind == Receipt::HasilCelup;
    // HasilCelup browses with the entry formats; the other kinds use two decimals and show '-' for
    // zero.
    const QString browseKg = celup ? kKg : kit::kBrowseQty;
    const QString browsePcs = celup ? kPcs : kit::kBrowseQty;
    d.browseFields = {field("NO_NOTA", "NO NOTA"),
                      field("TANGGAL", "TANGGAL", QStringLiteral("dd mmm yyyy")),
                      field("JNS_LAINNYA", "JENIS"),
                      field("NAMA_DIVISI", "NAMA DIVISI"),
                      field("KODE_BRG", "Kode"),
                      field("NAMA_BRG", "Nama"),
                      field("SATUAN", "Sat"),
                      field("KD_WARNA", "Kode"),
                      field("WARNA", "Warna"),
                      field("RASIO", "RASIO"),
                      field("QTY1", "Kg", browseKg),
                      field("QTY2", "Pcs", browsePcs),
                      field("LOKASI", "LOKASI"),
                      field("ISPOST", "ISPOST"),
                      field("NO_BUKTI", "NO BUKTI"),
                      hidden("IBUKTI"),
                      hidden("TGL"),
                      hidden("SHIFT"),
                      hidden("GRUP"),
                      hidden("KD_DIV"),
                      hidden("NO_BATCH")};
    // The calculated fields are appended so the list print columns below can find LDIVISI_CETAK
    // and LSHIFT_GRUP.
    for (const db::FieldDef& f : kit::listPrintFields()) {
        d.browseFields.push_back(f);
    }
    d.browseColumns = {column("NO_NOTA", "NO NOTA", 16),
                       column("TANGGAL", "TANGGAL", 11),
                       column("JNS_LAINNYA", "JENIS", 12),
                       column("NAMA_DIVISI", "NAMA DIVISI", 16),
                       column("KODE_BRG", "Kode", 10, false, "BARANG"),
                       column("NAMA_BRG", "Nama", 26, false, "BARANG"),
                       column("SATUAN", "Sat", 4, false, "BARANG"),
                       column("KD_WARNA", "Kode", 6, false, "WARNA"),
                       column("WARNA", "Warna", 14, false, "WARNA"),
                       column("RASIO", "RASIO", 6),
                       column("QTY1", "Kg", 10, false, "QTY"),
                       column("QTY2", "Pcs", 7, false, "QTY"),
                       column("LOKASI", "LOKASI", 9),
                       column("ISPOST", "ISPOST", 4),
                       column("NO_BUKTI", "NO BUKTI", 16)};
    // ISPOST is a tick box, ticked for '1'.
    for (ui::GridColumn& c : d.browseColumns) {
        // Every other column's flag is set to false.
        c.checkBox = c.field == QLatin1String("ISPOST");
    }
    d.browseFooters = {{QStringLiteral("QTY1"), browseKg, {}},
                       {QStringLiteral("QTY2"), browsePcs, {}}};

    // Entry page.
    d.referenceLabel = QStringLiteral("No. Bukti");
    d.warning = kit::kWarning;
    d.hasJenis = false;
    // The transaction kind of a receipt is stored in the header's NO_RESEP column.
    d.kindField = QStringLiteral("NO_RESEP");
    d.kindCaption = QStringLiteral("Jns Transaksi");
    d.kindEntries = [kind](const QString& code) { return receiptKinds(kind, code); };
    d.defaultStatus = QStringLiteral("IN");
    d.headerDefaults = [kind](db::Dataset& header, EntryController& e) {
        // A new header takes its kind from the window and the code: in ValidasiPenyerahan with 884
        // that is "KELUAR PROSES".
        kit::setHeaderDefaults(header, defaultKind(kind, e.code()));
    };
    d.lineDefaults = [](db::Dataset& line, EntryController&) {
        line.setValue(QStringLiteral("NO_BATCH"), QStringLiteral("-"));
    };

    // In ValidasiPenyerahan the clerk works from pieces: its QTY6 flags differ from the other
    // kinds, its pieces column comes before kilograms, and its WARNA column is captioned "Item".
    const bool typedPieces = kind == Receipt::ValidasiPenyerahan;
    d.lineFields = {
        field("KD_ITEM", "KODE"),
        db::FieldDef::lookup(QStringLiteral("KD_SUB_KEL"), QStringLiteral("JENIS BENANG"),
                             dm.QItemAll, QStringLiteral("KD_ITEM"), QStringLiteral("KD_SUB_KEL"),
                             QStringLiteral("KD_ITEM")),
        field("KETERANGAN", "KETERANGAN ITEM PATAL", {}, true),
        field("RASIO", "RASIO", QStringLiteral("#,0.00##;-#,0.00##;-"), true),
        field("KD_WARNA", "Kode"),
        db::FieldDef::lookup(QStringLiteral("WARNA"),
                             typedPieces ? QStringLiteral("Item") : QStringLiteral("Warna"),
                             dm.QWarna, QStringLiteral("KD_WARNA"), QStringLiteral("WARNA"),
                             QStringLiteral("KD_WARNA")),
        field("QTY1", "Kg", kKg),
        field("QTY6", "Pcs", kind == Receipt::KG ? kKg : kPcs, !typedPieces),
        field("KD_SUB_LOKASI", "LOKASI"),
        hidden("NO_BATCH"),
        hidden("NO_BUKTI"),
        hidden("KD_SATUAN"),
        hidden("IBUKTI"),
        hidden("IBUKTI_DETAIL")};
    ui::GridColumns qty = {column("QTY1", "Kg", 10, false, "QTY"),
                           column("QTY6", "Pcs", 8, !typedPieces, "QTY")};
    if (typedPieces) {
        // Puts Pcs before Kg for ValidasiPenyerahan.
        std::swap(qty[0], qty[1]);
    }
    d.lineColumns = {column("KD_ITEM", "KODE", 10),
                     column("KD_SUB_KEL", "JENIS BENANG", 12, true),
                     column("KETERANGAN", "KETERANGAN ITEM PATAL", 28, true),
                     column("RASIO", "RASIO", 6, true),
                     column("KD_WARNA", "Kode", 6, false, "WARNA"),
                     column("WARNA", typedPieces ? "Item" : "Warna", 14, true, "WARNA"),
                     qty[0],
                     qty[1],
                     column("KD_SUB_LOKASI", "LOKASI", 9)};
    // The totals are summed on the server over the document's stored lines.
    d.totalSql = QStringLiteral(
        "select sum(qty1) as qty1, sum(qty6) as qty6 from ivarto_db3.bukti_detail4 a "
        "where a.ibukti=:ibukti");
    d.lineFooters = {
        {QStringLiteral("QTY1"), kKg, QStringLiteral("QTY1")},
        {QStringLiteral("QTY6"), kind == Receipt::KG ? kKg : kPcs, QStringLiteral("QTY6")}};
    d.checkLine = [kind](db::Dataset& line, EntryController& e) {
        checkReceiptLine(kind, line, e);
    };
    // Pcs rule of the windows that receive pieces: kilograms are pieces times the ratio.
    if (kind == Receipt::HasilCelup || kind == Receipt::ValidasiPenyerahan) {
        // Only a change to QTY6 recomputes kilograms, as pieces times ratio; changing RASIO
        // afterwards leaves QTY1 as it is. The field name is compared without regard to case.
        d.lineFieldChanged = [](db::Dataset& line, const QString& f, EntryController&) {
            if (f.compare(QLatin1String("QTY6"), Qt::CaseInsensitive) == 0) {
                line.setValue(QStringLiteral("QTY1"), numberOf(line, QStringLiteral("QTY6")) *
                                                          numberOf(line, QStringLiteral("RASIO")));
            }
        };
    }

    documents::PickListDef items;
    items.field = QStringLiteral("KD_ITEM");
    items.keyField = QStringLiteral("KD_ITEM");
    items.sql = {
        QStringLiteral("select a.* from ivarto_db3.vitem_30_kel a where "
                       "a.kd_jns_item=:vjns_brg ORDER BY a.KD_SUB_KEL, a.NAMA_ITEM")};
    items.fields = {field("KD_SUB_KEL", "JENIS BENANG"),
                    field("KD_ITEM", "KODE"),
                    field("NAMA_ITEM", "KETERANGAN ITEM PATAL"),
                    field("RASIO", "RASIO"),
                    field("SATUAN", "SATUAN"),
                    hidden("KD_SATUAN")};
    // Picking an item copies its name into KETERANGAN, together with its ratio and its unit.
    items.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO")},
                    {QStringLiteral("KD_SATUAN"), QStringLiteral("KD_SATUAN")}};
    items.prepare = [](db::Dataset& list, EntryController& e) {
        // The item kind bound to :vjns_brg is the controller's first station value.
        list.setParam(QStringLiteral("vjns_brg"), e.station(0));
    };
    d.pickLists = {items, kit::colourList(dm), kit::storageList("KD_SUB_LOKASI")};

    // Reports.
    const QString pcsDoc = QStringLiteral("#.#,#;(#.#,#);-");
    const QString kgDoc = QStringLiteral("#,0.0000;(#,0.0000)");
    // The browse's QTY1 is printed under "KG" and QTY2 under "BALE", with "BALE" first, as for
    // receipts.
    d.listColumns = kit::listPrintColumns("QTY1", "QTY2", false);
    d.listLandscape = true;
    d.documentColumns = {printed("KETERANGAN", "ITEM", 50),
                         printed("WARNA", "WARNA", 26),
                         printed("NO_BATCH", "BATCH", 20),
                         printed("QTY6", "PCS", 16, pcsDoc, true, pcsDoc),
                         printed("QTY1", "KG", 20, kgDoc, true, kgDoc),
                         printed("KD_SUB_LOKASI", "LOKASI", 16)};
    d.printedReference = QStringLiteral("No. Bukti");
    d.sentence = QStringLiteral("Telah diterima barang-barang berikut :");
    d.adjustDocument = [](report::DocumentReportSpec& spec, EntryController& e) {
        kit::layoutDocument(spec, e, kit::Printed::Receipt);
    };
    // "&Export": the SYLK list under the warehouse's export title.
    d.secondExportTitle = QStringLiteral("TRANSAKSI MASUK LAINNYA GW");
    d.sylkExportOnly = true;
    d.sylkExportOffersView = true;
    return d;
}

int replaceReceiptLines(db::Connection& c, Receipt kind, const QVariant& ibukti,
                        const QString& number) {
    // ibukti is bound as an integer, and the SQL also casts it to bigint.
    const db::Params p{{"no_nota", {number}}, {"ibukti", {ibukti, db::ParamType::Integer}}};
    db::Transaction transaction(c);
    // Two clerks fetching the same source queue here, so only one of them gets it.
    c.run(QStringLiteral(
              "select pg_advisory_xact_lock(hashtextextended('kalimbo.ambil|' || :no_nota, 0))"),
          {{"no_nota", {number}}});
    // ValidasiPenyerahan skips both checks: its source may feed more than one receipt, and its
    // items are not looked up in the conversion view.
    if (kind != Receipt::ValidasiPenyerahan) {
        // Other receipts whose NO_BUKTI already holds this number; the document's own ibukti is
        // excluded, so fetching again into the same receipt is allowed.
        const qlonglong taken =
            c.scalar(QStringLiteral("select count(*) from ivarto_db3.bukti4 b where b.no_bukti = "
                                    ":no_nota and b.ibukti <> cast(:ibukti as bigint)"),
                     p)
                .toLongLong();
        if (taken > 0) {
            throw db::CheckFailed(kAlreadyFetched);
        }
        if (c.scalar(untranslatedSql(kind), {{"no_nota", {number}}}).toLongLong() > 0) {
            throw db::CheckFailed(kUntranslated);
        }
    }
    // The existing lines are deleted first, so a fetch replaces the lines rather than adding to
    // them.
    c.run(QStringLiteral(
              "delete from ivarto_db3.bukti_detail4 where ibukti = cast(:ibukti as bigint)"),
          {{"ibukti", {ibukti, db::ParamType::Integer}}});
    // The insert is wrapped in a CTE with "returning 1", so one statement both inserts the lines
    // and reports how many there were.
    const qlonglong inserted = c.scalar(QStringLiteral("with n as (") + fetchInsertSql(kind) +
                                            QStringLiteral(" returning 1) select count(*) from n"),
                                        p)
                                   .toLongLong();
    if (inserted == 0) {
        // A source with no matching rows throws before the commit.
        throw db::CheckFailed(kNoSource);
    }
    if (kind != Receipt::ValidasiPenyerahan) {
        // The header's KETERANGAN records the fetched number; this is the column the taken check
        // above reads.
        c.run(QStringLiteral("update ivarto_db3.bukti4 set keterangan = :no_nota "
                             "where ibukti = cast(:ibukti as bigint)"),
              p);
    }
    transaction.commit();
    // The return value is the number of lines inserted.
    return int(inserted);
}

bool fetchReceipt(EntryController& entry, Receipt kind) {
    // KG windows have no fetch.
    if (kind == Receipt::KG) {
        return false;
    }
    // The header is stored first; a refused save ends the fetch with its message.
    if (!entry.enterLines()) {
        return false;
    }
    db::Dataset& header = entry.header();
    // An unsaved or unstored header has no usable IBUKTI to attach the lines to.
    if (!entry.hasHeader() || header.state() != db::DatasetState::Browse) {
        return false;
    }
    const QString number = textOf(header, QStringLiteral("NO_BUKTI")).trimmed();
    const QVariant ibukti = header.value(QStringLiteral("IBUKTI"));
    const bool done = documents::guarded(entry.prompter(), [&] {
        // Pending line edits are cancelled before the server replaces the lines, so none of them
        // are written over the fetched lines.
        entry.lines().cancel();
        replaceReceiptLines(*header.connection(), kind, ibukti, number);
    });
    if (done) {
        // Re-read from the server: the new lines and the note the fetch wrote.
        entry.showDocument(ibukti, QString());
    }
    return done;
}

ReceiptWindow::ReceiptWindow(Receipt kind, TDMFrm& dm, const char* name, QWidget* parent)
    : documents::DocumentWindow(receiptDefinition(dm, kind), dm, parent), kind_(kind) {
    setObjectName(QString::fromLatin1(name));
    if (kind == Receipt::KG) {
        return;
    }
    auto* fetch = new QPushButton(QStringLiteral("&Ambil Data"), this);
    fetch->setObjectName(QStringLiteral("BtnAmbilData"));
    entryExtras()->addWidget(fetch);
    entryExtras()->addStretch(1);
    // The grid reloads after every click, whether or not the fetch went through.
    connect(fetch, &QPushButton::clicked, this, [this] {
        fetchReceipt(entryController(), kind_);
        lineGrid()->reload();
    });
}

TPenerimaanHasilCelupFrm::TPenerimaanHasilCelupFrm(TDMFrm& dm, QWidget* parent)
    : ReceiptWindow(Receipt::HasilCelup, dm, "PenerimaanHasilCelupFrm", parent) {}

TPenerimaanKGFrm::TPenerimaanKGFrm(TDMFrm& dm, QWidget* parent)
    : ReceiptWindow(Receipt::KG, dm, "PenerimaanKGFrm", parent) {}

TValidasiPenyerahanBBFrm::TValidasiPenyerahanBBFrm(TDMFrm& dm, QWidget* parent)
    : ReceiptWindow(Receipt::ValidasiPenyerahan, dm, "ValidasiPenyerahanBBFrm", parent) {}

TPenerimaan_JasaKelosFrm::TPenerimaan_JasaKelosFrm(TDMFrm& dm, QWidget* parent)
    : ReceiptWindow(Receipt::JasaKelos, dm, "Penerimaan_JasaKelosFrm", parent) {}

}  // namespace warehouse
