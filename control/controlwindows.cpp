/*
 * Builds the windows for filing and executing unpost requests, for unposting a note directly, and
 * for the year start with its lock date, each over a data object that holds the datasets.
 * UnpostListWindow builds the shared list page (date filter, search box, grid, counter and a
 * bottom row); TPermintaanUnpostFrm and TDaftarUnpostFrm then add their own controls to filterBox_
 * and bottom_. Commands that can fail go through documents::guarded with a prompter that defaults
 * to one owned by the window and can be swapped with setPrompter. User, company and print stamp
 * come from the global DMFrm and are empty without it. The openers at the end show the list
 * windows and at most one year-start window through core::showChild, and run the unpost dialog
 * modally.
 */
#include "control/controlwindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "core/rightswindow.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/outputcontroller.h"
#include "documents/period.h"
#include "documents/prompter.h"
#include "format/exporttable.h"
#include "report/output.h"
#include "ui/datagrid.h"
#include "ui/spinbox.h"

namespace control {

namespace {

// Every data object here gets the session's connection at construction.
db::Connection* connection() {
    return core::sessionConnection();
}

// Takes the font by value and returns a bold copy four points larger, so the caller's font stays
// as it was.
QFont headerFont(QFont f) {
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    return f;
}

QLabel* headerLabel(const QString& text, QWidget* parent) {
    auto* header = new QLabel(text, parent);
    header->setFont(headerFont(header->font()));
    return header;
}

// The server's date of today, or the workstation's without a session.
QDate serverToday() {
    // The server is asked only while DMFrm exists and its connection check passes; a database
    // error falls back to the workstation's date, so the filter still gets a starting day.
    if (DMFrm && DMFrm->OS->isConnected()) {
        try {
            return connection()->scalar(QStringLiteral("select current_date")).toDate();
        } catch (const db::DbError&) {
        }
    }
    return QDate::currentDate();
}

void print(QWidget* parent, const report::RenderedReport& rendered, documents::Prompter& p) {
    // Only a reported error is warned about; a false result with no error text passes without a
    // message.
    QString error;
    if (!report::printWithDialog(rendered, parent, &error) && !error.isEmpty())
        p.warn(error);
}

}  // namespace

// Modal entry of a note number and a memo, prefilled from noNota and memo. Both are in-out and
// written only on OK, so a cancel leaves the caller's values untouched; the number's length and
// whether it may be edited come from the caller.
bool showRecordDialog(QWidget* parent, const QString& memoTitle, bool numberReadOnly,
                      int numberLength, QString& noNota, QString& memo) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Rekam Data"));
    auto* layout = new QGridLayout(&dialog);
    auto* number = new QLineEdit(noNota, &dialog);
    number->setMaxLength(numberLength);
    number->setReadOnly(numberReadOnly);
    auto* text = new QPlainTextEdit(memo, &dialog);
    layout->addWidget(new QLabel(QStringLiteral("NO_NOTA"), &dialog), 0, 0);
    layout->addWidget(number, 0, 1);
    layout->addWidget(new QLabel(memoTitle, &dialog), 1, 0, Qt::AlignTop);
    layout->addWidget(text, 1, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Batal"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons, 2, 0, 1, 2);
    dialog.resize(480, 260);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    noNota = number->text();
    // The memo is cut to 255 characters, so a 300-character entry keeps its first 255; the number
    // needs no cut because its maximum length already bounds it.
    memo = text->toPlainText().left(255);
    return true;
}

// --- Request lists ---

UnpostListWindow::UnpostListWindow(UnpostRequests::Mode mode, const QString& caption,
                                   const QString& title, QWidget* parent)
    : QWidget(parent),
      data_(new UnpostRequests(connection(), mode, this)),
      title_(title),
      ownPrompter_(std::make_unique<documents::DialogPrompter>(this)),
      prompter_(ownPrompter_.get()) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    // The title line: a click keeps a picture of the window.
    auto* titleButton = new QPushButton(title, this);
    titleButton->setObjectName(QStringLiteral("LTitle"));
    titleButton->setFlat(true);
    titleButton->setFont(headerFont(titleButton->font()));
    layout->addWidget(titleButton);
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("Daftar Permintaan UNPOST"));
    layout->addWidget(pages, 1);
    auto* pageLayout = new QVBoxLayout(page);

    // Filing mode names the box for kind as well, because TPermintaanUnpostFrm later adds its kind
    // combo to filterBox_.
    auto* boxes = new QHBoxLayout;
    auto* filter = new QGroupBox(mode == UnpostRequests::Mode::Request
                                     ? QStringLiteral("Filter Tanggal & Jenis")
                                     : QStringLiteral("Filter Tanggal"),
                                 page);
    auto* filterLayout = new QHBoxLayout(filter);
    vTglAwal = new QDateEdit(filter);
    vTglAwal->setObjectName(QStringLiteral("vTglAwal"));
    vTglAkhir = new QDateEdit(filter);
    vTglAkhir->setObjectName(QStringLiteral("vTglAkhir"));
    for (QDateEdit* d : {vTglAwal, vTglAkhir}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    filterLayout->addWidget(vTglAwal);
    filterLayout->addWidget(new QLabel(QStringLiteral("s/d"), filter));
    filterLayout->addWidget(vTglAkhir);
    filterBox_ = filter;
    boxes->addWidget(filter);
    auto* search = new QGroupBox(QStringLiteral("Cari Data"), page);
    auto* searchLayout = new QHBoxLayout(search);
    // The date filter always applies: this box is shown ticked and cannot be changed.
    auto* withDates = new QCheckBox(QStringLiteral("Ikutkan Filter Tanggal"), search);
    withDates->setChecked(true);
    withDates->setEnabled(false);
    auto* BtnFilter = new QPushButton(QStringLiteral("Filter"), search);
    BtnFilter->setObjectName(QStringLiteral("BtnFilter"));
    EdCari = new QLineEdit(search);
    EdCari->setObjectName(QStringLiteral("EdCari"));
    CbOtomatis = new QCheckBox(QStringLiteral("Otomatis"), search);
    searchLayout->addWidget(withDates);
    searchLayout->addWidget(BtnFilter);
    searchLayout->addWidget(EdCari, 1);
    searchLayout->addWidget(CbOtomatis);
    boxes->addWidget(search, 1);
    pageLayout->addLayout(boxes);

    wwDBGrid1 = new ui::DataGrid(page);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setDataset(data_->QMaster);
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setTitleLines(2);
    const bool request = mode == UnpostRequests::Mode::Request;
    // Builds a column whose title depends on the mode; the group text is the header band shared by
    // the request columns and by the execution columns.
    auto col = [request](const char* field, const char* requestTitle, const char* executeTitle,
                         int width, const char* group) {
        ui::GridColumn c{QString::fromLatin1(field),
                         QString::fromLatin1(request ? requestTitle : executeTitle), width, true};
        c.group = QString::fromLatin1(group);
        return c;
    };
    ui::GridColumns columns{col("JENIS", "Jenis", "JENIS", 12, "PERMINTAAN UNPOST"),
                            col("NO_TIKET", "Tiket", "TIKET", 7, "PERMINTAAN UNPOST"),
                            col("TGL_INSERT", "Tanggal", "TANGGAL", 18, "PERMINTAAN UNPOST"),
                            col("OPR_INSERT", "Operator", "OPERATOR", 10, "PERMINTAAN UNPOST"),
                            col("NO_NOTA", "No. Nota", "NO. NOTA", 16, "PERMINTAAN UNPOST"),
                            col("ALASAN", "Alasan", "ALASAN", 30, "PERMINTAAN UNPOST")};
    // Only execute mode shows KETERANGAN; the first column is JENIS in both modes, which matters
    // because the filter and the auto search use the first column's field.
    if (!request)
        columns << col("KETERANGAN", "", "KETERANGAN", 30, "PERMINTAAN UNPOST");
    columns << col("STATUS", "Status", "STATUS", 7, "PERMINTAAN UNPOST")
            << col("TGL_UPDATE", "Tanggal", "TANGGAL", 18, "EKSEKUSI")
            << col("OPR_UPDATE", "Operator", "OPERATOR", 10, "EKSEKUSI")
            << col("PESAN_SERVER", "Pesan Server", "PESAN SERVER", 30, "EKSEKUSI");
    wwDBGrid1->setColumns(columns);
    pageLayout->addWidget(wwDBGrid1, 1);

    bottom_ = new QHBoxLayout;
    LCounter = new QLabel(page);
    LCounter->setObjectName(QStringLiteral("LCounter"));
    SpasiTabel = new ui::SpinBox(125, 900, 100, page);
    SpasiTabel->setValue(225);
    bottom_->addWidget(LCounter);
    bottom_->addSpacing(12);
    bottom_->addWidget(new QLabel(QStringLiteral("Spasi Tabel :"), page));
    bottom_->addWidget(SpasiTabel);
    bottom_->addStretch();
    pageLayout->addLayout(bottom_);
    // The spin box's starting value of 225 is applied by hand here, since the valueChanged
    // connection is made only further down.
    wwDBGrid1->setRowHeightPercent(SpasiTabel->value());

    connect(titleButton, &QPushButton::clicked, this, &UnpostListWindow::saveTitlePicture);
    // Picking a start date moves the end to that month's last day; setDate emits no
    // editingFinished, so the order check below runs only when the user edits the end field.
    connect(vTglAwal, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { vTglAkhir->setDate(documents::endOfMonth(d)); });
    // An end before the start is warned about and reset to the start.
    connect(vTglAkhir, &QDateEdit::editingFinished, this, [this] {
        if (vTglAkhir->date() < vTglAwal->date()) {
            prompter_->warn(periodRefusal());
            vTglAkhir->setDate(vTglAwal->date());
        }
    });
    connect(BtnFilter, &QPushButton::clicked, this, &UnpostListWindow::BtnFilterClick);
    // Ticking Otomatis explains the auto search and unticking is silent; focus returns to the
    // search box either way.
    connect(CbOtomatis, &QCheckBox::clicked, this, [this] {
        if (CbOtomatis->isChecked())
            prompter_->inform(UnpostRequests::autoSearchMessage());
        EdCari->setFocus();
    });
    // With Otomatis on, each keystroke moves the current row to the first row whose first-column
    // field starts with the text; a negative result leaves the row where it is.
    connect(EdCari, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!CbOtomatis->isChecked() || wwDBGrid1->columns().isEmpty())
            return;
        const int row = data_->locatePrefix(wwDBGrid1->columns().first().field, text);
        if (row >= 0)
            data_->QMaster->setCurrentRow(row);
    });
    connect(wwDBGrid1, &ui::DataGrid::titleClicked, this,
            &UnpostListWindow::wwDBGrid1TitleButtonClick);
    connect(SpasiTabel, &QSpinBox::valueChanged, wwDBGrid1, &ui::DataGrid::setRowHeightPercent);
    // The counter follows both a reload of the rows and a move of the current row.
    connect(data_->QMaster, &db::Dataset::rowsReset, this, &UnpostListWindow::showCounter);
    connect(data_->QMaster, &db::Dataset::currentRowChanged, this, &UnpostListWindow::showCounter);
    // Shows 0 of 0 until the first filter opens the list.
    showCounter();
    resize(1000, 600);
}

