/*
 * Builds the WIP window definitions for three stations: softcone, dyeing and drying. Each
 * definition holds two views, "Dalam Proses" and "Hasil Proses". For each view it gives the server
 * calls that fill a work table and the query that reads it back. It also gives the key columns,
 * the kg and count figure columns with their grid patterns, the sums that recompute the closing
 * balance, the fields tested by the row-hiding rule, and the print layouts. Small helpers build
 * these parts: addPairs for figures, sums and hiding, paired and print for the lists.
 */
#include "reports/wipwindows.h"

namespace reports {

namespace {

// Display patterns in three sections (positive, negative, zero), so a zero figure shows as a dash.
// kKg4 and kKg2 differ only in the number of decimals.
const QString kKg4 = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kKg2 = QStringLiteral("#,0.00;-#,0.00;-");
const QString kCount = QStringLiteral("#,0;-#,0;-");
const QString kPrint = QStringLiteral("0.0,0;(0.0,0);-");
// Print pattern for count columns of the dyeing daily list: whole numbers, negatives in
// parentheses, zero as a dash.
const QString kPrintCount = QStringLiteral("#,#;(#,#);-");

// How a pair of figures enters the closing balance.
enum class Role { Opening, In, Out, Closing };

// A kg figure and its count figure under one group caption.
struct Pair {
    // Field names of the kg figure and its count figure; both columns are added to the grid in
    // this order.
    const char* kg;
    const char* count;
    // Grid titles of the two figures; group is the caption they share.
    const char* kgTitle;
    const char* countTitle;
    const char* group;
    // Decides which side of the closing-balance sum the pair goes to, or whether it is the closing
    // field itself.
    Role role;
};

// Turns a UTF-8 literal into a QString; the tables below are written as plain char literals and
// converted through this.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Figures, closing sums and the "every figure is 0" hiding rule of a view.
void addPairs(WipView& v, const QString& kgPattern, const QString& countPattern,
              std::initializer_list<Pair> pairs, bool hideTestsClosing) {
    // Two parallel sums, one over the kg fields and one over the count fields. Each ends with the
    // closing field, the fields added and the fields subtracted.
    WipSum kg, count;
    for (const Pair& p : pairs) {
        v.figures.push_back({s(p.kg), s(p.kgTitle), s(p.group), kgPattern});
        v.figures.push_back({s(p.count), s(p.countTitle), s(p.group), countPattern});
        // Opening and receipts both add to the closing balance and issues subtract. For softcone
        // "Dalam Proses", AKHIR = AWAL + IN_BON_KG + IN_RETUR_KG + IN_KOREKSI_KG − OUT_HASIL_KG −
        // OUT_RETUR_KG − OUT_KOREKSI_KG. If two pairs had the Closing role, the later one would
        // win.
        switch (p.role) {
            case Role::Opening:
            case Role::In:
                kg.plus << s(p.kg);
                count.plus << s(p.count);
                break;
            case Role::Out:
                kg.minus << s(p.kg);
                count.minus << s(p.count);
                break;
            case Role::Closing:
                kg.field = s(p.kg);
                count.field = s(p.count);
                break;
        }
        // Every non-closing field joins the hiding test. The closing pair joins it only when
        // hideTestsClosing is set: softcone passes true, drying passes false.
        if (p.role != Role::Closing || hideTestsClosing) {
            v.hide.fields << s(p.kg) << s(p.count);
        }
    }
    // Assigns rather than appends, so a second addPairs on the same view would replace its sums.
    // Figures and hide fields, by contrast, keep growing.
    v.sums = {kg, count};
}

// The item code and name key columns that start the grid of every view defined here. The dyeing
// results view appends colour and batch after them.
ui::GridColumns itemKeys() {
    return {ui::GridColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 12, true),
            ui::GridColumn(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 40, true)};
}

// A fill that calls a server function in ivarto_db3 with the period's start and end dates bound as
// :vsysdate and :vsysdate2, and no extra parameters.
WipFill procedure(const char* name) {
    return {
        QStringLiteral("select ivarto_db3.") + s(name) + QStringLiteral("(:vsysdate, :vsysdate2)"),
        {}};
}

// A text column of the printed list, with its width in millimetres.
report::ListColumn text(const char* field, const char* title, double mm) {
    return report::listColumn(s(field), s(title), mm);
}

// A figure column of the printed list: 16 mm wide, right-aligned, using kPrint unless another
// pattern is given.
report::ListColumn num(const char* field, const char* title, const QString& pattern = kPrint) {
    return report::listColumn(s(field), s(title), 16, report::Align::Right, pattern, true);
}

// "AWAL Kg", "AWAL Pcs": the pair is printed under the caption "AWAL" with the titles "Kg" and
// "Pcs"; the station's receipts and issues further under "PEMASUKAN" and "PENGELUARAN".
QList<report::ListColumn> paired(QList<report::ListColumn> columns) {
    for (report::ListColumn& c : columns) {
        // Splits at the last space, so multi-word captions stay whole. "RETUR G. WARNA Kg" on
        // field IN_RETUR_KG becomes group "PEMASUKAN|RETUR G. WARNA" with title "Kg".
        const int space = c.title.lastIndexOf(QLatin1Char(' '));
        // Only columns with the sum flag are split. A title with no space, or one starting with
        // its only space, is left as it is.
        if (c.sum && space > 0) {
            c.group = c.title.left(space);
            c.title = c.title.mid(space + 1);
            // Receipts and issues of a station under their own caption.
            if (c.field.startsWith(QLatin1String("IN_"))) {
                c.group.prepend(QStringLiteral("PEMASUKAN|"));
            } else if (c.field.startsWith(QLatin1String("OUT_"))) {
                c.group.prepend(QStringLiteral("PENGELUARAN|"));
            }
        }
    }
    return columns;
}

WipPrint print(const char* title, const report::PageSetup& page,
               const QList<report::ListColumn>& columns, WipSignatures signatures) {
    // Orientation follows the page sizes rather than a separate flag. Folio at 330.2 by 215.9 mm
    // therefore counts as landscape.
    return WipPrint{s(title), page.widthMm > page.heightMm, page, paired(columns), signatures};
}

report::PageSetup folioLandscape() {
    // Starts from the A4 landscape setup so its other settings carry over, then replaces only the
    // sheet size.
    report::PageSetup p = report::PageSetup::a4(true);
    p.widthMm = 330.2;
    p.heightMm = 215.9;
    return p;
}

}  // namespace

