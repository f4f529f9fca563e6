#pragma once

// The windows of the unpost road and of "Kunci Transaksi".

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

#include "control/awaltahun.h"
#include "control/unpost.h"
#include "documents/prompter.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ui {
class DataGrid;
class SpinBox;
}  // namespace ui

namespace control {

// The record dialog of a request: the number (read-only when executing) and a memo. Returns
// false when cancelled; tests put their own in its place.
using RecordDialog =
    std::function<bool(QWidget* parent, const QString& memoTitle, bool numberReadOnly,
                       int numberLength, QString& noNota, QString& memo)>;
bool showRecordDialog(QWidget* parent, const QString& memoTitle, bool numberReadOnly,
                      int numberLength, QString& noNota, QString& memo);

// What both request windows share: title line, period and search boxes, the grid, the counter
// and row height, export and the title clicks.
class UnpostListWindow : public QWidget {
    Q_OBJECT
public:
    UnpostRequests* data() const { return data_; }
    ui::DataGrid* grid() const { return wwDBGrid1; }
    QDateEdit* startDate() const { return vTglAwal; }
    QDateEdit* endDate() const { return vTglAkhir; }
    QLineEdit* searchBox() const { return EdCari; }
    QLabel* counter() const { return LCounter; }
    // Messages, questions and the save dialog (tests script them).
    void setPrompter(documents::Prompter* prompter);
    void setRecordDialog(RecordDialog dialog) { recordDialog_ = std::move(dialog); }

    void BtnFilterClick();
    void wwDBGrid1TitleButtonClick(const QString& field);
    void BtnExportClick();

protected:
    UnpostListWindow(UnpostRequests::Mode mode, const QString& caption, const QString& title,
                     QWidget* parent);
    // The filter box's own widgets (kind box) go here.
    QWidget* filterBox_;
    QHBoxLayout* bottom_;
    documents::Prompter& prompter() const { return *prompter_; }
    bool run(const std::function<void()>& command);
    QString userName() const;
    QString printStamp() const;
    QString companyName() const;
    void showEvent(QShowEvent* event) override;
    virtual QString kindText() const { return QString(); }
    RecordDialog recordDialog_ = showRecordDialog;

private:
    void saveTitlePicture();
    void showCounter();

    UnpostRequests* data_;
    QString title_;
    QDateEdit* vTglAwal;
    QDateEdit* vTglAkhir;
    QLineEdit* EdCari;
    QCheckBox* CbOtomatis;
    QLabel* LCounter;
    ui::SpinBox* SpasiTabel;
    ui::DataGrid* wwDBGrid1;
    bool shown_ = false;
    std::unique_ptr<documents::Prompter> ownPrompter_;
    documents::Prompter* prompter_;
};

// "Permintaan Unpost Bukti": anyone files a request.
class TPermintaanUnpostFrm : public UnpostListWindow {
    Q_OBJECT
public:
    explicit TPermintaanUnpostFrm(QWidget* parent = nullptr);
    QComboBox* kindBox() const { return CbJenis; }
    void BtnAddClick();
    void BtnPrintClick();
    // The report "Print" would send to the printer, for a preview or a test.
    report::RenderedReport renderPrint() const;
    QComboBox* printChoice() const { return CbPrint; }
    QCheckBox* financeBox() const { return CbFinance; }

protected:
    QString kindText() const override;

private:
    QComboBox* CbJenis;
    QComboBox* CbPrint;
    QCheckBox* CbFinance;
};

// "Eksekusi Unpost Bukti": an approver executes a request; the server carries it out.
class TDaftarUnpostFrm : public UnpostListWindow {
    Q_OBJECT
public:
    explicit TDaftarUnpostFrm(QWidget* parent = nullptr);
    void BtnUnpostClick();
    void BtnPrintClick();
    void BtnMemoClick();
};

// "Unpost Nota": the direct unpost, logged, for approvers.
class TUnpostNotaDlg : public QDialog {
    Q_OBJECT
public:
    explicit TUnpostNotaDlg(QWidget* parent = nullptr);
    UnpostNota* data() const { return data_; }
    QLineEdit* numberBox() const { return EdNoNota; }
    QLineEdit* reasonBox() const { return EdAlasan; }
    QPushButton* unpostButton() const { return BtnUnpost; }
    void setPrompter(documents::Prompter* prompter);

    void BtnTambahClick();
    void BtnUnpostClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setInputEnabled(bool on);

    UnpostNota* data_;
    QLineEdit* EdNoNota;
    QLineEdit* EdAlasan;
    QPushButton* BtnUnpost;
    QPushButton* BtnTambah;
    bool shown_ = false;
    std::unique_ptr<documents::Prompter> ownPrompter_;
    documents::Prompter* prompter_;
};

// "Proses Awal Tahun" / "Kunci Transaksi": the year start and the lock date.
class TProsesAwalTahunFrm : public QWidget {
    Q_OBJECT
public:
    explicit TProsesAwalTahunFrm(QWidget* parent = nullptr);
    ProsesAwalTahun* data() const { return data_; }
    QComboBox* yearBox() const { return CbTahun; }
    QCheckBox* groupBox(const QString& group) const { return checks_.at(group); }
    QLabel* statusLabel(const QString& group) const { return labels_.at(group); }
    QPushButton* saveButton() const { return BtnSimpan; }
    ui::DataGrid* lockGrid() const { return GridKunci; }
    QTabWidget* pages() const { return pages_; }
    void setPrompter(documents::Prompter* prompter);
    void setKeyword(const QString& keyword) { keyword_ = keyword; }

    void BtnProsesClick();
    void BtnEditingClick();
    void BtnSimpanClick();
    void BtnBrowseClick();
    void BtnCariClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool run(const std::function<void()>& command);
    void pageShown(int index);

    ProsesAwalTahun* data_;
    QTabWidget* pages_;
    QComboBox* CbTahun;
    std::map<QString, QCheckBox*> checks_;
    std::map<QString, QLabel*> labels_;
    ui::DataGrid* GridProses;
    ui::DataGrid* GridKunci;
    QPushButton* BtnSimpan;
    QString keyword_;
    std::unique_ptr<documents::Prompter> ownPrompter_;
    documents::Prompter* prompter_;
};

// Openers of the menu commands.
void openPermintaanUnpostFrm();
void openDaftarUnpostFrm();
void openUnpostNotaDlg();
void openProsesAwalTahunFrm();

}  // namespace control
