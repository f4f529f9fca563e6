/*
 * Builds each of the five jet-dyeing document windows by passing its own code, 810 to 814, to
 * jetDyeingDefinition and handing the resulting definition, with the shared data module, to the
 * common DocumentWindow base.
 */
#include "jetdyeing/jetdyeingfrms.h"

#include "jetdyeing/jetdyeingdefinition.h"

namespace jetdyeing {

// The definition is built from the code while the base class is being constructed, so the base
// starts from a finished design.
TOrderJetDyeingFrm::TOrderJetDyeingFrm(TDMFrm& dm, QWidget* parent)
    : DocumentWindow(jetDyeingDefinition(dm, QStringLiteral("810")), dm, parent) {}

THasilJetDyeingFrm::THasilJetDyeingFrm(TDMFrm& dm, QWidget* parent)
    : DocumentWindow(jetDyeingDefinition(dm, QStringLiteral("811")), dm, parent) {}

TKeluarJetDyeingFrm::TKeluarJetDyeingFrm(TDMFrm& dm, QWidget* parent)
    : DocumentWindow(jetDyeingDefinition(dm, QStringLiteral("812")), dm, parent) {}

TKoreksiMasukJDFrm::TKoreksiMasukJDFrm(TDMFrm& dm, QWidget* parent)
    : DocumentWindow(jetDyeingDefinition(dm, QStringLiteral("813")), dm, parent) {}

TKoreksiKeluarJDFrm::TKoreksiKeluarJDFrm(TDMFrm& dm, QWidget* parent)
    : DocumentWindow(jetDyeingDefinition(dm, QStringLiteral("814")), dm, parent) {}

}  // namespace jetdyeing
