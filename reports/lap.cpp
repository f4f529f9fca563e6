/*
 * Builds the four department report definitions and runs them against the server. Each
 * LapDefinition holds one or more LapTab descriptions, and lapDefinition hands out one shared
 * instance per kind. defineLapFields gives each result set its stored and calculated fields. A
 * LapReport owns the result sets: run calls a tab's fill procedure for the period, reopens the
 * list with the tab's current order, then formats footer sums for every tab on that result set.
 * Export tables and file names come from the same tab data and the footers of the last run.
 */
#include "reports/lap.h"

#include "core/dmfrm.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/outputcontroller.h"
#include "documents/period.h"
#include "format/number.h"

namespace reports {

namespace {

// Display patterns: kKg and kPcs serve the grid's quantity fields (kKg also the BOP footers and
// calculated fields), kMut the mutation fields, and the two Sum patterns the footers of the
// production and issue tabs.
const QString kKg = QStringLiteral("#,0.0000;(#,0.0000);-");
const QString kPcs = QStringLiteral("#,0;(#,0);-");
const QString kMut = QStringLiteral("#,0.00;(#,0.00);-");
const QString kKgSum = QStringLiteral("0.00,0;(0.00,0);-");
const QString kPcsSum = QStringLiteral("0,0;(0,0);-");

// Builds a grid column from Latin-1 literals; an omitted group leaves the group title empty, so
// the column stands alone in the header.
ui::GridColumn col(const char* field, const char* title, int width, const char* group = "") {
    ui::GridColumn c{QString::fromLatin1(field), QString::fromLatin1(title), width, true};
    c.group = QString::fromLatin1(group);
    return c;
}

// A kg / pieces pair under one group title.
void pair(ui::GridColumns& cols, const char* kg, const char* pcs, const char* group) {
    // Kg is 12 wide and Pcs 8, both under the same group so the grid draws one group title over
    // the pair.
    cols << col(kg, "Kg", 12, group) << col(pcs, "Pcs", 8, group);
}

// Upper-cases each name because footers and patterns are keyed by upper-case field names, e.g.
// "tot_kg" becomes "TOT_KG".
QStringList fields(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << QString::fromLatin1(n).toUpper();
    return out;
}

// List query shared by the CELUP and Gudang Warna mutation tabs: a row stays if any of its
// opening, seven in, seven out or closing quantities is non-zero; :porder takes the tab's order
// when the list opens.
const char* const kMutAll =
    "select * from ivarto_db3.lap_mut_stok_p1 where qtyawal <> 0 or qty1m <> 0 or qty2m <> 0 or "
    "qty3m <> 0 or qty4m <> 0 or qty5m <> 0 or qty6m <> 0 or qty7m <> 0 or qty1k <> 0 or "
    "qty2k <> 0 or qty3k <> 0 or qty4k <> 0 or qty5k <> 0 or qty6k <> 0 or qty7k <> 0 or "
    "qtyakhir <> 0 :porder";

// Server footer query for a mutation tab over the whole work table; e.g. mutSumSql(2, 1) selects
// sum(qtyawal), sum(qty1m), sum(qty2m), sum(qty1k) and sum(qtyakhir), each aliased to its own
// column name.
QString mutSumSql(int in, int out) {
    QStringList parts{QStringLiteral("sum(qtyawal) as qtyawal")};
    for (int i = 1; i <= in; ++i) parts << QStringLiteral("sum(qty%1m) as qty%1m").arg(i);
    for (int i = 1; i <= out; ++i) parts << QStringLiteral("sum(qty%1k) as qty%1k").arg(i);
    parts << QStringLiteral("sum(qtyakhir) as qtyakhir");
    return QStringLiteral("select ") + parts.join(QStringLiteral(", ")) +
           QStringLiteral(" from ivarto_db3.lap_mut_stok_p1");
}

// Same columns as mutSumSql, upper-cased and in the same order, so every server sum matches a
// footer field; mutSumFields(6, 7) yields 15 names.
QStringList mutSumFields(int in, int out) {
    QStringList f{QStringLiteral("QTYAWAL")};
    for (int i = 1; i <= in; ++i) f << QStringLiteral("QTY%1M").arg(i);
    for (int i = 1; i <= out; ++i) f << QStringLiteral("QTY%1K").arg(i);
    f << QStringLiteral("QTYAKHIR");
    return f;
}

// Gives every field the same footer pattern; a repeated field name keeps a single entry.
QHash<QString, QString> allPatterns(const QStringList& fs, const QString& pattern) {
    QHash<QString, QString> out;
    for (const QString& f : fs) out.insert(f, pattern);
    return out;
}

// Assembles a mutation tab: ordered by construction name, footers summed on the server for the
// given in and out counts, every footer in kMut, and the marked-up export title.
LapTab mutTab(const char* caption, const char* fill, const char* list, ui::GridColumns columns,
              int in, int out, const char* name, const char* title, int dataset) {
    LapTab t;
    t.caption = QString::fromLatin1(caption);
    t.fillSql = QString::fromLatin1(fill);
    t.listSql = QString::fromLatin1(list);
    t.defaultOrder = db::SqlFragment::fixed(" order by nama_konstruksi");
    t.columns = std::move(columns);
    t.sumFields = mutSumFields(in, out);
    t.serverSumSql = mutSumSql(in, out);
    t.footerPatterns = allPatterns(t.sumFields, kMut);
    t.dataset = dataset;
    t.exportName = QString::fromLatin1(name);
    t.exportTitle = QString::fromLatin1(title);
    t.markupTitle = true;
    return t;
}

// Production report: a main tab and a BOP Softcone tab, both reading result set 0, with no
// access-hours check.
LapDefinition buildProduksi() {
    LapDefinition d{LapKind::Produksi, QStringLiteral("TLapProduksiFrm"), {}, 1, false};
    LapTab lap;
    lap.caption = QStringLiteral("Lap Produksi");
    // Fills the work table for the period; run binds both parameters as dates.
    lap.fillSql = QStringLiteral("select ivarto_db3.proc_lap_produksi(:vsysdate, :vsysdate2)");
    lap.listSql = QStringLiteral(
        "select * from ivarto_db3.lap_produksi where qty1 <> 0 or qty2 <> 0 or qty3 <> 0 or "
        "qty4 <> 0 or qty5 <> 0 or qty6 <> 0 or qty7 <> 0 or qty8 <> 0 :porder");
    lap.defaultOrder = db::SqlFragment::fixed(" order by nama_item");
    lap.columns << col("NAMA_ITEM", "NAMA ITEM", 30);
    pair(lap.columns, "QTY1", "QTY2", "HASIL SOFTCONE");
    pair(lap.columns, "QTY3", "QTY4", "HASIL MESIN~CELUP");
    pair(lap.columns, "QTY9", "QTY10", "HSL CELUP~REPROSES");
    pair(lap.columns, "QTY5", "QTY6", "HASIL MESIN~PENGERING");
    pair(lap.columns, "QTY7", "QTY8", "HASIL DEPT DYEING~(Serah Terima ke Gudang Warna)");
    // Ten footers although the grid shows the pairs in the order 1-4, 9-10, 5-8; the footer hash
    // is keyed by name, so order does not matter for lookup.
    lap.sumFields =
        fields({"qty1", "qty2", "qty3", "qty4", "qty5", "qty6", "qty7", "qty8", "qty9", "qty10"});
    // Odd quantity columns are kg and even ones pieces: "QTY9" gives n = 9 and kKgSum, "QTY10"
    // gives 10 and kPcsSum. serverSumSql stays empty here, so these footers sum the listed rows.
    for (const QString& f : lap.sumFields) {
        const int n = f.mid(3).toInt();
        lap.footerPatterns.insert(f, n % 2 ? kKgSum : kPcsSum);
    }
    lap.exportName = QString();
    lap.exportTitle = QStringLiteral("LAPORAN PRODUKSI DEPT DYEING");
    // The BOP tab starts as a copy of the main tab, inheriting its fill and list queries, order,
    // export title and result set; only caption, columns, sums and patterns are replaced below.
    LapTab bop = lap;
    bop.caption = QStringLiteral("BOP Softcone");
    bop.columns = {col("NAMA_ITEM", "NAMA ITEM", 30), col("QTY1", "Kg", 12),
                   col("SC_BALE", "Ball", 12), col("SC_BALE_MTR", "Ball~per Meter", 12),
                   col("SC_PROD_BALE_MTR", "Produksi~per Meter", 14)};
    // Only QTY1 comes from the server; SC_BALE and SC_PROD_BALE_MTR are calculated fields, so
    // fillFooters sums them over the listed rows.
    bop.sumFields = fields({"qty1", "sc_bale", "sc_prod_bale_mtr"});
    bop.serverSumSql = QStringLiteral("select sum(qty1) as qty1 from ivarto_db3.lap_produksi");
    bop.footerPatterns = allPatterns(bop.sumFields, kKg);
    d.tabs = {lap, bop};
    return d;
}

// Issue report: one tab, with the access-hours check switched on by the last initializer.
LapDefinition buildKeluarGW() {
    LapDefinition d{LapKind::KeluarGW, QStringLiteral("TLapKeluarGWFrm"), {}, 1, true};
    LapTab t;
    t.caption = QStringLiteral("Laporan Pengeluaran");
    t.fillSql = QStringLiteral("select ivarto_db3.proc_lap_keluargw(:vsysdate, :vsysdate2)");
    t.listSql = QStringLiteral(
        "select * from ivarto_db3.lap_keluargw where qty1 <> 0 or qty2 <> 0 or qty3 <> 0 or "
        "qty4 <> 0 or qty5 <> 0 or qty6 <> 0 or qty7 <> 0 or qty8 <> 0 :porder");
    t.defaultOrder = db::SqlFragment::fixed(" order by nama_item");
    t.columns << col("NAMA_ITEM", "NAMA ITEM", 30);
    pair(t.columns, "QTY1", "QTY2", "KE PERSIAPAN");
    pair(t.columns, "QTY3", "QTY4", "KE TENUN");
    pair(t.columns, "QTY5", "QTY6", "KE MITRA");
    pair(t.columns, "QTY7", "QTY8", "KE JAHIT / FINISHING");
    t.columns << col("TOT_KG", "KG", 12, "TOTAL") << col("TOT_PCS", "PCS", 8, "TOTAL");
    t.sumFields = fields(
        {"qty1", "qty2", "qty3", "qty4", "qty5", "qty6", "qty7", "qty8", "tot_kg", "tot_pcs"});
    // TOT_KG and TOT_PCS exist only as calculated fields, so the server query rebuilds them with
    // coalesce, matching the client where null counts as zero.
    t.serverSumSql = QStringLiteral(
        "select sum(qty1) as qty1, sum(qty2) as qty2, sum(qty3) as qty3, sum(qty4) as qty4, "
        "sum(qty5) as qty5, sum(qty6) as qty6, sum(qty7) as qty7, sum(qty8) as qty8, "
        "sum(coalesce(qty1,0)+coalesce(qty3,0)+coalesce(qty5,0)+coalesce(qty7,0)) as tot_kg, "
        "sum(coalesce(qty2,0)+coalesce(qty4,0)+coalesce(qty6,0)+coalesce(qty8,0)) as tot_pcs "
        "from ivarto_db3.lap_keluargw");
    // TOT_KG and odd QTY fields take the kg pattern; TOT_PCS fails both tests and takes the piece
    // pattern.
    for (const QString& f : t.sumFields) {
        const bool kg = f == QStringLiteral("TOT_KG") ||
                        (f.startsWith(QStringLiteral("QTY")) && f.mid(3).toInt() % 2);
        t.footerPatterns.insert(f, kg ? kKgSum : kPcsSum);
    }
    // exportName stays empty and markupTitle false, so exportFileName uses the caller's header
    // text and this title is exported as is.
    t.exportTitle = QStringLiteral("LAPORAN PENGELUARAN GUDANG WARNA");
    d.tabs = {t};
    return d;
}

// The first three columns shared by every mutation tab; only the first title differs.
ui::GridColumns mutHead(const char* first) {
    return {col("NAMA_KONSTRUKSI", first, 30), col("SATUAN", "SATUAN", 8),
            col("QTYAWAL", "AWAL", 12)};
}

// Two tabs on two separate result sets, so running one tab never replaces the other's rows or
// footers.
LapDefinition buildMutDyeing() {
    LapDefinition d{LapKind::MutStokDyeing, QStringLiteral("TLapMutStokDyeingFrm"), {}, 2, false};
    ui::GridColumns sc = mutHead("KONSTRUKSI");
    sc << col("QTY1M", "GUDANG~BENANG GREY", 12, "PEMASUKAN")
       << col("QTY2M", "KOREKSI~MASUK", 12, "PEMASUKAN")
       << col("QTY3M", "PROSES~ULANG", 12, "PEMASUKAN")
       << col("QTY4M", "RETURN~GUDANG WARNA", 12, "PEMASUKAN")
       << col("QTY1K", "CELUP", 12, "PENGELUARAN")
       << col("QTY2K", "KELUAR~PROSES KE GW", 12, "PENGELUARAN")
       << col("QTY3K", "KOREKSI~KELUAR", 12, "PENGELUARAN") << col("QTYAKHIR", "AKHIR", 12);
    // The CELUP grid shows only QTY1M, QTY5M, QTY1K, QTY2K and QTY5K, while its footers cover in
    // and out 1 to 5.
    ui::GridColumns cl = mutHead("KONSTRUKSI");
    cl << col("QTY1M", "SOFTCONE", 12, "PEMASUKAN")
       << col("QTY5M", "KOREKSI~MASUK", 12, "PEMASUKAN")
       << col("QTY1K", "GUDANG WARNA", 12, "PENGELUARAN")
       << col("QTY2K", "PROSES ULANG", 12, "PENGELUARAN")
       << col("QTY5K", "KOREKSI~KELUAR", 12, "PENGELUARAN") << col("QTYAKHIR", "AKHIR", 12);
    // The SOFTCONE list applies trunc to the opening and closing quantities before the zero test,
    // so a row whose only figures are fractions below one there is dropped; CELUP uses kMutAll.
    d.tabs = {
        mutTab("Laporan Mutasi Stok SOFTCONE",
               "select ivarto_db3.proc_lap_mut_stok_p1_sc(:vsysdate, :vsysdate2)",
               "select * from ivarto_db3.lap_mut_stok_p1 where trunc(qtyawal) <> 0 or qty1m <> 0 "
               "or qty2m <> 0 or qty3m <> 0 or qty4m <> 0 or qty1k <> 0 or qty2k <> 0 or "
               "qty3k <> 0 or trunc(qtyakhir) <> 0 :porder",
               sc, 5, 5, "Laporan Mutasi Stok Softcone ",
               "LAPORAN MUTASI STOK SOFTCONE DEPT DYEING", 0),
        mutTab("Laporan Mutasi Stok CELUP",
               "select ivarto_db3.proc_lap_mut_stok_p1_cl(:vsysdate, :vsysdate2)", kMutAll, cl, 5,
               5, "Laporan Mutasi Stok Celup ", "LAPORAN MUTASI STOK CELUP DEPT DYEING", 1)};
    return d;
}

// Gudang Warna mutation: one tab on result set 0, with footers for six in and seven out columns.
LapDefinition buildMutGW() {
    LapDefinition d{LapKind::MutStokGW, QStringLiteral("TLapMutStokGWFrm"), {}, 1, false};
    ui::GridColumns c = mutHead("JENIS BENANG");
    c << col("QTY1M", "PENCELUPAN", 12, "PEMASUKAN")
      << col("QTY2M", "GUDANG BENANG GREY~DAN DOUBLING", 14, "PEMASUKAN")
      << col("QTY3M", "RETUR~DARI MITRA", 12, "PEMASUKAN")
      << col("QTY4M", "RETUR~DARI PERSIAPAN", 12, "PEMASUKAN")
      << col("QTY5M", "JASA~KELOS", 12, "PEMASUKAN")
      << col("QTY6M", "KOREKSI~MASUK", 12, "PEMASUKAN")
      << col("QTY1K", "PERSIAPAN", 12, "PENGELUARAN")
      << col("QTY2K", "PERTENUNAN", 12, "PENGELUARAN")
      << col("QTY3K", "WO/~KEMITRAAN", 12, "PENGELUARAN")
      << col("QTY4K", "RETUR~KE CELUP", 12, "PENGELUARAN")
      << col("QTY5K", "KE JAHIT/ FINISHING/~DESAIN/ DOUBLING", 16, "PENGELUARAN")
      << col("QTY6K", "JASA~KELOS", 12, "PENGELUARAN")
      << col("QTY7K", "KOREKSI~KELUAR", 12, "PENGELUARAN") << col("QTYAKHIR", "AKHIR", 12);
    d.tabs = {mutTab("Laporan Mutasi Stok Gudang Warna",
                     "select ivarto_db3.proc_lap_mut_stok_p1_gw(:vsysdate, :vsysdate2)", kMutAll, c,
                     6, 7, "Laporan Mutasi Stok Gudang Warna ",
                     "LAPORAN MUTASI STOK GUDANG WARNA DEPT DYEING", 0)};
    return d;
}

// Reads one field of a row as a number for the calculated fields.
double number(const db::Dataset& ds, int row, const char* field) {
    return ds.value(row, QString::fromLatin1(field)).toDouble();  // null counts as 0
}

// Wraps a row function as a calculated Number field with its display pattern; the function moves
// into the field's lambda and runs per row.
db::FieldDef calc(const char* name, const char* label, const QString& pattern,
                  std::function<double(const db::Dataset&, int)> fn) {
    db::FieldDef f = db::FieldDef::calculated(
        QString::fromLatin1(name), QString::fromLatin1(label), db::ColumnType::Number,
        [fn = std::move(fn)](const db::Dataset& ds, int row) { return QVariant(fn(ds, row)); });
    f.displayPattern = pattern;
    return f;
}

}  // namespace

// 362.88 kg gives 2.
double scBale(double qty1) {
    return qty1 / 181.44;
}

// A NO_BENANG of 1 gives 181.44 × 768 / 453.6 = 307.2.
double scBaleMtr(double noBenang) {
    return noBenang * 181.44 * 768 / 453.6;
}

// All four definitions are built together on the first call and live until exit, which lets
// LapReport keep a reference; C++ makes the initialization of these statics thread-safe.
const LapDefinition& lapDefinition(LapKind kind) {
    static const LapDefinition produksi = buildProduksi();
    static const LapDefinition keluar = buildKeluarGW();
    static const LapDefinition dyeing = buildMutDyeing();
    static const LapDefinition gw = buildMutGW();
    switch (kind) {
        case LapKind::Produksi:
            return produksi;
        case LapKind::KeluarGW:
            return keluar;
        case LapKind::MutStokDyeing:
            return dyeing;
        // MutStokGW, and any value outside the four, ends at the Gudang Warna definition.
        case LapKind::MutStokGW:
            break;
    }
    return gw;
}

// Gives a result set its fields in a fixed order; LapReport calls it once per result set before
// any open.
void defineLapFields(LapKind kind, db::Dataset& ds) {
    auto data = [&ds](const char* name, const QString& pattern) {
        db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name));
        f.displayPattern = pattern;
        ds.addField(f);
    };
    if (kind == LapKind::Produksi || kind == LapKind::KeluarGW) {
        data("NAMA_ITEM", QString());
        // Production has ten quantity columns and issue eight; odd ones get the kg pattern, even
        // ones pieces.
        const int n = kind == LapKind::Produksi ? 10 : 8;
        for (int i = 1; i <= n; ++i) {
            db::FieldDef f = db::FieldDef::data(QStringLiteral("QTY%1").arg(i));
            f.displayPattern = i % 2 ? kKg : kPcs;
            ds.addField(f);
        }
        data("NO_BENANG", QString());
    } else {
        data("NAMA_KONSTRUKSI", QString());
        data("SATUAN", QString());
        data("QTYAWAL", kMut);
        // Adds QTY1M, QTY1K, QTY2M, and so on up to QTY7K, 14 fields all in kMut; tabs that use
        // fewer leave the rest off their grids.
        for (int i = 1; i <= 7; ++i) {
            for (const char* side : {"M", "K"}) {
                db::FieldDef f =
                    db::FieldDef::data(QStringLiteral("QTY%1%2").arg(i).arg(QLatin1String(side)));
                f.displayPattern = kMut;
                ds.addField(f);
            }
        }
        data("QTYAKHIR", kMut);
        data("NO_BENANG", QString());
    }
    // SC_PROD_BALE_MTR multiplies the other two: QTY1 of 362.88 and NO_BENANG of 1 give 2 × 307.2
    // = 614.4.
    if (kind == LapKind::Produksi) {
        ds.addField(calc("SC_BALE", "Ball", kKg,
                         [](const db::Dataset& d, int r) { return scBale(number(d, r, "QTY1")); }));
        ds.addField(
            calc("SC_BALE_MTR", "Ball~per Meter", QStringLiteral("#,0.00;(#,0.00);-"),
                 [](const db::Dataset& d, int r) { return scBaleMtr(number(d, r, "NO_BENANG")); }));
        ds.addField(calc("SC_PROD_BALE_MTR", "Produksi~per Meter",
                         QStringLiteral("#,0.000;(#,0.000);-"), [](const db::Dataset& d, int r) {
                             return scBale(number(d, r, "QTY1")) *
                                    scBaleMtr(number(d, r, "NO_BENANG"));
                         }));
    }
    // Row totals of the kg and piece columns, matching the coalesce sums of the server footer
    // query.
    if (kind == LapKind::KeluarGW) {
        ds.addField(calc("TOT_KG", "KG", kKg, [](const db::Dataset& d, int r) {
            return number(d, r, "QTY1") + number(d, r, "QTY3") + number(d, r, "QTY5") +
                   number(d, r, "QTY7");
        }));
        ds.addField(calc("TOT_PCS", "PCS", kPcs, [](const db::Dataset& d, int r) {
            return number(d, r, "QTY2") + number(d, r, "QTY4") + number(d, r, "QTY6") +
                   number(d, r, "QTY8");
        }));
    }
}

