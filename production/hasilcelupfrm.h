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

// The item availability of the dyeing result: softcone goods handed into the dyeing process
// (794) and corrections (804), less what dyeing results (792) and corrections already took,
// less this document's own lines.
QString dyeingAvailabilitySql();

// The eight line checks shared by the dyeing and drying results, in order; kilograms are
// pieces times the ratio.
void checkResultLine(db::Dataset& line, documents::EntryController& entry);

// The dyeing result window's statement of itself.
documents::DocumentDefinition hasilCelupDefinition(TDMFrm& dm);

// "792. Hasil Pencelupan".
class THasilCelupFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit THasilCelupFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace production
