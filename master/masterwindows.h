#pragma once

// The windows of the small master lists: divisions and transaction types in the two-page frame,
// the item kinds as a modal list and the colour list.

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "documents/prompter.h"
#include "master/itemmaster.h"
#include "master/masterlists.h"
#include "report/listdesign.h"
#include "ui/gridcolumn.h"

class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QLabel;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace ui {
class AdminFrame;
class BarcodeLabel;
class DataGrid;
}  // namespace ui

namespace master {

// What both framed master windows share: the header, the browse page with its ordering and
// banners, the navigator of the input page, printing, and read-only use without the input
// right.
class MasterFrameWindow : public QWidget {
    Q_OBJECT
public:
    ui::DataGrid* browseGrid() const { return wwDBGrid2; }
    ui::AdminFrame* frame() const { return frame_; }
    // Replaces both message paths (notices and failures), for tests.
    void setInform(std::function<void(const QString&)> inform) {
        inform_ = inform;
        fail_ = std::move(inform);
    }

    // Replaces the save dialog, input box and message boxes of export and design (tests
    // script them).
    void setPrompter(documents::Prompter* prompter) { prompter_ = prompter; }

    void BtnRefreshClick();
    void wwDBGrid2TitleButtonClick(const QString& field);
    void BtnPrintClick();
    void BtnExportClick();
    void BtnDesign2Click();
    // "Mode &Cari": the browse grid takes conditions; "&Oke" lists what they find.
    void BtnCariClick();
    void BtnOkeClick();

protected:
    MasterFrameWindow(core::RightsData* lists, const QString& header, const ui::GridColumns& browse,
                      QWidget* parent);
    // The window's own input page shown.
    virtual void showInputPage() = 0;
    // What the input page's "&Print" prints.
    virtual std::optional<report::RenderedReport> renderList() const = 0;
    // Last in the window's constructor: the print button and the barcode of barcodeField,
    // read-only use without the input right, the grids' fonts and layouts (sections window
    // caption + "1" and + "2", written again at closing unless keepGridSettings is false), the
    // spin boxes, then the browse page first.
    void finish(const QString& barcodeField, bool keepGridSettings = true);
    // "Design" on the browse page (design right): the printed list's columns, kept in the
    // settings file under section.
    void addDesignButton(const QList<report::ListColumn>& defaults, const QString& section);
    // "&Export" on the browse page (export right): the browse list as an HTML table.
    void addExportButton();
    // The printed list's columns as designed; the defaults without a design button.
    QList<report::ListColumn> listColumns(const QList<report::ListColumn>& defaults = {}) const;
    documents::Prompter& prompter();
    void tell(const QString& message) const { inform_(message); }
    void fail(const QString& message) const { fail_(message); }
    bool run(const std::function<void()>& command) const;
    void closeEvent(QCloseEvent* event) override;

    ui::AdminFrame* frame_;
    ui::DataGrid* wwDBGrid2;
    ui::BarcodeLabel* LBarcode = nullptr;
    QString captionText_;

private:
    QString gridSection(int grid) const { return windowTitle() + QString::number(grid); }
    void writeGridSettings();

    core::RightsData* data_;
    std::function<void(const QString&)> inform_;  // notices: information icon
    std::function<void(const QString&)> fail_;    // refusals and errors: warning icon
    documents::Prompter* prompter_ = nullptr;
    std::unique_ptr<documents::Prompter> dialogs_;
    std::optional<report::ListDesign> design_;
    QString designSection_;
    bool keepGridSettings_ = false;
    QPushButton* BtnCari_ = nullptr;
    QPushButton* BtnOke_ = nullptr;
};

// "Lokasi/ Proses/ Mesin": the sub-locations, processes and machines of the station whose code
// begins the menu caption.
class TOrganisasiLokasiFrm : public MasterFrameWindow {
    Q_OBJECT
public:
    TOrganisasiLokasiFrm(db::Connection* connection, const QString& caption,
                         QWidget* parent = nullptr);
    LokasiData* data() const { return data_; }
    QLineEdit* searchBox() const { return EditCari; }

    // "&Export" of this window: a ".XLK" spreadsheet, whatever the export right.
    void BtnExportClick();

protected:
    void showInputPage() override;
    std::optional<report::RenderedReport> renderList() const override;

private:
    void wireBenangPickList();

    LokasiData* data_;
    QLineEdit* EditCari;
};

// The item master of the station whose code begins the menu caption ("21. WIP Pencelupan").
class TOrganisasiItemFrm : public MasterFrameWindow {
    Q_OBJECT
public:
    TOrganisasiItemFrm(db::Connection* connection, const QString& caption,
                       QWidget* parent = nullptr);
    ItemData* data() const { return data_; }
    QLineEdit* searchBox() const { return EditCari; }
    QCheckBox* barcodeBox() const { return CbBarcode; }
    // Replaces the pick-list dialogs: the row chosen from a list, -1 for none (tests).
    void setPickRow(std::function<int(db::Dataset*)> pick) { pickRow_ = std::move(pick); }

