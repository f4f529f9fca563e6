/*
 * Shared pieces of the handover documents: the softcone availability query, a LIKE pattern for a
 * text filter, the line checks that throw db::CheckFailed, a colour pick list, a browse-view
 * choice by date, a shift/group field and the signature block. The document definitions plug these
 * into their own settings. During line checking, refuseStoredItem runs before the quantities are
 * set and checkHandoverQuantities after. The query only bind names (:pkd_lokasi, :psysdate,
 * :pfilter) that the calling pick list must set.
 */
#include "transfers/transferkit.h"

#include "core/dmfrm.h"
#include "core/settings.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"

namespace transfers {

using documents::numberOf;
using documents::textOf;

// Lists every item whose item kind equals :pkd_lokasi; the left join gives 0 kg and 0 pieces to
// items without movements. The sub-location is always '10-00000', and the order is by kilograms,
// then pieces, descending. Example: 791 rows netting 100 kg, 794 rows with out 60, and a KOREKSI2
// row with qty_in -5 (awkeluar3 = 0 - (-5) = 5) give qty = 100 - 60 - 5 = 35.
QString softconeResultSql() {
    // Each term sums over the rows of its own code and kind up to the end of the document day,
    // rounded to four decimals (0 without rows). The balance is the running total less the
    // whole months after the document's month and the days after the document day within it,
    // so the list costs what moved after the document day, not the history. The sums keep the
    // signs of their ledger rows (faktor says whether a row adds or takes off), so "qty_in > 0"
    // picks the same movements it picks among the ledger rows.
    return QStringLiteral(R"(with gerak as (
    select t.kd_item, t.kd_transaksi, t.jns_koreksi, 1 as faktor, t.qty_in, t.qty_out,
           t.qty_in2, t.qty_out2
    from ivarto_db3.kartu_stok_total t
    where t.kd_lokasi = :pkd_lokasi and t.kd_transaksi in ('791', '794', '799')
    union all
    select b.kd_item, b.kd_transaksi, b.jns_koreksi, -1, b.qty_in, b.qty_out, b.qty_in2,
           b.qty_out2
    from ivarto_db3.kartu_stok_bulanan b
    where b.kd_lokasi = :pkd_lokasi and b.kd_transaksi in ('791', '794', '799')
      and b.tgl >= date_trunc('month', cast(:psysdate as timestamp)) + interval '1 month'
    union all
    select h.kd_item, h.kd_transaksi, h.jns_koreksi, -1, h.qty_in, h.qty_out, h.qty_in2,
           h.qty_out2
    from ivarto_db3.kartu_stok_harian h
    where h.kd_lokasi = :pkd_lokasi and h.kd_transaksi in ('791', '794', '799')
      and h.tgl >= date_trunc('day', cast(:psysdate as timestamp)) + interval '1 day'
      and h.tgl < date_trunc('month', cast(:psysdate as timestamp)) + interval '1 month'
),
suku as (
    select k.kd_item,
           coalesce(round(sum(k.faktor * (k.qty_in - k.qty_out))
               filter (where k.kd_transaksi = '791'), 4), 0) as awmasuk1,
           coalesce(round(sum(k.faktor * (k.qty_in2 - k.qty_out2))
               filter (where k.kd_transaksi = '791'), 4), 0) as awmasuk2,
           coalesce(round(sum(k.faktor * (k.qty_in - k.qty_out))
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'RETUR GD WARNA2'), 4), 0) as awmasuk5,
           coalesce(round(sum(k.faktor * (k.qty_in2 - k.qty_out2))
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'RETUR GD WARNA2'), 4), 0) as awmasuk6,
           coalesce(round(sum(k.faktor * k.qty_in)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'RETUR_GD_WARNA2_IN'), 4), 0) as awmasuk5in,
           coalesce(round(sum(k.faktor * k.qty_in2)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'RETUR_GD_WARNA2_IN'), 4), 0) as awmasuk6in,
           coalesce(round(sum(k.faktor * (k.qty_in - k.qty_out))
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'PROSES ULANG'), 4), 0) as awmasuk3,
           coalesce(round(sum(k.faktor * (k.qty_in2 - k.qty_out2))
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'PROSES ULANG'), 4), 0) as awmasuk4,
           coalesce(round(sum(k.faktor * k.qty_in)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'PROSES_ULANG_IN'), 4), 0) as awmasuk3in,
           coalesce(round(sum(k.faktor * k.qty_in2)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'PROSES_ULANG_IN'), 4), 0) as awmasuk4in,
           coalesce(round(sum(k.faktor * (k.qty_in - k.qty_out))
               filter (where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI2'
                         and k.qty_in > 0), 4), 0) as awkoreksi1,
           coalesce(round(sum(k.faktor * (k.qty_in2 - k.qty_out2))
               filter (where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI2'
                         and k.qty_in > 0), 4), 0) as awkoreksi2,
           coalesce(round(sum(k.faktor * k.qty_in)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'KOREKSI2_IN'), 4), 0) as awkoreksi1in,
           coalesce(round(sum(k.faktor * k.qty_in2)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'KOREKSI2_IN'), 4), 0) as awkoreksi2in,
           coalesce(round(sum(k.faktor * (k.qty_out - k.qty_in))
               filter (where k.kd_transaksi = '794'), 4), 0) as awkeluar1,
           coalesce(round(sum(k.faktor * (k.qty_out2 - k.qty_in2))
               filter (where k.kd_transaksi = '794'), 4), 0) as awkeluar2,
           coalesce(round(sum(k.faktor * (k.qty_out - k.qty_in))
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'KELUAR PROSES'), 4), 0) as awkeluar5,
           coalesce(round(sum(k.faktor * (k.qty_out2 - k.qty_in2))
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'KELUAR PROSES'), 4), 0) as awkeluar6,
           coalesce(round(sum(k.faktor * k.qty_out)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'KELUAR_PROSES_OUT'), 4), 0) as awkeluar5out,
           coalesce(round(sum(k.faktor * k.qty_out2)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi = 'KELUAR_PROSES_OUT'), 4), 0) as awkeluar6out,
           coalesce(round(sum(k.faktor * (k.qty_out - k.qty_in))
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2')
                         and k.qty_in < 0), 4), 0) as awkeluar3,
           coalesce(round(sum(k.faktor * (k.qty_out2 - k.qty_in2))
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2')
                         and k.qty_in < 0), 4), 0) as awkeluar4,
           coalesce(round(sum(k.faktor * k.qty_out)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT',
                                               'RETUR_GD_WARNA2_OUT')), 4), 0)
               as awkeluar3out,
           coalesce(round(sum(k.faktor * k.qty_out2)
               filter (where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT',
                                               'RETUR_GD_WARNA2_OUT')), 4), 0)
               as awkeluar4out
    from gerak k
    group by k.kd_item
),
saldo as (
    select s.kd_item,
           (s.awmasuk1 + (s.awmasuk5 + s.awmasuk5in) + (s.awmasuk3 + s.awmasuk3in)
            + (s.awkoreksi1 + s.awkoreksi1in))
           - (s.awkeluar1 + (s.awkeluar5 + s.awkeluar5out) + (s.awkeluar3 + s.awkeluar3out))
               as qty,
           (s.awmasuk2 + (s.awmasuk6 + s.awmasuk6in) + (s.awmasuk4 + s.awmasuk4in)
            + (s.awkoreksi2 + s.awkoreksi2in))
           - (s.awkeluar2 + (s.awkeluar6 + s.awkeluar6out) + (s.awkeluar4 + s.awkeluar4out))
               as qty2
    from suku s
)
select a.kd_item, a.nama_item, '10-00000'::text as kd_sub_lokasi, coalesce(s.qty, 0) as qty,
       coalesce(s.qty2, 0) as qty2, a.rasio2, a.satuan, a.kd_satuan
