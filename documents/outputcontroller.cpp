/*
 * Builds the printed and exported forms of a document window from the datasets of the browse and
 * entry controllers. OutputController keeps references to the definition, the data module, the
 * prompter and both controllers. It wraps the browse list and the entry lines in DatasetSource
 * objects that the report engine reads row by row. listReport and documentReport fill a report
 * spec with company, period, print stamp, signatures and columns, then pass it to the report
 * builders and Engine::layout. exportBrowse and exportSecond ask for a file name, turn the browse
 * grid into an ExportTable through exportTableOf, write it with format::writeExport and report the
 * outcome through the prompter.
 */
#include "documents/outputcontroller.h"

#include "core/dmfrm.h"
#include "format/datetime.h"
#include "report/documentreport.h"
#include "report/listreport.h"

#include <QFileInfo>

namespace documents {

namespace {

// Pattern handed to format::formatDateTime for both period texts and the document header's date,
// so the list and document reports show dates the same way.
const QString kPickerPattern = QStringLiteral("dd mmm yyyy");

// The file types of the "&Export" dialog, one per format the writers know; the window's own
// format gives the proposed extension and the preselected type.
struct ExportFileType {
    format::ExportFormat format;
    const char* extension;
    const char* filter;
    const char* tip;  // what the button writes
};

// The order matters: exportFileType falls back to the first entry, and exportBrowse offers the
// dialog filters in this order.
constexpr ExportFileType kExportFileTypes[] = {
    {format::ExportFormat::Html, "html", "HTML files (*.HTML)",
     "Menulis daftar ke file HTML (.html)"},
    {format::ExportFormat::Sylk, "xls", "Excel files (*.XLS)",
     "Menulis daftar ke file Excel SYLK (.xls)"},
    {format::ExportFormat::Xlsx, "xlsx", "Excel 2007+ (*.xlsx)",
     "Menulis daftar ke file Excel 2007+ (.xlsx)"},
};

// Linear search over the table; a format without an entry gets the HTML entry, so an extension,
// filter and tip are always defined.
const ExportFileType& exportFileType(format::ExportFormat f) {
    for (const ExportFileType& t : kExportFileTypes) {
        if (t.format == f) {
            return t;
        }
    }
    return kExportFileTypes[0];
}

// Gives an empty string for a closed dataset, no current row, an unknown field or a null value, so
// report fields read from an empty header print blank instead of failing.
QString text(const db::Dataset& ds, const QString& field) {
    if (!ds.isActive() || ds.currentRow() < 0 || ds.fieldIndex(field) < 0) {
        return {};
    }
    const QVariant v = ds.value(field);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Chooses the cell kind from the stored value's type and keeps the grid's display text beside the
// raw value. For example, an Int or Double becomes a number cell carrying its shown text, while
// strings, booleans and any other type become text cells of the shown value. Null or invalid
// values become empty cells.
format::ExportCell cellOf(const db::Dataset& ds, int row, int field) {
    const QVariant v = ds.value(row, field);
    const QString shown = ds.displayText(row, field);
    if (!v.isValid() || v.isNull()) {
        return format::ExportCell::empty();
    }
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return format::ExportCell::ofNumber(v.toDouble(), shown);
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return format::ExportCell::ofDate(v.toDateTime(), shown);
        default:
            return format::ExportCell::ofText(shown);
    }
}

}  // namespace

// Only the file name goes into the message, not its directory: for "C:/out/list.html" the text
// ends in "file list.html !".
QString noViewerMessage(const QString& file) {
    return QStringLiteral("Tidak ada program untuk membuka file ") + QFileInfo(file).fileName() +
           QStringLiteral(" !");
}

// Reports zero rows when there is no dataset or it is closed, so a report gets an empty body
// instead of reading a closed dataset.
int DatasetSource::rowCount() const {
    return dataset_ && dataset_->isActive() ? dataset_->rowCount() : 0;
}

// An unknown field name yields an invalid QVariant, which the report prints as an empty value.
QVariant DatasetSource::value(int row, const QString& field) const {
    const int f = dataset_->fieldIndex(field);
    return f < 0 ? QVariant() : dataset_->value(row, f);
}

// The two sources point at the controllers' own datasets, so a layout reads whatever rows those
// datasets hold at that moment. The list design starts from the definition's listColumns.
OutputController::OutputController(const DocumentDefinition& definition, TDMFrm& dm,
                                   Prompter& prompter, BrowseController& browse,
                                   EntryController& entry)
    : def_(definition),
      dm_(dm),
      prompter_(prompter),
      browse_(browse),
      entry_(entry),
      design_(definition.listColumns),
      browseSource_(&browse.browse()),
      lineSource_(&entry.lines()) {}

QString OutputController::startText() const {
    return format::formatDateTime(QDateTime(browse_.startDate(), QTime(0, 0)), kPickerPattern);
}

QString OutputController::endText() const {
    return format::formatDateTime(QDateTime(browse_.endDate(), QTime(0, 0)), kPickerPattern);
}

QString OutputController::printStamp() {
    // Read again so the stamp shows the time of printing.
    dm_.QTime->close();
    dm_.QTime->open();
    // Empty when the reopened query returns no row or has no VUSER_CETAK field.
    return text(*dm_.QTime, QStringLiteral("VUSER_CETAK"));
}

// Builds exactly three blocks from the transaction type's DIV1..3 and JAB1..3. The signer names
// TTD1..3 come from names when it is given (the document header) and from the transaction row
// otherwise. For example, i = 2 reads DIV2, TTD2 and JAB2.
std::vector<report::Signature> OutputController::signatures(const db::Dataset* names) const {
    const db::Dataset& t = entry_.transaksi();
    std::vector<report::Signature> out;
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        out.push_back({text(t, QStringLiteral("DIV") + n),
                       text(names ? *names : t, QStringLiteral("TTD") + n),
                       text(t, QStringLiteral("JAB") + n)});
    }
    return out;
}

