#pragma once

#include "documents/documentdefinition.h"
#include "documents/documentwindow.h"

class TDMFrm;

namespace db {
class Dataset;
}

namespace documents {
class EntryController;
}

namespace transfers {

// The kilograms a line may exceed its source by (rounding of the weighed pieces).
inline constexpr double kSoftconeAllowance = 0.0001;

// The line checks of the softcone handover, in order: the item not on a stored line of the
// document, kilograms = ratio x pieces, then the shared quantity checks with the allowance.
void checkSoftconeHandoverLine(db::Dataset& line, documents::EntryController& entry);

// "794. Serah Terima Hasil Softcones" stated.
documents::DocumentDefinition pindahLokasiDefinition(TDMFrm& dm);

class TPindahLokasiFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TPindahLokasiFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace transfers