from ivarto_db3.vitemall a
left join saldo s on s.kd_item = a.kd_item
where a.kd_jns_item = :pkd_lokasi
order by 4 desc, 5 desc, a.nama_item)");
}

// Uppercases the filter and escapes the backslash first, then % and _, so the escapes added later
// are not doubled. It then wraps the result in %. Example: a_b becomes %A\_B%; a null filter
// becomes %%, which matches every non-null value.
QString containsPattern() {
    return QStringLiteral(
        "('%' || replace(replace(replace(upper(coalesce(cast(:pfilter as text), '')), "
        "'\\', '\\\\'), '%', '\\%'), '_', '\\_') || '%')");
}

// Counts the stored lines of this document (header IBUKTI, bound as integer) that carry the item
// of the line. Any count above zero throws kDuplicateItem.
void refuseStoredItem(const db::Dataset& line, documents::EntryController& entry) {
    const QVariant count = entry.dm().OS->connection().scalar(
        QStringLiteral("select count(*) as cek_kd_item from ivarto_db3.bukti_detail a "
                       "where ibukti = :ibukti and kd_item = :vkd_item"),
        {{"ibukti", {entry.header().value(QStringLiteral("IBUKTI")), db::ParamType::Integer}},
         {"vkd_item", {line.value(QStringLiteral("KD_ITEM"))}}});
    if (count.toLongLong() > 0) {
        throw db::CheckFailed(kDuplicateItem);
    }
}