// A reversed period is refused before anything is read or printed. The title falls back to the
// caller's caption when the definition has none, and a closed browse list gives null rows. The
// definition's listSignatures hook replaces the transaction-type signatures when it is set.
std::optional<report::RenderedReport> OutputController::listReport(const QString& caption) {
    if (const auto reversed = periodRefusal(browse_.startDate(), browse_.endDate())) {
        prompter_.inform(*reversed);
        return std::nullopt;
    }
    report::ListReportSpec spec;
    spec.title = def_.listTitle.isEmpty() ? caption : def_.listTitle;
    spec.page = report::PageSetup::a4(def_.listLandscape);
    spec.period = startText() + QStringLiteral(" s/d ") + endText();
    const core::CompanyRecord& c = dm_.company();
    spec.company = {c.perusahaan, c.alamat1, c.telepon1};
    spec.printStamp = printStamp();
    spec.columns = design_.columns();
    spec.rows = browse_.browse().isActive() ? &browseSource_ : nullptr;
    spec.signatures = def_.listSignatures ? def_.listSignatures(dm_) : signatures(nullptr);
    const report::ReportDef def = report::buildListReport(spec);
    return report::Engine().layout(def, spec.rows);
}

report::RenderedReport OutputController::documentReport(bool a5) {
    return render(documentSpec(a5));
}

report::RenderedReport OutputController::render(const report::DocumentReportSpec& spec) {
    const report::ReportDef def = report::buildDocumentReport(spec);
    return report::Engine().layout(def, spec.rows);
}

