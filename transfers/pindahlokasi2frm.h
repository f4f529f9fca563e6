#pragma once

#include "documents/documentdefinition.h"
#include "documents/documentwindow.h"

#include <QString>

class TDMFrm;

namespace db {
class Dataset;
}

namespace documents {
class EntryController;
}

namespace transfers {

// Stock of the handing station per item, sub-location, colour and batch at the end of the
// document day (:tgl), from its 'LOKASI' sub-locations. Dyeing (795, location '21') lists groups
// holding pieces; drying (796) lists every group with pieces and takes off what the document
// (:ibukti) already hands over. Empty for a document date before 1 January 2017.
QString stationStockSql(const QString& code);

// The line rule of 795 and 796: kilograms from the source's kilograms per piece when it has
// pieces (the ratio taken again from the item list), else ratio x pieces; then the shared
// quantity checks without allowance.
void checkStationHandoverLine(db::Dataset& line, documents::EntryController& entry);

// "795. Serah Terima Hasil Celup" and "796. Serah Terima Hasil Pengeringan" stated.
documents::DocumentDefinition pindahLokasi2Definition(TDMFrm& dm);

class TPindahLokasi2Frm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TPindahLokasi2Frm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace transfers
