#pragma once

// Pieces the warehouse windows share: lists, header defaults and number helpers.

#include "documents/documentdefinition.h"

#include <QString>
#include <QStringList>

class TDMFrm;

namespace db {
class Dataset;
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

}  // namespace warehouse::kit