// Page height is 140 mm for A5 and 297 mm for A4, but a positive documentPageHeightMm wins. For
// example, a5 = true with a definition of 210 gives 210. adjustDocument runs last, so it sees
// every field set here and may change any of them.
report::DocumentReportSpec OutputController::documentSpec(bool a5) {
    db::Dataset& h = entry_.header();
    report::DocumentReportSpec spec;
    spec.page = report::PageSetup::a4();
    spec.page.heightMm = a5 ? 140.0 : 297.0;
    if (def_.documentPageHeightMm > 0) {
        spec.page.heightMm = def_.documentPageHeightMm;
    }
    if (def_.printNumberBarcode) {
        spec.barcode = text(h, QStringLiteral("NO_NOTA"));
    }
    spec.company = dm_.company().perusahaan;
    spec.companyDetails = {dm_.company().alamat1, dm_.company().telepon1};
    spec.title = text(entry_.transaksi(), QStringLiteral("NAMA_TRANSAKSI"));
    QString date;
    // Checked here because h.value, unlike the text helper, does not guard against a closed header
    // or a missing current row.
    if (h.isActive() && h.currentRow() >= 0) {
        date = format::formatDateTime(h.value(QStringLiteral("TGL")).toDateTime(), kPickerPattern);
    }
    spec.leftInfo = {
        {QStringLiteral("No. Nota"), text(h, QStringLiteral("NO_NOTA"))},
        {QStringLiteral("Tanggal :"), date},
        {QStringLiteral("Shift/ Grup :"),
         text(h, QStringLiteral("SHIFT")) + QStringLiteral("/") + text(h, QStringLiteral("GRUP"))}};
    spec.rightInfo = {
        {QStringLiteral("Divisi"), text(h, QStringLiteral("LDIVISI"))},
        {def_.printedReference, text(h, QStringLiteral("NO_BUKTI"))},
        {QStringLiteral("No. Doc :"), text(entry_.transaksi(), QStringLiteral("DOC_ISO"))}};
    spec.sentence = def_.sentence;
    spec.columns = def_.documentColumns;
    spec.printStamp = printStamp();
    spec.distribution = text(entry_.transaksi(), QStringLiteral("DISTRIBUSI"));
    spec.notes = text(h, QStringLiteral("KETERANGAN"));
    spec.signatures = signatures(&h);
    // Lines are laid out only when the entry page holds a header and its lines dataset is open;
    // otherwise the document prints with no rows.
    const bool hasLines = entry_.hasHeader() && entry_.lines().isActive();
    spec.rows = hasLines ? &lineSource_ : nullptr;
    if (def_.adjustDocument) {
        def_.adjustDocument(spec, entry_);
    }
    return spec;
}