// Softcone station definition; its two views are filled by server functions and print one monthly
// list each.
WipDefinition softconeWipDefinition() {
    WipDefinition d;
    d.windowClass = QStringLiteral("TInfoRealisasiPOFrm");
    d.station = QStringLiteral("10");
    d.signatureCode = QStringLiteral("L01");
    d.headerSuffix = QStringLiteral(" - LAPORAN PRODUKSI SOFTCONE");

    WipView proses;
    proses.name = QStringLiteral("Dalam Proses");
    proses.header = QStringLiteral("Info WIP Softcones - LAPORAN PRODUKSI SOFTCONE");
    proses.read = QStringLiteral("select * from ivarto_db3.vmutasisoft0");
    proses.fills = {procedure("proc_temp_mutasi_softcone0")};
    proses.keys = itemKeys();
    // Here the kg figures use two decimals and the ball counts use four. Closing figures also take
    // part in the hiding test.
    addPairs(
        proses, kKg2, kKg4,
        {{"AWAL", "AWAL2", "KG", "BALL", "AWAL", Role::Opening},
         {"IN_BON_KG", "IN_BON_BALL", "BON~GREY (KG)", "BON~GREY (BALL)", "PEMASUKAN", Role::In},
         {"IN_RETUR_KG", "IN_RETUR_BALL", "RETUR~GW (KG)", "RETUR~GW (BALL)", "PEMASUKAN",
          Role::In},
         {"IN_KOREKSI_KG", "IN_KOREKSI_BALL", "KOREKSI~(KG)", "KOREKSI~(BALL)", "PEMASUKAN",
          Role::In},
         {"OUT_HASIL_KG", "OUT_HASIL_BALL", "HASIL PROD~(KG)", "HASIL PROD~(BALL)", "PENGELUARAN",
          Role::Out},
         {"OUT_RETUR_KG", "OUT_RETUR_BALL", "RETUR~(KG)", "RETUR~(BALL)", "PENGELUARAN", Role::Out},
         {"OUT_KOREKSI_KG", "OUT_KOREKSI_BALL", "KOREKSI~(KG)", "KOREKSI~(BALL)", "PENGELUARAN",
          Role::Out},
         {"AKHIR", "AKHIR2", "KG", "BALL", "AKHIR", Role::Closing}},
        true);
    proses.exportTitle = QStringLiteral("DALAM PRODUKSI SOFTCONES");
    // The monthly list prints no outgoing-returns columns, although the grid shows that pair.
    proses.monthly =
        print("LAPORAN PRODUKSI SOFTCONE", report::PageSetup::a4(true),
              {text("KD_ITEM", "KODE", 16), text("NAMA_ITEM", "NAMA ITEM", 50),
               num("AWAL", "AWAL Kg"), num("AWAL2", "AWAL Ball"), num("IN_BON_KG", "BON GREY Kg"),
               num("IN_BON_BALL", "BON GREY Ball"), num("IN_RETUR_KG", "RETUR G. WARNA Kg"),
               num("IN_RETUR_BALL", "RETUR G. WARNA Ball"), num("IN_KOREKSI_KG", "KOREKSI Kg"),
               num("IN_KOREKSI_BALL", "KOREKSI Ball"), num("OUT_HASIL_KG", "HASIL PRODUKSI Kg"),
               num("OUT_HASIL_BALL", "HASIL PRODUKSI Ball"), num("OUT_KOREKSI_KG", "KOREKSI Kg"),
               num("OUT_KOREKSI_BALL", "KOREKSI Ball"), num("AKHIR", "AKHIR Kg"),
               num("AKHIR2", "AKHIR Ball")},
              WipSignatures::Production);
    proses.daily = true;

    WipView hasil;
    hasil.name = QStringLiteral("Hasil Proses");
    hasil.header = QStringLiteral("Info WIP Softcones - LAPORAN STOCK SOFTCONE");
    hasil.read = QStringLiteral("select * from ivarto_db3.vmutasisoft1");
    hasil.fills = {procedure("proc_temp_mutasi_softcone1")};
    hasil.keys = itemKeys();
    // Results view: kg figures with four decimals and whole piece counts. Its sums also cover
    // reprocess receipts and issues to reprocessing.
    addPairs(
        hasil, kKg4, kCount,
        {{"AWAL", "AWAL2", "KG", "PCS", "AWAL", Role::Opening},
         {"IN_HASIL_KG", "IN_HASIL_PCS", "HASIL~PROD (KG)", "HASIL PROD~(PCS)", "PEMASUKAN",
          Role::In},
         {"IN_RETUR_KG", "IN_RETUR_PCS", "RETUR~GW (KG)", "RETUR~GW (PCS)", "PEMASUKAN", Role::In},
         {"IN_REPRO_KG", "IN_REPRO_PCS", "REPRO~(KG)", "REPRO~(PCS)", "PEMASUKAN", Role::In},
         {"IN_KOREKSI_KG", "IN_KOREKSI_PCS", "KOREKSI~(KG)", "KOREKSI~(PCS)", "PEMASUKAN",
          Role::In},
         {"OUT_ST_KG", "OUT_ST_PCS", "CELUP~(KG)", "CELUP~(PCS)", "PENGELUARAN", Role::Out},
         {"OUT_PROSES_KG", "OUT_PROSES_PCS", "REPRO~(KG)", "REPRO~(PCS)", "PENGELUARAN", Role::Out},
         {"OUT_KOREKSI_KG", "OUT_KOREKSI_PCS", "KOREKSI~(KG)", "KOREKSI~(PCS)", "PENGELUARAN",
          Role::Out},
         {"AKHIR", "AKHIR2", "KG", "PCS", "AKHIR", Role::Closing}},
        true);
    hasil.exportTitle = QStringLiteral("HASIL PRODUKSI SOFTCONES");
    hasil.monthly = print("LAPORAN STOCK SOFTCONE", report::PageSetup::a4(true),
                          {text("KD_ITEM", "KODE", 16),
                           text("NAMA_ITEM", "NAMA ITEM", 45),
                           num("AWAL", "AWAL Kg"),
                           num("AWAL2", "AWAL Pcs"),
                           num("IN_HASIL_KG", "PROD SOFTCONE Kg"),
                           num("IN_HASIL_PCS", "PROD SOFTCONE Pcs"),
                           num("IN_RETUR_KG", "RETUR G. WARNA Kg"),
                           num("IN_RETUR_PCS", "RETUR G. WARNA Pcs"),
                           num("IN_REPRO_KG", "PROSES ULANG Kg"),
                           num("IN_REPRO_PCS", "PROSES ULANG Pcs"),
                           num("IN_KOREKSI_KG", "KOREKSI Kg"),
                           num("IN_KOREKSI_PCS", "KOREKSI Pcs"),
                           num("OUT_ST_KG", "PROSES CELUP Kg"),
                           num("OUT_ST_PCS", "PROSES CELUP Pcs"),
                           num("OUT_PROSES_KG", "KELUAR PROSES Kg"),
                           num("OUT_PROSES_PCS", "KELUAR PROSES Pcs"),
                           num("OUT_KOREKSI_KG", "KOREKSI Kg"),
                           num("OUT_KOREKSI_PCS", "KOREKSI Pcs"),
                           num("AKHIR", "AKHIR Kg"),
                           num("AKHIR2", "AKHIR Pcs")},
                          WipSignatures::Production);
    hasil.daily = true;

    // Views are copied in, in display order: index 0 is in process and index 1 is results.
    d.views = {proses, hasil};
    return d;
}

