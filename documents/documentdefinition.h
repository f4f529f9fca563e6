#pragma once

#include "db/field.h"
#include "report/documentreport.h"
#include "report/listreport.h"
#include "ui/gridcolumn.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TDMFrm;

namespace db {
class Dataset;
}

namespace documents {

class BrowseController;
class EntryController;

// A footer under a grid column: the sum of `field` (browse) or the `total` column of the line
// totals query (entry), shown with `pattern`.
struct FooterDef {
    QString field;
    QString pattern;
    QString total;
};

// A line column edited through a list of rows of a lookup dataset.
struct PickListDef {
    QString field;     // the line field the list edits
    QString keyField;  // the list field whose value goes into `field`
    // Either a shared list of the session module (reopened on entry) ...
    std::function<db::Dataset*()> shared;
    // ... or a list of the window's own, read-only.
    QStringList sql;
    std::vector<db::FieldDef> fields;
    bool filterButton = false;   // asks "Filter : " and reopens with :pfilter
    bool refreshButton = false;  // "&Refresh": reads the list again
    // Further buttons of the list's dialog ("Filter &Item"): each asks what it needs and
    // reopens the list; false when cancelled or refused.
    struct Action {
        QString caption;
        std::function<bool(EntryController& entry)> run;
    };
    std::vector<Action> actions;
    // Opened once and kept until the next new document (not reread on each entry).
    bool keepUntilNewDocument = false;
    // (line field, list field) copied on a choice.
    std::vector<std::pair<QString, QString>> copies;
    // Sets the list's variables before each open.
    std::function<void(db::Dataset& list, EntryController& entry)> prepare;
    // Runs after the copies (window memory, dependent lists).
    std::function<void(const db::Dataset& list, EntryController& entry)> chosen;
    // When an entry of the cell reads the list: at every entry, only while it is closed (a new
    // document closes it), or once for the window's life.
    enum class Reading { EveryEntry, OncePerDocument, OncePerWindow };
    Reading reading = Reading::EveryEntry;
    bool freeText = false;  // a typed text the list does not hold is taken as it is
};

// A figure under the browse grid ("Total (Mtr) :"): the `column` of the first row of `sql`,
// run with the period's days as :pawal and :pakhir and the window's code as :kd_transaksi
// after each browse (not after the search mode), followed by `suffix` ("  Resep").
struct BrowseTotalDef {
    QString caption;
    QString sql;
    QString column;
    QString pattern;
    QString suffix;
};

// A list field of the header panel beside the division ("Pengirim Order", "Jenis Koreksi").
struct HeaderChoiceDef {
    QString field;
    QString caption;
    QStringList items;
    bool typing = false;  // other texts may be typed
};

// What a document window states; the framework does the rest.
struct DocumentDefinition {
    QString windowClass;    // "THasilCelupFrm": export format, settings sections
    QString componentName;  // "HasilCelupFrm": browse view "v" + lower-case name

    QString headerTable = QStringLiteral("ivarto_db3.bukti");
    QString lineTable = QStringLiteral("ivarto_db3.bukti_detail");
    QString headerSequence = QStringLiteral("ivarto_db3.no_register");
    QString lineSequence = QStringLiteral("ivarto_db3.no_register");

    // Browse page.
    std::vector<db::FieldDef> browseFields;
    ui::GridColumns browseColumns;
    std::vector<FooterDef> browseFooters;
    QString accessHoursFixedHour;  // replaces JAM2 in the refusal where the window says so
    bool accessHours = true;       // the access-hours rule applies to the browse
    QString accessHoursMessage;    // the whole refusal, where the window has one of its own
    std::vector<BrowseTotalDef> browseTotals;
    // The text of the label under the browse grid, made from the loaded rows after each browse
    // and each search (the footers' sums are ready); empty function: no label.
    std::function<QString(const BrowseController& browse)> browseSummary;
    bool browsePrint = true;  // the browse page's "&Print"
    // The period set when the window opens: the day of the server clock, or (monthPeriod) from
    // the workstation's date to the last day of its month.
    bool monthPeriod = false;
    // When set, an end date picked before the start date is put back on the start date with
    // this message (otherwise such a period is refused only by "Oke").
    QString endBeforeStartReset;
    bool lastRowAfterBrowse = false;  // each browse ends on its last row
    bool wholeRowSelection = false;   // the browse grid selects whole rows
    // What the browse reads for a period starting on the given day; empty: the view "v" + the
    // lower-case component name.
    std::function<QString(const QDate& start)> browseSource;
    // Fixed text added to the browse condition for a code (" and JNS_LAINNYA='DARI MITRA'");
    // never anything typed.
    std::function<QString(const QString& code)> browseCondition;

