/*
 * Builds the pieces the warehouse windows share: the colour and storage pick lists, the header
 * defaults, a tolerant "below" test, and the list and document print layouts. listPrintFields
 * defines the calculated browse fields LDIVISI_CETAK and LSHIFT_GRUP, and listPrintColumns prints
 * them by those names, so a window that uses the columns must also append the fields.
 * layoutDocument reads the values the framework already placed in the info blocks, looking them up
 * by caption, and only then rebuilds those blocks, so it must run after the framework has filled
 * the spec.
 */
#include "warehouse/kit.h"

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "db/sqlfragment.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"

namespace warehouse::kit {

documents::PickListDef colourList(TDMFrm& dm) {
    documents::PickListDef colours;
    colours.field = QStringLiteral("KD_WARNA");
    colours.keyField = QStringLiteral("KD_WARNA");
    // dm is captured by reference, so the TDMFrm must outlive every definition built from this
    // list.
    colours.shared = [&dm] { return dm.QWarna; };
    colours.prepare = [](db::Dataset& list, documents::EntryController&) {
        // The table name is put into the shared query's text as a fixed fragment, not bound as a
        // value, so the list reads ivarto_db3.warna_baru.
        list.setSubstitution(QStringLiteral("myparam"),
                             db::SqlFragment::fixed("ivarto_db3.warna_baru a"));
    };
    return colours;
}

documents::PickListDef storageList(const char* field) {
    documents::PickListDef list;
    list.field = QString::fromLatin1(field);
    list.keyField = QStringLiteral("KD_SUB_LOKASI");
    // Only sub-locations of kind 'LOKASI' under the entry's location code are offered, sorted by
    // their code.
    list.sql = {
        QStringLiteral("select * from ivarto_db3.sub_lokasi where jns_lokasi='LOKASI' "
                       "and kd_lokasi=:vjns_lokasi order by kd_sub_lokasi")};
    list.fields = {db::FieldDef::data(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI")),
                   db::FieldDef::data(QStringLiteral("JNS_LOKASI"), QStringLiteral("JENIS"))};
    list.prepare = [](db::Dataset& rows, documents::EntryController& e) {
        // The location code is bound each time the list is prepared, so the list follows the
        // controller's current location.
        rows.setParam(QStringLiteral("vjns_lokasi"), e.locationCode());
    };
    return list;
}

void setHeaderDefaults(db::Dataset& header, const QString& kind) {
    header.setValue(QStringLiteral("SHIFT"), QStringLiteral("0"));
    header.setValue(QStringLiteral("GRUP"), QStringLiteral("E"));
    header.setValue(QStringLiteral("KD_DIV"), QStringLiteral("220"));
    // An empty kind stores null rather than an empty string in NO_RESEP.
    header.setValue(QStringLiteral("NO_RESEP"), kind.isEmpty() ? QVariant() : QVariant(kind));
}

bool below(double value, double limit) {
    // The 1e-9 margin keeps rounding noise from refusing equal amounts: 0.1 + 0.2 compared with
    // 0.3 is not below, while 4.99 compared with 5 is.
    return value < limit - 1e-9;
}

namespace {

QString rowText(const db::Dataset& rows, int row, const char* field) {
    const QVariant v = rows.value(row, QString::fromLatin1(field));
    // An invalid or null value gives an empty string, so the printed texts below carry no
    // placeholder for missing data.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// The value printed beside `caption` by the framework's layout ("" when it has none).
QString infoValue(const report::DocumentReportSpec& spec, const QString& caption) {
    // The left block is searched before the right one, and the first entry with a matching caption
    // wins.
    for (const auto& rows : {spec.leftInfo, spec.rightInfo}) {
        for (const auto& [c, v] : rows) {
            if (c == caption) {
                return v;
            }
        }
    }
    return {};
}

}  // namespace

std::vector<db::FieldDef> listPrintFields() {
    using documents::kit::calculated;
    return {calculated("LDIVISI_CETAK", "DIVISI", {},
                       [](const db::Dataset& rows, int row) -> QVariant {
                           // KD_DIV "220" with an empty NAMA_DIVISI gives "220 ", which trimming
                           // turns into "220".
                           return (rowText(rows, row, "KD_DIV") + QLatin1Char(' ') +
                                   rowText(rows, row, "NAMA_DIVISI"))
                               .trimmed();
                       }),
            calculated("LSHIFT_GRUP", "SHIFT/GRUP", {},
                       [](const db::Dataset& rows, int row) -> QVariant {
                           // Not trimmed: SHIFT "0" and GRUP "E" give "0/E", and both empty give
                           // "/".
                           return rowText(rows, row, "SHIFT") + QLatin1Char('/') +
                                  rowText(rows, row, "GRUP");
                       })};
}

QList<report::ListColumn> listPrintColumns(const char* kg, const char* pcs, bool kgFirst) {
    using documents::kit::printed;
    // Three sections: positive numbers, negative numbers in parentheses, and zero printed as a
    // blank.
    const QString qty = QStringLiteral("#,##0.######;(#,##0.######); ");
    QList<report::ListColumn> columns = {
        printed("NO_NOTA", "NO. NOTA", 28),
        printed("TANGGAL", "TANGGAL", 18, QStringLiteral("dd/mm/yyyy")),
        printed("LDIVISI_CETAK", "DIVISI", 34),
        printed("LSHIFT_GRUP", "SHIFT/GRUP", 14),
        printed("KODE_BRG", "KODE", 18),
        printed("NAMA_BRG", "NAMA BARANG", 50)};
    const report::ListColumn bale = printed(pcs, "BALE", 16, qty, true, qty);
    const report::ListColumn kilo = printed(kg, "KG", 18, qty, true, qty);
    // kgFirst true gives KG, BALE, LOKASI; false gives BALE, KG, LOKASI.
    columns << (kgFirst ? kilo : bale) << (kgFirst ? bale : kilo)
            << printed("LOKASI", "LOKASI", 16);
    return columns;
}

void layoutDocument(report::DocumentReportSpec& spec, documents::EntryController& entry,
                    Printed kind) {
    const db::Dataset& h = entry.header();
    // These values are copied before leftInfo and rightInfo are replaced below, because the new
    // blocks are built from the copies.
    const QString nota = infoValue(spec, QStringLiteral("No. Nota"));
    const QString date = infoValue(spec, QStringLiteral("Tanggal :"));
    const QString shift = infoValue(spec, QStringLiteral("Shift/ Grup :"));
    const QString division = infoValue(spec, QStringLiteral("Divisi"));
    const QString docIso = infoValue(spec, QStringLiteral("No. Doc :"));
    const QString reference = documents::textOf(h, QStringLiteral("NO_BUKTI"));
    const std::pair<QString, QString> bukti{QStringLiteral("No. Bukti"),
                                            QStringLiteral(": ") + reference};
    const std::pair<QString, QString> divisi{QStringLiteral("Divisi"),
                                             QStringLiteral(": ") + division};
    // The dyeing order keeps the framework's title size and info styles.
    if (kind != Printed::Order) {
        // The warehouse forms print the transaction name and the number large.
        spec.titlePointSize = 18;
        spec.infoStyles = {{QStringLiteral("No. Nota"), {14, false}}};
    }
    // Receipts return early, so they get no "Hal " page prefix and no "No. Reg" summary.
    if (kind == Printed::Receipt) {
        spec.titleUnderlined = true;
        spec.leftInfo = {{QStringLiteral("No. Nota"), nota},
                         {QStringLiteral("No. Doc :"), docIso},
                         {QStringLiteral("Tanggal :"), date},
                         {QStringLiteral("Shift/ Grup :"), shift}};
        spec.rightInfo = {bukti, divisi};
        spec.sumCaption = QStringLiteral("TOTAL");
        return;
    }
    // Issues and the dyeing order put the reference and the division on the left, and the number,
    // form number, date and shift on the right.
    spec.leftInfo = {bukti, divisi};
    spec.rightInfo = {{QStringLiteral("No. Nota"), nota}};
    // The dyeing order prints no form number.
    if (kind != Printed::Order) {
        spec.rightInfo.push_back({QStringLiteral("No. Doc :"), docIso});
    }
    spec.rightInfo.push_back({QStringLiteral("Tanggal :"), date});
    spec.rightInfo.push_back({QStringLiteral("Shift/ Grup :"), shift});
    spec.pageNumberPrefix = QStringLiteral("Hal ");
    // The registration number printed in the summary is the header's IBUKTI.
    spec.summaryInfo = {
        {QStringLiteral("No. Reg"), documents::textOf(h, QStringLiteral("IBUKTI"))}};
}

}  // namespace warehouse::kit