void UnpostListWindow::setPrompter(documents::Prompter* prompter) {
    // A null argument restores the window's own dialog prompter, so prompter_ is never null.
    prompter_ = prompter ? prompter : ownPrompter_.get();
}

bool UnpostListWindow::run(const std::function<void()>& command) {
    // Returns whether the command finished without a reported error; callers use false to stop a
    // click of several steps.
    return documents::guarded(*prompter_, command);
}

QString UnpostListWindow::userName() const {
    return DMFrm ? DMFrm->OS->userName() : QString();
}

QString UnpostListWindow::printStamp() const {
    if (!DMFrm)
        return QString();
    // Read again so the stamp shows the time of printing.
    DMFrm->QDateTime->close();
    DMFrm->QDateTime->open();
    return DMFrm->QDateTime->value(QStringLiteral("VUSER_CETAK")).toString();
}

QString UnpostListWindow::companyName() const {
    return DMFrm ? DMFrm->company().perusahaan : QString();
}

// Only the first show sets the dates and runs the filter; later shows keep whatever filter the
// user had set.
void UnpostListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    const QDate today = serverToday();
    vTglAwal->setDate(today);
    // Setting the start fires dateChanged, which moves the end to the month's last day; this line
    // sets it back, so the first list covers the single day of today.
    vTglAkhir->setDate(today);
    BtnFilterClick();
}