namespace {

// The dyeing results per colour or per batch: the window's own fill of the work table, with
// the same kinds of movement as the per-construction procedure so that the three groupings
// add up to the same stock. The opening is what the batches held before the period (the
// batches in process then from their own rows, the others from their running totals) and only
// the period's ledger rows are read, so a month costs the same anywhere in the history.
QString dyeingOwnFill(bool perBatch) {
    // When rows are not per batch, every row gets the constant 'ALL' in no_batch. Without
    // k.no_batch in the grouping, the batches of one item and colour collapse into one row.
    const QString batch = perBatch ? QStringLiteral("k.no_batch") : QStringLiteral("'ALL'");
    // Each figure is a filtered sum over one kind of movement, divided by :vrasio. Issues are
    // negated, so they are stored positive while other corrections ('lain') keep their sign. The
    // union's second branch takes its column names (kol, kg, pcs) from the first branch, as SQL
    // unions do. The period runs from the start of :vsysdate's day to before the day after
    // :vsysdate2, so the end date is included whole. The colour shown is the colour table's name,
    // or the raw colour code when there is no match.
    return QStringLiteral(
               "insert into ivarto_db3.vinfomutasicelup\n"
               " (kd_item, kd_jns_item, nama_item, kd_satuan, satuan, awal1, awal2, koreksi1,\n"
               "  koreksi2, masuk1, masuk2, repro1, repro2, masuk3, masuk4, keluar1, keluar2,\n"
               "  keluar3, keluar4, kd_sub_kel, warna, no_batch, keluar5, keluar6)\n"
               "select a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan,\n"
               " coalesce(sum(k.kg) filter (where k.kol = 'awal'), 0) / :vrasio,\n"
               " coalesce(sum(k.pcs) filter (where k.kol = 'awal'), 0) / :vrasio,\n"
               " coalesce(sum(k.kg) filter (where k.kol = 'koreksi'), 0) / :vrasio,\n"
               " coalesce(sum(k.pcs) filter (where k.kol = 'koreksi'), 0) / :vrasio,\n"
               " coalesce(sum(k.kg) filter (where k.kol = 'masuk'), 0) / :vrasio,\n"
               " coalesce(sum(k.pcs) filter (where k.kol = 'masuk'), 0) / :vrasio,\n"
               " 0, 0, 0, 0,\n"
               " -coalesce(sum(k.kg) filter (where k.kol = 'keluar'), 0) / :vrasio,\n"
               " -coalesce(sum(k.pcs) filter (where k.kol = 'keluar'), 0) / :vrasio,\n"
               " 0, 0, a.kd_sub_kel, coalesce(c.warna, k.kd_warna), ") +
           batch +
           QStringLiteral(
               ",\n"
               " coalesce(sum(k.kg) filter (where k.kol = 'lain'), 0) / :vrasio,\n"
               " coalesce(sum(k.pcs) filter (where k.kol = 'lain'), 0) / :vrasio\n"
               "from (select b.kd_item, b.kd_warna, b.no_batch, 'awal' as kol,\n"
               "             b.qty_in - b.qty_out as kg, b.qty_in2 - b.qty_out2 as pcs\n"
               "        from ivarto_db3.stok_batch_sebelum(:kd_jns_item, 'LOKASI',\n"
               "                 date_trunc('day', :vsysdate::timestamp)) b\n"
               "       where b.jns_lokasi = 'LOKASI'\n"
               "      union all\n"
               "      select s.kd_item, s.kd_warna, s.no_batch,\n"
               "             case when s.kd_transaksi = '792' then 'masuk'\n"
               "                  when s.kd_transaksi = '795' then 'keluar'\n"
               "                  when s.kd_transaksi = '797'\n"
               "                       or (s.kd_transaksi = '804' and s.jns_koreksi in\n"
               "                           ('PROSES ULANG', 'KELUAR PROSES', 'LAINNYA')) then "
               "'lain'\n"
               "                  else 'koreksi' end,\n"
               "             s.qty_in - s.qty_out, s.qty_in2 - s.qty_out2\n"
               "        from ivarto_db3.vkartu_stok s\n"
               "       where s.kd_lokasi = :kd_jns_item and s.jns_lokasi = 'LOKASI'\n"
               "         and s.tgl >= date_trunc('day', :vsysdate::timestamp)\n"
               "         and s.tgl < date_trunc('day', :vsysdate2::timestamp) + interval '1 day') "
               "k\n"
               "join ivarto_db3.vitemall a on a.kd_item = k.kd_item\n"
               "left join ivarto_db3.vi_warna_baru_2017 c on c.kd_warna = k.kd_warna\n"
               "group by a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan,\n"
               "         a.kd_sub_kel, coalesce(c.warna, k.kd_warna)") +
           (perBatch ? QStringLiteral(", k.no_batch") : QString());
}

// Every dyeing fill binds the item kind "21" and a ratio of 1, so the own fill's divisions by
// :vrasio leave the figures unchanged.
WipFill dyeingFill(const QString& sql, bool withSecondKind = false) {
    WipFill f{sql,
              {{QStringLiteral("kd_jns_item"), db::Param(QStringLiteral("21"))},
               {QStringLiteral("vrasio"), db::Param(1, db::ParamType::Number)}}};
    // Only the in-process fill of the dyeing station, whose server function takes a second item
    // kind, asks for this.
    if (withSecondKind) {
        f.params.append({QStringLiteral("kd_jns_item2"), db::Param(QStringLiteral("10"))});
    }
    return f;
}

void dyeingFigures(WipView& v, bool results) {
    // Opening first and closing last. The movement pairs between them differ by view, and every kg
    // figure is titled "Kg" and every count "Pcs" under its group caption.
    v.figures = {{QStringLiteral("AWAL1"), QStringLiteral("Kg"), QStringLiteral("AWAL"), kKg4},
                 {QStringLiteral("AWAL2"), QStringLiteral("Pcs"), QStringLiteral("AWAL"), kCount}};
    // Adds a kg and count figure under one caption, with the patterns of the opening pair.
    auto pair = [&](const char* kg, const char* count, const char* group) {
        v.figures.push_back({s(kg), QStringLiteral("Kg"), s(group), kKg4});
        v.figures.push_back({s(count), QStringLiteral("Pcs"), s(group), kCount});
    };
    if (results) {
        pair("MASUK1", "MASUK2", "HASIL CELUP~(Masuk)");
        pair("REPRO1", "REPRO2", "HASIL CELUP~(Reproses)");
        pair("KELUAR1", "KELUAR2", "KE PENGERINGAN~(Keluar)");
        pair("KELUAR5", "KELUAR6", "KE LAINNYA~(Keluar)");
        pair("KOREKSI1", "KOREKSI2", "LAINNYA");
    } else {
        pair("MASUK1", "MASUK2", "DARI SOFTCONES~(Masuk)");
        pair("KELUAR1", "KELUAR2", "HASIL CELUP~(Keluar)");
        pair("KELUAR5", "KELUAR6", "KE LAINNYA~(Keluar)");
        pair("KOREKSI1", "KOREKSI2", "KOREKSI");
    }
    // The sums below cover REPRO1 and REPRO2 in both views, though only the results view shows
    // them. For example, opening 100, in 40, reprocess 0, correction −2, to others −5 and to
    // drying 30 gives a closing of 103.
    pair("AKHIR1", "AKHIR2", "AKHIR");
    // Corrections leaving to other uses arrive signed (negative), so they are added.
    v.sums = {{QStringLiteral("AKHIR1"),
               {QStringLiteral("AWAL1"), QStringLiteral("MASUK1"), QStringLiteral("REPRO1"),
                QStringLiteral("KOREKSI1"), QStringLiteral("KELUAR5")},
               {QStringLiteral("KELUAR1")}},
              {QStringLiteral("AKHIR2"),
               {QStringLiteral("AWAL2"), QStringLiteral("MASUK2"), QStringLiteral("REPRO2"),
                QStringLiteral("KOREKSI2"), QStringLiteral("KELUAR6")},
               {QStringLiteral("KELUAR2")}}};
    // Only the kg fields are listed for the hiding test, so the piece counts do not take part in
    // it.
    v.hide = {{QStringLiteral("AWAL1"), QStringLiteral("MASUK1"), QStringLiteral("KELUAR1"),
               QStringLiteral("KELUAR5"), QStringLiteral("KOREKSI1"), QStringLiteral("AKHIR1")},
              true};
}

}  // namespace

