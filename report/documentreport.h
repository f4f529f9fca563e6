#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "report/listreport.h"

namespace report {

// The printed form of one document: header block, numbered lines, notes, sums and signatures.
struct DocumentReportSpec {
    PageSetup page = PageSetup::halfA4();
    QString company;
    QStringList companyDetails;  // address, telephone: under the name
    QString title;               // name of the transaction, centred
    bool titleUnderlined = false;
    double titlePointSize = 0;  // 0: three points above the body
    QString subtitle;           // centred under the title ("Kode : 688")
    // Caption/value pairs of the header block, in a left and a right column.
    std::vector<std::pair<QString, QString>> leftInfo;
    std::vector<std::pair<QString, QString>> rightInfo;
    // Rows of the header block printed larger or bold (caption and value), by caption; the
    // row grows with its size. Rows not named print in the body font.
    struct InfoStyle {
        double pointSize = 0;  // 0: the body's
        bool bold = false;
    };
    std::vector<std::pair<QString, InfoStyle>> infoStyles;
    QString barcode;             // optional: printed as Code 128 at the top right ...
    bool barcodeAtFoot = false;  // ... or at the right of the page footer
    QString sentence;            // the line above the table
    QString numberTitle = QStringLiteral("NO");
    double numberWidthMm = 8.0;
    bool numberRestartsPerPage = false;
    QList<ListColumn> columns;        // `sum` marks the columns summed at the end
    const RowSource* rows = nullptr;  // the lines: columns widen to their widest value
    QString printStamp;               // page footer, left
    QString distribution;             // page footer, centred
    QString pageNumberPrefix;         // page footer, right ("Hal "); empty: no page number
    QString notesCaption = QStringLiteral("Catatan :");
    QString notes;
    QString sumCaption;  // left of the sums ("TOTAL")
    // Caption/value pairs under the notes ("No. Reg").
    std::vector<std::pair<QString, QString>> summaryInfo;
    std::vector<Signature> signatures;
    FontSpec font;
};

// Lines number from 1 over the whole document (not per page); the column titles repeat on
// every page; sums print under two rules even when the document has no lines.
ReportDef buildDocumentReport(const DocumentReportSpec& spec);

}  // namespace report
