#pragma once

#include "documents/documentdefinition.h"
#include "documents/documentwindow.h"

#include <QString>
#include <QStringList>

class TDMFrm;

namespace db {
class Dataset;
}

namespace documents {
class EntryController;
}

namespace production {

// Item availability of the softcone machine result: grey yarn issued to the softcone section
// and returns and corrections of the station, less what softcone results and corrections took,
// less this document's own lines. Kilograms and pieces (kilograms over the item's standard
// kilograms per piece), both to four decimals.
QString softconeAvailabilitySql();

// Net kilograms of a weighing: gross less the crates and the empty springs; 0 without pieces.
double softconeNetWeight(double gross, double crates, double crateWeight, double pieces,
                         double springWeight);

// Default weight of one empty crate in kilograms.
inline constexpr double kDefaultCrateWeight = 1.8;

// The line checks of the softcone result, in order: stock, net weight, operator memory,
// required item, quantity and sub-location.
void checkSoftconeLine(db::Dataset& line, documents::EntryController& entry);

// The softcone machine result window's statement of itself.
documents::DocumentDefinition hasilSoftConesDefinition(TDMFrm& dm);

// "791. Hasil Mesin".
class THasilSoftConesFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit THasilSoftConesFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace production
