#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "report/reportdef.h"

namespace report {

struct ListColumn {
    QString field;
    QString title;
    double widthMm = 20.0;
    Align align = Align::Left;
    QString pattern;
    bool sum = false;    // summed in the summary band
    QString sumPattern;  // empty: the column's pattern
    bool visible = true;
    // Caption over this column and its neighbours of the same group (empty: none); "A|B" puts
    // the caption B under a caption A that spans further.
    QString group;
};

// A column from its parts; an empty sumPattern sums with the column's pattern.
ListColumn listColumn(const QString& field, const QString& title, double widthMm,
                      Align align = Align::Left, const QString& pattern = {}, bool sum = false,
                      const QString& sumPattern = {});

// One name of the signature block with the division above and the job title below it.
struct Signature {
    QString division;
    QString name;
    QString jobTitle;
};

struct ListReportSpec {
    PageSetup page = PageSetup::a4();
    QString title;                               // report name, centred
    QString period;                              // printed under the "=" line
    QStringList company;                         // name, address, telephone
    QString printStamp;                          // top right
    QString numberTitle = QStringLiteral("NO");  // empty: no running number
    double numberWidthMm = 8.0;
    bool numberRestartsPerPage = true;
    QList<ListColumn> columns;
    // The rows to be printed: columns widen to their widest value (optional).
    const RowSource* rows = nullptr;
    QString sumCaption = QStringLiteral("JUMLAH");
    std::vector<Signature> signatures;
    // Names bold and job titles italic in the signature block.
    bool signatureEmphasis = false;
    // Right-aligned above the signatures: the town and the date ("Kota, 30 November 2026").
    QString placeDate;
    // A line at the top of every page, above the title on the first (left and right parts).
    QString pageHeaderLeft;
    QString pageHeaderRight;
    // Left in the page footer, in italics (who printed and when).
    QString footerStamp;
    QString pageNumberPrefix = QStringLiteral("Hal : ");
    QString pageNumberPattern;
    FontSpec font;
};

// The list report of a browse page: title block, column titles on every page, numbered rows,
// "Hal : #" in the page footer, sums and the signature block in the summary.
// Columns fit their titles and widest values; on narrow paper they give up their spare width
// and longer texts wrap.
ReportDef buildListReport(const ListReportSpec& spec);

// Names of the report variables, for callers that add bands of their own.
QString listNumberVariable();
QString listSumVariable(const QString& field);

// Appends a centred signature block (division, space to sign, underlined name, job title)
// to `band` at `top`; returns the block's height.
double addSignatureBlock(Band& band, double top, double width,
                         const std::vector<Signature>& signatures, const FontSpec& font,
                         bool emphasis = false);

}  // namespace report
