#pragma once

// The WIP information windows of the three stations of the dyeing department.

#include "reports/wipwindow.h"

namespace reports {

WipDefinition softconeWipDefinition();
WipDefinition dyeingWipDefinition();
WipDefinition dryingWipDefinition();

// "Info WIP SoftCones" (station '10').
class TInfoRealisasiPOFrm : public WipWindow {
    Q_OBJECT
public:
    explicit TInfoRealisasiPOFrm(TDMFrm& dm, QWidget* parent = nullptr)
        : WipWindow(softconeWipDefinition(), dm, parent) {}
};

// "Info WIP Celup" (station '21').
class TInfoWIPCelupFrm : public WipWindow {
    Q_OBJECT
public:
    explicit TInfoWIPCelupFrm(TDMFrm& dm, QWidget* parent = nullptr)
        : WipWindow(dyeingWipDefinition(), dm, parent) {}
};

// "Info WIP Pengeringan" (station '22').
class TInfoWIPPengeringanFrm : public WipWindow {
    Q_OBJECT
public:
    explicit TInfoWIPPengeringanFrm(TDMFrm& dm, QWidget* parent = nullptr)
        : WipWindow(dryingWipDefinition(), dm, parent) {}
};

}  // namespace reports
