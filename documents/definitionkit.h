#pragma once

// Short builders for the fields, grid columns and report columns a document window states.
// Windows write `using namespace documents::kit;` inside their own anonymous namespace.

#include "db/field.h"
#include "documents/documentdefinition.h"
#include "report/listreport.h"
#include "ui/gridcolumn.h"

#include <QString>

#include <functional>

namespace db {
class Dataset;
}

namespace documents::kit {

// The display patterns shared by most document windows: kilograms, pieces, percentages.
inline const QString kKg = QStringLiteral("#,0.00;-#,0.00;-");
inline const QString kPcs = QStringLiteral("#,0;-#,0;-");
inline const QString kPercent = QStringLiteral("#,0.00\" %\";-#,0.00\" %\";-");

db::FieldDef field(const char* name, const char* label, const QString& pattern = {},
                   bool readOnly = false, int size = 0);
db::FieldDef hidden(const char* name, int size = 0);
// A read-only number computed from the row.
db::FieldDef calculated(const char* name, const char* label, const QString& pattern,
                        std::function<QVariant(const db::Dataset&, int)> fn);

ui::GridColumn column(const char* name, const char* title, int width, bool readOnly = false,
                      const char* group = nullptr);

// A list-report column; numbers align right, texts and dates left.
report::ListColumn printed(const char* name, const char* title, double width,
                           const QString& pattern = {}, bool sum = false,
                           const QString& sumPattern = {});

// The station's sub-locations of one kind ("MESIN", "LOKASI") as a pick list for `field`,
// ordered by `order`; the chosen row's KD_SUB_LOKASI goes into the field.
PickListDef subLocationList(const char* field, const char* kind, const char* order);

// The variables of the stock-availability item lists: the station's location (:vjns_brg), the
// yarn group of the chosen machine (:vkd_benang), the document's day and the document itself,
// whose own lines count as still available.
void bindAvailability(db::Dataset& list, EntryController& entry, int station);

// --- Line checks ---

// The stock check of a result line against the chosen stock (QTY8): a negative stock refuses
// the line, pieces (QTY2) above it are told and emptied; both empty the pieces and kilograms.
void checkLineStock(db::Dataset& line, EntryController& entry);
// Refuse the line with "<caption> harus diisi !" when the field is blank, or zero.
void requireText(const db::Dataset& line, const char* field, const char* caption);
void requireNonZero(const db::Dataset& line, const char* field, const char* caption);

}  // namespace documents::kit
