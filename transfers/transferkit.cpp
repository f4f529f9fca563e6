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

QString softconeResultSql() {
    // Each term sums over the ledger rows of its own code and kind up to the end of the document
    // day, rounded to four decimals (0 without rows); the day is written as a range so the
    // index on (location, item, code, date) serves it.
    return QStringLiteral(R"(select x.kd_item, x.nama_item, x.kd_sub_lokasi, x.qty, x.qty2,
       i.rasio2, i.satuan, i.kd_satuan
from (select a.kd_item, a.nama_item, '10-00000'::text as kd_sub_lokasi,
             (s.awmasuk1 + (s.awmasuk5 + s.awmasuk5in) + (s.awmasuk3 + s.awmasuk3in)
              + (s.awkoreksi1 + s.awkoreksi1in))
             - (s.awkeluar1 + (s.awkeluar5 + s.awkeluar5out) + (s.awkeluar3 + s.awkeluar3out))
                 as qty,
             (s.awmasuk2 + (s.awmasuk6 + s.awmasuk6in) + (s.awmasuk4 + s.awmasuk4in)
              + (s.awkoreksi2 + s.awkoreksi2in))
             - (s.awkeluar2 + (s.awkeluar6 + s.awkeluar6out) + (s.awkeluar4 + s.awkeluar4out))
                 as qty2
      from ivarto_db3.vitemall a
      cross join lateral (
          select coalesce(round(sum(k.qty_in - k.qty_out)
                     filter (where k.kd_transaksi = '791'), 4), 0) as awmasuk1,
                 coalesce(round(sum(k.qty_in2 - k.qty_out2)
                     filter (where k.kd_transaksi = '791'), 4), 0) as awmasuk2,
                 coalesce(round(sum(k.qty_in - k.qty_out)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'RETUR GD WARNA2'), 4), 0) as awmasuk5,
                 coalesce(round(sum(k.qty_in2 - k.qty_out2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'RETUR GD WARNA2'), 4), 0) as awmasuk6,
                 coalesce(round(sum(k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'RETUR_GD_WARNA2_IN'), 4), 0) as awmasuk5in,
                 coalesce(round(sum(k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'RETUR_GD_WARNA2_IN'), 4), 0) as awmasuk6in,
                 coalesce(round(sum(k.qty_in - k.qty_out)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'PROSES ULANG'), 4), 0) as awmasuk3,
                 coalesce(round(sum(k.qty_in2 - k.qty_out2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'PROSES ULANG'), 4), 0) as awmasuk4,
                 coalesce(round(sum(k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'PROSES_ULANG_IN'), 4), 0) as awmasuk3in,
                 coalesce(round(sum(k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'PROSES_ULANG_IN'), 4), 0) as awmasuk4in,
                 coalesce(round(sum(k.qty_in - k.qty_out)
                     filter (where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI2'
                               and k.qty_in > 0), 4), 0) as awkoreksi1,
                 coalesce(round(sum(k.qty_in2 - k.qty_out2)
                     filter (where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI2'
                               and k.qty_in > 0), 4), 0) as awkoreksi2,
                 coalesce(round(sum(k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KOREKSI2_IN'), 4), 0) as awkoreksi1in,
                 coalesce(round(sum(k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KOREKSI2_IN'), 4), 0) as awkoreksi2in,
                 coalesce(round(sum(k.qty_out - k.qty_in)
                     filter (where k.kd_transaksi = '794'), 4), 0) as awkeluar1,
                 coalesce(round(sum(k.qty_out2 - k.qty_in2)
                     filter (where k.kd_transaksi = '794'), 4), 0) as awkeluar2,
                 coalesce(round(sum(k.qty_out - k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KELUAR PROSES'), 4), 0) as awkeluar5,
                 coalesce(round(sum(k.qty_out2 - k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KELUAR PROSES'), 4), 0) as awkeluar6,
                 coalesce(round(sum(k.qty_out)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KELUAR_PROSES_OUT'), 4), 0) as awkeluar5out,
                 coalesce(round(sum(k.qty_out2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi = 'KELUAR_PROSES_OUT'), 4), 0) as awkeluar6out,
                 coalesce(round(sum(k.qty_out - k.qty_in)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2')
                               and k.qty_in < 0), 4), 0) as awkeluar3,
                 coalesce(round(sum(k.qty_out2 - k.qty_in2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2')
                               and k.qty_in < 0), 4), 0) as awkeluar4,
                 coalesce(round(sum(k.qty_out)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT',
                                                     'RETUR_GD_WARNA2_OUT')), 4), 0)
                     as awkeluar3out,
                 coalesce(round(sum(k.qty_out2)
                     filter (where k.kd_transaksi = '799'
                               and k.jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT',
                                                     'RETUR_GD_WARNA2_OUT')), 4), 0)
                     as awkeluar4out
          from ivarto_db3.vkartu_stok_p1 k
          where k.kd_lokasi = :pkd_lokasi
            and k.kd_item = a.kd_item
            and k.kd_transaksi in ('791', '794', '799')
            and k.tgl < date_trunc('day', cast(:psysdate as timestamp)) + interval '1 day'
      ) s
      where a.kd_jns_item = :pkd_lokasi) x
join ivarto_db3.vitemall i on i.kd_item = x.kd_item
order by x.qty desc, x.qty2 desc, x.nama_item)");
}

QString containsPattern() {
    return QStringLiteral(
        "('%' || replace(replace(replace(upper(coalesce(cast(:pfilter as text), '')), "
        "'\\', '\\\\'), '%', '\\%'), '_', '\\_') || '%')");
}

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

void checkHandoverQuantities(const db::Dataset& line, double allowance) {
    using documents::kit::requireText;
    requireText(line, "KD_ITEM", "BARANG");
    requireText(line, "KD_SUB_LOKASI2", "LOKASI TUJUAN");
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

std::function<QString(const QDate&)> browseViewSince2017(const QString& from2017,
                                                         const QString& before) {
    return
        [from2017, before](const QDate& start) { return start >= kFrom2017 ? from2017 : before; };
}

db::FieldDef divisionShiftGroup() {
    return db::FieldDef::calculated(
        QStringLiteral("SHIFTGRUP"), QStringLiteral("SHIFT/GRUP"), db::ColumnType::String,
        [](const db::Dataset& ds, int row) -> QVariant {
            return ds.value(row, QStringLiteral("SHIFT")).toString() + QStringLiteral("/") +
                   ds.value(row, QStringLiteral("GRUP")).toString();
        });
}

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
