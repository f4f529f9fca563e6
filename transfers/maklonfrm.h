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

// The toll processor's place: goods sent out (797) go there, goods received (798) come from it.
inline const QString kTollPlace = QStringLiteral("40-10000");

// The item list of a toll document for its processing `jenis`: items of one station with its
// storage sub-location (797) or each of its 'PROSES' sub-locations (798); drying for 797
// "PENGERING" and for 798 anything but "CELUP", dyeing otherwise.
QString tollItemSql(const QString& code, const QString& jenis);

// The printed title of a toll document: its processing, "CELUP + PENGERING" when none.
QString tollPrintTitle(const QString& jenis);

// Kilograms = ratio x pieces, then item, destination given and different, kilograms and
// source sub-location.
void checkTollLine(db::Dataset& line, documents::EntryController& entry);

// "797. Surat Jalan Maklon" and "798. Terima Hasil Maklon" stated.
documents::DocumentDefinition sjMaklonDefinition(TDMFrm& dm);
documents::DocumentDefinition terimaMaklonDefinition(TDMFrm& dm);

class TSJMaklonFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TSJMaklonFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TTerimaMaklonFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TTerimaMaklonFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace transfers
