/*
 * Declares TLapFrm, the shared report window, and one thin subclass per LapKind. Each subclass
 * only fixes the kind passed to the protected constructor. The public button methods, renderPrint
 * and the accessors let outside code drive and inspect a window the same way its buttons do.
 * openLapFrm creates one window per call.
 */
#pragma once

// The department report windows: one family over reports::LapReport.

#include <QDate>
#include <QWidget>

#include <memory>
#include <vector>

#include "documents/prompter.h"
#include "reports/lap.h"
#include "reports/listdesigns.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;

namespace ui {
class DataGrid;
}

namespace reports {

class TLapFrm : public QWidget {
    Q_OBJECT
public:
    LapReport* report() const { return report_; }
    // at() throws std::out_of_range for a tab index past the last grid.
    ui::DataGrid* grid(int tab) const { return grids_.at(tab); }
    QTabWidget* tabs() const { return tabs_; }
    QDateEdit* startDate() const { return vTglAwal; }
    QDateEdit* endDate() const { return vTglAkhir; }
    QLabel* banner() const { return LBanner; }
    QPushButton* designButton() const { return BtnDesign; }
    void setPrompter(documents::Prompter* prompter);
    // Replaces the list designer's dialog (tests).
    void setDesignEditor(ListDesignEditor editor) { designEditor_ = std::move(editor); }

    void BtnOkClick();
    void BtnExportClick();
    void BtnPrintClick(int which);
    void BtnDesignClick();
    void TitleButtonClick(const QString& field);
    // What "Print" (0) or "Print2" (1) sends to the preview.
    report::RenderedReport renderPrint(int which) const;

protected:
    // Protected, so windows are created only through the kind subclasses below.
    TLapFrm(LapKind kind, const QString& caption, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int tab() const;
    bool run(const std::function<void()>& command);
    void showFooters();
    void showBanner();
    LapPrintInfo printInfo() const;

    // Created with the window as parent, so Qt deletes it together with the window.
    LapReport* report_;
    QString header_;
    QTabWidget* tabs_;
    // One grid per definition tab, in tab order.
    std::vector<ui::DataGrid*> grids_;
    QDateEdit* vTglAwal;
    QDateEdit* vTglAkhir;
    QLabel* LBanner;
    QPushButton* BtnDesign;
    // Set by the first showEvent, so the dates are defaulted only once.
    bool shown_ = false;
    // Empty by default; SavedListDesign::edit then falls back to the dialog.
    ListDesignEditor designEditor_;
    // Must stay declared before prompter_, which is initialised from it.
    std::unique_ptr<documents::Prompter> ownPrompter_;
    // Points at ownPrompter_ unless setPrompter was given another prompter.
    documents::Prompter* prompter_;
};

class TLapProduksiFrm : public TLapFrm {
    Q_OBJECT
public:
    explicit TLapProduksiFrm(const QString& caption, QWidget* parent = nullptr)
        : TLapFrm(LapKind::Produksi, caption, parent) {}
};

class TLapKeluarGWFrm : public TLapFrm {
    Q_OBJECT
public:
    explicit TLapKeluarGWFrm(const QString& caption, QWidget* parent = nullptr)
        : TLapFrm(LapKind::KeluarGW, caption, parent) {}
};

class TLapMutStokDyeingFrm : public TLapFrm {
    Q_OBJECT
public:
    explicit TLapMutStokDyeingFrm(const QString& caption, QWidget* parent = nullptr)
        : TLapFrm(LapKind::MutStokDyeing, caption, parent) {}
};

class TLapMutStokGWFrm : public TLapFrm {
    Q_OBJECT
public:
    explicit TLapMutStokGWFrm(const QString& caption, QWidget* parent = nullptr)
        : TLapFrm(LapKind::MutStokGW, caption, parent) {}
};

// Opener: a new window each time, captioned by the menu item.
void openLapFrm(LapKind kind, const QString& caption);

}  // namespace reports