void UnpostListWindow::showCounter() {
    const db::Dataset* ds = data_->QMaster;
    // An inactive dataset reads as 0 of 0; currentRow is zero-based, so the first of 12 rows shows
    // 'Data ke 1 dari 12 data' and no current row (-1) shows 0.
    const int count = ds->isActive() ? ds->rowCount() : 0;
    const int row = ds->isActive() ? ds->currentRow() + 1 : 0;
    LCounter->setText(QStringLiteral("Data ke %1 dari %2 data").arg(row).arg(count));
}

void UnpostListWindow::BtnFilterClick() {
    const ui::GridColumns columns = wwDBGrid1->columns();
    // The search text is matched against the first grid column's field, falling back to NO_TIKET
    // when the grid has no columns.
    const QString left = columns.isEmpty() ? QStringLiteral("NO_TIKET") : columns.first().field;
    // Capturing by reference works because guarded runs the lambda before it returns, while these
    // locals are still alive.
    run([&] {
        data_->filter(vTglAwal->date(), vTglAkhir->date(), kindText(), EdCari->text(), left);
    });
}

void UnpostListWindow::wwDBGrid1TitleButtonClick(const QString& field) {
    // A title click orders the list by that column's field.
    run([&] { data_->orderBy(field); });
}

// Requires an open list; the table is built from the grid's columns and titled with the date range
// exactly as the date edits show it, then written as HTML under the chosen .XLK name.
void UnpostListWindow::BtnExportClick() {
    if (!data_->QMaster->isActive()) {
        prompter_->inform(documents::kNotOpen);
        return;
    }
    const QString file = prompter_->askSaveFileName(
        title_ + QStringLiteral(".XLK"), {QStringLiteral("Excel files (*.XLK)")},
        QStringLiteral("Excel files (*.XLK)"), QStringLiteral("XLK"));
    // An empty name ends the export without a message.
    if (file.isEmpty())
        return;
    format::ExportTable table = documents::exportTableOf(*data_->QMaster, wwDBGrid1->columns());
    table.title = format::exportTitleMarkup(
        title_, vTglAwal->text() + QStringLiteral(" sd ") + vTglAkhir->text());
    format::ExportOptions options;
    options.format = format::ExportFormat::Html;
    prompter_->inform(format::writeExport(file, table, options) ? documents::kSaveDone
                                                                : documents::kSaveFailed);
}