// --- The report ---

LapReport::LapReport(LapKind kind, db::Connection* connection, QObject* parent)
    : QObject(parent), def_(lapDefinition(kind)), connection_(connection) {
    // One read-only result set per count in the definition, named QMaster1, QMaster2 and so on,
    // each with the same fields and owned by the report as its Qt child.
    for (int i = 0; i < def_.datasets; ++i) {
        auto* ds = new db::Dataset(connection, this);
        ds->setObjectName(QStringLiteral("QMaster%1").arg(i + 1));
        defineLapFields(kind, *ds);
        ds->setReadOnly(true);
        datasets_.push_back(ds);
    }
    // One current order and one footer hash per tab, indexed like def_.tabs; orderBy replaces an
    // order, fillFooters a footer hash.
    for (const LapTab& t : def_.tabs) orders_.push_back(t.defaultOrder);
    footers_.resize(def_.tabs.size());
    // Only definitions with accessHours install this check; the rest leave accessRefusal empty, so
    // run skips it.
    if (def_.accessHours) {
        accessRefusal = []() -> std::optional<QString> {
            // Without the session module no check is made.
            if (!DMFrm)
                return std::nullopt;
            // Reopens a query to get fresh server values and returns a field of its first row, or
            // an empty string when it has no rows.
            auto first = [](db::Dataset* ds, const char* field) {
                ds->close();
                ds->open();
                return ds->isEmpty() ? QString()
                                     : ds->value(0, QString::fromLatin1(field)).toString();
            };
            const QString now = first(DMFrm->QUserTime, "VJAM");
            const QString from = first(DMFrm->QHak_jam, "JAM1");
            // JAM2 comes from the QHak_jam rows the previous line just reopened, without reopening
            // again.
            const QString to = DMFrm->QHak_jam->isEmpty()
                                   ? QString()
                                   : DMFrm->QHak_jam->value(0, QStringLiteral("JAM2")).toString();
            // Missing hours mean no restriction.
            if (from.isEmpty() || to.isEmpty())
                return std::nullopt;
            return documents::accessHoursRefusal({now, from, to}, QStringLiteral("11"));
        };
    }
}