// Dyeing station definition: both views read one work table, and the results view can be grouped
// per construction, per colour or per batch.
WipDefinition dyeingWipDefinition() {
    WipDefinition d;
    d.windowClass = QStringLiteral("TInfoWIPCelupFrm");
    d.station = QStringLiteral("21");
    d.signatureCode = QStringLiteral("L02");
    d.accessHours = true;
    d.checkPeriod = true;
    d.design = true;
    d.exportView = 1;
    // The stock card of a row is opened on the row's KD_ITEM and starts from its AWAL1 and AWAL2
    // figures.
    d.cardItem = QStringLiteral("KD_ITEM");
    d.cardOpeningKg = QStringLiteral("AWAL1");
    d.cardOpeningPieces = QStringLiteral("AWAL2");

    WipView proses;
    proses.name = QStringLiteral("Dalam Proses");
    proses.read = QStringLiteral("select * from ivarto_db3.vinfomutasicelup");
    // The in-process fill is a single server function taking both item kinds and the ratio.
    proses.fills = {
        dyeingFill(QStringLiteral("select ivarto_db3.proc_celup2(:vsysdate, :vsysdate2, "
                                  ":kd_jns_item, :kd_jns_item2, :vrasio)"),
                   true)};
    proses.keys = itemKeys();
    dyeingFigures(proses, false);
    proses.exportTitle = QStringLiteral("HASIL PRODUKSI CELUP");

    WipView hasil;
    hasil.name = QStringLiteral("Hasil Proses");
    // Same work table as the in-process view; what fills it decides what is read back.
    hasil.read = proses.read;
    // One fill per grouping, listed below in the same order. Per construction uses the server
    // function, while per colour and per batch use the insert from dyeingOwnFill.
    hasil.groupings = {QStringLiteral("PER KONSTRUKSI"), QStringLiteral("PER WARNA"),
                       QStringLiteral("PER BATCH")};
    hasil.fills = {
        dyeingFill(QStringLiteral(
            "select ivarto_db3.proc_celup(:vsysdate, :vsysdate2, :kd_jns_item, :vrasio)")),
        dyeingFill(dyeingOwnFill(false)), dyeingFill(dyeingOwnFill(true))};
    hasil.keys = itemKeys();
    // Colour and batch keys follow the item keys. Per construction and per colour fills leave
    // no_batch as the server or 'ALL' writes it.
    hasil.keys << ui::GridColumn(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 20, true)
               << ui::GridColumn(QStringLiteral("NO_BATCH"), QStringLiteral("NO BATCH"), 14, true);
    dyeingFigures(hasil, true);
    hasil.exportTitle = QStringLiteral("HASIL PRODUKSI CELUP");
    // The results' stock lies in the stock places; the card of a row shows their lines alone.
    hasil.cardPlaceKind = QStringLiteral("LOKASI");

    // One monthly layout shared by both views: item, opening, receipts, reprocess, to drying,
    // corrections and closing, in kg and pieces.
    const QList<report::ListColumn> monthly = {text("KD_ITEM", "KODE", 16),
                                               text("NAMA_ITEM", "NAMA ITEM", 50),
                                               num("AWAL1", "AWAL Kg"),
                                               num("AWAL2", "AWAL Pcs"),
                                               num("MASUK1", "HASIL PRODUKSI Kg"),
                                               num("MASUK2", "HASIL PRODUKSI Pcs"),
                                               num("REPRO1", "REPROSES Kg"),
                                               num("REPRO2", "REPROSES Pcs"),
                                               num("KELUAR1", "KE PENGERINGAN Kg"),
                                               num("KELUAR2", "KE PENGERINGAN Pcs"),
                                               num("KOREKSI1", "KOREKSI Kg"),
                                               num("KOREKSI2", "KOREKSI Pcs"),
                                               num("AKHIR1", "AKHIR Kg"),
                                               num("AKHIR2", "AKHIR Pcs")};
    // Daily layout, keyed by yarn name, colour and batch. Its counts are titled "Spring" and
    // printed with kPrintCount.
    const QList<report::ListColumn> daily = {text("NAMA_ITEM", "BENANG", 45),
                                             text("WARNA", "WARNA", 20),
                                             text("NO_BATCH", "BATCH", 14),
                                             num("AWAL1", "AWAL Kg"),
                                             num("AWAL2", "AWAL Spring", kPrintCount),
                                             num("MASUK1", "PRODUKSI Kg"),
                                             num("MASUK2", "PRODUKSI Spring", kPrintCount),
                                             num("REPRO1", "REPROSES Kg"),
                                             num("REPRO2", "REPROSES Spring", kPrintCount),
                                             num("KOREKSI1", "LAINNYA Kg"),
                                             num("KOREKSI2", "LAINNYA Spring", kPrintCount),
                                             num("AKHIR1", "AKHIR Kg"),
                                             num("AKHIR2", "AKHIR Spring", kPrintCount)};
    // Both views get the same monthly list on folio and the same daily list on A4, with different
    // signature sets.
    for (WipView* v : {&proses, &hasil}) {
        v->monthly = print("LAPORAN STOK PENCELUPAN", folioLandscape(), monthly,
                           WipSignatures::DyeingMonthly);
        v->dailyList = print("LAPORAN WIP PENCELUPAN", report::PageSetup::a4(), daily,
                             WipSignatures::DyeingDaily);
    }
    d.views = {proses, hasil};
    return d;
}

