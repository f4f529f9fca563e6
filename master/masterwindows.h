#pragma once

// The windows of the small master lists: divisions and transaction types in the two-page frame,
// the item kinds as a modal list and the colour list.

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>

#include "master/masterlists.h"
#include "ui/gridcolumn.h"

class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QLabel;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
}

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

    void BtnRefreshClick();
    void wwDBGrid2TitleButtonClick(const QString& field);
    void BtnPrintClick();

protected:
    MasterFrameWindow(core::RightsData* lists, const QString& header, const ui::GridColumns& browse,
                      QWidget* parent);
    // The window's own input page shown.
    virtual void showInputPage() = 0;
    virtual std::optional<report::RenderedReport> renderList() const = 0;
    // Last in the window's constructor: the print button and the barcode of barcodeField,
    // read-only use without the input right, the spin boxes, then the browse page first.
    void finish(const QString& barcodeField);
    void tell(const QString& message) const { inform_(message); }
    void fail(const QString& message) const { fail_(message); }
    bool run(const std::function<void()>& command) const;
    void closeEvent(QCloseEvent* event) override;

    ui::AdminFrame* frame_;
    ui::DataGrid* wwDBGrid2;
    ui::BarcodeLabel* LBarcode = nullptr;
    QString captionText_;

private:
    core::RightsData* data_;
    std::function<void(const QString&)> inform_;  // notices: information icon
    std::function<void(const QString&)> fail_;    // refusals and errors: warning icon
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
    // Replaces the save dialog and message boxes of the export (tests script them).
    void setPrompter(documents::Prompter* prompter);

    void BtnExportClick();

protected:
    void showInputPage() override;
    std::optional<report::RenderedReport> renderList() const override;

private:
    void wireBenangPickList();

    LokasiData* data_;
    QLineEdit* EditCari;
    documents::Prompter* prompter_ = nullptr;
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
void openOrganisasiLokasiFrm(const QString& rightsKey, const QString& caption);
void openOrganisasiFrm(const QString& rightsKey, const QString& caption);
void openJenisTransaksiFrm(const QString& rightsKey, const QString& caption);
void openJnsBarangFrm();
void openDaftarWarnaFrm();

}  // namespace master
