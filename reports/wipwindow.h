#pragma once

#include "documents/prompter.h"
#include "reports/listdesigns.h"
#include "reports/wip.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TDMFrm;

namespace ui {
class DataGrid;
class SpinBox;
}  // namespace ui

namespace reports {

// The window of a WIP information family member: header, period, "Jenis WIP", the grouping
// (when a view has groupings), "Yang ada transaksinya saja", one grid per view with footers,
// search mode, export, prints and the stock card of the current row. A window passes its
// definition and nothing else.
class WipWindow : public QWidget {
    Q_OBJECT
public:
    WipWindow(WipDefinition definition, TDMFrm& dm, QWidget* parent = nullptr);
    ~WipWindow() override;

    // Opener steps: rights, caption, station, signatures, layouts and the server's date.
    void open(const QString& rightsKey, const QString& caption, const QString& station);

    WipController& controller() { return *controller_; }
    ui::DataGrid* grid(int view) const { return grids_.at(std::size_t(view)); }
    QLineEdit* orderBox() const { return EditUrut_; }
    QString headerText() const;
    // Replaces the message boxes (tests).
    void setPrompter(documents::Prompter* prompter);
    // Replaces the list designer's dialog (tests).
    void setDesignEditor(ListDesignEditor editor) { designEditor_ = std::move(editor); }
    QPushButton* designButton() const { return BtnDesign_; }
    // Opens the stock card of a row; the window's default opens the card of this program.
    void setCardOpener(std::function<void(const StockCardRequest&)> opener) {
        cardOpener_ = std::move(opener);
    }

    void chooseView(int index);
    // The grouping combo box (views with groupings only).
    void chooseGrouping(int index);
    void setStartDate(const QDate& date);
    void setEndDate(const QDate& date);
    void BtnRefreshClick();
    void BtnKartuStokClick();
    void BtnExportClick();
    void BtnPrintBulananClick();
    void BtnPrintHarianClick();
    // "Design": the list designer over the shown view's monthly list (or, for a view without
    // one, over its grid, previewed as a designed list). The design is kept per window and view.
    void BtnDesignClick();
    // The designed list of the shown view when it has no monthly list: its grid's columns as
    // last designed, over its result.
    report::RenderedReport designedListReport();
    void TitleButtonClick(const QString& field);
    // Writes the grids' layouts (on close; a window that holds this one as a page calls it).
    void saveLayouts();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool handle(const std::function<void()>& handler);
    void showFooters();
    void reloadGrid();
    QString section() const;
    QString designSection(int view) const;

    TDMFrm& dm_;
    documents::DialogPrompter dialogs_;
    documents::Prompter* prompter_;
    std::unique_ptr<WipController> controller_;
    std::function<void(const StockCardRequest&)> cardOpener_;
    QString rightsKey_;
    ListDesignEditor designEditor_;
    // Designs of this window's lists without a monthly print, by view (held even when the
    // settings file could not be written).
    QHash<int, QList<report::ListColumn>> listDesigns_;

    QLabel* headerPanel_ = nullptr;
    QDateEdit* vTglAwal_ = nullptr;
    QDateEdit* vTglAkhir_ = nullptr;
    std::vector<QRadioButton*> viewButtons_;
    QComboBox* grouping_ = nullptr;
    QCheckBox* hideEmpty_ = nullptr;
    QLineEdit* EditUrut_ = nullptr;
    QPushButton* BtnFind_ = nullptr;
    QPushButton* BtnExport_ = nullptr;
    QPushButton* BtnDesign_ = nullptr;
    QPushButton* BtnKartuStok_ = nullptr;
    ui::SpinBox* spin_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::vector<ui::DataGrid*> grids_;
};

}  // namespace reports