db::Dataset* LapReport::dataset(int tab) const {
    // Maps a tab to its result set; at() throws on a bad tab or result-set index.
    return datasets_.at(def_.tabs.at(tab).dataset);
}

void LapReport::run(int tab, const QDate& start, const QDate& end) {
    const LapTab& t = def_.tabs.at(tab);
    db::Dataset* ds = dataset(tab);
    // The check precedes the fill procedure, so a refused run leaves the work table untouched
    // while the tab closes and its footers go blank.
    if (accessRefusal) {
        if (const std::optional<QString> refusal = accessRefusal()) {
            ds->close();
            footers_[tab].clear();
            throw db::CheckFailed(*refusal);
        }
    }
    // The server procedure refills the work table; both dates pass through periodStart and are
    // bound as Date parameters.
    connection_->run(t.fillSql,
                     {{QStringLiteral("vsysdate"),
                       db::Param(QVariant(documents::periodStart(start)), db::ParamType::Date)},
                      {QStringLiteral("vsysdate2"),
                       db::Param(QVariant(documents::periodStart(end)), db::ParamType::Date)}});
    // Closing before setSql lets the new query and order take effect on open; :porder receives
    // this tab's current order.
    ds->close();
    ds->setSql(t.listSql);
    ds->setSubstitution(QStringLiteral("porder"), orders_[tab]);
    ds->open();
    // Tabs sharing a result set share its footers too.
    for (int i = 0; i < static_cast<int>(def_.tabs.size()); ++i) {
        // In the production report both tabs use result set 0, so running either one fills the
        // footers of both.
        if (def_.tabs[i].dataset == t.dataset)
            fillFooters(i);
    }
}