    // Entry page.
    QString referenceLabel = QStringLiteral("No. Rencana Produksi");  // empty: no caption
    QString warning;
    // The header panel's text; empty: code and transaction name.
    QString panelTitle;
    // ... or per code (empty text: as above).
    std::function<QString(const QString& code)> panelTitleFor;
    // The window caption is the code followed by the menu caption ("881" + "881. Hasil ...").
    bool captionWithCode = false;
    // "Cari Nota" opens a document of the window's code by its number or, while it has none, by
    // its identity, without comparing the typed text with the code.
    bool findByIdentity = false;
    // The kind of the document: a header field chosen from a list while the date is editable.
    bool hasJenis = true;
    std::vector<HeaderChoiceDef> headerChoices;
    QStringList groups = {"", "A", "B", "C", "D", "E", "F", "G"};
    bool dateAlwaysEditable = false;  // the date of a stored header may change too
    // The date of an unposted document stays editable until it has a line (not only until the
    // first line of a new one is started): a document reopened without lines, or whose lines
    // were all deleted, may be dated again.
    bool dateEditableWithoutLines = false;
    // The header's required fields in the order they are checked, with their refusals.
    std::vector<std::pair<QString, QString>> requiredHeader = {
        {QStringLiteral("TGL"), QStringLiteral("TANGGAL harus diisi !")},
        {QStringLiteral("KD_DIV"), QStringLiteral("DIVISI harus diisi !")},
        {QStringLiteral("SHIFT"), QStringLiteral("SHIFT harus diisi !")},
        {QStringLiteral("GRUP"), QStringLiteral("GRUP harus diisi !")}};
    // The header's kind list (shown when hasJenis or kindEntries): the field it edits, its
    // caption, its entries and the default of a new document.
    QString kindField = QStringLiteral("JENIS");
    QString kindCaption = QStringLiteral("Jenis Transaksi");
    QStringList kindItems = {QStringLiteral("-"), QStringLiteral("PROSES ULANG")};
    QString kindDefault = QStringLiteral("-");  // empty: none
    bool kindTyped = false;                     // the list also accepts typed text
    // Entries that depend on the window's code, instead of kindItems (none: the list and its
    // caption are hidden).
    std::function<QStringList(const QString& code)> kindEntries;
    std::vector<db::FieldDef> lineFields;
    ui::GridColumns lineColumns;
    QString totalSql;  // :ibukti
    std::vector<FooterDef> lineFooters;
    QString defaultDivision;
    QString defaultStatus = QStringLiteral("IN");
    std::function<void(db::Dataset& header, EntryController& entry)> headerDefaults;
    QStringList zeroOnNewLine;            // quantity fields that start at 0
    bool lineSubLocation = true;          // KD_SUB_LOKASI := location code + "-00000"
    bool batchFromDate = false;           // NO_BATCH := header date "dd/mm/yy"
    bool batchEndsWithSeparator = false;  // ... followed by the separator ("dd/mm/yy/")
    int locationStation = 0;              // which station code is the location code
    std::function<void(db::Dataset& line, EntryController& entry)> lineDefaults;
    // Line checks in order; a failure throws db::CheckFailed, a warning goes to entry.inform().
    std::function<void(db::Dataset& line, EntryController& entry)> checkLine;
    // Runs after a value of the line being edited changed (derived columns follow it).
    std::function<void(db::Dataset& line, EntryController& entry)> lineChanged;
    // Runs whenever a line field is given a value, by the clerk, a pick list or the window,
    // with the field's name.
    std::function<void(db::Dataset& line, const QString& field, EntryController& entry)>
        lineFieldChanged;
    std::vector<PickListDef> pickLists;
    // Run with :no_po = NO_BUKTI after a save that leaves the header posted; empty: nothing.
    QString afterPostingSql;

    // Printing and export.
    QList<report::ListColumn> listColumns;
    QList<report::ListColumn> documentColumns;
    QString printedReference = QStringLiteral("No. WO");
    QString sentence;
    QString secondExportTitle;
    // The one "&Export" writes the SYLK list of secondExportTitle (no format of the window's).
    bool sylkExportOnly = false;
    // After the SYLK list is written: "Ekspor Data Sukses, Lihat Hasil ?" (instead of "Simpan
    // Sukses !"), Yes opens it.
    bool sylkExportOffersView = false;
    // The list report's title (empty: the window caption) and signature block (empty: the
    // transaction type's).
    QString listTitle;
    bool listLandscape = false;  // the list report on A4 landscape
    std::function<std::vector<report::Signature>(TDMFrm& dm)> listSignatures;
    // A fixed page height for the document report: no paper or preview choice, always previewed.
    double documentPageHeightMm = 0;
    bool printNumberBarcode = false;  // the document's number as a barcode on its report
    // Changes the document report of the window (title, signatures) after the framework's.
    std::function<void(report::DocumentReportSpec& spec, EntryController& entry)> adjustDocument;
    // A second print button of the entry page that adapts the document report.
    QString secondPrintButton;
    std::function<void(report::DocumentReportSpec& spec, EntryController& entry)> secondPrint;
};

}  // namespace documents
