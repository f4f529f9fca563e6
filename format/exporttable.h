#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace format {

// A browse list ready to be written to a file: what the grid shows, with the typed values
// behind the numbers and dates so that a spreadsheet receives real numbers and dates.
enum class CellType { Text, Number, Date };

struct ExportCell {
    CellType type = CellType::Text;
    QString text;       // as the grid shows it
    double number = 0;  // Number
    QDateTime date;     // Date
    bool isNull = false;

    static ExportCell ofText(const QString& text);
    static ExportCell ofNumber(double value, const QString& shown);
    static ExportCell ofDate(const QDateTime& value, const QString& shown);
    static ExportCell empty();
};

struct ExportColumn {
    QString title;  // "~" starts a new title line
    QString group;  // group title over neighbouring columns with the same group
    CellType type = CellType::Text;
    QString pattern;  // the grid's display pattern, handed on to the spreadsheet
};

struct ExportTable {
    QString title;  // export title; may hold <font ...> and <br> markup
    std::vector<ExportColumn> columns;
    std::vector<std::vector<ExportCell>> rows;
    std::vector<ExportCell> footers;  // one per column; empty when the grid has none
};

enum class ExportFormat { Html, Sylk, Xlsx };

struct ExportOptions {
    ExportFormat format = ExportFormat::Html;
    bool titles = true;       // a line of column titles
    bool footers = true;      // a line of footer values
    bool exportTitle = true;  // the title text above the table
    bool rowNumbers = true;   // a leading column with the row number
    bool quoteText = true;    // text values in double quotes
    bool shadeRows = true;    // every second row shaded
    // Charset of a SYLK file, which cannot name its own: spreadsheets read it in the charset of
    // the workstation's locale, so that is the default (empty).
    QByteArray charset;
};

// The export settings of a window's browse grid, by window class name; nothing for a window
// whose grid has no export.
std::optional<ExportOptions> exportOptionsFor(const QString& windowClass);

// "<font size=4>header</font><br><font size=1>period</font>", the texts escaped.
QString exportTitleMarkup(const QString& header, const QString& period);

// The charset of the workstation's locale ("UTF-8", "CP1252", "ISO-8859-1", ...).
QByteArray workstationCharset();

// Whether a spreadsheet could take a cell starting like this for a formula (=, +, -, @, or a tab
// or line break). Exports keep such texts as texts.
bool looksLikeFormula(const QString& text);

// HTML: numbers and dates carry their value in attributes that spreadsheets read whatever
// their locale (sdval/sdnum, x:num), beside the text the grid shows.
QByteArray toHtml(const ExportTable& table, const ExportOptions& options);
QByteArray toSylk(const ExportTable& table, const ExportOptions& options);
// Excel 2007+ workbook: real numbers and dates under the grid's number formats.
QByteArray toXlsx(const ExportTable& table, const ExportOptions& options);
QByteArray exportBytes(const ExportTable& table, const ExportOptions& options);
// The format a chosen file name asks for: ".xlsx" is the workbook, anything else the grid's own.
ExportFormat formatForFile(const QString& fileName, ExportFormat gridFormat);

// Writes the export to a file; false (with the file left absent or as it was) on failure.
bool writeExport(const QString& fileName, const ExportTable& table, const ExportOptions& options);

}  // namespace format