// Each footer sum comes from serverSumSql's single row when that query is set, with column names
// upper-cased to match; a field it does not return is summed over the rows now in the result set,
// nulls adding zero. An empty server result gives 0 for each of its columns.
void LapReport::fillFooters(int tab) {
    const LapTab& t = def_.tabs.at(tab);
    const db::Dataset* ds = dataset(tab);
    QHash<QString, double> sums;
    QSet<QString> fromServer;
    if (!t.serverSumSql.isEmpty()) {
        const db::Result r = connection_->exec(t.serverSumSql);
        for (int c = 0; c < r.columnCount(); ++c) {
            const QString name = r.columnName(c).toUpper();
            sums.insert(name, r.rowCount() > 0 ? r.value(0, c).toDouble() : 0.0);
            fromServer.insert(name);
        }
    }
    for (const QString& f : t.sumFields) {
        if (fromServer.contains(f))
            continue;
        double sum = 0;
        for (int r = 0; r < ds->rowCount(); ++r) sum += ds->value(r, f).toDouble();
        sums.insert(f, sum);
    }
    // Each sum is formatted with its field's pattern; a field with no pattern gets an empty one.
    footers_[tab].clear();
    for (const QString& f : t.sumFields)
        footers_[tab].insert(f, format::formatNumber(sums.value(f), t.footerPatterns.value(f)));
}

