#pragma once

#include "documents/browsecontroller.h"
#include "documents/documentdefinition.h"
#include "documents/entrycontroller.h"
#include "documents/outputcontroller.h"
#include "documents/prompter.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class TDMFrm;

namespace ui {
class BarcodeLabel;
class DataGrid;
class DbEdit;
class DbLookupCombo;
class SpinBox;
}  // namespace ui

namespace documents {

// The caption a window takes from its menu command: the menu caption without its first "&",
// in upper case, after the code where the definition says so.
QString windowCaption(const DocumentDefinition& definition, const QString& code,
                      const QString& menuCaption);

// The frame every document window shares: header panel, number and barcode, and the pages
// "Input", "Browse" and "SOP" over the three controllers. A window family passes its
// definition and nothing else.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    DocumentWindow(DocumentDefinition definition, TDMFrm& dm, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    // Opener steps after creation: rights, caption, codes, transaction type, layouts, show.
    void open(const QString& rightsKey, const QString& code, const QString& caption,
              const QStringList& stations);

    BrowseController& browseController() { return *browse_; }
    EntryController& entryController() { return *entry_; }
    OutputController& outputController() { return *output_; }
    const DocumentDefinition& definition() const { return def_; }
    ui::DataGrid* browseGrid() const { return browseGrid_; }
    ui::DataGrid* lineGrid() const { return lineGrid_; }
    QTabWidget* pages() const { return pages_; }
    // A row under the header fields where a window family adds its own buttons and fields.
    QHBoxLayout* entryExtras() const { return entryExtras_; }
    // The line grid's band under the grid (check boxes of the family).
    QHBoxLayout* lineBand() const { return lineBand_; }
    // Replaces the message boxes (tests).
    void setPrompter(Prompter* prompter);

    void showEntryPage();
    void showBrowsePage();
    // The period as if picked in "Tgl. Awal" and "Tgl. Akhir".
    void setPeriod(const QDate& start, const QDate& end);
    // The next close asks nothing (the program ends on its own, nobody is there to answer): the
    // settings are written and an unsaved document stays on the server as it is.
    void askNothingOnClose() { unattended_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter in a header field moves on to the next one, as Tab does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ForwardingPrompter;
    QWidget* buildBrowsePage();
    QWidget* buildEntryPage();
    void wirePickLists();
    void wireLineCommands();
    void openCurrentPickList();
    void dropDown(const QString& field);
    void refreshHeaderWidgets();
    void noBuktiFocus();
    void refreshFooters();
    void BtnOkClick();
    void BtnPrintBrowseClick();
    void BtnPrintInputClick();
    void BtnDesign2Click();
    void wwDBGrid2DblClick();
    // Showing the entry page loads the browse list's current row.
    void showBrowseRow();
    // Every handler of a button, key, list or page runs through here: a failed check or a
    // server error (a lost connection too) reaches the user as a message, "Batal" stays silent.
    bool handle(const std::function<void()>& handler);
    void onClick(QAbstractButton* button, std::function<void()> handler);
    void wwDBGrid2TitleButtonClick(const QString& field);
    QString section(int grid) const;
    void writeSettings();
    void reportSettingsFailure(const QString& path);

    DocumentDefinition def_;
    TDMFrm& dm_;
    std::unique_ptr<ForwardingPrompter> prompter_;
    std::unique_ptr<BrowseController> browse_;
    std::unique_ptr<EntryController> entry_;
    std::unique_ptr<OutputController> output_;
    QString rightsKey_;

    QLabel* headerPanel_ = nullptr;
    QLabel* numberLabel_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* inputPage_ = nullptr;
    QWidget* browsePage_ = nullptr;
    QWidget* sopPage_ = nullptr;
    QTextBrowser* sop_ = nullptr;

    QDateEdit* vTglAwal_ = nullptr;
    QDateEdit* vTglAkhir_ = nullptr;
    QPushButton* BtnFind_ = nullptr;
    QPushButton* BtnOk2_ = nullptr;
    QPushButton* BtnExport_ = nullptr;
    QPushButton* BtnDesign2_ = nullptr;
    QLabel* LabelBanner_ = nullptr;
    QLabel* LabelTotal_ = nullptr;
    ui::SpinBox* browseSpin_ = nullptr;
    ui::DataGrid* browseGrid_ = nullptr;

    QDateTimeEdit* tgl_ = nullptr;
    QComboBox* shift_ = nullptr;
    QComboBox* grup_ = nullptr;
    QComboBox* jenis_ = nullptr;
    QLabel* jenisLabel_ = nullptr;
    QHBoxLayout* entryExtras_ = nullptr;
    QHBoxLayout* lineBand_ = nullptr;
    std::vector<QComboBox*> choices_;  // one per headerChoices entry
    std::vector<QLabel*> browseTotals_;
    QCheckBox* posting_ = nullptr;
    QLineEdit* EditCari_ = nullptr;
    QLabel* tglInsert_ = nullptr;
    QLabel* oprInsert_ = nullptr;
    QComboBox* paper_ = nullptr;
    QCheckBox* preview_ = nullptr;
    ui::BarcodeLabel* LBarcode_ = nullptr;
    ui::SpinBox* lineSpin_ = nullptr;
    ui::DataGrid* lineGrid_ = nullptr;
    bool refreshing_ = false;
    bool unattended_ = false;
};

}  // namespace documents
