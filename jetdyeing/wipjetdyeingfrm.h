#pragma once

#include "report/engine.h"
#include "report/listdesign.h"
#include "reports/wip.h"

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

// Kilograms of a row's figure as SQL over the list's SATUAN, KD_KONSTRUKSI and RASIO2: metres
// times the ratio; construction '230' from metres over 2.12 and 20; pieces over 20 times the
// ratio (this rule last, so it wins for '230' in pieces); null for any other unit.
QString jetDyeingKgSql(const QString& pieces, const QString& meters);

// The work in process of the jet-dyeing section per construction, in pieces, metres and
// kilograms, as a member of the WIP information family.
reports::WipDefinition wipJetDyeingDefinition();
// Computed columns: a title click on them is refused.
QStringList wipJetDyeingKgFields();

// The two prints of "Format Laporan": pieces and metres (folio landscape) or kilograms (folio
// portrait), over the rows read.
QList<report::ListColumn> wipJetDyeingColumns(bool perKg);
report::RenderedReport wipJetDyeingReport(const reports::WipController& wip, TDMFrm& dm, bool perKg,
                                          const QList<report::ListColumn>& columns);

// "WIP Jet Dyeing".
class TWIP_JETDYEINGFRM : public QWidget {
    Q_OBJECT
public:
    explicit TWIP_JETDYEINGFRM(TDMFrm& dm, QWidget* parent = nullptr);
    ~TWIP_JETDYEINGFRM() override;

    // Opener steps: rights, header and window captions, the period of the server's day.
    void open(const QString& rightsKey, const QString& caption);

    reports::WipController& controller() { return *wip_; }
    ui::DataGrid* grid() const { return grid_; }
    void setPrompter(documents::Prompter* prompter);
    void BtnOkClick();
    // "Yang ada transaksinya saja": hides the rows, leaves the footers as they are.
    void setOnlyMoving(bool on);
    void titleClick(const QString& field);
    bool perKg() const;
    std::optional<report::RenderedReport> printReport();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void writeFooters();

    TDMFrm& dm_;
    documents::DialogPrompter dialogs_;
    documents::Prompter* prompter_;
    std::unique_ptr<reports::WipController> wip_;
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
