/*
 * Defines four warehouse issue windows (Issue::Keluar, Persiapan, Mitra, OrderCelup) on one
 * IssueWindow, each driven by the DocumentDefinition that issueDefinition assembles: browse
 * fields, columns and footers, the entry page's line fields and columns, a stock and a recipe pick
 * list, and the printed layouts. The definition's callbacks lead back into the helpers here.
 * checkLine runs checkIssueLine's quantity and stock rules, the stock list's prepare binds its
 * query parameters, and headerDefaults and lineDefaults seed new rows. Per-entry values live in
 * the EntryController's memory: the remembered recipe and use, Edit KG, the item and colour
 * filters and the Mitra shipment fields. updateTakenKg switches the kilograms and recipe columns
 * between typed and read-only whenever the header or Edit KG changes.
 */
#include "warehouse/issues.h"

#include "core/dmfrm.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/browsecontroller.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "format/number.h"
#include "ui/datagrid.h"
#include "ui/datasetmodel.h"
#include "ui/dbwidgets.h"
#include "warehouse/kit.h"
#include "warehouse/stock_682_sql.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <array>
#include <cmath>

namespace warehouse {

namespace {

using namespace documents::kit;
using documents::EntryController;
using documents::numberOf;
using documents::textOf;

const QString kArahRequired = QStringLiteral("ARAH");
// The dyeing order's sums (no zero text).
const QString kOrderTotal = QStringLiteral("#,##0.######;(#,##0.######);");
// Unlike kOrderTotal, the third section holds a dash, so a zero total prints "-".
const QString kTotalKg = QStringLiteral("#,0.00;-#,0.00;-");
// What a line took, in kilograms and in pieces, under its three uses.
constexpr std::array<const char*, 3> kTakenKg = {"QTY1", "QTY6", "QTY3"};
// Same order as kTakenKg, so index i pairs the kilograms and pieces of one use, matching the
// browse groups LUSI (QTY1/QTY2), PAKAN (QTY6/QTY7) and LAINNYA (QTY3/QTY8).
constexpr std::array<const char*, 3> kTakenPcs = {"QTY2", "QTY7", "QTY8"};
// Memory keys under which checkIssueLine keeps the last line's recipe and use for lineDefaults.
const QString kRememberedRecipe = QStringLiteral("resep");
const QString kRememberedUse = QStringLiteral("arah");

// Case-insensitive field-name compare: isField("qty8", "QTY8") is true.
bool isField(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Entries of the header's "Jns Transaksi" list: two for Persiapan, four for Mitra and for Keluar
// under code 686, none otherwise, so Keluar under other codes and OrderCelup offer no choice.
QStringList issueKinds(Issue kind, const QString& code) {
    if (kind == Issue::Persiapan) {
        return {QStringLiteral("KELUAR PROSES"), QStringLiteral("TAMBAHAN")};
    }
    if ((kind == Issue::Keluar && code == QLatin1String("686")) || kind == Issue::Mitra) {
        return {QStringLiteral("KOREKSI"), QStringLiteral("PROSES ULANG"),
                QStringLiteral("KELUAR PROSES"), QStringLiteral("LAINNYA")};
    }
    return {};
}

// "KELUAR PROSES" is in both non-empty lists, so it is the default wherever there is a list, and
// the kind stays empty elsewhere.
QString defaultKind(Issue kind, const QString& code) {
    return issueKinds(kind, code).isEmpty() ? QString() : QStringLiteral("KELUAR PROSES");
}

// Stock of 682 to 689 and 688: the server's running balance per item, colour and storage
// place at the end of the document day plus the stock carried over. The text is the file
// warehouse/stock_682.sql, which the server benchmark runs as it is.
QString stockSql() {
    return QString::fromUtf8(generated::kStock682Sql);
}

// 681: the work table the server filled for the document day; pieces are kilograms over the
// ratio in whole pieces, always from '30-00000'.
QString workTableSql() {
    // Sums the work table per the first eight characters of the item code, colour and stock date,
    // as start-of-year plus start-of-day plus in minus out, and drops zero balances. Pieces: 1000
    // kg at ratio 181.44 gives round(5.51) = 6, and a ratio of 0 or less gives 0. An empty :fitem
    // or :fwarna matches every row, since '%%' matches any text including the coalesced empty one.
    return QStringLiteral(R"(select b.kd_sub_kel, b.kd_item, b.nama_item, a.warna, a.kd_warna,
       b.kd_satuan, '30-00000'::varchar(12) as kd_sub_lokasi, b.rasio, a.stok_kg as qty,
       case when b.rasio > 0 then round(a.stok_kg / b.rasio) else 0 end as qty2, a.tgl_stok
from (select substr(x.kd_item, 1, 8) as kd_item, x.kd_warna, x.warna,
             sum(x.awal_thn) + sum(x.awal_tgl) + sum(x.qty_in) - sum(x.qty_out) as stok_kg,
             x.tgl_stok
      from ivarto_db3.temp_lookup_gw x
      group by substr(x.kd_item, 1, 8), x.kd_warna, x.warna, x.tgl_stok) a
left join ivarto_db3.item b on b.kd_item = a.kd_item
where a.stok_kg <> 0
  and (coalesce(b.kd_sub_kel, '') like '%' || :fitem || '%'
       or coalesce(b.nama_item, '') like '%' || :fitem || '%')
  and coalesce(a.warna, '') like '%' || :fwarna || '%'
order by b.kd_sub_kel, b.nama_item, a.warna)");
}

// The dyeing order: positive stock per item, colour, batch and place, without the stock
// carried over.
QString orderStockSql() {
    // Counts only sub-locations of type 'LOKASI' and items of the kind in :vjns_brg. Movements
    // dated before the day after :tgl take in the whole document day. Only groups with positive
    // kilograms are kept, while their summed pieces may be zero or negative.
    return QStringLiteral(R"(select a.kd_item, a.nama_item, d.warna, b.kd_warna, b.no_batch,
       a.kd_satuan, b.kd_sub_lokasi, a.rasio, sum(b.qty_in - b.qty_out) as qty,
       sum(b.qty_in2 - b.qty_out2) as qty2
from ivarto_db3.item a
join ivarto_db3.gd_stok b on b.kd_item = a.kd_item
join ivarto_db3.sub_lokasi c on c.kd_sub_lokasi = b.kd_sub_lokasi
join ivarto_db3.warna d on d.kd_warna = b.kd_warna
where c.jns_lokasi = 'LOKASI' and a.kd_jns_item = :vjns_brg
  and b.tgl < date_trunc('day', cast(:tgl as timestamp)) + interval '1 day'
  and coalesce(a.nama_item, '') like '%' || :fitem || '%'
  and coalesce(d.warna, '') like '%' || :fwarna || '%'
group by a.kd_item, a.nama_item, d.warna, b.kd_warna, b.no_batch, a.kd_satuan, b.kd_sub_lokasi,
         a.rasio
having sum(b.qty_in - b.qty_out) > 0
order by a.nama_item, d.warna, b.no_batch)");
}

// The aggregate order is taken kilograms (QTY3), taken pieces (QTY8), stock kilograms (QTY1),
// stock pieces (QTY6) and ratio, as setTaken and checkStock read them back.
LineQuantities quantitiesOf(const db::Dataset& line) {
    return {numberOf(line, QStringLiteral("QTY3")), numberOf(line, QStringLiteral("QTY8")),
            numberOf(line, QStringLiteral("QTY1")), numberOf(line, QStringLiteral("QTY6")),
            numberOf(line, QStringLiteral("RASIO"))};
}

void checkStock(const db::Dataset& line, bool z01Free) {
    // checkIssueLine passes z01Free for every kind but Persiapan, so only there is colour Z01
    // checked against stock.
    if (z01Free && textOf(line, QStringLiteral("KD_WARNA")) == QLatin1String("Z01")) {
        return;
    }
    const LineQuantities q = quantitiesOf(line);
    // The stock figures are those the stock list copied into the line when the item was picked; a
    // line is refused when kit::below reports either stock below what is taken.
    if (kit::below(q.stockPcs, q.pcs) || kit::below(q.stockKg, q.kg)) {
        throw db::CheckFailed(kAboveStock);
    }
}

// 681 "KELUAR PROSES": a recipe goes out once; only posted 681 documents count.
void checkRecipeUnused(db::Dataset& line, EntryController& entry) {
    // Looks for a posted 681 document with a line holding this recipe, taking the lowest note
    // number when several do.
    const QString recipe = textOf(line, QStringLiteral("NO_BUKTI"));
    if (!recipe.isEmpty()) {
        const db::Result r = line.connection()->exec(
            QStringLiteral("select b.no_nota from ivarto_db3.bukti4 b "
                           "join ivarto_db3.bukti_detail4 d on d.ibukti = b.ibukti "
                           "where b.ispost = '1' and b.kd_transaksi = '681' "
                           "and d.no_bukti = :vno_resep order by b.no_nota limit 1"),
            {{"vno_resep", {recipe}}});
        if (r.rowCount() > 0) {
            entry.inform(QStringLiteral(">>> I N F O R M A S I <<<\r \rMAAF - NO.RESEP : ") +
                         recipe + QStringLiteral("\r \rSudah dipakai di NO.NOTA : ") +
                         r.value(0, 0).toString() +
                         QStringLiteral("\r \rSilahkan Anda Pilih NO.RESEP yang LAINNYA..."
                                        "\r \r>>> Terima Kasih Anda sudah membaca INFORMASI "
                                        "ini <<<"));
            // Clearing the recipe makes the test below throw kRecipeRequired, so a used recipe
            // refuses the save after the message.
            line.setValue(QStringLiteral("NO_BUKTI"), QVariant());
        }
    }
    // Also refuses a line whose recipe was never filled.
    if (textOf(line, QStringLiteral("NO_BUKTI")).isEmpty()) {
        throw db::CheckFailed(kRecipeRequired);
    }
}

// Writes only the taken pieces and kilograms; stock figures and ratio are left alone.
void setTaken(db::Dataset& line, const LineQuantities& q) {
    line.setValue(QStringLiteral("QTY8"), q.pcs);
    line.setValue(QStringLiteral("QTY3"), q.kg);
}

// A window field read with the workstation's number format ("0,12" where the decimal is a
// comma); a text that is not a number refuses the line, naming the field.
double windowNumber(const EntryController& entry, const QString& key, const char* caption) {
    // An empty text fails to parse too, so a cleared window field refuses the line.
    const QString text = entry.memory(key).toString().trimmed();
    bool ok = false;
    QLocale locale;
    // The default QLocale decides the decimal sign; rejecting group separators makes "0.12" fail
    // where "." groups digits, instead of being read as 12.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    const double v = locale.toDouble(text, &ok);
    if (!ok) {
        throw db::CheckFailed(
            QStringLiteral("%1 harus berupa angka !").arg(QLatin1String(caption)));
    }
    return v;
}

void checkPartnerLine(db::Dataset& line, EntryController& entry) {
    // Without Edit KG the kilograms sent are recomputed from the pieces and the header's shipment.
    if (!entry.memory(kEditKg).toBool()) {
        const db::Dataset& h = entry.header();
        // The gross weight only has to be filled, while the spring count must be non-zero because
        // partnerKilograms divides by it.
        if (h.value(QStringLiteral("QTY_BERAT")).isNull()) {
            throw db::CheckFailed(QStringLiteral("Berat Bruto harus diisi !"));
        }
        if (numberOf(h, QStringLiteral("QTY_SPRING")) == 0) {
            throw db::CheckFailed(QStringLiteral("Total Jml Spring harus diisi !"));
        }
        const Shipment s{numberOf(h, QStringLiteral("QTY_BERAT")),
                         numberOf(h, QStringLiteral("QTY_SPRING")),
                         windowNumber(entry, kSpringWeight, "Berat Spring"),
                         windowNumber(entry, kSacks, "Jml Karung"),
                         windowNumber(entry, kSackWeight, "Berat karung")};
        // Values are written before the checks below, so a refused line still holds what was
        // computed.
        line.setValue(QStringLiteral("QTY3"),
                      partnerKilograms(numberOf(line, QStringLiteral("QTY8")), s));
    }
    const double kg = numberOf(line, QStringLiteral("QTY3"));
    const double ratio = numberOf(line, QStringLiteral("RASIO"));
    // The stock taken in pieces is kilograms over the ratio, unrounded: 90 kg at ratio 181.44
    // gives about 0.496. A ratio of 0 or less leaves pieces equal to kilograms.
    line.setValue(QStringLiteral("QTY10"), ratio > 0 ? kg / ratio : kg);
    line.setValue(QStringLiteral("QTY9"), kg);

    requireText(line, "KD_ITEM", "BARANG");
    requireText(line, "STATUS", "ARAH");
    requireText(line, "KD_SUB_LOKASI", "LOKASI");
    // The stock pieces and kilograms copied from the list (QTY6, QTY1) must cover the stock taken
    // (QTY10, QTY9).
    if (kit::below(numberOf(line, QStringLiteral("QTY6")),
                   numberOf(line, QStringLiteral("QTY10")))) {
        throw db::CheckFailed(kAbovePcsTaken);
    }
    if (kit::below(numberOf(line, QStringLiteral("QTY1")),
                   numberOf(line, QStringLiteral("QTY9")))) {
        throw db::CheckFailed(kAboveKgTaken);
    }
}

void checkOrderLine(db::Dataset& line) {
    const LineQuantities before = quantitiesOf(line);
    // orderQuantities fills in whichever of pieces and kilograms follows from the stock rows
    // picked.
    const LineQuantities q = orderQuantities(before);
    line.setValue(QStringLiteral("QTY3"), q.kg);
    line.setValue(QStringLiteral("QTY8"), q.pcs);
    // A ratio is kept unless orderQuantities derived one from the stock, e.g. a line whose stock
    // has no pieces.
    if (q.ratio != before.ratio) {
        line.setValue(QStringLiteral("RASIO"), q.ratio);
    }
    requireText(line, "KD_ITEM", "BARANG");
    // Zero kilograms after the computation refuse the line, e.g. neither pieces nor kilograms
    // given.
    if (q.kg == 0) {
        throw db::CheckFailed(kQtyRequired);
    }
    requireText(line, "KD_SUB_LOKASI", "LOKASI");
}

void checkIssueLine(Issue kind, db::Dataset& line, EntryController& entry) {
    // Proposed to the next new line even when this save is refused.
    entry.remember(kRememberedUse, line.value(QStringLiteral("STATUS")));
    entry.remember(kRememberedRecipe, line.value(QStringLiteral("NO_BUKTI")));
    if (kind == Issue::Mitra) {
        checkPartnerLine(line, entry);
        return;
    }
    if (kind == Issue::OrderCelup) {
        checkOrderLine(line);
        return;
    }
    // The header's "Jns Transaksi" is held in NO_RESEP (the definition's kindField).
    const QString headerKind = textOf(entry.header(), QStringLiteral("NO_RESEP"));
    // 681 makes no exception for colour Z01.
    const bool z01Free = kind != Issue::Persiapan;
    // A 686 correction keeps the kilograms as typed and accepts zero quantities; only the required
    // fields and the stock are checked.
    if (entry.code() == QLatin1String("686") && headerKind == QLatin1String("KOREKSI")) {
        requireText(line, "KD_ITEM", "BARANG");
        requireText(line, "STATUS", "ARAH");
        requireText(line, "KD_SUB_LOKASI", "LOKASI");
        checkStock(line, z01Free);
    } else if (!entry.memory(kEditKg).toBool()) {
        setTaken(line, issueQuantities(quantitiesOf(line)));
        requireText(line, "KD_ITEM", "BARANG");
        if (numberOf(line, QStringLiteral("QTY3")) == 0) {
            throw db::CheckFailed(kQtyRequired);
        }
        requireText(line, "STATUS", "ARAH");
        requireText(line, "KD_SUB_LOKASI", "LOKASI");
        checkStock(line, z01Free);
    }
    // Only Persiapan lines under "KELUAR PROSES" need a recipe not yet issued.
    if (recipeIssuedOnce(kind, headerKind)) {
        checkRecipeUnused(line, entry);
    }
}

// 688 prints a delivery note: the partner it goes to, the references the driver carries and
// five signature columns, each with the name that belongs to its division.
void deliveryNote(report::DocumentReportSpec& spec, EntryController& entry) {
    const db::Dataset& h = entry.header();
    const db::Dataset& t = entry.transaksi();
    spec.title = QStringLiteral("SURAT JALAN BENANG WARNA");
    spec.titleUnderlined = true;
    spec.titlePointSize = 16;
    spec.infoStyles = {{QStringLiteral("No.Doc"), {12, true}},
                       {QStringLiteral("No. Nota"), {12, true}}};
    spec.subtitle = QStringLiteral("Kode : ") + entry.code();
    QString date;
    // The date comes from the rightInfo the standard layout already filled, so kit::layoutDocument
    // must run before this; adjustDocument keeps that order.
    for (const auto& [caption, value] : spec.rightInfo) {
        if (caption == QLatin1String("Tanggal :")) {
            date = value;
        }
    }
    // Each value except the partner's name gets a leading ": ".
    auto colon = [](const QString& v) { return QStringLiteral(": ") + v; };
    spec.leftInfo = {
        {QStringLiteral("Kepada"), textOf(h, QStringLiteral("TTD4"))},
        {QStringLiteral("Keterangan"), colon(textOf(h, QStringLiteral("KETERANGAN")))}};
    // "No. Pol" is written in by hand.
    spec.rightInfo = {{QStringLiteral("No.Doc"), colon(textOf(t, QStringLiteral("DOC_ISO")))},
                      {QStringLiteral("No. Nota"), colon(textOf(h, QStringLiteral("NO_NOTA")))},
                      {QStringLiteral("Tanggal"), colon(date)},
                      {QStringLiteral("No. Reff"), colon(textOf(h, QStringLiteral("NO_BUKTI")))},
                      {QStringLiteral("No. Pol"), colon(QString())}};
    // Drops the issue print's sentence, notes and summary.
    spec.sentence.clear();
    spec.notesCaption.clear();
    spec.notes.clear();
    spec.summaryInfo.clear();
    spec.pageNumberPrefix = QStringLiteral("Hal ");
    // Signature n is built from DIVn and JABn of the transaction row and TTDn of the header; the
    // columns follow the guard in the order 3, 2, 4, 1.
    auto signature = [&](int i) {
        const QString n = QString::number(i);
        return report::Signature{textOf(t, QStringLiteral("DIV") + n),
                                 textOf(h, QStringLiteral("TTD") + n),
                                 textOf(t, QStringLiteral("JAB") + n)};
    };
    // The security guard signs by hand on a blank line.
    spec.signatures = {{QStringLiteral("Diperiksa"), QString(), QStringLiteral("Security")},
                       signature(3),
                       signature(2),
                       signature(4),
                       signature(1)};
}

// The label under the browse grid: what the loaded rows took, in kilograms and pieces over the
// three uses (688 also the stock taken).
QString browseTotalText(Issue kind, const documents::BrowseController& b) {
    // Rows with QTY1 = 10, QTY6 = 5 and QTY3 = 2.5 give 17.5 kg, whichever use each line went
    // under.
    double kg = 0, pcs = 0;
    for (const char* f : kTakenKg) {
        kg += b.sum(QString::fromLatin1(f));
    }
    for (const char* f : kTakenPcs) {
        pcs += b.sum(QString::fromLatin1(f));
    }
    using format::formatNumber;
    // OrderCelup prints both sums with kOrderTotal; the other kinds use kTotalKg for kilograms and
    // kit::kBrowseQty for pieces.
    if (kind == Issue::OrderCelup) {
        return QStringLiteral("Total : ") + formatNumber(kg, kOrderTotal) +
               QStringLiteral(" Kg,   ") + formatNumber(pcs, kOrderTotal) + QStringLiteral(" Pcs");
    }
    const QString taken = formatNumber(kg, kTotalKg) + QStringLiteral(" Kg,   ") +
                          formatNumber(pcs, kit::kBrowseQty) + QStringLiteral(" Pcs");
    if (kind != Issue::Mitra) {
        return QStringLiteral("Total : ") + taken;
    }
    // Mitra adds the stock taken (QTY9, QTY10) after a separator.
    return QStringLiteral("Total[Mitra] : ") + taken + QStringLiteral("      <<##>>      ") +
           QStringLiteral("Total[Ambil Stok] : ") +
           formatNumber(b.sum(QStringLiteral("QTY9")), kTotalKg) + QStringLiteral(" Kg,   ") +
           formatNumber(b.sum(QStringLiteral("QTY10")), kit::kBrowseQty) + QStringLiteral(" Pcs");
}

}  // namespace

// Mitra types kilograms only with Edit KG; Keluar under 686 with Edit KG or under "KOREKSI"; every
// other case returns true. For Keluar and Persiapan without Edit KG, checkIssueLine still replaces
// the typed kilograms at save.
bool takenKgEditable(Issue kind, const QString& code, const QString& headerKind, bool editKg) {
    if (kind == Issue::Mitra) {
        return editKg;
    }
    if (kind == Issue::Keluar && code == QLatin1String("686")) {
        return editKg || headerKind == QLatin1String("KOREKSI");
    }
    return true;
}

// Only Persiapan locks the recipe, unless its header kind is one of its two list entries; an empty
// kind locks it too.
bool recipeEditable(Issue kind, const QString& headerKind) {
    if (kind != Issue::Persiapan) {
        return true;
    }
    return headerKind == QLatin1String("KELUAR PROSES") || headerKind == QLatin1String("TAMBAHAN");
}

bool recipeIssuedOnce(Issue kind, const QString& headerKind) {
    return kind == Issue::Persiapan && headerKind == QLatin1String("KELUAR PROSES");
}

// OrderCelup gets no text. Mitra's text asks for a strictly later end date, the others for a later
// or equal one.
QString periodResetMessage(Issue kind) {
    switch (kind) {
        case Issue::Keluar:
        case Issue::Persiapan:
            return QStringLiteral(
                "Tanggal Akhir harus Lebih Besar atau Sama Dengan Tanggal Awal !");
        case Issue::Mitra:
            return QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !");
        case Issue::OrderCelup:
            break;
    }
    return {};
}

// Keluar and Mitra share the running-balance query, Persiapan reads the day's work table and
// OrderCelup the stock per batch.
QString stockListSql(Issue kind) {
    switch (kind) {
        case Issue::OrderCelup:
            return orderStockSql();
        case Issue::Persiapan:
            return workTableSql();
        case Issue::Keluar:
        case Issue::Mitra:
            break;
    }
    return stockSql();
}

// Case (a): 50 kg against stock of 100 kg and 0 pieces gives 0 pieces. Case (b): 50 kg, 0 pieces,
// stock 200 kg and 8 pieces gives round(8 × 50 / 200) = 2 pieces.
LineQuantities issueQuantities(LineQuantities q) {
    if (q.kg != 0 && q.stockKg > 0 && q.stockPcs == 0) {
        q.pcs = 0;  // (a) the stock has no pieces
    } else if (q.kg != 0 && q.pcs == 0 && q.stockKg > 0 && q.stockPcs != 0) {
        q.pcs = std::round(q.stockPcs * q.kg / q.stockKg);  // (b)
    }
    // Kilograms always follow the pieces, so in (a) they become 0 and checkIssueLine refuses the
    // line. In (b) 2 pieces at ratio 25 give 50 kg. Otherwise pieces are kept as typed: 3 at ratio
    // 181.44 give 544.32.
    q.kg = q.pcs * q.ratio;  // the Pcs rule, (c) included
    return q;
}

LineQuantities orderQuantities(LineQuantities q) {
    // Kilograms per stock piece, or 0 when the stock has no pieces; stock of 100 kg and 10 pieces
    // gives 10.
    const double perPiece = q.stockPcs != 0 ? q.stockKg / q.stockPcs : 0;
    // Pieces only: 4 pieces at 10 kg a piece give 40 kg, and the ratio becomes 10.
    if (q.kg == 0 && q.pcs != 0 && q.stockPcs > 0) {
        q.kg = perPiece * q.pcs;
        q.ratio = perPiece;
    } else if (q.kg != 0 && q.stockKg > 0 && q.stockPcs == 0) {
        q.pcs = 0;
    } else if (q.kg != 0 && q.pcs == 0 && q.stockKg > 0 && q.stockPcs != 0) {
        // Kilograms only: 25 kg against 100 kg and 10 pieces give 2.5 pieces, unrounded unlike
        // issueQuantities.
        q.pcs = q.stockPcs * q.kg / q.stockKg;
        q.ratio = perPiece;
    } else if (q.stockPcs > 0) {
        q.kg = perPiece * q.pcs;
        q.ratio = perPiece;
    } else {
        // Without stock pieces, kilograms follow the line's own ratio.
        q.kg = q.pcs * q.ratio;
    }
    return q;
}

// 10 pieces, gross 1000, 50 springs, spring weight 0.12 and one sack of 0.12 give 200 − (1.2 +
// 0.0024) = 198.7976, rounded to 198.80.
double partnerKilograms(double pieces, const Shipment& s) {
    // The sack term is taken once per line, not per spring.
    const double kg = pieces * s.gross / s.springs -
                      (pieces * s.springWeight + s.sacks * s.sackWeight / s.springs);
    // Two decimals, halves rounded away from zero.
    return std::round(kg * 100.0) / 100.0;
}

documents::DocumentDefinition issueDefinition(TDMFrm& dm, Issue kind) {
    documents::DocumentDefinition d;
    // Indexed by int(kind), the names pair with Keluar, Persiapan, Mitra and OrderCelup as the
    // window classes below do, so the enum's values must follow that order from 0.
    static const char* const classes[] = {"TValidasiKeluarBBFrm", "TPengeluaranPCSFrm",
                                          "TValidasiKeluarKeMitraFrm", "TOrderCelupFrm"};
    static const char* const views[] = {"ValidasiKeluarBBFrm4", "PengeluaranPCSFrm4",
                                        "ValidasiKeluarMITRAfrm4", "OrderCelupFrm"};
    d.windowClass = QString::fromLatin1(classes[int(kind)]);
    d.componentName = QString::fromLatin1(views[int(kind)]);
    d.headerTable = QStringLiteral("ivarto_db3.bukti4");
    d.lineTable = QStringLiteral("ivarto_db3.bukti_detail4");
    const bool order = kind == Issue::OrderCelup;
    const bool partner = kind == Issue::Mitra;
    // Order quantities keep up to six decimals, negatives in brackets and a blank for zero.
    const QString qtyPattern =
        order ? QStringLiteral("#,##0.######;(#,##0.######); ") : kit::kBrowseQty;
    d.captionWithCode = true;
    d.endBeforeStartReset = periodResetMessage(kind);
    if (order) {
        // Orders are read at any hour and found by number or, unposted, by "NO_REG"; the date
        // follows the stock rows picked, so it is fixed once the order has a line.
        d.accessHours = false;
        d.browsePrint = false;
        d.findByIdentity = true;
        d.dateEditableWithoutLines = true;
    }

    // Browse.
    d.browseFields = {field("IBUKTI", order ? "NO_REG" : "NO REG"),
                      field("NO_NOTA", "NO NOTA"),
                      field("TANGGAL", "TANGGAL", QStringLiteral("dd mmm yyyy")),
                      field(order ? "NO_RESEP" : "NO_BUKTI", order ? "NO_RESEP" : "NO RESEP"),
                      field("KODE_BRG", "Kode"),
                      field("NAMA_BRG", "Nama"),
                      field("WARNA", "WARNA"),
                      field("RASIO", "RASIO"),
                      field("LOKASI", "LOKASI"),
                      field("QTY1", "Kg", qtyPattern),
                      field("QTY2", "Pcs", qtyPattern),
                      field("QTY6", "Kg", qtyPattern),
                      field("QTY7", "Pcs", qtyPattern),
                      field("QTY3", "Kg", qtyPattern),
                      field("QTY8", "Pcs", qtyPattern),
                      hidden("TGL"),
                      hidden("ISPOST")};
    // OrderCelup has no JNS_LAINNYA; Mitra adds the partner's name and the stock taken.
    if (!order) {
        d.browseFields.push_back(field("JNS_LAINNYA", "JENIS"));
    }
    if (partner) {
        d.browseFields.push_back(field("TTD4", "NAMA MITRA"));
        d.browseFields.push_back(field("QTY9", "Kg", qtyPattern));
        d.browseFields.push_back(field("QTY10", "Pcs", qtyPattern));
    }
    // The list print's fields come after the window's own.
    for (const db::FieldDef& f : kit::listPrintFields()) {
        d.browseFields.push_back(f);
    }
    // The list print's "KG" and "BALE": what the line took, whichever use it went under.
    auto takenOf = [](const std::array<const char*, 3>& fields) {
        // The inner lambda copies the array, so each calculated field keeps its list after takenOf
        // returns; QTY1 = 10, QTY6 = 0 and QTY3 = 2 give a KG of 12.
        return [fields](const db::Dataset& rows, int row) -> QVariant {
            double taken = 0;
            for (const char* f : fields) {
                taken += rows.value(row, QString::fromLatin1(f)).toDouble();
            }
            return taken;
        };
    };
    d.browseFields.push_back(calculated("LKG_AMBIL", "KG", qtyPattern, takenOf(kTakenKg)));
    d.browseFields.push_back(calculated("LPCS_AMBIL", "BALE", qtyPattern, takenOf(kTakenPcs)));
    // The column order differs per kind: Mitra puts the partner after the date and the ratio after
    // the taken quantities, and OrderCelup drops JENIS, LOKASI and ISPOST.
    d.browseColumns = {column("IBUKTI", order ? "NO_REG" : "NO REG", 8),
                       column("NO_NOTA", "NO NOTA", 16), column("TANGGAL", "TANGGAL", 11)};
    if (partner) {
        d.browseColumns.append(column("TTD4", "NAMA MITRA", 16));
    }
    if (!order) {
        d.browseColumns.append(column("JNS_LAINNYA", "JENIS", 12));
    }
    d.browseColumns.append(
        {column(order ? "NO_RESEP" : "NO_BUKTI", order ? "NO_RESEP" : "NO RESEP", 14),
         column("KODE_BRG", "Kode", 10, false, "BARANG"),
         column("NAMA_BRG", "Nama", 26, false, "BARANG"), column("WARNA", "WARNA", 14)});
    // 688 shows the ratio after the taken quantities, beside the stock taken.
    if (!partner) {
        d.browseColumns.append(column("RASIO", "RASIO", 6));
    }
    if (!order) {
        d.browseColumns.append(column("LOKASI", "LOKASI", 9));
    }
    d.browseColumns.append(
        {column("QTY1", "Kg", 9, false, "LUSI"), column("QTY2", "Pcs", 7, false, "LUSI"),
         column("QTY6", "Kg", 9, false, "PAKAN"), column("QTY7", "Pcs", 7, false, "PAKAN"),
         column("QTY3", "Kg", 9, false, "LAINNYA"), column("QTY8", "Pcs", 7, false, "LAINNYA")});
    if (partner) {
        d.browseColumns.append(column("RASIO", "RASIO", 6));
        d.browseColumns.append({column("QTY9", "Kg", 9, false, "AMBIL STOK"),
                                column("QTY10", "Pcs", 7, false, "AMBIL STOK")});
    }
    if (!order) {
        ui::GridColumn posted = column("ISPOST", "ISPOST", 4);
        posted.checkBox = true;
        d.browseColumns.append(posted);
    }
    // One footer per taken quantity, formatted like the summary label.
    const QString footerPattern = order ? kOrderTotal : kit::kBrowseQty;
    for (const char* f : {"QTY1", "QTY2", "QTY6", "QTY7", "QTY3", "QTY8"}) {
        d.browseFooters.push_back({QString::fromLatin1(f), footerPattern, {}});
    }
    if (partner) {
        d.browseFooters.push_back({QStringLiteral("QTY9"), footerPattern, {}});
        d.browseFooters.push_back({QStringLiteral("QTY10"), footerPattern, {}});
    }
    // kind is captured by value, so the callback stays valid after this function returns.
    d.browseSummary = [kind](const documents::BrowseController& b) {
        return browseTotalText(kind, b);
    };
    if (!partner && !order) {
        // Different recipes issued in the period, whichever window entered them.
        d.browseTotals.push_back(
            {QString(),
             QStringLiteral("select count(resep) as jml_resep from (select distinct no_bukti as "
                            "resep from ivarto_db3.vvalidasikeluarbbfrm4 where tgl >= "
                            "cast(:pawal as timestamp) and tgl < cast(:pakhir as timestamp) + "
                            "interval '1 day' and kd_transaksi = :kd_transaksi) r"),
             QStringLiteral("jml_resep"), QStringLiteral("#,##0"), QStringLiteral("  Resep")});
    }

    // Entry page.
    d.referenceLabel = QStringLiteral("No. Bukti");
    d.warning = kit::kWarning;
    d.hasJenis = false;
    d.kindField = QStringLiteral("NO_RESEP");
    d.kindCaption = QStringLiteral("Jns Transaksi");
    // The header's kind list depends on the document code as well as the window kind.
    d.kindEntries = [kind](const QString& code) { return issueKinds(kind, code); };
    d.defaultStatus = QStringLiteral("OUT");
    d.headerDefaults = [kind](db::Dataset& header, EntryController& e) {
        if (kind == Issue::OrderCelup) {
            // The order takes the division of the order last submitted in the window (shift and
            // group follow by the framework's rule).
            if (!e.lastDivision().isEmpty()) {
                header.setValue(QStringLiteral("KD_DIV"), e.lastDivision());
            }
            return;
        }
        // The default kind is "KELUAR PROSES" where the window offers a kind list, otherwise
        // empty.
        kit::setHeaderDefaults(header, defaultKind(kind, e.code()));
    };
    d.lineSubLocation = false;
    if (!partner && !order) {
        // Only Keluar and Persiapan start a new line with zero taken pieces and kilograms.
        d.zeroOnNewLine = {QStringLiteral("QTY8"), QStringLiteral("QTY3")};
    }
    d.lineDefaults = [](db::Dataset& line, EntryController& e) {
        // The recipe and use are those the last checked line left in memory, even a refused one;
        // every kind but OrderCelup clears them when another document is shown.
        line.setValue(QStringLiteral("NO_BUKTI"), e.memory(kRememberedRecipe));
        line.setValue(QStringLiteral("STATUS"), e.memory(kRememberedUse));
        // The line's location is the station's location code followed by "-10000".
        line.setValue(QStringLiteral("KD_SUB_LOKASI"), e.locationCode() + QStringLiteral("-10000"));
        line.setValue(QStringLiteral("NO_BATCH"), QStringLiteral("-"));
    };

    // Ratios print with two to four decimals and a dash for zero.
    const QString ratioPattern = QStringLiteral("#,0.00##;-#,0.00##;-");
    d.lineFields = {
        field("KD_ITEM", "KODE"),
        field("QTY8", "Pcs", kPcs),
        field("QTY3", "Kg", kKg),
        db::FieldDef::lookup(QStringLiteral("WARNA"), QStringLiteral("Item"), dm.QWarna,
                             QStringLiteral("KD_WARNA"), QStringLiteral("WARNA"),
                             QStringLiteral("KD_WARNA")),
        field("KD_WARNA", "Kode", {}, true),
        db::FieldDef::lookup(QStringLiteral("KD_SUB_KEL"), QStringLiteral("JENIS BENANG"),
                             dm.QItemAll, QStringLiteral("KD_ITEM"), QStringLiteral("KD_SUB_KEL"),
                             QStringLiteral("KD_ITEM")),
        field("KETERANGAN", "KETERANGAN ITEM PATAL", {}, true),
        field("RASIO", "RASIO", ratioPattern, true),
        field("QTY6", "Pcs", kPcs, true),
        field("QTY1", "Kg", kKg, true),
        field("KD_SUB_LOKASI2", "Lokasi", {}, true),
        field("NO_BUKTI", "NO RESEP"),
        field("STATUS", "ARAH"),
        field("QTY10", "Pcs", kPcs, true),
        field("QTY9", "Kg", kKg, true),
        hidden("KD_SUB_LOKASI"),
        hidden("NO_BATCH"),
        hidden("JAM1"),
        hidden("IBUKTI"),
        hidden("IBUKTI_DETAIL")};
    ui::GridColumn arah = column("STATUS", "ARAH", 8);
    // fixedItems makes the line grid's delegate offer these three uses in a non-editable list.
    arah.fixedItems = {QStringLiteral("LUSI"), QStringLiteral("PAKAN"), QStringLiteral("LAINNYA")};
    const ui::GridColumn resep = column("NO_BUKTI", "NO RESEP", 14);
    // The group title shown in the header band above the taken pieces and kilograms.
    const char* takenGroup = partner ? "DIAMBIL ke MITRA" : (order ? "ORDER" : "DIAMBIL");
    const ui::GridColumn pcs = column("QTY8", "Pcs", 7, false, takenGroup);
    // 688 computes the kilograms sent from the springs unless "Edit KG" is ticked.
    const ui::GridColumn kg = column("QTY3", "Kg", 9, partner, takenGroup);
    const ui::GridColumn colourName = column("WARNA", "Item", 14, true, "WARNA");
    const ui::GridColumn colourCode = column("KD_WARNA", "Kode", 6, true, "WARNA");
    const ui::GridColumn place = column("KD_SUB_LOKASI2", "Lokasi", 9, true, "GUDANG");
    const ui::GridColumn stockPcs =
        column("QTY6", "Pcs", 7, true, order ? "STOK GUDANG" : "GUDANG");
    const ui::GridColumn stockKg = column("QTY1", "Kg", 9, true, order ? "STOK GUDANG" : "GUDANG");
    const ui::GridColumn item = column("KD_ITEM", "KODE", 10);
    const ui::GridColumn group =
        column("KD_SUB_KEL", partner ? "ITEM BENANG" : "JENIS BENANG", 12, true);
    const ui::GridColumn name =
        column("KETERANGAN", order ? "ITEM" : "KETERANGAN ITEM PATAL", 28, true);
    const ui::GridColumn ratio = column("RASIO", "RASIO", 6, true);
    // OrderCelup starts with recipe and use; Persiapan ends with use then recipe; Keluar ends with
    // recipe then use.
    if (order) {
        d.lineColumns = {resep, arah,    item,     name, colourCode, colourName,
                         place, stockKg, stockPcs, kg,   pcs};
    } else if (partner) {
        d.lineColumns = {item,
                         pcs,
                         kg,
                         colourName,
                         colourCode,
                         group,
                         name,
                         column("QTY10", "Pcs", 7, true, "AMBIL STOK"),
                         column("QTY9", "Kg", 9, true, "AMBIL STOK"),
                         ratio,
                         stockPcs,
                         stockKg,
                         place,
                         resep,
                         arah};
    } else if (kind == Issue::Persiapan) {
        d.lineColumns = {item,  pcs,      kg,      colourName, colourCode, group, name,
                         ratio, stockPcs, stockKg, place,      arah,       resep};
    } else {
        d.lineColumns = {item,  pcs,      kg,      colourName, colourCode, group, name,
                         ratio, stockPcs, stockKg, place,      resep,      arah};
    }
    // The aliases PCS, KG, PCS2 and KG2 are the keys the line footers below read.
    d.totalSql = QStringLiteral(
        "select sum(qty6) as pcs, sum(qty1) as kg, sum(qty8) as pcs2, sum(qty3) as kg2 "
        "from ivarto_db3.bukti_detail4 a where ibukti = :ibukti");
    d.lineFooters = {
        {QStringLiteral("QTY6"), QStringLiteral("0,0;(0,0);-"), QStringLiteral("PCS")},
        {QStringLiteral("QTY1"), QStringLiteral("0.0,0;(0.0,0);-"), QStringLiteral("KG")},
        {QStringLiteral("QTY8"), QStringLiteral("0,0;(0,0);-"), QStringLiteral("PCS2")},
        {QStringLiteral("QTY3"), QStringLiteral("0.0,0;(0.0,0);-"), QStringLiteral("KG2")}};
    // kind is captured by value so each window checks by its own rules.
    d.checkLine = [kind](db::Dataset& line, EntryController& e) { checkIssueLine(kind, line, e); };
    // Pcs rule: kilograms taken follow the pieces taken (not in 688 and the order).
    if (!partner && !order) {
        // For Keluar and Persiapan, typing pieces sets kilograms at once: 3 pieces at ratio 181.44
        // give 544.32.
        d.lineFieldChanged = [](db::Dataset& line, const QString& f, EntryController&) {
            if (isField(f, "QTY8")) {
                line.setValue(QStringLiteral("QTY3"), numberOf(line, QStringLiteral("QTY8")) *
                                                          numberOf(line, QStringLiteral("RASIO")));
            }
        };
    }
    d.afterPostingSql = QStringLiteral("select ivarto_db3.proc_update_po(:no_po)");

    // Stock list.
    documents::PickListDef stock;
    // Picking a stock row fills the line's KD_ITEM.
    stock.field = QStringLiteral("KD_ITEM");
    stock.keyField = QStringLiteral("KD_ITEM");
    stock.sql = {stockListSql(kind)};
    if (order) {
        stock.fields = {field("NAMA_ITEM", "NAMA ITEM"),
                        field("WARNA", "WARNA"),
                        field("NO_BATCH", "NO BATCH"),
                        field("KD_ITEM", "KODE"),
                        field("KD_SUB_LOKASI", "LOKASI"),
                        field("QTY", "KG", kKg),
                        field("QTY2", "PCS", kPcs),
                        hidden("KD_WARNA"),
                        hidden("RASIO")};
    } else {
        stock.fields = {field("KD_SUB_KEL", partner ? "ITEM BENANG" : "JENIS BENANG"),
                        field("NAMA_ITEM", "KETERANGAN ITEM PATAL"),
                        field("WARNA", "WARNA"),
                        field("KD_ITEM", "KODE"),
                        field("RASIO", "RASIO"),
                        field("KD_SUB_LOKASI", "LOKASI"),
                        field("QTY2", "PCS", kPcs),
                        field("QTY", "KG", kKg),
                        hidden("KD_WARNA")};
        if (kind == Issue::Persiapan) {
            stock.fields.push_back(field("TGL_STOK", "TGL_STOK", QStringLiteral("dd mmm yyyy")));
        }
    }
    // Each pair is a line field and the list column it is copied from: stock kilograms into QTY1
    // and stock pieces into QTY6, which checkStock later compares with what is taken.
    stock.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO")},
                    {QStringLiteral("QTY1"), QStringLiteral("QTY")},
                    {QStringLiteral("QTY6"), QStringLiteral("QTY2")},
                    {QStringLiteral("KD_WARNA"), QStringLiteral("KD_WARNA")},
                    {QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("KD_SUB_LOKASI")}};
    stock.prepare = [kind](db::Dataset& list, EntryController& e) {
        const QVariant day = e.header().value(QStringLiteral("TGL"));
        // Persiapan first has the server refill the work table for the document day, which is
        // passed as both bounds.
        if (kind == Issue::Persiapan) {
            // The work table holds the stock of the document day, filled afresh for it.
            list.connection()->run(
                QStringLiteral("select ivarto_db3.proc_temp_lookup_gw(:ptgl, :ptgl2)"),
                {{"ptgl", {day, db::ParamType::Date}}, {"ptgl2", {day, db::ParamType::Date}}});
        } else {
            // Binds the item kind from the station's first value and the document day.
            list.setParam(QStringLiteral("vjns_brg"), e.station(0));
            list.setParam(QStringLiteral("tgl"), day, db::ParamType::Date);
        }
        // Filters are bound for every kind; an empty filter matches every row.
        list.setParam(QStringLiteral("fitem"), e.memory(kItemFilter).toString());
        list.setParam(QStringLiteral("fwarna"), e.memory(kColourFilter).toString());
    };
    // The list's own buttons narrow it by item and by colour; the texts are bound.
    stock.actions = {
        {QStringLiteral("Filter &Item"), [](EntryController& e) { return filterStock(e, false); }},
        {QStringLiteral("Filter &Warna"), [](EntryController& e) { return filterStock(e, true); }}};
    stock.chosen = [kind](const db::Dataset& list, EntryController& e) {
        db::Dataset& line = e.lines();
        if (kind == Issue::Keluar || kind == Issue::Persiapan) {
            // Keluar and Persiapan restart the taken figures whenever another stock row is picked.
            line.setValue(QStringLiteral("QTY8"), 0);
            line.setValue(QStringLiteral("QTY3"), 0);
        }
        line.setValue(QStringLiteral("NO_BATCH"), QStringLiteral("-"));
        if (kind == Issue::Persiapan) {
            // Persiapan keeps the list row's stock date in JAM1.
            line.setValue(QStringLiteral("JAM1"), list.value(QStringLiteral("TGL_STOK")));
        }
    };

