#pragma once

#include "documents/browsecontroller.h"
#include "documents/documentdefinition.h"
#include "documents/entrycontroller.h"
#include "documents/prompter.h"
#include "format/exporttable.h"
#include "report/engine.h"
#include "report/listdesign.h"
#include "report/rowsource.h"
#include "ui/gridcolumn.h"

#include <optional>

class TDMFrm;

namespace documents {

// Rows of a dataset as a report pipeline.
class DatasetSource : public report::RowSource {
public:
    explicit DatasetSource(const db::Dataset* dataset) : dataset_(dataset) {}
    int rowCount() const override;
    QVariant value(int row, const QString& field) const override;

private:
    const db::Dataset* dataset_;
};

inline const QString kExportFailed = QStringLiteral("Ekspor Data Gagal !");
inline const QString kExportDone = QStringLiteral("Ekspor Data Sukses, Lihat Hasil ?");
inline const QString kSaveFailed = QStringLiteral("Simpan Gagal !");
inline const QString kSaveDone = QStringLiteral("Simpan Sukses !");
inline const QString kNotOpen = QStringLiteral("Tabel belum di-OPEN !");
// "Lihat Hasil" when no program opens the file's type.
QString noViewerMessage(const QString& file);

// The visible columns and rows of a browse list as an export table, without footers.
format::ExportTable exportTableOf(const db::Dataset& rows, const ui::GridColumns& columns);

// Printing and export of a document window: the list report of the browse page, the
// document report of the entry page and the two exports of the browse list.
class OutputController {
public:
    OutputController(const DocumentDefinition& definition, TDMFrm& dm, Prompter& prompter,
                     BrowseController& browse, EntryController& entry);

    // The list report's columns as the user designed them (kept per window).
    report::ListDesign& listDesign() { return design_; }

    // The period as the pickers show it.
    QString startText() const;
    QString endText() const;

    // The list report of the rows in the browse list; nullopt (message shown) for a reversed
    // period.
    std::optional<report::RenderedReport> listReport(const QString& caption);
    // The document report of the shown document, on A5 (140 mm high) or A4.
    report::RenderedReport documentReport(bool a5);
    // What documentReport lays out, for a report that changes some of it.
    report::DocumentReportSpec documentSpec(bool a5);
    static report::RenderedReport render(const report::DocumentReportSpec& spec);

    // The browse grid as an export table (visible columns, rows, footers).
    format::ExportTable exportTable(const ui::GridColumns& columns) const;
    // "&Export" (export right): HTML or SYLK per the window's format, then the question.
    bool exportBrowse(const QString& headerText, const ui::GridColumns& columns);
    // The second "&Export": SYLK to a ".XLK" file.
    bool exportSecond(const QString& headerText, const ui::GridColumns& columns);
    // What each of the two buttons writes (their tooltips).
    QString exportTip() const;
    QString secondExportTip() const;

private:
    format::ExportOptions exportOptions() const;
    QString printStamp();
    std::vector<report::Signature> signatures(const db::Dataset* names) const;

    const DocumentDefinition& def_;
    TDMFrm& dm_;
    Prompter& prompter_;
    BrowseController& browse_;
    EntryController& entry_;
    report::ListDesign design_;
    DatasetSource browseSource_;
    DatasetSource lineSource_;
};

}  // namespace documents
