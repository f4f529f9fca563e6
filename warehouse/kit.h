#pragma once

// Pieces the warehouse windows share: lists, header defaults and number helpers.

#include "documents/documentdefinition.h"

#include <QString>
#include <QStringList>

class TDMFrm;

namespace db {
class Dataset;
}

namespace documents {
class EntryController;
}

namespace warehouse::kit {

inline const QString kWarning =
    QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");
inline const QString kBrowseQty = QStringLiteral("#,##0.##;(#,##0.##);-");

// The shared colour list for KD_WARNA.
documents::PickListDef colourList(TDMFrm& dm);
// The warehouse's storage places ('LOKASI' of the location code) for `field`.
documents::PickListDef storageList(const char* field);

// The header defaults of every warehouse window: shift '0', group 'E', division '220' and the
// kind given (none: empty).
void setHeaderDefaults(db::Dataset& header, const QString& kind);

// Equal within what the grids show; quantities are sums and products of decimals.
bool below(double value, double limit);

// Browse fields the list print shows: "DIVISI" (code and name) and "SHIFT/GRUP".
std::vector<db::FieldDef> listPrintFields();
// The list print of the receipts and issues: `kg`/`pcs` are the browse fields printed under
// "KG" and "BALE"; an issue prints "KG" before "BALE".
QList<report::ListColumn> listPrintColumns(const char* kg, const char* pcs, bool kgFirst);

// The printed receipt or issue laid out as the warehouse prints it: the header block in the
// order of its form, "TOTAL" before the sums (receipts), "No. Reg" and "Hal" (issues).
enum class Printed { Receipt, Issue, Order };
void layoutDocument(report::DocumentReportSpec& spec, documents::EntryController& entry,
                    Printed kind);

}  // namespace warehouse::kit
