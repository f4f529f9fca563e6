#pragma once

#include "documents/documentdefinition.h"
#include "documents/documentwindow.h"

#include <QString>
#include <QStringList>

class TDMFrm;

namespace production {

// The drying result's item list: the drying items of the machine's yarn group.
QStringList dryingItemSql();
// Colours and batches of one dried item that the drying process still holds.
QStringList dryingColourBatchSql();

// Line fields a new machine or a new item empties (text empty, numbers 0).
QStringList dryingClearedByMachine();
QStringList dryingClearedByItem();

// The drying result window's statement of itself: the dyeing result with its own lines.
documents::DocumentDefinition hasilPengeringDefinition(TDMFrm& dm);

// "793. Hasil Pengeringan".
class THasilPengeringFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit THasilPengeringFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace production
