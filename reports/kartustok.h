#pragma once

// The stock card and the colour stock card: the movement lines of one item (and colour) at one
// location in a period, from the opening balance the caller hands over, with the running
// balance on every line, the period's sums and the closing balance.

#include "db/dataset.h"
#include "documents/prompter.h"
#include "report/engine.h"
#include "reports/listdesigns.h"
#include "reports/stockchart.h"
#include "reports/wip.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class TDMFrm;

namespace ui {
class BarcodeLabel;
class DataGrid;
class SpinBox;
}  // namespace ui

namespace reports {

class KartuStokController {
public:
    KartuStokController(TDMFrm& dm, documents::Prompter* prompter, bool colourCard);
    void setPrompter(documents::Prompter* prompter) { prompter_ = prompter; }

    void setRequest(const StockCardRequest& request) { request_ = request; }
    const StockCardRequest& request() const { return request_; }
    bool colourCard() const { return colour_; }

    // Item record and movement lines; false (message shown) on a server error.
    bool refresh();
    db::Dataset& item() { return item_; }
    db::Dataset& lines() { return lines_; }
    bool refreshed() const { return refreshed_; }

    double inKg() const { return inKg_; }
    double inPieces() const { return inPieces_; }
    double outKg() const { return outKg_; }
    double outPieces() const { return outPieces_; }
    double mutationKg() const { return inKg_ - outKg_; }
    double mutationPieces() const { return inPieces_ - outPieces_; }
    double closingKg() const { return request_.openingKg + mutationKg(); }
    double closingPieces() const { return request_.openingPieces + mutationPieces(); }

    // The kg balance over the period, for the chart.
    StockSeries series() const;
    // "Print": landscape A4 over the lines, the chart under the title.
    report::RenderedReport printReport();
    // The print's own columns, and the columns it prints instead (the window's saved design).
    static QList<report::ListColumn> defaultPrintColumns();
    void setPrintColumns(QList<report::ListColumn> columns) { printColumns_ = std::move(columns); }
    // Colour card "Export": HTML of the grid.
    bool exportGrid(const ui::GridColumns& columns, const QString& headerText);

    static const QString kPattern;

private:
    TDMFrm& dm_;
    documents::Prompter* prompter_;
    bool colour_;
    StockCardRequest request_;
    db::Dataset item_;
    db::Dataset lines_;
    bool refreshed_ = false;
    std::optional<QList<report::ListColumn>> printColumns_;
    double inKg_ = 0, inPieces_ = 0, outKg_ = 0, outPieces_ = 0;
};

// "Master Barang": the stock card window.
class TKartuStokBBFrm : public QWidget {
    Q_OBJECT
public:
    explicit TKartuStokBBFrm(TDMFrm& dm, bool colourCard = false, QWidget* parent = nullptr);
    ~TKartuStokBBFrm() override;

    // Stores the request, restores the layout and refreshes.
    void open(const StockCardRequest& request);
    KartuStokController& controller() { return controller_; }
    ui::DataGrid* grid() const { return grid_; }
    StockChart* chart() const { return chart_; }
    QString headerText() const;
    void setPrompter(documents::Prompter* prompter);

    void BtnRefreshClick();
    void BtnPrintClick();
    void BtnExportClick();
    void BtnDesignClick();
    QPushButton* designButton() const { return BtnDesign_; }
    // Replaces the list designer's dialog (tests).
    void setDesignEditor(ListDesignEditor editor) { designEditor_ = std::move(editor); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showFigures();
    QString section() const;
    QString designSection() const;

    TDMFrm& dm_;
    documents::DialogPrompter dialogs_;
    documents::Prompter* prompter_;
    KartuStokController controller_;
    QLabel* header_ = nullptr;
    ui::BarcodeLabel* barcode_ = nullptr;
    QLabel* nama_ = nullptr;
    QLabel* satuan_ = nullptr;
    QLabel* rasio_ = nullptr;
    QCheckBox* fixed_ = nullptr;
    QLabel* awal_ = nullptr;
    QLabel* mutasi_ = nullptr;
    QLabel* akhir_ = nullptr;
    QPushButton* BtnPrint_ = nullptr;
    QPushButton* BtnDesign_ = nullptr;
    ListDesignEditor designEditor_;
    ui::DataGrid* grid_ = nullptr;
    ui::SpinBox* spin_ = nullptr;
    StockChart* chart_ = nullptr;
};

// "Master Barang Gudang Warna": the colour stock card.
class TKartuStokBBWarnaFrm : public TKartuStokBBFrm {
    Q_OBJECT
public:
    explicit TKartuStokBBWarnaFrm(TDMFrm& dm, QWidget* parent = nullptr)
        : TKartuStokBBFrm(dm, true, parent) {}
};

// The card openers: rights under the caller's key, a new card, refreshed and shown.
void openKartuStokBB(const StockCardRequest& request);
void openKartuStokBBWarna(const StockCardRequest& request);

}  // namespace reports