// A column whose field the dataset lacks is skipped in both table.columns and fields, so each
// row's cells stay aligned with the column list. A blank column title falls back to the field's
// label. Number and Integer map to number cells, DateTime and Date to date cells, and anything
// else to text.
format::ExportTable exportTableOf(const db::Dataset& ds, const ui::GridColumns& columns) {
    format::ExportTable table;
    std::vector<int> fields;
    for (const ui::GridColumn& col : columns) {
        const int f = ds.fieldIndex(col.field);
        if (f < 0) {
            continue;
        }
        format::ExportColumn ec;
        ec.title = col.title.isEmpty() ? ds.fields()[std::size_t(f)].label() : col.title;
        ec.group = col.group;
        ec.pattern = ds.fields()[std::size_t(f)].displayPattern;
        const db::ColumnType t = ds.fields()[std::size_t(f)].type;
        ec.type = t == db::ColumnType::Number || t == db::ColumnType::Integer
                      ? format::CellType::Number
                      : (t == db::ColumnType::DateTime || t == db::ColumnType::Date
                             ? format::CellType::Date
                             : format::CellType::Text);
        table.columns.push_back(ec);
        fields.push_back(f);
    }
    // A dataset in Search state exports no rows, just like a closed one.
    const int rows = ds.isActive() && ds.state() != db::DatasetState::Search ? ds.rowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        std::vector<format::ExportCell> cells;
        cells.reserve(fields.size());
        for (int f : fields) {
            cells.push_back(cellOf(ds, r, f));
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// Walks the columns with the same skip rule as exportTableOf, so footer cells line up with the
// exported columns. A column with a shown footer gets a number cell holding the browse sum with
// that text. Footers are attached only when at least one column has one.
format::ExportTable OutputController::exportTable(const ui::GridColumns& columns) const {
    const db::Dataset& ds = browse_.browse();
    format::ExportTable table = exportTableOf(ds, columns);
    bool anyFooter = false;
    std::vector<format::ExportCell> footers;
    for (const ui::GridColumn& col : columns) {
        if (ds.fieldIndex(col.field) < 0) {
            continue;
        }
        const QString shown = browse_.footer(col.field);
        if (shown.isEmpty()) {
            footers.push_back(format::ExportCell::empty());
        } else {
            anyFooter = true;
            footers.push_back(format::ExportCell::ofNumber(browse_.sum(col.field), shown));
        }
    }
    if (anyFooter) {
        table.footers = std::move(footers);
    }
    return table;
}

format::ExportOptions OutputController::exportOptions() const {
    // A window class with no registered options exports with default ExportOptions.
    return format::exportOptionsFor(def_.windowClass).value_or(format::ExportOptions{});
}

QString OutputController::exportTip() const {
    return QString::fromLatin1(exportFileType(exportOptions().format).tip);
}

QString OutputController::secondExportTip() const {
    return QStringLiteral("Menyimpan daftar ke file Excel SYLK (.xlk): ") + def_.secondExportTitle;
}

// The proposed name joins the header text, the period and the format's extension. With the HTML
// format it reads "<header> <start> sd <end>.html". A cancelled dialog returns false without a
// message. A failed write informs and returns false. Success returns true even when no viewer
// opens the file.
bool OutputController::exportBrowse(const QString& headerText, const ui::GridColumns& columns) {
    const QString period = startText() + QStringLiteral(" sd ") + endText();
    format::ExportOptions options = exportOptions();
    const ExportFileType& type = exportFileType(options.format);
    QStringList filters;
    for (const ExportFileType& t : kExportFileTypes) {
        filters << QString::fromLatin1(t.filter);
    }
    const QString extension = QString::fromLatin1(type.extension);
    const QString file = prompter_.askSaveFileName(
        headerText + QStringLiteral(" ") + period + QLatin1Char('.') + extension, filters,
        QString::fromLatin1(type.filter), extension);
    if (file.isEmpty()) {
        return false;
    }
    // The type chosen in the dialog decides between the grid's own format and the workbook.
    options.format = format::formatForFile(file, options.format);
    format::ExportTable table = exportTable(columns);
    table.title = format::exportTitleMarkup(headerText, period);
    if (!format::writeExport(file, table, options)) {
        prompter_.inform(kExportFailed);
        return false;
    }
    // The file is opened only after a yes, and a failed open shows the no-viewer message.
    if (prompter_.askYesNo(kExportDone) && !prompter_.openFile(file)) {
        prompter_.inform(noViewerMessage(file));
    }
    return true;
}

// Refuses a closed browse list before asking for a file. It always writes SYLK, whatever format
// the window uses, and titles the table with the definition's secondExportTitle instead of the
// header and period.
bool OutputController::exportSecond(const QString& headerText, const ui::GridColumns& columns) {
    if (!browse_.browse().isActive()) {
        prompter_.inform(kNotOpen);
        return false;
    }
    const QString period = startText() + QStringLiteral(" sd ") + endText();
    const QString file = prompter_.askSaveFileName(
        headerText + QStringLiteral(" ") + period + QStringLiteral(".xlK"),
        {QStringLiteral("Excel files (*.XLK)")}, QStringLiteral("Excel files (*.XLK)"),
        QStringLiteral("XLK"));
    if (file.isEmpty()) {
        return false;
    }
    format::ExportOptions options = exportOptions();
    options.format = format::ExportFormat::Sylk;
    format::ExportTable table = exportTable(columns);
    table.title = def_.secondExportTitle;
    if (!format::writeExport(file, table, options)) {
        prompter_.inform(kSaveFailed);
        return false;
    }
    // sylkExportOffersView decides between a plain success message and the view question.
    if (!def_.sylkExportOffersView) {
        prompter_.inform(kSaveDone);
    } else if (prompter_.askYesNo(kExportDone) && !prompter_.openFile(file)) {
        prompter_.inform(noViewerMessage(file));
    }
    return true;
}

}  // namespace documents