// Checks run in a fixed order, and the first failure throws its message: item, destination,
// destination differing from source, moved not zero, moved within source plus allowance, source
// not zero, and source sub-location last. Because of this order, a positive move from a source of
// 0 reports the over-source message, not the missing-quantity one. Example: with allowance 0,
// source 10 and moved 10.00001 are refused.
void checkHandoverQuantities(const db::Dataset& line, double allowance) {
    using documents::kit::requireText;
    requireText(line, "KD_ITEM", "BARANG");
    requireText(line, "KD_SUB_LOKASI2", "LOKASI TUJUAN");
    // An empty source sub-location against a filled destination counts as different; the missing
    // source is caught by the last check.
    if (textOf(line, QStringLiteral("KD_SUB_LOKASI2")) ==
        textOf(line, QStringLiteral("KD_SUB_LOKASI"))) {
        throw db::CheckFailed(QStringLiteral("LOKASI TUJUAN harus berbeda !"));
    }
    const double moved = numberOf(line, QStringLiteral("QTY2"));
    const double source = numberOf(line, QStringLiteral("QTY1"));
    if (moved == 0) {
        throw db::CheckFailed(QStringLiteral("QTY dipindah harus diisi !"));
    }
    if (moved > source + allowance) {
        throw db::CheckFailed(QStringLiteral("QTY dipindah tidak boleh lebih dari LOKASI ASAL !"));
    }
    if (source == 0) {
        throw db::CheckFailed(QStringLiteral("QTY Barang harus ada !"));
    }
    requireText(line, "KD_SUB_LOKASI", "LOKASI");
}

// The list reuses the data module's colour dataset, and the lambda holds dm by reference, so dm
// must outlive the definition. Before it is read, myparam is replaced by the fixed colour table.
documents::PickListDef colourList(TDMFrm& dm) {
    documents::PickListDef colours;
    colours.field = QStringLiteral("KD_WARNA");
    colours.keyField = QStringLiteral("KD_WARNA");
    colours.shared = [&dm] { return dm.QWarna; };
    colours.prepare = [](db::Dataset& list, documents::EntryController&) {
        list.setSubstitution(QStringLiteral("myparam"),
                             db::SqlFragment::fixed("ivarto_db3.warna_baru a"));
    };
    return colours;
}

// Both view texts are captured by value. A start date equal to kFrom2017 already gets the newer
// view, because the comparison is >=.
std::function<QString(const QDate&)> browseViewSince2017(const QString& from2017,
                                                         const QString& before) {
    return
        [from2017, before](const QDate& start) { return start >= kFrom2017 ? from2017 : before; };
}

// Joins SHIFT and GRUP of the given row with a slash; for example shift 2 and group B give "2/B",
// and empty parts leave just the slash.
db::FieldDef divisionShiftGroup() {
    return db::FieldDef::calculated(
        QStringLiteral("SHIFTGRUP"), QStringLiteral("SHIFT/GRUP"), db::ColumnType::String,
        [](const db::Dataset& ds, int row) -> QVariant {
            return ds.value(row, QStringLiteral("SHIFT")).toString() + QStringLiteral("/") +
                   ds.value(row, QStringLiteral("GRUP")).toString();
        });
}

// The acknowledging head is read from the key MENGETAHUI in the company section of the
// installation file, and is empty when the key is missing. The maker is VUSER of QTime, used only
// while that dataset is active.
std::vector<report::Signature> dyeingOfficeSignatures(TDMFrm& dm) {
    const core::IniFile installation(dm.settingsLocation().installFile);
    const QString head =
        installation.readString(core::kCompanySection, QStringLiteral("MENGETAHUI"), QString());
    const QString user =
        dm.QTime->isActive() ? textOf(*dm.QTime, QStringLiteral("VUSER")) : QString();
    return {{QStringLiteral("Mengetahui,"), head, QStringLiteral("Sub Dept Head Dyeing")},
            {QStringLiteral("Dibuat Oleh,"), user, QStringLiteral("Adm Dyeing")}};
}

}  // namespace transfers
