/*
 * Declares one DocumentWindow subclass for each jet-dyeing code. Each class adds only a
 * constructor, so all its behaviour comes from the base class and from the definition its code
 * selects.
 */
#pragma once

#include "documents/documentwindow.h"

class TDMFrm;

namespace jetdyeing {

// The five jet-dyeing document windows: one design (jetDyeingDefinition), told apart by code.
class TOrderJetDyeingFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    // Opens as the 810 document. The other four classes differ from it only in the code they pass
    // to jetDyeingDefinition.
    explicit TOrderJetDyeingFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class THasilJetDyeingFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit THasilJetDyeingFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TKeluarJetDyeingFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TKeluarJetDyeingFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TKoreksiMasukJDFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TKoreksiMasukJDFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TKoreksiKeluarJDFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TKoreksiKeluarJDFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace jetdyeing