void LapReport::orderBy(int tab, const QString& column, const QDate& start, const QDate& end) {
    db::Dataset* ds = dataset(tab);
    // A calculated field cannot be ordered on the server, so it is refused before the order
    // changes; a name not in the result set (index −1) goes on to SqlFragment::orderBy with the
    // known field names.
    const int index = ds->fieldIndex(column);
    if (index >= 0 && ds->fields().at(index).kind != db::FieldKind::Data)
        throw db::CheckFailed(calculatedRefusal(column));
    orders_[tab] = db::SqlFragment::orderBy(column, ds->fieldNames());
    // Reruns the whole fill, so a new order also repeats the access check and recomputes the
    // footers.
    run(tab, start, end);
}

// Empty while the result set is closed; currentRow is zero-based, so the first of 125 rows reads
// "Record ke 1 dari 125 Records".
QString LapReport::banner(int tab) const {
    const db::Dataset* ds = dataset(tab);
    if (!ds->isActive())
        return QString();
    return QStringLiteral("Record ke %1 dari %2 Records")
        .arg(ds->currentRow() + 1)
        .arg(format::formatNumber(ds->rowCount(), QStringLiteral("#,#")));
}

format::ExportTable LapReport::exportTable(int tab, const ui::GridColumns& columns,
                                           const QString& startText, const QString& endText) const {
    const LapTab& t = def_.tabs.at(tab);
    format::ExportTable table = documents::exportTableOf(*dataset(tab), columns);
    // The title and period are HTML-escaped before being placed between the font-size tags.
    if (t.markupTitle) {
        table.title = QStringLiteral("<font size=4>") + t.exportTitle.toHtmlEscaped() +
                      QStringLiteral("</font><br><font size=3>") + startText.toHtmlEscaped() +
                      QStringLiteral(" s.d ") + endText.toHtmlEscaped() +
                      QStringLiteral("</font><br><font size=0>.");
    } else {
        table.title = t.exportTitle;
    }
    // One footer cell per grid column found in the result set, so cells line up with the exported
    // columns; a field with no footer text gets an empty cell.
    for (const ui::GridColumn& c : columns) {
        if (dataset(tab)->fieldIndex(c.field) < 0)
            continue;
        const QString text = footers_[tab].value(c.field.toUpper());
        table.footers.push_back(text.isEmpty() ? format::ExportCell::empty()
                                               : format::ExportCell::ofText(text));
    }
    return table;
}

QString LapReport::exportFileName(int tab, const QString& headerText, const QString& startText,
                                  const QString& endText) const {
    const LapTab& t = def_.tabs.at(tab);
    // Mutation tabs propose their fixed name, e.g. "Laporan Mutasi Stok Celup " followed by the
    // period; other tabs start with the header text passed in and end in ".xlK".
    if (t.markupTitle)
        return t.exportName + startText + QStringLiteral(" sd ") + endText + QStringLiteral(".xlk");
    return headerText + QStringLiteral(" ") + startText + QStringLiteral(" sd ") + endText +
           QStringLiteral(".xlK");
}

// The message orderBy throws for a calculated column.
QString LapReport::calculatedRefusal(const QString& field) {
    return QStringLiteral("Maaf, tidak bisa Urut menurut kolom %1 !").arg(field);
}

QString LapReport::notOpenMessage() {
    return documents::kNotOpen;
}

}  // namespace reports
