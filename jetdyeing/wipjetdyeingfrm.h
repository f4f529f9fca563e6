#pragma once

#include "jetdyeing/wipinfo.h"
#include "report/engine.h"
#include "report/listdesign.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class TDMFrm;

namespace ui {
class DataGrid;
}

namespace jetdyeing {

// Kilograms of a construction's figure: metres times the ratio; construction '230' from metres
// over 2.12 and 20; pieces over 20 times the ratio (this rule last, so it wins for '230' in
// pieces). Any other unit has none.
std::optional<double> jetDyeingKg(const QString& satuan, const QString& konstruksi, double meters,
                                  double pieces, double ratio);

// The work-in-process of the jet-dyeing section per construction, in pieces, metres and kg.
WipInfoDefinition wipJetDyeingDefinition();

// The two prints of "Format Laporan": pieces and metres (folio landscape) or kilograms (folio
// portrait), over the rows the filter lets through.
report::RenderedReport wipJetDyeingReport(const WipInfoController& wip, TDMFrm& dm, bool perKg,
                                          const QList<report::ListColumn>& columns);
QList<report::ListColumn> wipJetDyeingColumns(bool perKg);

// "WIP Jet Dyeing".
class TWIP_JETDYEINGFRM : public QWidget {
    Q_OBJECT
public:
    explicit TWIP_JETDYEINGFRM(TDMFrm& dm, QWidget* parent = nullptr);
    ~TWIP_JETDYEINGFRM() override;

    // Opener steps: rights, header and window captions, the period of the server's day.
    void open(const QString& rightsKey, const QString& caption);

    WipInfoController& controller() { return *wip_; }
    ui::DataGrid* grid() const { return grid_; }
    void setPrompter(documents::Prompter* prompter);
    // "Yang ada transaksinya saja".
    void setOnlyMoving(bool on);
    bool perKg() const;
    std::optional<report::RenderedReport> printReport();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class ForwardingPrompter;
    void BtnOkClick();
    void applyFilter();
    void writeFooters();

    TDMFrm& dm_;
    std::unique_ptr<ForwardingPrompter> prompter_;
    std::unique_ptr<WipInfoController> wip_;
    report::ListDesign meterDesign_;
    report::ListDesign kgDesign_;
    QLabel* headerPanel_ = nullptr;
    QLabel* banner_ = nullptr;
    QDateEdit* vTglAwal_ = nullptr;
    QDateEdit* vTglAkhir_ = nullptr;
    QCheckBox* onlyMoving_ = nullptr;
    QRadioButton* perMeter_ = nullptr;
    QRadioButton* perKg_ = nullptr;
    QPushButton* design_ = nullptr;
    ui::DataGrid* grid_ = nullptr;
};

// The opener: a new window each time, with the menu item's rights.
void openWipJetDyeing(const QString& rightsKey, const QString& caption);

}  // namespace jetdyeing
