/*
 * Builds the entry, browse and print definition for the five jet dyeing transaction codes (810 to
 * 814) from one table of kinds. jetDyeingDefinition looks the code up in kKinds, sets one flag per
 * code and fills a DocumentDefinition branch by branch: browse fields, columns and totals, header
 * choices, line fields and columns, pick lists, the line check and the printed layout. The pick
 * lists read running balances from openOrdersSql or dyedBalancesSql. Their prepare hooks use
 * newTables to pick a table or statement from the header's date. Lambdas keep references to the
 * kind's entry in the static kKinds array and to dm, so dm must still exist when they run.
 */
#include "jetdyeing/jetdyeingdefinition.h"

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "format/datetime.h"

namespace jetdyeing {

namespace {

using namespace documents::kit;
using documents::EntryController;
using documents::numberOf;
using documents::textOf;

// Under the picture rules of formatNumber: grouping on, one forced integer digit and two forced
// decimals, negatives in parentheses, and zero shown as "-". With a "." decimal and "," group
// locale, 1234.5 gives "1,234.50" and -1234.5 gives "(1,234.50)". A value such as 0.004 rounds to
// zero at two decimals and so prints "-".
const QString kLineQty = QStringLiteral("0.0,0;(0.0,0);-");
// Up to two decimals, none forced, so 1234.5 prints as "1,234.5". There is no zero section, so
// zero falls back to the first section and shows its single forced digit.
const QString kPrintQty = QStringLiteral("#,##0.##;(#,##0.##)");
// Keeps up to six decimals for period totals; the zero section is one space, so a total of zero
// shows as blank.
const QString kTotalPattern = QStringLiteral("#,##0.######;(#,##0.######); ");
// The values offered for NO_RESEP, as sender on 810 and as receiver on 812.
const QStringList kDepartments = {"FINISHING", "GARMENT", "PRINTING", "QA", "LAINNYA"};
// The values offered for STATUS on the correction kinds 813 and 814.
const QStringList kCorrectionKinds = {"SISA ORDER", "PENYESUAIAN STOK", "STOK OPNAME",
                                      "PROSES ULANG"};

// Each entry pairs a transaction code with its window names, panel title, default status, its own
// two quantity columns of the shared line table and its print title. No two kinds share a quantity
// column. The corrections (813, 814) have no default status. jetDyeingKind searches this array by
// code.
const JetDyeingKind kKinds[] = {
    {"810", "TOrderJetDyeingFrm", "OrderJetDyeingFrm", "810. Terima Order Jet Dyeing", "IN", "QTY1",
     "QTY2", "TERIMA ORDER JET DYEING"},
    {"811", "THasilJetDyeingFrm", "HasilJetDyeingFrm", "811. Hasil Jet Dyeing", "HASIL", "QTY3",
     "QTY4", "HASIL JET DYEING"},
    {"812", "TKeluarJetDyeingFrm", "KeluarJetDyeingFrm", "812. Pengeluaran Jet Dyeing", "OUT",
     "QTY5", "QTY6", "PENGELUARAN HASIL JET DYEING"},
    {"813",
     "TKoreksiMasukJDFrm",
     "KoreksiMasukJDFrm",
     "813. Koreksi Masuk Jet Dyeing",
     {},
     "QTY7",
     "QTY8",
     "KOREKSI MASUK JET DYEING"},
    {"814",
     "TKoreksiKeluarJDFrm",
     "KoreksiKeluarJDFrm",
     "814. Koreksi Keluar Jet Dyeing",
     {},
     "QTY9",
     "QTY10",
     "KOREKSI KELUAR JET DYEING"},
};

// The kind's column names are QStrings, but field() takes a C string. The Latin-1 bytes exist only
// until the end of this return statement.
db::FieldDef fieldOf(const QString& name, const char* label, const QString& pattern = {},
                     bool readOnly = false) {
    return field(name.toLatin1().constData(), label, pattern, readOnly);
}

// Same conversion for grid columns whose names come from the kind.
ui::GridColumn columnOf(const QString& name, const char* title, int width, bool readOnly = false,
                        const char* group = nullptr) {
    return column(name.toLatin1().constData(), title, width, readOnly, group);
}

// Same conversion for printed list columns whose names come from the kind.
report::ListColumn printedOf(const QString& name, const char* title, double width,
                             const QString& pattern = {}) {
    return printed(name.toLatin1().constData(), title, width, pattern);
}

// The document's day, which decides between the old and the new lists.
bool newTables(EntryController& e) {
    // Gives an invalid QVariant when the header is closed or has no current row. A missing or null
    // TGL therefore means the old lists are used.
    const QVariant tgl = e.header().isActive() && e.header().currentRow() >= 0
                             ? e.header().value(QStringLiteral("TGL"))
                             : QVariant();
    return tgl.isValid() && !tgl.isNull() && tgl.toDateTime().date() >= kNewTablesFrom;
}

QString headerDate(db::Dataset& h) {
    // Without a header row the printed date is left empty instead of reading a value that isn't
    // there.
    if (!h.isActive() || h.currentRow() < 0) {
        return {};
    }
    return format::formatDateTime(h.value(QStringLiteral("TGL")).toDateTime(),
                                  QStringLiteral("dd mmm yyyy"));
}

// The balance lists of 811, 812 and 814 show the same columns and copy the same fields.
documents::PickListDef balanceList(QStringList sql, bool colours) {
    // The fields come in this order: code, name, then the optional colour, unit, balance, order
    // number and hidden ratio and name. The SUB_KELOMPOK copy must stay at index 1, because the
    // 814 branch removes it by position.
    documents::PickListDef list;
    list.field = QStringLiteral("KD_KONSTRUKSI");
    list.keyField = QStringLiteral("KD_KONSTRUKSI");
    list.sql = std::move(sql);
    list.fields = {field("KD_KONSTRUKSI", "KODE"), field("SUB_KELOMPOK", "KONSTRUKSI")};
    // Only the 812 list passes colours. It shows WARNA and carries KD_WARNA into the line through
    // the extra copy below.
    if (colours) {
        list.fields.push_back(field("WARNA", "WARNA"));
    }
    list.fields.push_back(field("SATUAN", "SATUAN"));
    list.fields.push_back(field("QTY", "QTY", kLineQty));
    list.fields.push_back(field("NO_ORDER", "NO BUKTI"));
    list.fields.push_back(hidden("RASIO"));
    list.fields.push_back(hidden("NAMA_KONSTRUKSI"));
    list.copies = {{QStringLiteral("NAMA_KONSTRUKSI"), QStringLiteral("SUB_KELOMPOK")},
                   {QStringLiteral("SUB_KELOMPOK"), QStringLiteral("SUB_KELOMPOK")},
                   {QStringLiteral("SATUAN"), QStringLiteral("SATUAN")},
                   {QStringLiteral("NO_ORDER"), QStringLiteral("NO_ORDER")},
                   {QStringLiteral("RASIO"), QStringLiteral("RASIO")}};
    if (colours) {
        list.fields.push_back(hidden("KD_WARNA"));
        list.copies.push_back({QStringLiteral("KD_WARNA"), QStringLiteral("KD_WARNA")});
    }
    return list;
}

// All constructions (810, 813).
documents::PickListDef constructionList(const char* nameField) {
    // Read once per document. nameField chooses which construction column is shown as the name.
    // Both callers then add to or replace the fields and copies.
    documents::PickListDef list;
    list.field = QStringLiteral("KD_KONSTRUKSI");
    list.keyField = QStringLiteral("KD_KONSTRUKSI");
    list.sql = {QStringLiteral("select * from ivarto_db3.vkonstruksi_jetdyeing"),
                QStringLiteral("order by kd_konstruksi")};
    list.fields = {field("KD_KONSTRUKSI", "KODE KONSTRUKSI", {}, false, 6),
                   field(nameField, "NAMA KONSTRUKSI", {}, false, 50), hidden("KELOMPOK"),
                   hidden("RASIO"), hidden("SATUAN")};
    list.reading = documents::PickListDef::Reading::OncePerDocument;
    return list;
}

// The line checks of every kind, then the balance check of results and issues against the
// list row last picked.
void checkLine(const JetDyeingKind& kind, db::Dataset& line, EntryController& e) {
    // These two checks apply to every kind; the balance check below applies only to 811 and 812.
    requireText(line, "KD_KONSTRUKSI", "KONSTRUKSI");
    requireText(line, "SATUAN", "SATUAN");
    if (kind.code != QLatin1String("811") && kind.code != QLatin1String("812")) {
        return;
    }
    // Without a picked row (a line of a document reopened later) the server's check at
    // posting stands alone.
    const db::Dataset* list = e.pickList(QStringLiteral("KD_KONSTRUKSI"));
    // A closed list, or one with no current row, has no balance to compare with.
    if (list == nullptr || !list->isActive() || list->currentRow() < 0) {
        return;
    }
    const QVariant balance = list->value(QStringLiteral("QTY"));
    // A null balance counts as 0. For 811, a line of 120 against a picked balance of 100 throws
    // kResultExceeds. A line of exactly 100 passes, since only a strictly greater quantity fails.
    if (numberOf(line, kind.quantity) > (balance.isNull() ? 0.0 : balance.toDouble())) {
        throw db::CheckFailed(kind.code == QLatin1String("811") ? kResultExceeds : kIssueExceeds);
    }
}

}  // namespace

// Linear search over the five kinds. It returns nullptr for an unknown code. The pointer refers to
// the static array, so it stays valid for the program's life.
const JetDyeingKind* jetDyeingKind(const QString& code) {
    for (const JetDyeingKind& k : kKinds) {
        if (k.code == code) {
            return &k;
        }
    }
    return nullptr;
}

QString openOrdersSql() {
    // Per construction, unit and order, adds up in minus out over stock rows up to now whose item
    // codes start with 810. Balances of zero are dropped. Used by 811 and, on the old tables, by
    // 814.
    return QStringLiteral(R"(select * from
(select a.kd_konstruksi, a.nama_konstruksi, a.sub_kelompok, a.rasio, b.satuan,
        sum(b.qty_in2 - b.qty_out2) as qty, b.no_order
 from ivarto_db3.vkonstruksi_jetdyeing a, ivarto_db3.gd_stok2 b
 where a.kd_konstruksi = b.kd_konstruksi and b.tgl <= localtimestamp
   and (b.kd_item1 like '810%' or b.kd_item2 like '810%')
 group by a.kd_konstruksi, a.nama_konstruksi, a.sub_kelompok, a.rasio, b.satuan, b.no_order) x
where qty <> 0
order by satuan, kd_konstruksi, no_order)");
}

QString dyedBalancesSql() {
    // The same running balance over rows from 811, split also by colour and joined to the colour
    // table for its name. A stock row whose colour code has no match in that table is left out.
    // Used by 812.
    return QStringLiteral(R"(select * from
(select a.kd_konstruksi, a.nama_konstruksi, a.sub_kelompok, a.rasio, b.satuan,
        sum(b.qty_in2 - b.qty_out2) as qty, b.no_order, b.kd_warna, c.warna
 from ivarto_db3.vkonstruksi_jetdyeing a, ivarto_db3.gd_stok2 b, ivarto_db3.warna c
 where a.kd_konstruksi = b.kd_konstruksi and c.kd_warna = b.kd_warna
   and b.tgl <= localtimestamp
   and (b.kd_item1 like '811%' or b.kd_item2 like '811%')
 group by a.kd_konstruksi, a.nama_konstruksi, a.sub_kelompok, a.rasio, b.satuan, b.no_order,
          b.kd_warna, c.warna) x
where qty <> 0
order by satuan, kd_konstruksi, no_order)");
}

documents::DocumentDefinition jetDyeingDefinition(TDMFrm& dm, const QString& code) {
    const JetDyeingKind* found = jetDyeingKind(code);
    // Any code outside kKinds stops here, so every later use of code in SQL text is one of the
    // five fixed codes.
    if (found == nullptr) {
        throw db::CheckFailed(QStringLiteral("Kode transaksi %1 bukan Jet Dyeing").arg(code));
    }
    const JetDyeingKind& k = *found;
    // Exactly one of these five flags is true, because the code has already been found in kKinds.
    const bool order = code == QLatin1String("810");
    const bool result = code == QLatin1String("811");
    const bool issue = code == QLatin1String("812");
    const bool correctionIn = code == QLatin1String("813");
    const bool correctionOut = code == QLatin1String("814");

    documents::DocumentDefinition d;
    d.windowClass = k.windowClass;
    d.componentName = k.componentName;
    d.headerTable = QStringLiteral("ivarto_db3.bukti2");
    d.lineTable = QStringLiteral("ivarto_db3.bukti_detail2");
    // Header and line numbers are drawn from the same sequence.
    d.headerSequence = QStringLiteral("ivarto_db3.no_register4");
    d.lineSequence = QStringLiteral("ivarto_db3.no_register4");
    d.panelTitle = k.headerPanel;

    // Browse page: one row per line of the period's documents of the code.
    d.monthPeriod = true;
    // Only the correction kinds can be browsed outside the access hours.
    d.accessHours = !correctionIn && !correctionOut;
    d.accessHoursMessage = kBrowseHours;
    d.browseFields = {field("NO_NOTA", "NO NOTA"),
                      field("ISPOST", "POST"),
                      field("TANGGAL", "TANGGAL", QStringLiteral("dd mmm yyyy")),
                      field("KODE_BRG", "Kode"),
                      field("NAMA_BRG", "Nama"),
                      field("SATUAN", "SATUAN"),
                      fieldOf(k.quantity, "Qty", kLineQty),
                      field("WARNA", "Warna"),
                      field("NO_ORDER", "NO BUKTI"),
                      field("GRUP", "GRUP"),
                      field("SHIFT", "SHIFT"),
                      field("NAMA_DIVISI", "DIVISI"),
                      field("NO_RESEP", "PENGIRIM"),
                      hidden("IBUKTI"),
                      hidden("KD_WARNA")};
    ui::GridColumn post = column("ISPOST", "POST", 4);
    // Shows the posted flag as a check box instead of text.
    post.checkBox = true;
    d.browseColumns = {column("NO_NOTA", "NO NOTA", 16), post, column("TANGGAL", "TANGGAL", 11),
                       column("KODE_BRG", "Kode", 7, false, "KONSTRUKSI"),
                       column("NAMA_BRG", "Nama", 26, false, "KONSTRUKSI")};
    // 810 shows group, shift and the sender. The others show the unit first, then a division
    // column, or the receiver for 812.
    if (order) {
        d.browseColumns << column("GRUP", "GRUP", 4) << column("SHIFT", "SHIFT", 4)
                        << columnOf(k.quantity, "Qty", 10, false, "MASUK")
                        << column("SATUAN", "Satuan", 8, false, "MASUK")
                        << column("NO_ORDER", "NO BUKTI", 14) << column("NO_RESEP", "PENGIRIM", 12);
    } else {
        d.browseColumns << column("SATUAN", "SATUAN", 8);
        if (result || issue) {
            d.browseColumns << columnOf(k.quantity, "Qty", 10, false, "HASIL")
                            << column("WARNA", "Warna", 14, false, "HASIL");
        } else {
            d.browseColumns << columnOf(k.quantity, "QTY", 10);
        }
        d.browseColumns << column("NO_ORDER", "NO BUKTI", 14) << column("GRUP", "GRUP", 4)
                        << column("SHIFT", "SHIFT", 4);
        d.browseColumns << (issue ? column("NO_RESEP", "KELUAR KE", 12)
                                  : column("NAMA_DIVISI", "DIVISI", 20));
    }
    // The ordered (or booked) meters and pieces of the period's posted documents.
    for (const auto& [caption, unit] :
         {std::pair{"Total (Mtr) :", "METER"}, std::pair{"Total (Ptg) :", "POTONG"}}) {
        d.browseTotals.push_back(
            {QString::fromLatin1(caption),
             QStringLiteral("select sum(a.%1) as gulung_in, sum(a.%2) as mtr_in "
                            "from ivarto_db3.bukti_detail2 a, ivarto_db3.bukti2 t "
                            "where t.ibukti = a.ibukti and t.tgl >= :pawal "
                            "and t.tgl < :pakhir + interval '1 day' and a.satuan = '%3' "
                            "and t.kd_transaksi = '%4' and t.ispost = '1'")
                 .arg(k.rolls.toLower(), k.quantity.toLower(), QString::fromLatin1(unit), code),
             QStringLiteral("MTR_IN"),
             kTotalPattern,
             {}});
    }

    // Entry page.
    d.referenceLabel.clear();  // "No. Bukti" is shown without its caption
    d.hasJenis = false;
    d.dateAlwaysEditable = true;
    // The empty first entry lets a document have no group.
    d.groups = {"", "A", "B", "C", "D", "E", "F"};
    d.defaultStatus = k.status;
    d.lineSubLocation = false;
    if (order) {
        d.headerChoices = {
            {QStringLiteral("NO_RESEP"), QStringLiteral("Pengirim Order"), kDepartments, true}};
    } else if (issue) {
        d.headerChoices = {
            {QStringLiteral("NO_RESEP"), QStringLiteral("Keluar Ke"), kDepartments, false}};
        // The receiver is asked for between the shift and the group.
        d.requiredHeader.insert(
            d.requiredHeader.begin() + 3,
            {QStringLiteral("NO_RESEP"), QStringLiteral("Tujuan harus diisi !")});
    } else if (correctionIn || correctionOut) {
        d.headerChoices = {
            {QStringLiteral("STATUS"), QStringLiteral("Jenis Koreksi"), kCorrectionKinds, false}};
        d.requiredHeader.push_back(
            {QStringLiteral("STATUS"), QStringLiteral("Jenis Koreksi harus diisi !")});
    }
    // A new 810 line clears six QTY columns; every other kind clears only its own roll and
    // quantity columns.
    d.zeroOnNewLine = order ? QStringList{"QTY1", "QTY2", "QTY4", "QTY5", "QTY6", "QTY7"}
                            : QStringList{k.rolls, k.quantity};

    // Looks the colour name up in dm.QWarna by KD_WARNA. It is read-only, so only the code is
    // typed.
    db::FieldDef warna = db::FieldDef::lookup(QStringLiteral("WARNA"), QStringLiteral("Warna"),
                                              dm.QWarna, QStringLiteral("KD_WARNA"),
                                              QStringLiteral("WARNA"), QStringLiteral("KD_WARNA"));
    warna.readOnly = true;
    d.lineFields = {field("KD_KONSTRUKSI", "Kode"),
                    field("NAMA_KONSTRUKSI", "Nama", {}, true),
                    field("SUB_KELOMPOK", "Nama"),
                    field("SATUAN", "Satuan", {}, true),
                    field("NO_ORDER", "NO BUKTI", {}, correctionOut),
                    fieldOf(k.quantity, "Qty", kLineQty),
                    fieldOf(k.rolls, "Gulung", kLineQty),
                    field("KD_WARNA", "Kode"),
                    warna,
                    hidden("RASIO"),
                    hidden("IBUKTI"),
                    hidden("IBUKTI_DETAIL")};
    const ui::GridColumn kode = column("KD_KONSTRUKSI", "Kode", 8, false, "KONSTRUKSI");
    // On 813 the clerk types the shown name into SUB_KELOMPOK; elsewhere the read-only
    // NAMA_KONSTRUKSI is shown.
    const ui::GridColumn nama = correctionIn
                                    ? column("SUB_KELOMPOK", "Nama", 28, false, "KONSTRUKSI")
                                    : column("NAMA_KONSTRUKSI", "Nama", 28, true, "KONSTRUKSI");
    if (order) {
        d.lineColumns = {kode, nama, columnOf(k.quantity, "Qty", 10, false, "MASUK"),
                         column("SATUAN", "Satuan", 8, true, "MASUK"),
                         column("NO_ORDER", "NO BUKTI", 16)};
    } else if (result) {
        d.lineColumns = {kode,
                         nama,
                         column("SATUAN", "Satuan", 8, true),
                         column("NO_ORDER", "NO BUKTI", 16),
                         columnOf(k.quantity, "QTY", 10),
                         column("KD_WARNA", "Kode", 7, false, "WARNA"),
                         column("WARNA", "Nama Warna", 16, true, "WARNA")};
    } else if (issue) {
        d.lineColumns = {kode,
                         nama,
                         column("SATUAN", "Satuan", 8, true),
                         columnOf(k.quantity, "Qty", 10, false, "KELUAR"),
                         column("WARNA", "Warna", 16, true, "KELUAR"),
                         column("NO_ORDER", "NO BUKTI", 16)};
    } else {
        d.lineColumns = {kode, nama, column("SATUAN", "Satuan", 8, true),
                         columnOf(k.quantity, correctionIn ? "QTY~(Masuk)" : "KELUAR~(Qty)", 10),
                         column("NO_ORDER", "NO BUKTI", 16, correctionOut)};
    }
    // The document's own totals use the same aliases as the browse totals, and the footer reads
    // MTR_IN.
    d.totalSql = QStringLiteral(
                     "select sum(%1) as gulung_in, sum(%2) as mtr_in "
                     "from ivarto_db3.bukti_detail2 a where ibukti = :ibukti")
                     .arg(k.rolls.toLower(), k.quantity.toLower());
    d.lineFooters = {{k.quantity, kLineQty, QStringLiteral("MTR_IN")}};
    // k refers into the static kKinds, so the captured reference outlives the definition.
    d.checkLine = [&k](db::Dataset& line, EntryController& e) { checkLine(k, line, e); };

    // Construction lists.
    if (order) {
        // 810 picks from every construction, not from a balance, so no quantity limit applies.
        documents::PickListDef list = constructionList("SUB_KELOMPOK");
        list.fields.push_back(hidden("NAMA_KONSTRUKSI"));
        list.copies = {{QStringLiteral("NAMA_KONSTRUKSI"), QStringLiteral("SUB_KELOMPOK")},
                       {QStringLiteral("SUB_KELOMPOK"), QStringLiteral("SUB_KELOMPOK")},
                       {QStringLiteral("RASIO"), QStringLiteral("RASIO")},
                       {QStringLiteral("SATUAN"), QStringLiteral("SATUAN")}};
        d.pickLists = {list};
    } else if (result) {
        // Lists the open 810 balances, read once per document, so an 811 result is checked against
        // what was received.
        documents::PickListDef list = balanceList({openOrdersSql()}, false);
        list.reading = documents::PickListDef::Reading::OncePerDocument;
        // Colours of the document's year: the old table before 2017, the new one after.
        documents::PickListDef colours;
        colours.field = QStringLiteral("KD_WARNA");
        colours.keyField = QStringLiteral("KD_WARNA");
        // Shares the colour dataset of dm instead of running its own query; dm is held by
        // reference.
        colours.shared = [&dm] { return dm.QWarna; };
        // Fills the myparam placeholder of the shared colour query with the new or the old colour
        // table, chosen by the header date. It then reports which one was used.
        colours.prepare = [](db::Dataset& ds, EntryController& e) {
            if (newTables(e)) {
                ds.setSubstitution(QStringLiteral("myparam"),
                                   db::SqlFragment::fixed("ivarto_db3.warna_baru a"));
                e.inform(QStringLiteral("Tabel baru"));
            } else {
                ds.setSubstitution(QStringLiteral("myparam"),
                                   db::SqlFragment::fixed("ivarto_db3.warna a"));
                e.inform(ds.sql() + QStringLiteral(" <= tabel lama"));
            }
        };
        d.pickLists = {list, colours};
    } else if (issue) {
        documents::PickListDef list = balanceList({dyedBalancesSql()}, true);
        // From 2017 the server's view, kept for the window's life; the statement is shown.
        list.prepare = [](db::Dataset& ds, EntryController& e) {
            // The statement is only ever switched to kIssueListSql and never back. Once a
            // new-dated document has opened the list, older documents keep the server's view too.
            if (newTables(e) && ds.sql() != kIssueListSql) {
                ds.setSql(kIssueListSql);
            }
            e.inform(ds.sql());
        };
        d.pickLists = {list};
    } else if (correctionIn) {
        documents::PickListDef list = constructionList("NAMA_KONSTRUKSI");
        list.fields = {field("KD_KONSTRUKSI", "KODE", {}, false, 6),
                       field("NAMA_KONSTRUKSI", "KONSTRUKSI", {}, false, 50),
                       field("SATUAN", "SATUAN"),
                       hidden("SUB_KELOMPOK"),
                       hidden("KELOMPOK"),
                       hidden("RASIO")};
        // The name the grid shows (SUB_KELOMPOK) is the clerk's to type.
        list.copies = {{QStringLiteral("NAMA_KONSTRUKSI"), QStringLiteral("SUB_KELOMPOK")},
                       {QStringLiteral("RASIO"), QStringLiteral("RASIO")},
                       {QStringLiteral("SATUAN"), QStringLiteral("SATUAN")}};
        // Offers every order number known in stock, read once per window. freeText lets a number
        // not in the list be typed.
        documents::PickListDef orders;
        orders.field = QStringLiteral("NO_ORDER");
        orders.keyField = QStringLiteral("NO_ORDER");
        orders.sql = {QStringLiteral("select distinct no_order from ivarto_db3.gd_stok2"),
                      QStringLiteral("where no_order is not null order by no_order")};
        orders.fields = {field("NO_ORDER", "NO BUKTI", {}, false, 50)};
        orders.reading = documents::PickListDef::Reading::OncePerWindow;
        orders.freeText = true;
        d.pickLists = {list, orders};
    } else {
        documents::PickListDef list = balanceList({openOrdersSql()}, false);
        list.reading = documents::PickListDef::Reading::OncePerDocument;
        // Removes the SUB_KELOMPOK copy so that picking a balance row leaves the typed name alone.
        list.copies.erase(list.copies.begin() + 1);  // SUB_KELOMPOK stays as it is
        list.prepare = [](db::Dataset& ds, EntryController& e) {
            // Unlike 812, the statement is set again on every preparation, so each document gets
            // the list that matches its own date.
            ds.setSql(newTables(e) ? kOutCorrectionListSql : openOrdersSql());
        };
        d.pickLists = {list};
    }

    // Printing and export.
    d.sylkExportOnly = true;
    d.secondExportTitle = QStringLiteral("TRANSAKSI LAINNYA SOFTCONES");
    // 139.7 mm is 5.5 inches; the printed document uses the same height through spec.page below.
    d.documentPageHeightMm = 139.7;
    d.listColumns = {printed("NO_NOTA", "NO. NOTA", 30),
                     printed("TANGGAL", "TANGGAL", 20, QStringLiteral("dd mmm yyyy")),
                     printed("KODE_BRG", "KODE", 14),
                     printed("NAMA_BRG", "NAMA BARANG", 50),
                     printed("SATUAN", "SATUAN", 14),
                     printedOf(k.quantity, "QTY", 20, kPrintQty),
                     printed("WARNA", "WARNA", 22),
                     printed("NO_ORDER", "NO BUKTI", 26),
                     printed("GRUP", "GRUP", 8),
                     printed("SHIFT", "SHIFT", 8),
                     issue || order ? printed("NO_RESEP", order ? "PENGIRIM" : "KELUAR KE", 22)
                                    : printed("NAMA_DIVISI", "DIVISI", 30)};
    const report::ListColumn item = printed("NAMA_KONSTRUKSI", "ITEM", 60);
    const report::ListColumn satuan = printed("SATUAN", "SATUAN", 18);
    const report::ListColumn qty = printedOf(k.quantity, "Qty", 22, kPrintQty);
    const report::ListColumn warnaCol = printed("WARNA", "WARNA", 30);
    const report::ListColumn noOrder = printed("NO_ORDER", "NO ORDER", 34);
    // Only 811 puts the order number before the quantity; 810 prints no colour.
    if (order) {
        d.documentColumns = {item, satuan, qty, noOrder};
    } else if (result) {
        d.documentColumns = {item, satuan, noOrder, qty, warnaCol};
    } else {
        d.documentColumns = {item, satuan, qty, warnaCol, noOrder};
    }
    // Only 810 and 812 print an introductory sentence; the others print none.
    d.sentence = order   ? QStringLiteral("Telah diterima barang-barang berikut :")
                 : issue ? QStringLiteral("Telah dikirim barang-barang berikut :")
                         : QString();
    d.adjustDocument = [&k](report::DocumentReportSpec& spec, EntryController& e) {
        db::Dataset& h = e.header();
        const bool has = h.isActive() && h.currentRow() >= 0;
        // Every header value reads as empty when there is no current row, so the print never reads
        // from a closed header.
        auto text = [&](const char* f) {
            return has ? textOf(h, QString::fromLatin1(f)) : QString();
        };
        // A4 with quarter-inch margins, then cut to the shorter page height.
        spec.page = report::PageSetup::a4().withMargins(6.35);
        spec.page.heightMm = 139.7;
        spec.title = k.printTitle;
        spec.leftInfo = {
            {QStringLiteral("Kode :"), k.code},
            {QStringLiteral("No. Nota"), text("NO_NOTA")},
            {QStringLiteral("Tanggal :"), headerDate(h)},
            {QStringLiteral("Shift/ Grup"), text("SHIFT") + QStringLiteral("/") + text("GRUP")}};
        spec.rightInfo = {{QStringLiteral("No. Bukti :"), text("NO_BUKTI")},
                          {QStringLiteral("Divisi :"), text("LDIVISI")}};
        if (k.code == QLatin1String("810")) {
            spec.rightInfo.push_back({QStringLiteral("Pengirim :"), text("NO_RESEP")});
        } else if (k.code == QLatin1String("813") || k.code == QLatin1String("814")) {
            spec.rightInfo.push_back({QStringLiteral("Jns Koreksi :"), text("STATUS")});
        }
        spec.numberRestartsPerPage = true;
        // The number as a barcode at the foot, as the other document prints show it.
        spec.barcode = text("NO_NOTA");
        spec.barcodeAtFoot = true;
        const QString blank = QStringLiteral("(..........................)");
        const report::Signature made{QStringLiteral("Dibuat,"), blank,
                                     QStringLiteral("Administrasi")};
        const QString head = QStringLiteral("Sub Dept Head");
        // 810, 811 and 813/814 have two signature boxes. 812 adds a third, unlabelled box for the
        // receiver.
        if (k.code == QLatin1String("810")) {
            spec.signatures = {made, {QStringLiteral("Disetujui,"), blank, head}};
        } else if (k.code == QLatin1String("811")) {
            spec.signatures = {made, {QStringLiteral("Dibuat,"), blank, head}};
        } else if (k.code == QLatin1String("812")) {
            spec.signatures = {made,
                               {QStringLiteral("Mengetahui,"), blank, head},
                               {QStringLiteral("Penerima,"), blank, QString()}};
        } else {
            spec.signatures = {made, {QStringLiteral("Mengetahui,"), blank, head}};
        }
        // Only 812 sends a copy to finishing as well as to the archive.
        spec.distribution = k.code == QLatin1String("812")
                                ? QStringLiteral("1. Finishing  2. Arsip")
                                : QStringLiteral("1. Arsip");
    };
    return d;
}

}  // namespace jetdyeing
