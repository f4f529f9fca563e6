#pragma once

// The coloured-yarn warehouse's stock mutation: "Info Mutasi Stok" with its two pages and the
// hidden "Info Mutasi Stok 2".

#include "db/dataset.h"
#include "reports/wipwindow.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QTabWidget;

namespace reports {

WipDefinition mutasiGwDetailDefinition();  // first page: per construction
WipDefinition mutasiGwColourDefinition();  // second page: per construction and colour
WipDefinition mutasiGw2Definition();

// "Info Mutasi Stok" (station '30').
class TInfoMutasiGWFrm : public QWidget {
    Q_OBJECT
public:
    explicit TInfoMutasiGWFrm(TDMFrm& dm, QWidget* parent = nullptr);
    ~TInfoMutasiGWFrm() override;

    void open(const QString& rightsKey, const QString& caption, const QString& station);
    WipWindow* detailPage() const { return detail_; }
    WipWindow* colourPage() const { return colour_; }
    QTabWidget* pages() const { return pages_; }
    db::Dataset& history() { return history_; }
    QWidget* historyPanel() const { return historyPanel_; }
    QString historyCaption() const;
    void setPrompter(documents::Prompter* prompter);
    // The history of the current per-colour row, read again.
    void readHistory();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showColourPage();

    TDMFrm& dm_;
    QLabel* header_ = nullptr;
    QTabWidget* pages_ = nullptr;
    WipWindow* detail_ = nullptr;
    WipWindow* colour_ = nullptr;
    QCheckBox* showHistory_ = nullptr;
    QWidget* historyPanel_ = nullptr;
    QLabel* historyLabel_ = nullptr;
    ui::DataGrid* historyGrid_ = nullptr;
    db::Dataset history_;
    documents::DialogPrompter dialogs_;
    documents::Prompter* prompter_;
};

// "Info Mutasi Stok 2" (station '30'), hidden in the menu.
class TInfoMutasiGW2Frm : public WipWindow {
    Q_OBJECT
public:
    explicit TInfoMutasiGW2Frm(TDMFrm& dm, QWidget* parent = nullptr)
        : WipWindow(mutasiGw2Definition(), dm, parent) {}
};

}  // namespace reports