    // A choice in the group (0), subgroup (1), brand (2) or unit (3) pick list.
    void pickFrom(int which);
    // Clicking the caption of a pick list: its rows in an editable dialog.
    void editList(int which);
    void BtnPrint2Click();
    // What the browse page's "&Print" prints: the labels with "Cetak dg. Barcode", else the list.
    std::optional<report::RenderedReport> renderBrowse() const;

protected:
    void showInputPage() override;
    std::optional<report::RenderedReport> renderList() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showItemState();
    void wireComponentPickList();
    db::Dataset* listOf(int which) const;
    void reopenList(int which);

    ItemData* data_;
    QLineEdit* EditCari;
    QLabel* LKode;
    QLabel* LKelompok;
    QLabel* LSubKelompok;
    QLabel* LMerk;
    QLabel* LSatuan;
    QLineEdit* EdKelompok;
    QLineEdit* EdSubKelompok;
    QLineEdit* EdMerk;
    QLineEdit* EdSatuan;
    QCheckBox* CbResep;
    QCheckBox* CbBarcode;
    std::function<int(db::Dataset*)> pickRow_;
};

// "Divisi": the division tree.
class TOrganisasiFrm : public MasterFrameWindow {
    Q_OBJECT
public:
    TOrganisasiFrm(db::Connection* connection, const QString& caption, QWidget* parent = nullptr);
    DivisiData* data() const { return data_; }
    ui::DataGrid* inputGrid() const;

protected:
    void showInputPage() override;
    std::optional<report::RenderedReport> renderList() const override;

private:
    DivisiData* data_;
    QLineEdit* EdCari;
};

// "Jenis-jenis Transaksi/ Bukti": the transaction types and their signatories.
class TJenisTransaksiFrm : public MasterFrameWindow {
    Q_OBJECT
public:
    TJenisTransaksiFrm(db::Connection* connection, const QString& caption,
                       QWidget* parent = nullptr);
    TransaksiData* data() const { return data_; }

protected:
    void showInputPage() override;
    std::optional<report::RenderedReport> renderList() const override;

private:
    TransaksiData* data_;
    QLineEdit* EdCari;
};

// "Jenis Barang": the item kinds, a modal list for reading.
class TJnsBarangFrm : public QDialog {
    Q_OBJECT
public:
    explicit TJnsBarangFrm(db::Connection* connection, QWidget* parent = nullptr);
    JnsBarangData* data() const { return data_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    JnsBarangData* data_;
    ui::DataGrid* grid_ = nullptr;
};

// "Warna": the colour list, read-only until switched into editing.
class TDaftarWarnaFrm : public QWidget {
    Q_OBJECT
public:
    explicit TDaftarWarnaFrm(db::Connection* connection, QWidget* parent = nullptr);
    WarnaData* data() const { return data_; }
    ui::DataGrid* grid() const { return wwDBGrid1; }
    // Replaces both message paths (notices and failures), for tests.
    void setInform(std::function<void(const QString&)> inform) {
        inform_ = inform;
        fail_ = std::move(inform);
    }

    void BtnEditingClick();
    void BtnBrowseClick();
    void BtnSimpanClick();
    void BtnFilterClick();
    void wwDBGrid1TitleButtonClick(const QString& field);
    void CbOtomatisClick();
    bool isEditing() const;
    bool saveEnabled() const;
    QLineEdit* searchBox() const { return EdCari; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyMode(bool editing);
    void showCount();
    bool run(const std::function<void()>& command);

    WarnaData* data_;
    ui::DataGrid* wwDBGrid1;
    QToolButton* BtnBrowse;
    QToolButton* BtnEditing;
    QLineEdit* EdCari;
    QCheckBox* CbOtomatis;
    QPushButton* BtnFilter;
    QLabel* LJmlRecord;
    QPushButton* BtnSimpan;
    bool opened_ = false;
    std::function<void(const QString&)> inform_;  // notices: information icon
    std::function<void(const QString&)> fail_;    // refusals and errors: warning icon
};

// Openers of the menu commands.
void openOrganisasiItemFrm(const QString& rightsKey, const QString& caption);
void openOrganisasiLokasiFrm(const QString& rightsKey, const QString& caption);
void openOrganisasiFrm(const QString& rightsKey, const QString& caption);
void openJenisTransaksiFrm(const QString& rightsKey, const QString& caption);
void openJnsBarangFrm();
void openDaftarWarnaFrm();

}  // namespace master