// Saves a BMP picture of this window under a name DMFrm asks for; without DMFrm or without a
// chosen name nothing happens, and only a failed save is reported.
void UnpostListWindow::saveTitlePicture() {
    if (!DMFrm)
        return;
    const QString file = DMFrm->askPictureFileName(this, title_);
    if (file.isEmpty())
        return;
    if (!grab().save(file, "BMP"))
        prompter_->warn(documents::kSaveFailed);
}

// --- Filing ---

TPermintaanUnpostFrm::TPermintaanUnpostFrm(QWidget* parent)
    : UnpostListWindow(UnpostRequests::Mode::Request, QStringLiteral("Permintaan Unpost Bukti"),
                       QStringLiteral("PERMINTAAN UNPOST BUKTI"), parent) {
    // The base constructor has already built filterBox_ and bottom_, so the kind combo and the
    // filing buttons are appended after the shared controls.
    setObjectName(QStringLiteral("PermintaanUnpostFrm"));
    CbJenis = new QComboBox(filterBox_);
    CbJenis->setObjectName(QStringLiteral("CbJenis"));
    CbJenis->addItems(unpostKinds());
    filterBox_->layout()->addWidget(CbJenis);
    auto* add = new QPushButton(QStringLiteral("Add"), this);
    auto* exportButton = new QPushButton(QStringLiteral("Export To Excel"), this);
    CbPrint = new QComboBox(this);
    CbPrint->addItems({QStringLiteral("Print Unpost"), QStringLiteral("Browse Unpost")});
    CbFinance = new QCheckBox(QStringLiteral("Finance"), this);
    auto* printButton = new QPushButton(QStringLiteral("Print"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    bottom_->addWidget(add);
    bottom_->addWidget(exportButton);
    bottom_->addWidget(new QLabel(QStringLiteral("Pilih Print"), this));
    bottom_->addWidget(CbPrint);
    bottom_->addWidget(CbFinance);
    bottom_->addWidget(printButton);
    bottom_->addWidget(close);
    connect(add, &QPushButton::clicked, this, &TPermintaanUnpostFrm::BtnAddClick);
    connect(exportButton, &QPushButton::clicked, this, &UnpostListWindow::BtnExportClick);
    connect(printButton, &QPushButton::clicked, this, &TPermintaanUnpostFrm::BtnPrintClick);
    connect(close, &QPushButton::clicked, this, [this] { core::closeChild(this); });
}

// The base filter takes its kind from here, so the filing list is filtered by the kind shown in
// the combo.
QString TPermintaanUnpostFrm::kindText() const {
    return CbJenis->currentText();
}

void TPermintaanUnpostFrm::BtnAddClick() {
    // Adding is refused until the list has been opened.
    if (!data()->QMaster->isActive()) {
        prompter().warn(UnpostRequests::notActiveMessage());
        return;
    }
    QString noNota;
    QString alasan;
    // The number is editable here and limited to 30 characters, with the memo captioned as the
    // reason; cancelling the dialog adds nothing.
    if (!recordDialog_(this, QStringLiteral("ALASAN"), false, 30, noNota, alasan))
        return;
    // The request is stored with the kind currently shown in the combo and the session user.
    run([&] { data()->add(CbJenis->currentText(), noNota, alasan, userName()); });
}

report::RenderedReport TPermintaanUnpostFrm::renderPrint() const {
    // Index 0 renders the ticket layout with the Finance box passed along; any other index renders
    // the list.
    if (CbPrint->currentIndex() == 0)
        return renderUnpostTicket(*data()->QMaster, CbFinance->isChecked(), companyName(),
                                  printStamp());
    return renderUnpostList(*data()->QMaster, companyName(), printStamp());
}

void TPermintaanUnpostFrm::BtnPrintClick() {
    // An unopened or empty list prints nothing and shows no message.
    if (!data()->QMaster->isActive() || data()->QMaster->isEmpty())
        return;
    run([&] { print(this, renderPrint(), prompter()); });
}

// --- Executing ---

TDaftarUnpostFrm::TDaftarUnpostFrm(QWidget* parent)
    : UnpostListWindow(UnpostRequests::Mode::Execute, QStringLiteral("Eksekusi Unpost Bukti"),
                       QStringLiteral("UNPOST BUKTI"), parent) {
    setObjectName(QStringLiteral("DaftarUnpostFrm"));
    auto* printButton = new QPushButton(QStringLiteral("Print"), this);
    auto* unpost = new QPushButton(QStringLiteral("Unpost"), this);
    unpost->setObjectName(QStringLiteral("BtnUnpost"));
    auto* exportButton = new QPushButton(QStringLiteral("Export To Excel"), this);
    auto* memo = new QPushButton(QStringLiteral("Print Memo"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* b : {printButton, unpost, exportButton, memo, close}) bottom_->addWidget(b);
    connect(printButton, &QPushButton::clicked, this, &TDaftarUnpostFrm::BtnPrintClick);
    connect(unpost, &QPushButton::clicked, this, &TDaftarUnpostFrm::BtnUnpostClick);
    connect(exportButton, &QPushButton::clicked, this, &UnpostListWindow::BtnExportClick);
    connect(memo, &QPushButton::clicked, this, &TDaftarUnpostFrm::BtnMemoClick);
    connect(close, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    // A click on the number executes the request too.
    connect(grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const ui::GridColumns columns = grid()->columns();
        // The column index is checked against the grid's columns before use, so a click outside
        // the configured columns does nothing.
        if (index.column() >= 0 && index.column() < columns.size() &&
            columns.at(index.column()).field == QStringLiteral("NO_NOTA"))
            BtnUnpostClick();
    });
}

void TDaftarUnpostFrm::BtnUnpostClick() {
    // A refusal from checkExecutable is reported by the guard and ends here, before the dialog
    // opens.
    if (!run([&] { data()->checkExecutable(); }))
        return;
    QString noNota = data()->QMaster->value(QStringLiteral("NO_NOTA")).toString();
    QString pesan = data()->QMaster->value(QStringLiteral("PESAN_ADMIN")).toString();
    // Number and admin message are prefilled from the current row; the number is read-only and
    // only the message is passed on to execute.
    if (!recordDialog_(this, QStringLiteral("PESAN_ADMIN"), true, 15, noNota, pesan))
        return;
    std::optional<QString> refusal;
    // execute may throw, which the guard reports, or return a refusal text, which is shown as a
    // warning; with no refusal nothing more is shown.
    if (!run([&] { refusal = data()->execute(pesan, userName()); }))
        return;
    if (refusal)
        prompter().warn(*refusal);
}

void TDaftarUnpostFrm::BtnPrintClick() {
    if (!data()->QMaster->isActive() || data()->QMaster->isEmpty())
        return;
    run([&] {
        print(this, renderUnpostList(*data()->QMaster, companyName(), printStamp()), prompter());
    });
}

void TDaftarUnpostFrm::BtnMemoClick() {
    // The memo needs a current row, whereas the list print needs a non-empty list; the memo goes
    // to a preview rather than straight to a printer.
    if (!data()->QMaster->isActive() || data()->QMaster->currentRow() < 0)
        return;
    run([&] {
        report::preview(renderUnpostMemo(*data()->QMaster, companyName(), printStamp()), this,
                        QStringLiteral("PERMINTAAN UNPOST BUKTI"));
    });
}

// --- Direct unpost ---

TUnpostNotaDlg::TUnpostNotaDlg(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint),
      data_(new UnpostNota(connection(), this)),
      ownPrompter_(std::make_unique<documents::DialogPrompter>(this)),
      prompter_(ownPrompter_.get()) {
    setObjectName(QStringLiteral("UnpostNotaDlg"));
    setWindowTitle(QStringLiteral("Unpost Nota"));
    // Modal; the Close button rejects the dialog.
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headerLabel(QStringLiteral("DAFTAR UNPOST NOTA"), this));
    auto* input = new QGroupBox(QStringLiteral("Input UnPost"), this);
    auto* grid = new QGridLayout(input);
    EdNoNota = new QLineEdit(input);
    // The note number is limited to 15 characters and the reason to 255.
    EdNoNota->setMaxLength(15);
    EdAlasan = new QLineEdit(input);
    EdAlasan->setMaxLength(255);
    BtnUnpost = new QPushButton(QStringLiteral("UnPost"), input);
    BtnTambah = new QPushButton(QStringLiteral("Tambah"), input);
    grid->addWidget(new QLabel(QStringLiteral("NO NOTA"), input), 0, 0);
    grid->addWidget(EdNoNota, 0, 1);
    grid->addWidget(BtnUnpost, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("ALASAN"), input), 1, 0);
    grid->addWidget(EdAlasan, 1, 1);
    grid->addWidget(BtnTambah, 1, 2);
    layout->addWidget(input);
    auto* log = new ui::DataGrid(this);
    log->setDataset(data_->QLog);
    log->setEditTriggers(QAbstractItemView::NoEditTriggers);
    log->setSelectionBehavior(QAbstractItemView::SelectRows);
    log->setColumns({{QStringLiteral("NO_TIKET"), QStringLiteral("NO TIKET"), 9, true},
                     {QStringLiteral("NO_NOTA"), QStringLiteral("NO NOTA"), 16, true},
                     {QStringLiteral("OPR_INSERT"), QStringLiteral("OPR INSERT"), 12, true},
                     {QStringLiteral("TGL_INSERT"), QStringLiteral("TGL INSERT"), 18, true},
                     {QStringLiteral("STATUS"), QStringLiteral("STATUS"), 8, true},
                     {QStringLiteral("ALASAN"), QStringLiteral("ALASAN"), 30, true}});
    layout->addWidget(log, 1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(BtnTambah, &QPushButton::clicked, this, &TUnpostNotaDlg::BtnTambahClick);
    connect(BtnUnpost, &QPushButton::clicked, this, &TUnpostNotaDlg::BtnUnpostClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Starts with entry locked so only Tambah is enabled; the first show unlocks it.
    setInputEnabled(false);
    resize(640, 480);
}

void TUnpostNotaDlg::setPrompter(documents::Prompter* prompter) {
    prompter_ = prompter ? prompter : ownPrompter_.get();
}

// The entry fields and UnPost switch together and Tambah the opposite way, so the dialog
// alternates between entering a note and starting a new entry.
void TUnpostNotaDlg::setInputEnabled(bool on) {
    EdNoNota->setEnabled(on);
    EdAlasan->setEnabled(on);
    BtnUnpost->setEnabled(on);
    BtnTambah->setEnabled(!on);
}

void TUnpostNotaDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // A failure to open the log is reported, but entry is still unlocked afterwards.
    documents::guarded(*prompter_, [this] { data_->open(); });
    BtnTambahClick();
}

void TUnpostNotaDlg::BtnTambahClick() {
    setInputEnabled(true);
    EdNoNota->clear();
    EdAlasan->clear();
    EdNoNota->setFocus();
}

void TUnpostNotaDlg::BtnUnpostClick() {
    // A blank or whitespace-only number is refused before anything is sent; an empty reason is
    // allowed.
    if (EdNoNota->text().trimmed().isEmpty()) {
        prompter_->inform(UnpostNota::emptyNumberMessage());
        EdNoNota->setFocus();
        return;
    }
    QString done;
    // On failure the fields stay filled and enabled for correction; on success the returned text
    // is shown and entry locks until Tambah.
    if (!documents::guarded(*prompter_,
                            [&] { done = data_->unpost(EdNoNota->text(), EdAlasan->text()); }))
        return;
    prompter_->inform(done);
    setInputEnabled(false);
}

// --- Year start and lock date ---

TProsesAwalTahunFrm::TProsesAwalTahunFrm(QWidget* parent)
    : QWidget(parent),
      data_(new ProsesAwalTahun(connection(), this)),
      keyword_(DMFrm ? confirmationKeyword(core::IniFile(DMFrm->settingsLocation().installFile))
                     : QStringLiteral("zutamf")),
      ownPrompter_(std::make_unique<documents::DialogPrompter>(this)),
      prompter_(ownPrompter_.get()) {
    // keyword_ was read once at construction, from the installation file when DMFrm exists, so a
    // changed setting takes effect only in a new window.
    setObjectName(QStringLiteral("ProsesAwalTahunFrm"));
    const QString caption = QStringLiteral("Proses Awal Tahun");
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headerLabel(caption.toUpper(), this));
    pages_ = new QTabWidget(this);
    layout->addWidget(pages_, 1);

    auto* awal = new QWidget(pages_);
    pages_->addTab(awal, QStringLiteral("Awal Tahun"));
    auto* awalLayout = new QHBoxLayout(awal);
    auto* left = new QGridLayout;
    CbTahun = new QComboBox(awal);
    CbTahun->setObjectName(QStringLiteral("CbTahun"));
    CbTahun->setEditable(true);
    // The year box offers a fixed range but is editable and starts empty, so a year has to be
    // picked or typed; an empty text is refused by ProsesAwalTahun::run.
    for (int y = 2022; y <= 2030; ++y) CbTahun->addItem(QString::number(y));
    CbTahun->setCurrentIndex(-1);
    left->addWidget(new QLabel(QStringLiteral("Tahun"), awal), 0, 0);
    left->addWidget(CbTahun, 0, 1);
    int row = 1;
    // One check box and one hidden result label per group, stored under the group's name so
    // results can later be matched to the names the server returns.
    for (const AwalTahunGroup& g : awalTahunGroups()) {
        auto* box = new QCheckBox(g.caption, awal);
        auto* label = new QLabel(awal);
        label->hide();
        left->addWidget(box, row, 0, 1, 2);
        left->addWidget(label, row, 2);
        checks_[g.name] = box;
        labels_[g.name] = label;
        ++row;
    }
    auto* proses = new QPushButton(QStringLiteral("Proses"), awal);
    auto* close1 = new QPushButton(QStringLiteral("Close"), awal);
    left->addWidget(proses, row, 0);
    left->addWidget(close1, row, 1);
    left->setRowStretch(row + 1, 1);
    awalLayout->addLayout(left);
    GridProses = new ui::DataGrid(awal);
    GridProses->setDataset(data_->QProses);
    GridProses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto check = [](const char* field, const char* title) {
        ui::GridColumn c{QString::fromLatin1(field), QString::fromLatin1(title), 7, true};
        c.checkBox = true;
        return c;
    };
    GridProses->setColumns({{QStringLiteral("TAHUN"), QStringLiteral("TAHUN"), 6, true},
                            check("SOFTCONE0", "SOFT0"),
                            check("SOFTCONE1", "SOFT1"),
                            check("CELUP0", "CELUP0"),
                            check("CELUP1", "CELUP1"),
                            check("PENGERING0", "KERING0"),
                            check("PENGERING1", "KERING1"),
                            check("GW0", "GW0"),
                            {QStringLiteral("USER_PROSES"), QStringLiteral("USER"), 10, true},
                            {QStringLiteral("TGL_PROSES"), QStringLiteral("TGL PROSES"), 18, true},
                            {QStringLiteral("STATUS"), QStringLiteral("STATUS"), 8, true}});
    awalLayout->addWidget(GridProses, 1);

    auto* kunci = new QWidget(pages_);
    pages_->addTab(kunci, QStringLiteral("Kunci Transaksi"));
    auto* kunciLayout = new QVBoxLayout(kunci);
    auto* tools = new QHBoxLayout;
    auto* browse = new QToolButton(kunci);
    browse->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    auto* editing = new QPushButton(QStringLiteral("Editing"), kunci);
    auto* cari = new QPushButton(QStringLiteral("Cari"), kunci);
    BtnSimpan = new QPushButton(QStringLiteral("Simpan"), kunci);
    BtnSimpan->setEnabled(false);
    auto* close2 = new QPushButton(QStringLiteral("Close"), kunci);
    for (QWidget* w : std::initializer_list<QWidget*>{browse, editing, cari, BtnSimpan})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(close2);
    kunciLayout->addLayout(tools);
    GridKunci = new ui::DataGrid(kunci);
    GridKunci->setDataset(data_->QKunci);
    GridKunci->setTitleLines(2);
    GridKunci->datasetModel()->setPostOnEdit(false);
    GridKunci->setColumns({{QStringLiteral("TRANSAKSI"), QStringLiteral("KUNCI TGL~TRANSAKSI"), 14},
                           {QStringLiteral("OPR_UPDATE"), QStringLiteral("LOG USER"), 12, true},
                           {QStringLiteral("TGL_UPDATE"), QStringLiteral("LOG TGL"), 18, true}});
    // The lock grid starts non-editable; Editing turns edit triggers on, while Simpan, Browse and
    // Cari turn them off again.
    GridKunci->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kunciLayout->addWidget(GridKunci, 1);

    connect(proses, &QPushButton::clicked, this, &TProsesAwalTahunFrm::BtnProsesClick);
    connect(browse, &QToolButton::clicked, this, &TProsesAwalTahunFrm::BtnBrowseClick);
    connect(editing, &QPushButton::clicked, this, &TProsesAwalTahunFrm::BtnEditingClick);
    connect(cari, &QPushButton::clicked, this, &TProsesAwalTahunFrm::BtnCariClick);
    connect(BtnSimpan, &QPushButton::clicked, this, &TProsesAwalTahunFrm::BtnSimpanClick);
    for (QPushButton* c : {close1, close2})
        connect(c, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    connect(pages_, &QTabWidget::currentChanged, this, &TProsesAwalTahunFrm::pageShown);
    resize(900, 520);
}

void TProsesAwalTahunFrm::setPrompter(documents::Prompter* prompter) {
    prompter_ = prompter ? prompter : ownPrompter_.get();
}

bool TProsesAwalTahunFrm::run(const std::function<void()>& command) {
    return documents::guarded(*prompter_, command);
}

void TProsesAwalTahunFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every show rereads the page in front, not just the first show.
    pageShown(pages_->currentIndex());
}

void TProsesAwalTahunFrm::pageShown(int index) {
    // Tab 0 rereads the run log; the lock tab rereads only when no edit or insert is pending,
    // because openLock closes the dataset and would drop an unsaved lock date.
    if (index == 0) {
        run([this] { data_->openRuns(); });
    } else if (!data_->lockPending()) {
        run([this] { data_->openLock(); });
    }
}

void TProsesAwalTahunFrm::BtnProsesClick() {
    // Old results are hidden first, so a refused run leaves no stale labels behind.
    for (auto& [name, label] : labels_) label->hide();
    QStringList groups;
    for (const AwalTahunGroup& g : awalTahunGroups()) {
        if (checks_.at(g.name)->isChecked())
            groups << g.name;
    }
    std::vector<AwalTahunOutcome> outcomes;
    // run checks the year and the keyword before any server call; when it throws, the guard
    // reports it and no label is shown.
    if (!run([&] { outcomes = data_->run(CbTahun->currentText(), groups, *prompter_, keyword_); }))
        return;
    for (const AwalTahunOutcome& o : outcomes) {
        // Each returned group must be one of awalTahunGroups' names, since at() throws
        // std::out_of_range for any other.
        QLabel* label = labels_.at(o.group);
        // The tooltip carries the server's message for the group.
        label->setText(o.success ? QStringLiteral("Sukses") : QStringLiteral("Gagal"));
        label->setToolTip(o.message);
        label->show();
    }
}

void TProsesAwalTahunFrm::BtnEditingClick() {
    if (!run([this] { data_->editLock(); }))
        return;
    // The grid becomes editable and Simpan enabled only after editLock has succeeded.
    GridKunci->setEditTriggers(QAbstractItemView::AllEditTriggers);
    GridKunci->reload();
    BtnSimpan->setEnabled(true);
}

void TProsesAwalTahunFrm::BtnSimpanClick() {
    // A wrong keyword or a refused save leaves Simpan enabled and the grid editable, so the user
    // can try again.
    if (!run([this] { data_->saveLock(*prompter_, keyword_); }))
        return;
    BtnSimpan->setEnabled(false);
    GridKunci->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridKunci->reload();
}

void TProsesAwalTahunFrm::BtnBrowseClick() {
    // Browse only makes the dataset read-only and the grid non-editable; discardLock is not
    // called, so a pending edit still counts for lockPending.
    data_->QKunci->setReadOnly(true);
    GridKunci->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridKunci->reload();
    BtnSimpan->setEnabled(false);
}

void TProsesAwalTahunFrm::BtnCariClick() {
    // Any pending edit is cancelled first, then the row is reread and the grid returns to browse.
    data_->discardLock();
    run([this] { data_->openLock(); });
    BtnBrowseClick();
}

// --- Openers ---

void openPermintaanUnpostFrm() {
    core::showChild(new TPermintaanUnpostFrm);
}

void openDaftarUnpostFrm() {
    core::showChild(new TDaftarUnpostFrm);
}

void openUnpostNotaDlg() {
    // Parented to the window that holds the MDI area when there is one; it runs modally and is
    // destroyed when exec returns.
    TUnpostNotaDlg dialog(core::mdiArea() ? core::mdiArea()->window() : nullptr);
    dialog.exec();
}

void openProsesAwalTahunFrm() {
    // QPointer clears itself when the window is destroyed, so once it is closed and deleted the
    // next call builds a new one; while it exists the call shows it again instead.
    static QPointer<TProsesAwalTahunFrm> single;
    if (single) {
        core::showAgain(single, core::mdiArea());
        return;
    }
    single = new TProsesAwalTahunFrm;
    core::showChild(single);
}

}  // namespace control