    // Recipes: nothing until a filter is typed; the filter is bound.
    documents::PickListDef recipes;
    recipes.field = QStringLiteral("NO_BUKTI");
    recipes.keyField = QStringLiteral("NO_RESEP");
    // An empty filter returns no rows because of ":pfilter <> ''"; Persiapan reads its own recipe
    // view.
    recipes.sql = {QStringLiteral("select * from ivarto_db3.%1 where :pfilter <> '' and "
                                  "no_resep like '%' || :pfilter || '%' order by no_resep")
                       .arg(kind == Issue::Persiapan ? QStringLiteral("vresep681")
                                                     : QStringLiteral("vresep"))};
    recipes.fields = {
        field("NO_RESEP", "NO_RESEP"), field("VERSI", "NO.Reg"),          field("KP", "KP"),
        field("TGL", "TANGGAL"),       field("KONSTRUKSI", "KONSTRUKSI"), field("CORAK", "CORAK"),
        field("NO_DESAIN", "NO REG.")};
    recipes.filterButton = true;
    recipes.refreshButton = true;
    d.pickLists = {stock, recipes};

    // Printed issue.
    const QString qtyPrint = QStringLiteral("#,##0.######;(#,##0.######); ");
    d.listColumns = kit::listPrintColumns("LKG_AMBIL", "LPCS_AMBIL", true);
    d.listLandscape = true;
    d.documentColumns = {
        printed("KETERANGAN", "ITEM", 46),
        printed("WARNA", "WARNA", 24),
        printed("NO_BATCH", "BATCH", 14),
        printed("QTY3", "KG", 20,
                partner ? QStringLiteral("0.00;(0.00)") : QStringLiteral("0.0000,0;(0.0000,0)"),
                true, partner ? QStringLiteral("0.00,0;(0.00,0)") : qtyPrint),
        printed("QTY8", "PCS", 16, qtyPrint, true, qtyPrint),
        printed("NO_BUKTI", "NO RESEP", 22),
        printed("STATUS", "ARAH", 14)};
    d.printedReference = QStringLiteral("No. Bukti");
    d.sentence = QStringLiteral("Telah diambil barang-barang berikut :");
    // The standard layout runs first; deliveryNote reads the date it left in rightInfo.
    d.adjustDocument = [kind](report::DocumentReportSpec& spec, EntryController& e) {
        kit::layoutDocument(spec, e,
                            kind == Issue::OrderCelup ? kit::Printed::Order : kit::Printed::Issue);
        if (kind == Issue::Mitra) {
            deliveryNote(spec, e);
        }
    };
    d.secondExportTitle = QStringLiteral("TRANSAKSI KELUAR LAINNYA GW");
    d.sylkExportOnly = true;
    d.sylkExportOffersView = true;
    return d;
}

void orderLinesByRecipe(EntryController& entry, bool byRecipe) {
    documents::guarded(entry.prompter(), [&] {
        db::Dataset& lines = entry.lines();
        lines.checkBrowse();
        // Reorders by recipe with ties by line id, or by line id alone; IssueWindow reloads the
        // grid after this.
        lines.setSql(QStringLiteral("select a.* from ivarto_db3.bukti_detail4 a where a.ibukti = "
                                    "cast(:ibukti as bigint) order by ") +
                     (byRecipe ? QStringLiteral("a.no_bukti, a.ibukti_detail")
                               : QStringLiteral("a.ibukti_detail")));
        // Without a header the new SQL is only stored, to take effect when the lines are next
        // opened.
        if (entry.hasHeader()) {
            lines.open();
        }
    });
}

bool filterStock(EntryController& entry, bool colour) {
    const QString key = colour ? kColourFilter : kItemFilter;
    const std::optional<QString> text =
        colour ? entry.prompter().askText(QStringLiteral("Filter Warna"),
                                          QStringLiteral("Warna : "), entry.memory(key).toString())
               : entry.prompter().askText(QStringLiteral("Filter Item"), QStringLiteral("Item : "),
                                          entry.memory(key).toString());
    // Cancelling keeps the old filter and leaves the list as it was.
    if (!text) {
        return false;
    }
    // An empty text is stored too and then matches every stock row.
    entry.remember(key, *text);
    // Reopening the stock list makes its prepare bind the new filter.
    return entry.enterPickList(QStringLiteral("KD_ITEM"));
}

IssueWindow::IssueWindow(Issue kind, TDMFrm& dm, const char* name, QWidget* parent)
    : documents::DocumentWindow(issueDefinition(dm, kind), dm, parent), kind_(kind) {
    setObjectName(QString::fromLatin1(name));
    EntryController& entry = entryController();
    auto* extras = entryExtras();
    if (kind != Issue::OrderCelup) {
        auto* editKg = new QCheckBox(QStringLiteral("Edit KG"), this);
        editKg->setObjectName(QStringLiteral("CBEditKG"));
        extras->addWidget(editKg);
        connect(editKg, &QCheckBox::toggled, this, [this](bool on) {
            // checkIssueLine and updateTakenKg both read kEditKg from memory.
            entryController().remember(kEditKg, on);
            updateTakenKg();
        });
    }
    if (kind == Issue::Mitra) {
        db::Dataset* h = &entry.header();
        auto* mitra =
            new ui::DbLookupCombo(h, QStringLiteral("TTD4"), dm.QMitra_Kerja,
                                  QStringLiteral("NAMA_MITRA"), QStringLiteral("NAMA_MITRA"), this);
        auto* gross = new ui::DbEdit(h, QStringLiteral("QTY_BERAT"), this);
        auto* springs = new ui::DbEdit(h, QStringLiteral("QTY_SPRING"), this);
        extras->addWidget(new QLabel(QStringLiteral("Mitra Tujuan"), this));
        extras->addWidget(mitra);
        extras->addWidget(new QLabel(QStringLiteral("Berat Bruto"), this));
        extras->addWidget(gross);
        extras->addWidget(new QLabel(QStringLiteral("Total Jml Spring"), this));
        extras->addWidget(springs);
        // Window fields, not stored: shown and read with the workstation's decimal sign.
        const QLocale locale;
        // Defaults of 0.12, 1 and 0.12 written in the workstation's format, so windowNumber parses
        // them back with the same locale, e.g. "0,12" where the decimal is a comma.
        const std::pair<const QString*, QString> fields[] = {
            {&kSpringWeight, locale.toString(0.12)},
            {&kSacks, locale.toString(1)},
            {&kSackWeight, locale.toString(0.12)}};
        const char* captions[] = {"Berat Spring", "Jml Karung", "Berat karung"};
        for (int i = 0; i < 3; ++i) {
            const QString key = *fields[i].first;
            // Stored at once, so a line checked before any edit finds a value.
            entry.remember(key, fields[i].second);
            auto* edit = new QLineEdit(fields[i].second, this);
            edit->setObjectName(key);
            extras->addWidget(new QLabel(QString::fromLatin1(captions[i]), this));
            extras->addWidget(edit);
            // Every keystroke updates memory, so checks always read the field's current text.
            connect(edit, &QLineEdit::textChanged, this,
                    [this, key](const QString& t) { entryController().remember(key, t); });
        }
        documents::guarded(entry.prompter(), [&dm] {
            // The partner combo's lookup dataset is opened if it is closed.
            if (!dm.QMitra_Kerja->isActive()) {
                dm.QMitra_Kerja->open();
            }
        });
    }
    extras->addStretch(1);
    if (kind != Issue::OrderCelup) {
        // A document opened or found starts without the last document's recipe and use.
        connect(&entry, &EntryController::documentShown, this, [this] {
            entryController().remember(kRememberedRecipe, QVariant());
            entryController().remember(kRememberedUse, QVariant());
        });
    }
    // The kind and "Edit KG" decide whether the kilograms taken are typed.
    db::Dataset& h = entry.header();
    // Edits, navigation, reloads and state changes of the header can all change its kind, so each
    // one re-decides which columns are typed.
    connect(&h, &db::Dataset::rowChanged, this, [this] { updateTakenKg(); });
    connect(&h, &db::Dataset::currentRowChanged, this, [this] { updateTakenKg(); });
    connect(&h, &db::Dataset::rowsReset, this, [this] { updateTakenKg(); });
    connect(&h, &db::Dataset::stateChanged, this, [this] { updateTakenKg(); });
    // Sets the columns once for the state the window opens in.
    updateTakenKg();
    auto* byRecipe = new QCheckBox(QStringLiteral("Urut No. Resep"), this);
    lineBand()->addWidget(byRecipe);
    connect(byRecipe, &QCheckBox::toggled, this, [this](bool on) {
        // Reopens the lines in the new order, then reloads the grid.
        orderLinesByRecipe(entryController(), on);
        lineGrid()->reload();
    });
}

void IssueWindow::updateTakenKg() {
    EntryController& e = entryController();
    // Without a header the kind is empty, which locks a Persiapan recipe.
    const QString kind = e.hasHeader() ? textOf(e.header(), QStringLiteral("NO_RESEP")) : QString();
    const int column = lineGrid()->columnOf(QStringLiteral("QTY3"));
    // columnOf gives -1 when the grid lacks the column; nothing is changed then.
    if (column >= 0) {
        lineGrid()->datasetModel()->setColumnReadOnly(
            column, !takenKgEditable(kind_, e.code(), kind, e.memory(kEditKg).toBool()));
    }
    const int recipe = lineGrid()->columnOf(QStringLiteral("NO_BUKTI"));
    if (recipe >= 0) {
        lineGrid()->datasetModel()->setColumnReadOnly(recipe, !recipeEditable(kind_, kind));
    }
}

// Each subclass fixes the kind and the object name the window is found by.
TValidasiKeluarBBFrm::TValidasiKeluarBBFrm(TDMFrm& dm, QWidget* parent)
    : IssueWindow(Issue::Keluar, dm, "ValidasiKeluarBBFrm", parent) {}

TPengeluaranPCSFrm::TPengeluaranPCSFrm(TDMFrm& dm, QWidget* parent)
    : IssueWindow(Issue::Persiapan, dm, "PengeluaranPCSFrm", parent) {}

TValidasiKeluarKeMitraFrm::TValidasiKeluarKeMitraFrm(TDMFrm& dm, QWidget* parent)
    : IssueWindow(Issue::Mitra, dm, "ValidasiKeluarKeMitraFrm", parent) {}

TOrderCelupFrm::TOrderCelupFrm(TDMFrm& dm, QWidget* parent)
    : IssueWindow(Issue::OrderCelup, dm, "OrderCelupFrm", parent) {}

}  // namespace warehouse