// Drying station definition: two views filled by server functions, each with its own monthly list.
WipDefinition dryingWipDefinition() {
    WipDefinition d;
    d.windowClass = QStringLiteral("TInfoWIPPengeringanFrm");
    d.station = QStringLiteral("22");
    d.signatureCode = QStringLiteral("L03");
    d.headerSuffix = QStringLiteral(" - LAPORAN STOCK CELUP");
    d.hideAtStart = false;
    d.saveLayout = false;
    d.design = true;
    d.exportHtml = true;
    // The card of a drying row starts from the row's own opening figures.
    d.cardItem = QStringLiteral("KD_ITEM");
    d.cardOpeningKg = QStringLiteral("AWAL_KG");
    d.cardOpeningPieces = QStringLiteral("AWAL_PCS");

    WipView proses;
    proses.name = QStringLiteral("Dalam Proses");
    proses.header = QStringLiteral("Info WIP Pengeringan - LAPORAN STOCK CELUP");
    proses.read = QStringLiteral("select * from ivarto_db3.vmutasikering0");
    proses.fills = {procedure("proc_temp_mutasi_pengering0")};
    proses.keys = itemKeys();
    // Closing figures stay out of the hiding test here, unlike softcone.
    addPairs(
        proses, kKg4, kCount,
        {{"AWAL_KG", "AWAL_PCS", "KG", "PCS", "AWAL", Role::Opening},
         {"IN_ST_KG", "IN_ST_PCS", "Hasil~Prod (Kg)", "Hasil~Prod (Pcs)", "PEMASUKAN", Role::In},
         {"IN_REPRO_KG", "IN_REPRO_PCS", "Reproses~(Kg)", "Reproses~(Pcs)", "PEMASUKAN", Role::In},
         {"OUT_HP_KG", "OUT_HP_PCS", "Ke Pengering~(Kg)", "Ke Pengering~(Pcs)", "PENGELUARAN",
          Role::Out},
         {"OUT_KOREKSI_KG", "OUT_KOREKSI_PCS", "Koreksi~(Kg)", "Koreksi~(Pcs)", "PENGELUARAN",
          Role::Out},
         {"AKHIR_KG", "AKHIR_PCS", "KG", "PCS", "AKHIR", Role::Closing}},
        false);
    proses.monthly =
        print("LAPORAN STOCK CELUP", report::PageSetup::a4(true),
              {text("KD_ITEM", "KODE", 16), text("NAMA_ITEM", "NAMA ITEM", 55),
               num("AWAL_KG", "AWAL Kg"), num("AWAL_PCS", "AWAL Pcs"),
               num("IN_ST_KG", "HASIL PRODUKSI Kg"), num("IN_ST_PCS", "HASIL PRODUKSI Pcs"),
               num("IN_REPRO_KG", "RE PROSES Kg"), num("IN_REPRO_PCS", "RE PROSES Pcs"),
               num("OUT_HP_KG", "KE PENGERINGAN Kg"), num("OUT_HP_PCS", "KE PENGERINGAN Pcs"),
               num("OUT_KOREKSI_KG", "KOREKSI Kg"), num("OUT_KOREKSI_PCS", "KOREKSI Pcs"),
               num("AKHIR_KG", "AKHIR Kg"), num("AKHIR_PCS", "AKHIR Pcs")},
              WipSignatures::Production);
    proses.daily = true;

    WipView hasil;
    hasil.name = QStringLiteral("Hasil Proses");
    hasil.header = QStringLiteral("Info WIP Pengeringan - LAPORAN PRODUKSI CONEDYEING");
    hasil.read = QStringLiteral("select * from ivarto_db3.vmutasikering1");
    // Like the dyeing results, this view's stock card is limited to the "LOKASI" place kind.
    hasil.cardPlaceKind = QStringLiteral("LOKASI");
    hasil.fills = {procedure("proc_temp_mutasi_pengering1")};
    hasil.keys = itemKeys();
    // Results view: pieces come in from the dryer and corrections, and go out to the colour store,
    // reprocessing and corrections. AKHIR_KG = AWAL_KG + IN_HP_KG + IN_KOREKSI_KG − OUT_ST_KG −
    // OUT_REPRO_KG − OUT_KOREKSI_KG.
    addPairs(hasil, kKg4, kCount,
             {{"AWAL_KG", "AWAL_PCS", "Kg", "Pcs", "AWAL", Role::Opening},
              {"IN_HP_KG", "IN_HP_PCS", "Hasil~Pengering (Kg)", "Hasil~Pengering (Pcs)",
               "PEMASUKAN", Role::In},
              {"IN_KOREKSI_KG", "IN_KOREKSI_PCS", "Koreksi~(Kg)", "Koreksi~(Pcs)", "PEMASUKAN",
               Role::In},
              {"OUT_ST_KG", "OUT_ST_PCS", "Ke G.Warna~(Kg)", "Ke G.Warna~(Pcs)", "PENGELUARAN",
               Role::Out},
              {"OUT_REPRO_KG", "OUT_REPRO_PCS", "Reproses~(Kg)", "Reproses~(Pcs)", "PENGELUARAN",
               Role::Out},
              {"OUT_KOREKSI_KG", "OUT_KOREKSI_PCS", "Koreksi~(Kg)", "Koreksi~(Pcs)", "PENGELUARAN",
               Role::Out},
              {"AKHIR_KG", "AKHIR_PCS", "Kg", "Pcs", "AKHIR", Role::Closing}},
             false);
    // The reprocess pair prints the outgoing reprocess figures, kg and count alike.
    hasil.monthly =
        print("LAPORAN PRODUKSI CONEDYEING", report::PageSetup::a4(true),
              {text("KD_ITEM", "KODE", 16), text("NAMA_ITEM", "NAMA ITEM", 55),
               num("AWAL_KG", "AWAL Kg"), num("AWAL_PCS", "AWAL Pcs"),
               num("IN_HP_KG", "KE PENGERINGAN Kg"), num("IN_HP_PCS", "KE PENGERINGAN Pcs"),
               num("IN_KOREKSI_KG", "KOREKSI Kg"), num("IN_KOREKSI_PCS", "KOREKSI Pcs"),
               num("OUT_ST_KG", "KE GD.WARNA Kg"), num("OUT_ST_PCS", "KE GD.WARNA Pcs"),
               num("OUT_REPRO_KG", "PROSES ULANG Kg"), num("OUT_REPRO_PCS", "PROSES ULANG Pcs"),
               num("AKHIR_KG", "AKHIR Kg"), num("AKHIR_PCS", "AKHIR Pcs")},
              WipSignatures::Production);
    hasil.daily = true;

    d.views = {proses, hasil};
    return d;
}

}  // namespace reports
