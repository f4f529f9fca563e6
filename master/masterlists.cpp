/*
 * Builds the master-data screens for sub-locations, divisions, transaction types, item kinds and
 * colours over tables in the ivarto_db3 schema, plus list printing and file export of their rows.
 * The RightsData-based classes fill QBrowse with a view query and QMaster with an editable
 * single-table query, and their showInput reloads QMaster for the chosen record. JnsBarangData
 * shows a fixed read-only set of kinds. WarnaData keeps a filter condition, an order clause and a
 * search pattern between calls and rebuilds its query from them on each reopen. The render
 * functions turn an open dataset into a numbered list report, using default columns when none are
 * passed.
 */
#include "master/masterlists.h"

#include "core/rights.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/outputcontroller.h"
#include "documents/prompter.h"
#include "format/exporttable.h"
#include "report/listreport.h"
#include "report/rowsource.h"

namespace master {

namespace {

// Makes a data field from a column name and caption; the size and required flag default to 0 and
// false for fields that give neither.
db::FieldDef field(const char* name, const char* label, int size = 0, bool required = false) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromLatin1(label));
    f.size = size;
    f.required = required;
    return f;
}

// The stored colour columns in the order the filter searches them.
const char* const kWarnaColumns[] = {"WARNA",   "KD_WARNA",   "JNS_WARNA", "CW",
                                     "ISFIXED", "TGL_INSERT", "OPR_INSERT"};

// A numbered list of the rows' columns under the title; nothing when there are no rows.
std::optional<report::RenderedReport> renderList(const db::Dataset& rows, const QString& title,
                                                 const QString& printStamp,
                                                 QList<report::ListColumn> columns,
                                                 const QStringList& company = {}) {
    // An inactive or empty dataset gives no report, so the caller can tell there is nothing to
    // print.
    if (!rows.isActive() || rows.rowCount() == 0)
        return std::nullopt;
    report::ListReportSpec spec;
    spec.title = title;
    spec.company = company;
    spec.printStamp = printStamp;
    spec.columns = std::move(columns);
    // The field list follows the column order, so each row's values line up with the columns they
    // fill.
    QStringList fields;
    for (const report::ListColumn& c : spec.columns) fields << c.field;
    report::TableSource source(fields);
    // Every row is copied into the table source by field name, so the report does not depend on
    // the dataset's own column order.
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values;
        for (const QString& f : fields) values << rows.value(r, f);
        source.addRow(values);
    }
    // Row numbers run on across pages: if page one ends at 40, page two starts at 41.
    spec.numberRestartsPerPage = false;
    return report::Engine().layout(report::buildListReport(spec), &source);
}

}  // namespace

