#pragma once

#include "documents/documentdefinition.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDMFrm;

namespace jetdyeing {

// The five jet-dyeing documents share the tables bukti2/bukti_detail2 and one window design;
// each kind differs by what its table row says.
struct JetDyeingKind {
    QString code;           // "810"
    QString windowClass;    // "TOrderJetDyeingFrm"
    QString componentName;  // "OrderJetDyeingFrm": the browse view is "v" + its lower case
    QString headerPanel;    // "810. Terima Order Jet Dyeing"
    QString status;         // STATUS of a new header; empty: chosen by the user
    QString rolls;          // the pair of quantity columns: rolls (never filled) ...
    QString quantity;       // ... and the quantity in the line's unit
    QString printTitle;     // "TERIMA ORDER JET DYEING"
};

// 810 to 814; nullptr for any other code.
const JetDyeingKind* jetDyeingKind(const QString& code);

// From this day the issue (812) and outgoing-correction (814) lists read the server's views and
// the result's (811) colours the new colour table.
inline const QDate kNewTablesFrom(2017, 1, 1);

// Open order balances: per construction, unit and order number, what the stock rows of 810
// documents still hold up to now, rows with a balance only.
QString openOrdersSql();
// Dyed balances per construction, unit, order and colour from the stock rows of 811 documents.
QString dyedBalancesSql();
inline const QString kIssueListSql =
    QStringLiteral("select * from ivarto_db3.vlook_keluar_jetdyeing");
inline const QString kOutCorrectionListSql =
    QStringLiteral("select * from ivarto_db3.vlook_koreksi_keluar_jd");

inline const QString kResultExceeds = QStringLiteral("Hasil tidak boleh lebih besar penerimaan !");
inline const QString kIssueExceeds =
    QStringLiteral("Pengeluaran tidak boleh lebih besar dari Hasil !");
inline const QString kBrowseHours = QStringLiteral("Silahkan buka browse setelah pukul 11:59");

// The window of a jet-dyeing code as it states itself.
documents::DocumentDefinition jetDyeingDefinition(TDMFrm& dm, const QString& code);

}  // namespace jetdyeing