// Wraps text for a LIKE "contains" match, escaping the wildcards so they match literally; "50%_a"
// becomes "%50\%\_a%", and empty text gives "%%".
QString containsPattern(const QString& text) {
    QString escaped = text;
    // Backslashes are escaped first; done later, the backslashes added before % and _ would be
    // doubled, and % and _ would act as wildcards again.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// --- Sub-locations and machines ---

LokasiData::LokasiData(db::Connection* connection, const QString& station, QObject* parent)
    : RightsData(connection, "porder", db::SqlFragment(), parent), station_(station) {
    // The :porder placeholder matches the name handed to RightsData in the initializer.
    QBrowse->setSql(
        QStringLiteral("select * from ivarto_db3.vlokasiall where kd_lokasi=:kd_lokasi :porder"));
    // Binding the station limits the browse to that one location's rows.
    QBrowse->setParam(QStringLiteral("kd_lokasi"), station_);
    QMaster->setSql(
        QStringLiteral("select a.* from ivarto_db3.sub_lokasi a where "
                       "a.kd_lokasi=:kd_lokasi and a.kd_sub_lokasi=:kd_sub_lokasi"));
    // Only kd_lokasi is bound here; kd_sub_lokasi is bound by showInput, which must run before
    // QMaster is used.
    QMaster->setParam(QStringLiteral("kd_lokasi"), station_);
    // Updates are keyed on KD_SUB_LOKASI alone, although the select also filters on kd_lokasi.
    QMaster->setUpdateTable(QStringLiteral("ivarto_db3.sub_lokasi"),
                            {QStringLiteral("KD_SUB_LOKASI")});
    // Both datasets get the same fields; only in QMaster are the sub-location code and its type
    // required.
    for (db::Dataset* ds : {QBrowse, QMaster}) {
        const bool input = ds == QMaster;
        ds->addField(field("KD_LOKASI", "KD_LOKASI", 6));
        ds->field(QStringLiteral("KD_LOKASI")).visible = false;
        ds->addField(field("KD_SUB_LOKASI", "LOKASI/ MESIN", 12, input));
        ds->addField(field("JNS_LOKASI", "JENIS", 10, input));
        ds->addField(field("KD_BENANG", "BENANG", 12));
        ds->addField(field("SPESIFIKASI", "Spesifikasi", 50));
        ds->addField(field("KPS", "Kapasitas"));
        ds->addField(field("SATUAN", "Satuan", 30));
        ds->addField(field("EFF", "Eff"));
        ds->addField(field("JML", "Jumlah"));
    }
    // New records take the station and the type LOKASI, so the hidden KD_LOKASI never has to be
    // typed.
    QMaster->onNewRecord += [this](db::Dataset& ds) {
        ds.setValue(QStringLiteral("KD_LOKASI"), station_);
        ds.setValue(QStringLiteral("JNS_LOKASI"), QStringLiteral("LOKASI"));
    };
}

// Typed text wins; otherwise the current browse row's code is used, and with neither the query
// runs with an empty code. Returns the code used.
QString LokasiData::showInput(const QString& searchText) {
    QString code = searchText;
    if (code.isEmpty() && QBrowse->isActive() && QBrowse->currentRow() >= 0)
        code = QBrowse->value(QStringLiteral("KD_SUB_LOKASI")).toString();
    // Closing first makes the new parameter take effect when the dataset opens again.
    QMaster->close();
    QMaster->setParam(QStringLiteral("kd_sub_lokasi"), code);
    QMaster->open();
    return code;
}

// Writes the browse rows as a SYLK file titled "Master " plus the station. A closed browse or a
// failed write shows a message; a cancelled dialog returns false silently. True only after the
// file is written.
bool LokasiData::exportBrowse(const ui::GridColumns& columns, documents::Prompter& prompter) const {
    if (!QBrowse->isActive()) {
        prompter.inform(documents::kNotOpen);
        return false;
    }
    const QString title = QStringLiteral("Master ") + station_;
    const QString filter = QStringLiteral("Excel files (*.XLK)");
    const QString file = prompter.askSaveFileName(title, {filter}, filter, QStringLiteral("XLK"));
    if (file.isEmpty())
        return false;
    format::ExportTable table = documents::exportTableOf(*QBrowse, columns);
    table.title = title;
    format::ExportOptions options;
    options.format = format::ExportFormat::Sylk;
    if (!format::writeExport(file, table, options)) {
        prompter.inform(saveFailedMessage());
        return false;
    }
    prompter.inform(saveDoneMessage());
    return true;
}

QString LokasiData::saveDoneMessage() {
    return QStringLiteral("Simpan Sukses !");
}

QString LokasiData::saveFailedMessage() {
    return QStringLiteral("Simpan Gagal!!");
}

// --- Divisions ---

DivisiData::DivisiData(db::Connection* connection, QObject* parent)
    : RightsData(connection, "porder", db::SqlFragment(), parent) {
    QBrowse->setSql(QStringLiteral("select * from ivarto_db3.vdivisi :porder"));
    QBrowse->addField(field("KD_DIV", "KODE"));
    QBrowse->addField(field("LNAMA_DIVISI", "DIVISI"));
    QBrowse->addField(field("LVL", "LEVEL"));
    QBrowse->addField(field("KD_PARENT", "PARENT"));
    QBrowse->addField(field("NAMA_DIVISI", "NAMA DIVISI"));

    // QMaster loads the whole divisi table sorted by code rather than one record, so showInput
    // needs no key.
    QMaster->setSql(QStringLiteral("select a.* from ivarto_db3.divisi a order by a.kd_div"));
    QMaster->setUpdateTable(QStringLiteral("ivarto_db3.divisi"), {QStringLiteral("KD_DIV")});
    QMaster->addField(field("KD_DIV", "KODE", 5, true));
    QMaster->addField(field("KD_PARENT", "PARENT", 5));
    QMaster->addField(field("NAMA_DIVISI", "NAMA DIVISI", 50));
    db::FieldDef lvl = field("LVL", "LEVEL");
    lvl.readOnly = true;  // the server derives it from the parent
    QMaster->addField(lvl);
}

// An open QMaster is refreshed in place; a closed one is opened.
void DivisiData::showInput() {
    if (QMaster->isActive())
        QMaster->refresh();
    else
        QMaster->open();
}

// --- Transaction types ---

TransaksiData::TransaksiData(db::Connection* connection, QObject* parent)
    : RightsData(connection, "porder", db::SqlFragment(), parent) {
    QBrowse->setSql(QStringLiteral("select * from ivarto_db3.vtransaksi :porder"));
    QBrowse->addField(field("KD_TRANSAKSI", "KODE"));
    QBrowse->addField(field("PREFIX", "MODEL"));
    QBrowse->addField(field("NAMA_TRANSAKSI", "NAMA TRANSAKSI/ BUKTI"));
    QBrowse->addField(field("PHEADER", "HEADER"));
    QBrowse->addField(field("PLINE", "LINE"));
    QBrowse->addField(field("DISTRIBUSI", "DISTRIBUSI"));

    QMaster->setSql(QStringLiteral(
        "select a.* from ivarto_db3.transaksi a where a.kd_transaksi=:kd_transaksi"));
    QMaster->setUpdateTable(QStringLiteral("ivarto_db3.transaksi"),
                            {QStringLiteral("KD_TRANSAKSI")});
    // The code is required and three wide, and the name is required too.
    QMaster->addField(field("KD_TRANSAKSI", "Kode", 3, true));
    QMaster->addField(field("NAMA_TRANSAKSI", "Nama", 50, true));
    QMaster->addField(field("PREFIX", "Model", 5));
    QMaster->addField(field("PHEADER", "Print Header", 1));
    QMaster->addField(field("PLINE", "Print Line", 1));
    QMaster->addField(field("DISTRIBUSI", "Distribusi Dokumen", 80));
    // Four signer blocks follow; for i=2 this adds TTD2 "TTD2", DIV2 "Bagian 2" and JAB2 "Jabatan
    // 2", each 30 wide.
    for (int i = 1; i <= 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The QByteArray temporaries last until the end of each statement, by which time field has
        // copied their text into QStrings.
        QMaster->addField(field(("TTD" + n).constData(), ("TTD" + n).constData(), 30));
        QMaster->addField(field(("DIV" + n).constData(), ("Bagian " + n).constData(), 30));
        QMaster->addField(field(("JAB" + n).constData(), ("Jabatan " + n).constData(), 30));
    }
    QMaster->addField(field("SINOPSIS", "Sinopsis"));
}

QString TransaksiData::showInput(const QString& searchText) {
    // Unlike the sub-location screen, the typed code is trimmed, so "  AB " looks up "AB".
    QString code = searchText.trimmed();
    if (code.isEmpty() && QBrowse->isActive() && QBrowse->currentRow() >= 0)
        code = QBrowse->value(QStringLiteral("KD_TRANSAKSI")).toString();
    QMaster->close();
    QMaster->setParam(QStringLiteral("kd_transaksi"), code);
    QMaster->open();
    return code;
}

// --- Item kinds ---

JnsBarangData::JnsBarangData(db::Connection* connection, QObject* parent)
    : QObject(parent), QMaster(new db::Dataset(connection, this)) {
    QMaster->setObjectName(QStringLiteral("QMaster"));
    // The where clause fixes the list to four kinds, so no other kind can appear here.
    QMaster->setSql(QStringList{QStringLiteral("select a.* from ivarto_db3.jns_item a"),
                                QStringLiteral("where a.kd_jns_item in ('10','21','22','30')"),
                                QStringLiteral("order by a.kd_jns_item")});
    db::FieldDef jenis = field("JNS_BRG", "JENIS", 50);
    // Both fields and the whole dataset are read-only, and no update table is set, so nothing here
    // writes back.
    jenis.readOnly = true;
    QMaster->addField(jenis);
    db::FieldDef kode = field("KD_JNS_ITEM", "KODE", 6, true);
    kode.readOnly = true;
    QMaster->addField(kode);
    QMaster->setReadOnly(true);
}

void JnsBarangData::open() {
    // Closing before opening makes a second call run the query again.
    QMaster->close();
    QMaster->open();
}

QString JnsBarangData::deleteRefusal() {
    return QStringLiteral("Maaf, tidak diperkenankan menghapus data !");
}

// --- Colours ---

WarnaData::WarnaData(db::Connection* connection, QObject* parent)
    : QObject(parent), Qmaster(new db::Dataset(connection, this)) {
    Qmaster->setObjectName(QStringLiteral("Qmaster"));
    // The :myparam text is replaced in reopen by the stored condition followed by the order
    // clause.
    Qmaster->setSql(QStringList{QStringLiteral("select a.* from ivarto_db3.warna_baru a"),
                                QStringLiteral(":myparam")});
    // Updates are keyed on KD_WARNA.
    Qmaster->setUpdateTable(QStringLiteral("ivarto_db3.warna_baru"), {QStringLiteral("KD_WARNA")});
    Qmaster->addField(field("KD_WARNA", "KODE", 6, true));
    Qmaster->addField(field("WARNA", "WARNA", 50));
    Qmaster->addField(field("JNS_WARNA", "JENIS", 10));
    Qmaster->addField(field("CW", "CW", 1));
    Qmaster->addField(field("ISFIXED", "ISFIXED", 1, true));
    Qmaster->addField(field("TGL_INSERT", "TGL_INSERT"));
    Qmaster->addField(field("OPR_INSERT", "OPR_INSERT", 30));
    // The insert stamps stay hidden and are filled by save, not by the user.
    Qmaster->field(QStringLiteral("TGL_INSERT")).visible = false;
    Qmaster->field(QStringLiteral("OPR_INSERT")).visible = false;
}

// Rebuilds the query from the current condition and order and reopens it. Closing first lets the
// new substitution take effect.
void WarnaData::reopen() {
    Qmaster->close();
    Qmaster->setSubstitution(QStringLiteral("myparam"), condition_ + order_);
    // Only filter sets pattern_, and containsPattern never returns a null string, so :pcari is
    // bound only once a filter has put it into the condition.
    if (!pattern_.isNull())
        Qmaster->setParam(QStringLiteral("pcari"), pattern_);
    Qmaster->open();
}

void WarnaData::open() {
    reopen();
}

// Shows only rows with isfixed '1' and any column containing the text; "mer" matches through
// "%mer%". The order is set from the leftmost column, and the ascending/descending flags are left
// as they were.
void WarnaData::filter(const QString& text, const QString& leftColumn) {
    // Every stored column is searched; dates as their text.
    condition_ = db::SqlFragment::fixed(
        " where a.isfixed='1' and (a.warna like :pcari or a.kd_warna like :pcari"
        " or a.jns_warna like :pcari or a.cw like :pcari or a.isfixed like :pcari"
        " or a.tgl_insert::text like :pcari or a.opr_insert like :pcari)");
    pattern_ = containsPattern(text);
    QStringList known;
    for (const char* c : kWarnaColumns) known << QString::fromLatin1(c);
    // The leftmost column is checked against the stored column list when the order clause is
    // built.
    order_ = db::SqlFragment::orderBy(leftColumn, known, QStringLiteral("a."));
    reopen();
}

// Orders by a known column, compared case-insensitively; an unknown one throws before any state
// changes.
void WarnaData::orderBy(const QString& column) {
    QStringList known;
    for (const char* c : kWarnaColumns) known << QString::fromLatin1(c);
    if (!known.contains(column, Qt::CaseInsensitive))
        throw db::CheckFailed(orderRefusal(column));
    // The first call sorts ascending; each later call flips the direction, even for another
    // column: false, true, false and so on.
    descending_ = ordered_ && !descending_;
    ordered_ = true;
    order_ = db::SqlFragment::orderBy(column, known, QStringLiteral("a."), descending_);
    reopen();
}

void WarnaData::save(const QVariant& jam, const QString& user) {
    // With no current row there is nothing to stamp, so nothing is saved.
    if (Qmaster->currentRow() < 0)
        return;
    // A row in browse state is put into edit first; a row already being edited or inserted keeps
    // its state.
    if (Qmaster->state() == db::DatasetState::Browse)
        Qmaster->edit();
    Qmaster->setValue(QStringLiteral("TGL_INSERT"), jam);
    Qmaster->setValue(QStringLiteral("OPR_INSERT"), user);
    Qmaster->post();
}

// Returns the first row whose shown text in the column starts with the text, ignoring case, or -1
// if none does. Empty text matches row 0 when there are rows.
int WarnaData::locatePrefix(const QString& column, const QString& text) const {
    for (int r = 0; r < Qmaster->rowCount(); ++r) {
        if (Qmaster->displayText(r, column).startsWith(text, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

QString WarnaData::saveFirstMessage() {
    return QStringLiteral("Simpan/ Posting Data Dulu !");
}

QString WarnaData::filterBlockedMessage() {
    return QStringLiteral("Mode CARI berfungsi jika perubahan data sudah di-POSTING/ SIMPAN !");
}

QString WarnaData::autoSearchMessage() {
    return QStringLiteral(
        "Mencari data pada kolom paling kiri.\nUrutkan data terlebih dahulu supaya mudah mencari "
        "!");
}

// The rejected column name is put into the message.
QString WarnaData::orderRefusal(const QString& column) {
    return QStringLiteral("Maaf, tidak bisa diurutkan menurut %1 !").arg(column);
}

// --- Printing ---

QList<report::ListColumn> lokasiListColumns() {
    // Default print columns with their widths, used when a caller passes no columns.
    return {report::listColumn(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI"), 40.0),
            report::listColumn(QStringLiteral("JNS_LOKASI"), QStringLiteral("JENIS"), 30.0)};
}

QList<report::ListColumn> divisiListColumns() {
    return {report::listColumn(QStringLiteral("KD_DIV"), QStringLiteral("KODE"), 20.0),
            report::listColumn(QStringLiteral("LNAMA_DIVISI"), QStringLiteral("DIVISI"), 120.0)};
}

QList<report::ListColumn> transaksiListColumns() {
    return {report::listColumn(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("KODE"), 14.0),
            report::listColumn(QStringLiteral("NAMA_TRANSAKSI"),
                               QStringLiteral("NAMA TRANSAKSI/ BUKTI"), 70.0),
            report::listColumn(QStringLiteral("PREFIX"), QStringLiteral("PREFIX"), 18.0),
            report::listColumn(QStringLiteral("DISTRIBUSI"), QStringLiteral("DISTRIBUSI"), 70.0)};
}

// An empty column list falls back to the defaults; otherwise the caller's columns are used as
// given.
std::optional<report::RenderedReport> renderLokasiList(const db::Dataset& rows,
                                                       const QString& title,
                                                       const QString& printStamp,
                                                       QList<report::ListColumn> columns) {
    return renderList(rows, title, printStamp,
                      columns.isEmpty() ? lokasiListColumns() : std::move(columns));
}

std::optional<report::RenderedReport> renderDivisiList(const db::Dataset& rows,
                                                       const QString& title,
                                                       const QString& printStamp,
                                                       QList<report::ListColumn> columns) {
    return renderList(rows, title, printStamp,
                      columns.isEmpty() ? divisiListColumns() : std::move(columns));
}

// Only the transaction list prints the company lines above the title.
std::optional<report::RenderedReport> renderTransaksiList(const db::Dataset& rows,
                                                          const QString& title,
                                                          const QStringList& company,
                                                          const QString& printStamp,
                                                          QList<report::ListColumn> columns) {
    return renderList(rows, title, printStamp,
                      columns.isEmpty() ? transaksiListColumns() : std::move(columns), company);
}

// Exports the rows as HTML, XLS or xlsx, chosen from the file name with HTML as the fallback. It
// then offers to open the file and reports when no viewer opens it. Returns true once written,
// even if the user declines or the file cannot be opened.
bool exportBrowseHtml(const db::Dataset& rows, const ui::GridColumns& columns,
                      const QString& headerText, documents::Prompter& prompter) {
    if (!rows.isActive()) {
        prompter.inform(documents::kNotOpen);
        return false;
    }
    const QStringList filters{QStringLiteral("HTML files (*.HTML)"),
                              QStringLiteral("Excel files (*.XLS)"),
                              QStringLiteral("Excel 2007+ (*.xlsx)")};
    const QString file = prompter.askSaveFileName(headerText + QStringLiteral(" .html"), filters,
                                                  filters.first(), QStringLiteral("html"));
    if (file.isEmpty())
        return false;
    format::ExportTable table = documents::exportTableOf(rows, columns);
    table.title = format::exportTitleMarkup(headerText, QString());
    format::ExportOptions options;
    options.format = format::formatForFile(file, format::ExportFormat::Html);
    if (!format::writeExport(file, table, options)) {
        prompter.inform(documents::kExportFailed);
        return false;
    }
    // The file is opened only after a yes; the no-viewer message shows only when opening fails.
    if (prompter.askYesNo(documents::kExportDone) && !prompter.openFile(file))
        prompter.inform(documents::noViewerMessage(file));
    return true;
}

}  // namespace master
