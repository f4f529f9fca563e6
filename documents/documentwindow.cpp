/*
 * Builds and runs a document window with three tabs: an entry page that edits one document's
 * header and line grid, a browse page that lists documents over a date range with search, totals,
 * export, print and list design, and a page showing the working instructions. The constructor
 * makes one forwarding prompter, then the browse, entry and output controllers that share it, and
 * only then the pages, because the pages bind their grids and widgets to the controllers'
 * datasets. Controller and header dataset signals redraw the widgets, and user edits go back
 * through the entry controller. The refreshing_ flag stops a redraw from writing values back.
 * open() must run before use: it sets rights, codes, saved layouts and the browse period. Closing
 * asks the entry controller first and then writes the grid settings.
 */
#include "documents/documentwindow.h"

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "documents/period.h"
#include "format/datetime.h"
#include "report/designdialog.h"
#include "report/output.h"
#include "ui/barcodelabel.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"
#include "ui/griddelegate.h"
#include "ui/picklist.h"
#include "ui/spinbox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace documents {

// Lets tests replace the message boxes after the controllers hold the prompter.
class DocumentWindow::ForwardingPrompter : public Prompter {
public:
    // The fallback dialogs are parented to the window; they answer whenever no target is set.
    explicit ForwardingPrompter(QWidget* parent) : dialogs_(parent) {}
    void setTarget(Prompter* target) { target_ = target; }
    // Each override below goes through t(), so a target set after the controllers took their
    // reference to this object still takes effect for them; setting nullptr goes back to the
    // dialogs.
    Prompter& t() { return target_ ? *target_ : dialogs_; }
    void inform(const QString& m) override { t().inform(m); }
    void warn(const QString& m) override { t().warn(m); }
    bool askYesNo(const QString& q) override { return t().askYesNo(q); }
    bool askOkCancel(const QString& q) override { return t().askOkCancel(q); }
    std::optional<QString> askText(const QString& a, const QString& b, const QString& c) override {
        return t().askText(a, b, c);
    }
    QString askSaveFileName(const QString& p, const QStringList& f, const QString& sel,
                            const QString& s) override {
        return t().askSaveFileName(p, f, sel, s);
    }
    bool openFile(const QString& p) override { return t().openFile(p); }

private:
    DialogPrompter dialogs_;
    // Not owned; whoever sets it must keep it alive while it is set.
    Prompter* target_ = nullptr;
};

namespace {

// Display format of the two browse date pickers.
const QString kPickerFormat = QStringLiteral("dd MMM yyyy");
// What the line grid's keys do, shown in the status bar while the grid has the focus.
const QString kLineKeys = QStringLiteral("Ins: Tambah Baris  Ctrl+Del: Hapus  F4: Daftar Pilihan");
// %1: the number the posting gave.
const QString kPostedDone = QStringLiteral("Data sudah di-POSTING, No. Nota %1");
// The entry page's date shows nothing while there is no document.
const QDateTime kNoDate(QDate(1900, 1, 1), QTime(0, 0));

// Gives an empty string when the dataset is inactive, has no current row, or holds an invalid or
// null value, so a new document with a null NO_NOTA shows blank number and barcode labels.
QString headerText(db::Dataset& h, const char* field) {
    if (!h.isActive() || h.currentRow() < 0) {
        return {};
    }
    const QVariant v = h.value(QString::fromLatin1(field));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Every push button of the window is made here with auto-default off.
QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Removes only the first '&' of the menu caption, prepends the code with no separator when
// captionWithCode is set, and upper-cases the result. For example, "Stock &In" with code "TR01"
// gives "TR01STOCK IN", and "A&&B" keeps one '&' as "A&B".
QString windowCaption(const DocumentDefinition& definition, const QString& code,
                      const QString& menuCaption) {
    QString title = menuCaption;
    const int amp = title.indexOf(QLatin1Char('&'));
    if (amp >= 0) {
        title.remove(amp, 1);
    }
    if (definition.captionWithCode) {
        title.prepend(code);
    }
    return title.toUpper();
}

// Order matters: the prompter exists before the controllers that hold a reference to it, browse_
// and entry_ exist before output_, which takes both, and all of them exist before the page
// builders bind grids to their datasets.
DocumentWindow::DocumentWindow(DocumentDefinition definition, TDMFrm& dm, QWidget* parent)
    : QWidget(parent), def_(std::move(definition)), dm_(dm) {
    setObjectName(def_.componentName);
    prompter_ = std::make_unique<ForwardingPrompter>(this);
    browse_ = std::make_unique<BrowseController>(def_, dm_, *prompter_);
    entry_ = std::make_unique<EntryController>(def_, dm_, *prompter_);
    output_ = std::make_unique<OutputController>(def_, dm_, *prompter_, *browse_, *entry_);

    // A window made smaller than its contents (tiled, on a small screen) scrolls them instead
    // of squeezing the labels.
    auto* content = new QWidget(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The window's own layout holds only the scroll area, with no margins; everything else sits in
    // content.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    auto* top = new QHBoxLayout;
    // The left label gets the entry controller's header panel text in open(); the right label
    // shows the document's NO_NOTA and is redrawn in refreshHeaderWidgets.
    headerPanel_ = new QLabel(this);
    QFont big = headerPanel_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    headerPanel_->setFont(big);
    numberLabel_ = new QLabel(this);
    numberLabel_->setFont(big);
    numberLabel_->setStyleSheet(QStringLiteral("color: blue"));
    numberLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(headerPanel_, 1);
    top->addWidget(numberLabel_, 1);
    layout->addLayout(top);

    pages_ = new QTabWidget(this);
    // The entry page is built first; it creates EditCari_, which the tab handler below clears, and
    // the browse page creates the date pickers used at the end of this constructor.
    inputPage_ = buildEntryPage();
    browsePage_ = buildBrowsePage();
    sopPage_ = new QWidget(this);
    sop_ = new QTextBrowser(sopPage_);
    (new QVBoxLayout(sopPage_))->addWidget(sop_);
    pages_->addTab(inputPage_, QStringLiteral("Input"));
    pages_->addTab(browsePage_, QStringLiteral("Browse"));
    pages_->addTab(sopPage_, QStringLiteral("SOP"));
    layout->addWidget(pages_, 1);
    scroll->setWidget(content);
    // Moving to the entry page loads the browse's current row into the entry controller. Moving to
    // any other page clears the search box, and the instructions page reads its text again each
    // time it is shown.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* page = pages_->widget(index);
        if (page == inputPage_) {
            handle([this] { showBrowseRow(); });
            return;
        }
        EditCari_->clear();
        // The working instructions may change on the server while the window is open.
        if (page == sopPage_) {
            handle([this] { sop_->setHtml(entry_->sopText()); });
        }
    });

    connect(entry_.get(), &EntryController::pagesChanged, this, [this](bool visible) {
        // The browse and instructions tabs are hidden and shown together; the entry tab is never
        // hidden.
        pages_->setTabVisible(pages_->indexOf(browsePage_), visible);
        pages_->setTabVisible(pages_->indexOf(sopPage_), visible);
    });
    connect(entry_.get(), &EntryController::footersChanged, this, [this] { refreshFooters(); });
    // The date and kind boxes are switched together here, and again on every header redraw.
    connect(entry_.get(), &EntryController::dateEditableChanged, this, [this](bool on) {
        tgl_->setEnabled(on);
        jenis_->setEnabled(on);
    });
    db::Dataset& h = entry_->header();
    // Any reset, state change, edited row or move of the header dataset redraws all header
    // widgets.
    connect(&h, &db::Dataset::rowsReset, this, [this] { refreshHeaderWidgets(); });
    connect(&h, &db::Dataset::stateChanged, this, [this] { refreshHeaderWidgets(); });
    connect(&h, &db::Dataset::rowChanged, this, [this] { refreshHeaderWidgets(); });
    connect(&h, &db::Dataset::currentRowChanged, this, [this] { refreshHeaderWidgets(); });
    // LabelBanner_ already exists here because buildBrowsePage ran above.
    connect(browse_.get(), &BrowseController::bannerChanged, LabelBanner_, &QLabel::setText);
    connect(browse_.get(), &BrowseController::footersChanged, this, [this] {
        const QStringList totals = browse_->totals();
        // Labels and totals are paired by position and copying stops at the shorter of the two
        // lists; LabelTotal_ is only set when the definition asks for a summary.
        for (int i = 0; i < int(browseTotals_.size()) && i < totals.size(); ++i) {
            browseTotals_[std::size_t(i)]->setText(totals[i]);
        }
        if (LabelTotal_) {
            LabelTotal_->setText(browse_->summary());
        }
        // The grid's footers are rebuilt from scratch for each field in def_.browseFooters.
        browseGrid_->clearFooters();
        for (const FooterDef& f : def_.browseFooters) {
            browseGrid_->setFooter(f.field, browse_->footer(f.field));
        }
        browseGrid_->setFootersVisible(true);
    });
    if (def_.lastRowAfterBrowse) {
        // Queued: the grid reloads after the browse, then the last row becomes current.
        connect(
            browse_.get(), &BrowseController::footersChanged, this,
            [this] {
                db::Dataset& list = browse_->browse();
                // Nothing moves when the list is empty, inactive or in search mode.
                if (list.isActive() && list.rowCount() > 0 && !browse_->inSearch()) {
                    list.last();
                }
            },
            Qt::QueuedConnection);
    }

    // Start date: the workstation's date at creation.
    vTglAwal_->setDate(QDate::currentDate());
    // Pick-list editors are installed on the line grid, which buildEntryPage created. The first
    // redraw shows the empty state, with a blank date and no number.
    wirePickLists();
    refreshHeaderWidgets();
    // Starting size; open() may widen it to fit the line columns.
    resize(1000, 640);
}

// The grids are children deleted by the QWidget base only after the controller members are
// destroyed, so both are detached from the datasets the controllers hand out first.
DocumentWindow::~DocumentWindow() {
    browseGrid_->setDataset(nullptr);
    lineGrid_->setDataset(nullptr);
}

void DocumentWindow::setPrompter(Prompter* prompter) {
    // The controllers keep their reference to prompter_, so only its target changes; nullptr
    // returns to the built-in dialogs.
    prompter_->setTarget(prompter);
}

// Builds the date range bar, the list grid, optional totals and the export, print and design
// buttons, and wires them to the browse and output controllers.
QWidget* DocumentWindow::buildBrowsePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    vTglAwal_ = new QDateEdit(page);
    vTglAkhir_ = new QDateEdit(page);
    vTglAwal_->setObjectName(QStringLiteral("vTglAwal"));
    vTglAkhir_->setObjectName(QStringLiteral("vTglAkhir"));
    for (QDateEdit* d : {vTglAwal_, vTglAkhir_}) {
        d->setDisplayFormat(kPickerFormat);
        d->setCalendarPopup(true);
        ui::selectSectionOnClick(d);
    }
    auto* BtnOk = button(QStringLiteral("Oke"), page);
    BtnFind_ = button(QStringLiteral("Mode &Cari"), page);
    BtnFind_->setCheckable(true);
    BtnOk2_ = button(QStringLiteral("&Oke"), page);
    // A flat button styled as a label; clicking it opens the grid font dialog.
    auto* label5 = button(QStringLiteral("Spasi (%)"), page);
    label5->setFlat(true);
    // Its value is passed to the grid as the row height percent.
    browseSpin_ = new ui::SpinBox(100, 400, 100, page);
    bar->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), page));
    bar->addWidget(vTglAwal_);
    bar->addWidget(new QLabel(QStringLiteral("S/D"), page));
    bar->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), page));
    bar->addWidget(vTglAkhir_);
    bar->addWidget(BtnOk);
    bar->addWidget(BtnFind_);
    bar->addWidget(BtnOk2_);
    bar->addStretch(1);
    bar->addWidget(label5);
    bar->addWidget(browseSpin_);
    layout->addLayout(bar);
    LabelBanner_ = new QLabel(page);
    layout->addWidget(LabelBanner_);
    browseGrid_ = new ui::DataGrid(page);
    browseGrid_->setObjectName(QStringLiteral("wwDBGrid2"));
    // The grid shows the browse controller's dataset directly.
    browseGrid_->setDataset(&browse_->browse());
    browseGrid_->setColumns(def_.browseColumns);
    browseGrid_->setTitleLines(3);
    browseGrid_->setTitleColors(palette().color(QPalette::Highlight), Qt::white);
    if (def_.wholeRowSelection) {
        browseGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    layout->addWidget(browseGrid_, 1);
    // The totals row exists only when there are totals or a summary; otherwise browseTotals_ stays
    // empty and LabelTotal_ is not created, which the footer handler checks.
    if (!def_.browseTotals.empty() || def_.browseSummary) {
        auto* totals = new QHBoxLayout;
        if (def_.browseSummary) {
            LabelTotal_ = new QLabel(page);
            LabelTotal_->setObjectName(QStringLiteral("LabelTotal"));
            QFont bold = LabelTotal_->font();
            bold.setBold(true);
            LabelTotal_->setFont(bold);
            totals->addWidget(LabelTotal_);
            totals->addSpacing(24);
        }
        for (const BrowseTotalDef& t : def_.browseTotals) {
            auto* value = new QLabel(QStringLiteral("-"), page);
            // Named by position, taken before the push, so the labels are LTotal0, LTotal1 and so
            // on.
            value->setObjectName(QStringLiteral("LTotal") + QString::number(browseTotals_.size()));
            value->setMinimumWidth(120);
            if (!t.caption.isEmpty()) {
                totals->addWidget(new QLabel(t.caption, page));
            }
            totals->addWidget(value);
            browseTotals_.push_back(value);
        }
        totals->addStretch(1);
        layout->addLayout(totals);
    }
    auto* buttons = new QHBoxLayout;
    auto* BtnClose2 = button(QStringLiteral("&Close"), page);
    BtnExport_ = button(QStringLiteral("&Export"), page);
    auto* BtnPrintBrowse = button(QStringLiteral("&Print"), page);
    BtnDesign2_ = button(QStringLiteral("Design"), page);
    buttons->addWidget(BtnExport_);
    buttons->addWidget(BtnPrintBrowse);
    // The print button is always made but shown only when the definition allows browse printing.
    BtnPrintBrowse->setVisible(def_.browsePrint);
    buttons->addWidget(BtnDesign2_);
    QPushButton* BitBtn1 = nullptr;
    // A second export button is added only with a second export title and without sylkExportOnly;
    // with sylkExportOnly the main Export button runs the second export instead.
    if (!def_.secondExportTitle.isEmpty() && !def_.sylkExportOnly) {
        BitBtn1 = button(QStringLiteral("&Export"), page);
        buttons->addWidget(BitBtn1);
    }
    buttons->addStretch(1);
    buttons->addWidget(BtnClose2);
    layout->addLayout(buttons);

    connect(vTglAwal_, &QDateEdit::userDateChanged, this, [this](const QDate& d) {
        // The start date may move the controller's end date, so the end picker is set to whatever
        // the controller now holds.
        browse_->setStartDate(d);
        vTglAkhir_->setDate(browse_->endDate());
    });
    connect(vTglAkhir_, &QDateEdit::userDateChanged, this, [this](const QDate& d) {
        // A refused end date leaves the controller's end date in place, and the picker is put back
        // on it.
        if (!browse_->pickEndDate(d)) {
            vTglAkhir_->setDate(browse_->endDate());  // the date it was put back on
        }
    });
    onClick(BtnOk, [this] { BtnOkClick(); });
    onClick(BtnFind_, [this] {
        browse_->toggleSearch();
        // The button's checked state follows the controller, not the click.
        BtnFind_->setChecked(browse_->inSearch());
        browseGrid_->reload();
    });
    onClick(BtnOk2_, [this] {
        // Running a search leaves search mode, so the toggle is unchecked.
        browse_->runSearch();
        BtnFind_->setChecked(false);
        browseGrid_->reload();
    });
    connect(browseSpin_, &QSpinBox::valueChanged, browseGrid_, &ui::DataGrid::setRowHeightPercent);
    onClick(label5, [this] {
        QFont font = browseGrid_->font();
        // The dialog edits the font in place; it is applied only when the user confirms.
        if (dm_.askGridFont(this, font)) {
            browseGrid_->setFont(font);
        }
    });
    connect(browseGrid_, &ui::DataGrid::titleClicked, this,
            [this](const QString& f) { handle([&] { wwDBGrid2TitleButtonClick(f); }); });
    connect(browseGrid_, &QAbstractItemView::doubleClicked, this,
            [this] { handle([this] { wwDBGrid2DblClick(); }); });
    connect(BtnClose2, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    onClick(BtnPrintBrowse, [this] { BtnPrintBrowseClick(); });
    onClick(BtnDesign2_, [this] { BtnDesign2Click(); });
    onClick(BtnExport_, [this] {
        // The window's header text serves as the title, and the grid's current columns give the
        // layout of the export.
        if (def_.sylkExportOnly) {
            output_->exportSecond(headerPanel_->text(), browseGrid_->columns());
        } else {
            output_->exportBrowse(headerPanel_->text(), browseGrid_->columns());
        }
    });
    // The tooltip matches whichever export the main button runs.
    BtnExport_->setToolTip(def_.sylkExportOnly ? output_->secondExportTip() : output_->exportTip());
    if (BitBtn1) {
        BitBtn1->setToolTip(output_->secondExportTip());
        onClick(BitBtn1,
                [this] { output_->exportSecond(headerPanel_->text(), browseGrid_->columns()); });
    }
    return page;
}

// Builds the header fields, the line grid, a band with search, insert info and posting, and the
// footer with save, cancel, new and print, and wires them to the entry controller.
QWidget* DocumentWindow::buildEntryPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    db::Dataset* h = &entry_->header();

    auto* headerBox = new QGridLayout;
    // With the minimum set to kNoDate and a one-space special value text, the minimum shows as
    // blank, which is how refreshHeaderWidgets shows a missing date.
    tgl_ = new QDateTimeEdit(page);
    tgl_->setDisplayFormat(QStringLiteral("dd MMM yyyy hh:mm"));
    tgl_->setCalendarPopup(true);
    tgl_->setMinimumDateTime(kNoDate);
    tgl_->setSpecialValueText(QStringLiteral(" "));
    ui::selectSectionOnClick(tgl_);
    // Bound straight to the header dataset; the object name lets noBuktiFocus find it.
    auto* noBukti = new ui::DbEdit(h, QStringLiteral("NO_BUKTI"), page);
    noBukti->setObjectName(QStringLiteral("NO_BUKTI"));
    shift_ = new QComboBox(page);
    // The leading empty item lets the user choose no shift, which is stored as null.
    shift_->addItems({"", "0", "1", "2", "3", "4"});
    grup_ = new QComboBox(page);
    grup_->addItems(def_.groups);
    auto* divisi =
        new ui::DbLookupCombo(h, QStringLiteral("KD_DIV"), dm_.QDivisi, QStringLiteral("KD_DIV"),
                              QStringLiteral("LNAMA_DIVISI"), page);
    jenis_ = new QComboBox(page);
    // Named after the header field it edits; typed entry is allowed only when kindTyped is set.
    jenis_->setObjectName(def_.kindField);
    jenis_->setEditable(def_.kindTyped);
    // (entries per code are set when the window opens)
    jenis_->addItems(def_.kindItems);
    auto* keterangan = new ui::DbEdit(h, QStringLiteral("KETERANGAN"), page);
    LBarcode_ = new ui::BarcodeLabel(page);
    LBarcode_->setMinimumSize(200, 40);
    // row advances on the last widget of each grid row.
    int row = 0;
    headerBox->addWidget(new QLabel(QStringLiteral("Tanggal"), page), row, 0);
    headerBox->addWidget(tgl_, row, 1);
    if (!def_.referenceLabel.isEmpty()) {
        headerBox->addWidget(new QLabel(def_.referenceLabel, page), row, 2);
    }
    headerBox->addWidget(noBukti, row++, 3);
    headerBox->addWidget(new QLabel(QStringLiteral("Shift"), page), row, 0);
    headerBox->addWidget(shift_, row, 1);
    headerBox->addWidget(new QLabel(QStringLiteral("Grup"), page), row, 2);
    headerBox->addWidget(grup_, row++, 3);
    headerBox->addWidget(new QLabel(QStringLiteral("Divisi"), page), row, 0);
    headerBox->addWidget(divisi, row, 1);
    jenisLabel_ = new QLabel(def_.kindCaption, page);
    headerBox->addWidget(jenisLabel_, row, 2);
    headerBox->addWidget(jenis_, row, 3);
    // The kind row is hidden when the definition has neither a fixed kind nor per-code entries;
    // open() may show it again from the per-code list.
    if (!def_.hasJenis && !def_.kindEntries) {
        jenisLabel_->hide();
        jenis_->hide();
    }
    ++row;
    // Each choice box gets an empty first item and the Return filter. choices_[i] pairs with
    // def_.headerChoices[i], and the bind and redraw loops rely on that.
    for (const HeaderChoiceDef& c : def_.headerChoices) {
        auto* combo = new QComboBox(page);
        combo->setObjectName(c.field);
        combo->addItems(QStringList{QString()} + c.items);
        combo->setEditable(c.typing);
        combo->installEventFilter(this);
        headerBox->addWidget(new QLabel(c.caption, page), row, 0);
        headerBox->addWidget(combo, row++, 1);
        choices_.push_back(combo);
    }
    headerBox->addWidget(new QLabel(QStringLiteral("Keterangan"), page), row, 0);
    headerBox->addWidget(keterangan, row++, 1, 1, 3);
    // The barcode spans the first two rows in a column of its own.
    headerBox->addWidget(LBarcode_, 0, 4, 2, 1);
    auto* warning = new QLabel(def_.warning, page);
    warning->setStyleSheet(QStringLiteral("color: red"));
    headerBox->addWidget(warning, row++, 0, 1, 5);
    layout->addLayout(headerBox);
    entryExtras_ = new QHBoxLayout;
    layout->addLayout(entryExtras_);
    // The event filter makes Return and Enter in these fields move to the next field.
    for (QWidget* w : std::initializer_list<QWidget*>{tgl_, noBukti, shift_, grup_, divisi, jenis_,
                                                      keterangan}) {
        w->installEventFilter(this);
    }

    lineGrid_ = new ui::DataGrid(page);
    lineGrid_->setObjectName(QStringLiteral("wwDBGrid1"));
    lineGrid_->setDataset(&entry_->lines());
    lineGrid_->setColumns(def_.lineColumns);
    lineGrid_->setColors(dm_.gridColors());
    layout->addWidget(lineGrid_, 1);

    auto* band = new QHBoxLayout;
    auto* label = button(QStringLiteral("Spasi (%)"), page);
    label->setFlat(true);
    lineSpin_ = new ui::SpinBox(100, 400, 100, page);
    EditCari_ = new QLineEdit(page);
    EditCari_->setObjectName(QStringLiteral("EditCari"));
    // Filled from TGL_INSERT and OPR_INSERT on each header redraw.
    tglInsert_ = new QLabel(page);
    oprInsert_ = new QLabel(page);
    posting_ = new QCheckBox(QStringLiteral("Posting"), page);
    band->addWidget(label);
    band->addWidget(lineSpin_);
    band->addWidget(new QLabel(QStringLiteral("Cari Nota"), page));
    band->addWidget(EditCari_);
    band->addWidget(new QLabel(QStringLiteral("Tanggal Input"), page));
    band->addWidget(tglInsert_);
    band->addWidget(new QLabel(QStringLiteral("Operator"), page));
    band->addWidget(oprInsert_);
    lineBand_ = new QHBoxLayout;
    band->addLayout(lineBand_);
    band->addStretch(1);
    band->addWidget(posting_);
    layout->addLayout(band);

    auto* footer = new QHBoxLayout;
    auto* batal = button(QStringLiteral("Ba&tal"), page);
    auto* baru = button(QStringLiteral("&Baru"), page);
    auto* simpan = button(QStringLiteral("&Simpan"), page);
    paper_ = new QComboBox(page);
    paper_->addItems({"A4", "A5"});
    // A5 is selected by default.
    paper_->setCurrentIndex(1);
    preview_ = new QCheckBox(QStringLiteral("Preview"), page);
    preview_->setChecked(true);
    auto* print = button(QStringLiteral("&Print"), page);
    QPushButton* secondPrint = nullptr;
    // secondPrint is both tested and called: it adjusts a document spec built with the true flag,
    // and the result is always previewed, never sent to a printer directly.
    if (def_.secondPrint) {
        secondPrint = button(def_.secondPrintButton, page);
    }
    auto* close = button(QStringLiteral("&Close"), page);
    for (QWidget* w : std::initializer_list<QWidget*>{batal, baru, simpan}) {
        footer->addWidget(w);
    }
    footer->addStretch(1);
    auto* paperLabel = new QLabel(QStringLiteral("Ukuran Ketas"), page);
    footer->addWidget(paperLabel);
    footer->addWidget(paper_);
    footer->addWidget(preview_);
    footer->addWidget(print);
    if (secondPrint) {
        footer->addWidget(secondPrint);
        onClick(secondPrint, [this] {
            report::DocumentReportSpec spec = output_->documentSpec(true);
            def_.secondPrint(spec, *entry_);
            report::preview(OutputController::render(spec), this, windowTitle());
        });
    }
    // With a fixed page height the paper and preview controls are hidden, and printing always
    // previews.
    if (def_.documentPageHeightMm > 0) {
        // One paper only, always shown first.
        paperLabel->hide();
        paper_->hide();
        preview_->hide();
    }
    footer->addWidget(close);
    layout->addLayout(footer);

    // Edit failures from every bound widget are shown as information messages.
    auto inform = [this](const QString& m) { prompter_->inform(m); };
    connect(noBukti, &ui::DbEdit::editFailed, this, inform);
    connect(keterangan, &ui::DbEdit::editFailed, this, inform);
    connect(divisi, &ui::DbLookupCombo::editFailed, this, inform);
    connect(lineGrid_, &ui::DataGrid::editFailed, this, inform);
    connect(tgl_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
        // dateTimeChanged also fires when a redraw sets the date from the header, so refreshing_
        // stops that from being written back; textActivated below fires only on a user's choice
        // and needs no such check.
        if (!refreshing_) {
            handle([&] { entry_->setHeaderValue(QStringLiteral("TGL"), t); });
        }
    });
    auto bindCombo = [this](QComboBox* combo, const QString& field) {
        connect(combo, &QComboBox::textActivated, this, [this, field](const QString& text) {
            handle([&] {
                // An empty choice is stored as a null value, not an empty string.
                entry_->setHeaderValue(field, text.isEmpty() ? QVariant() : QVariant(text));
            });
        });
    };
    bindCombo(shift_, QStringLiteral("SHIFT"));
    bindCombo(grup_, QStringLiteral("GRUP"));
    bindCombo(jenis_, def_.kindField);
    if (def_.kindTyped) {
        // A typed kind is taken when the field is left, but only while the box is enabled and no
        // redraw is running.
        connect(jenis_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
            if (!refreshing_ && jenis_->isEnabled()) {
                const QString text = jenis_->currentText();
                handle([&] {
                    entry_->setHeaderValue(def_.kindField,
                                           text.isEmpty() ? QVariant() : QVariant(text));
                });
            }
        });
    }
    // The index pairs each choice box with its header field in the definition.
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        QComboBox* combo = choices_[i];
        const QString field = def_.headerChoices[i].field;
        bindCombo(combo, field);
        if (combo->isEditable()) {
            // A typed text is taken when the field is left.
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo, field] {
                // Trimmed text is compared with the stored value, so leaving the field without a
                // change, or with no header, writes nothing.
                const QString text = combo->currentText().trimmed();
                if (refreshing_ || !entry_->hasHeader() ||
                    text == textOf(entry_->header(), field)) {
                    return;
                }
                handle([&] {
                    entry_->setHeaderValue(field, text.isEmpty() ? QVariant() : QVariant(text));
                });
            });
        }
    }
    connect(posting_, &QCheckBox::clicked, this, [this](bool on) {
        bool set = false;
        handle([&] {
            set = entry_->setHeaderValue(QStringLiteral("ISPOST"),
                                         on ? QStringLiteral("1") : QStringLiteral("0"));
        });
        // When the value is not set (refused or failed), the redraw puts the checkbox back on the
        // header's ISPOST value. For example, ticking a document the controller will not post
        // leaves it unticked.
        if (!set) {
            refreshHeaderWidgets();
        }
    });
    onClick(batal, [this] {
        entry_->cancel();
        lineGrid_->reload();
    });
    onClick(baru, [this] {
        if (entry_->newDocument()) {
            EditCari_->clear();
            noBuktiFocus();
        }
    });
    onClick(simpan, [this] {
        const bool wasPosted = entry_->isPosted();
        // The message appears only when this save turns an unposted document into a posted one:
        // wasPosted false, save true and isPosted true show it with the new NO_NOTA.
        if (entry_->save() && !wasPosted && entry_->isPosted()) {
            prompter_->inform(kPostedDone.arg(headerText(entry_->header(), "NO_NOTA")));
        }
        lineGrid_->reload();
    });
    onClick(print, [this] { BtnPrintInputClick(); });
    connect(close, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    connect(EditCari_, &QLineEdit::returnPressed, this, [this] {
        // EditCari_ has no Return filter, so Return reaches returnPressed here; the focus stays in
        // the box for the next search.
        handle([this] { entry_->findDocument(EditCari_->text()); });
        EditCari_->setFocus();
    });
    connect(lineSpin_, &QSpinBox::valueChanged, lineGrid_, &ui::DataGrid::setRowHeightPercent);
    onClick(label, [this] {
        QFont font = lineGrid_->font();
        if (dm_.askGridFont(this, font)) {
            lineGrid_->setFont(font);
        }
    });
    // Entering the lines saves the header first.
    connect(lineGrid_, &ui::DataGrid::entered, this,
            [this] { handle([this] { entry_->enterLines(); }); });
    // Line commands need lineGrid_, which was created above.
    wireLineCommands();
    return page;
}

void DocumentWindow::wireLineCommands() {
    // The keys, the context menu and the empty last row run the same commands.
    auto action = [this](const QString& text, const QList<QKeySequence>& keys, auto run) {
        auto* a = new QAction(text, lineGrid_);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setShortcutVisibleInContextMenu(true);
        connect(a, &QAction::triggered, this, [this, run] { handle(run); });
        lineGrid_->addAction(a);
        return a;
    };
    // Shared by the Insert key and the grid's request to append from its empty last row.
    auto addLine = [this] {
        entry_->newLine();
        lineGrid_->reload();
    };
    action(QStringLiteral("Tambah Baris"), {QKeySequence(Qt::Key_Insert)}, addLine);
    action(QStringLiteral("Hapus Baris"), {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, [this] {
        entry_->deleteLine();
        lineGrid_->reload();
    });
    action(QStringLiteral("Daftar Pilihan"),
           {QKeySequence(Qt::Key_F4), QKeySequence(Qt::ALT | Qt::Key_Down)},
           [this] { openCurrentPickList(); });
    lineGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(lineGrid_, &ui::DataGrid::appendRequested, this, [this, addLine] { handle(addLine); });
    lineGrid_->installEventFilter(this);
}

// Does nothing without a current cell or when the column's field, compared without case, has no
// pick list in the definition.
void DocumentWindow::openCurrentPickList() {
    const QModelIndex index = lineGrid_->currentIndex();
    if (!index.isValid()) {
        return;
    }
    const QString field = lineGrid_->datasetModel()->column(index.column()).field;
    bool listed = false;
    for (const PickListDef& p : def_.pickLists) {
        listed = listed || p.field.compare(field, Qt::CaseInsensitive) == 0;
    }
    if (!listed) {
        return;
    }
    // Through the cell's editor (opened when it is not), so that it shows the choice.
    auto openEditor = [] {
        // The focus may be inside an open editor, so the search walks up from the focus widget to
        // find a pick-list editor.
        for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
            if (auto* edit = qobject_cast<ui::PickListEdit*>(w)) {
                return edit;
            }
        }
        return static_cast<ui::PickListEdit*>(nullptr);
    };
    ui::PickListEdit* edit = openEditor();
    if (edit == nullptr) {
        // With no editor open, one is opened on the cell and the visible pick-list editor in the
        // viewport is taken; if several are visible, the last one found wins.
        lineGrid_->edit(index);
        for (ui::PickListEdit* e : lineGrid_->viewport()->findChildren<ui::PickListEdit*>()) {
            if (e->isVisible()) {
                edit = e;
            }
        }
    }
    if (edit != nullptr) {
        // This runs the drop-down handler installed in wirePickLists, which opens the dialog and
        // writes the result into the editor.
        emit edit->dropDownRequested();
    }
}

void DocumentWindow::noBuktiFocus() {
    // Found by object name; nothing happens if no such child exists.
    if (auto* w = findChild<QWidget*>(QStringLiteral("NO_BUKTI"))) {
        w->setFocus();
    }
}

// Installs a cell editor on the line grid for each pick-list field. Each editor opens the list
// dialog on request and sends typed codes to the entry controller.
void DocumentWindow::wirePickLists() {
    for (const PickListDef& p : def_.pickLists) {
        const QString field = p.field;
        ui::CellEditor editor;
        editor.create = [this, field](QWidget* parent, const QModelIndex&) -> QWidget* {
            auto* edit = new ui::PickListEdit(parent);
            connect(edit, &ui::PickListEdit::dropDownRequested, this, [this, field, edit] {
                handle([&] {
                    // After the dialog, the editor takes the line's current value of the field, or
                    // empty when it is invalid, so it shows what was chosen.
                    dropDown(field);
                    const QVariant v = entry_->lines().value(field);
                    edit->setText(v.isValid() ? v.toString() : QString());
                });
            });
            return edit;
        };
        editor.load = [](QWidget* w, const QModelIndex& index) {
            // The editor starts from the cell's edit-role value.
            static_cast<ui::PickListEdit*>(w)->setText(index.data(Qt::EditRole).toString());
        };
        // A typed code is looked up in the list; one that is not there is refused at once.
        editor.store = [this, field](QWidget* w, ui::DatasetModel&, const QModelIndex& index) {
            const QString text = static_cast<ui::PickListEdit*>(w)->text();
            // An unchanged text is not looked up again.
            if (text != index.data(Qt::EditRole).toString()) {
                entry_->typePickCode(field, text);
            }
        };
        lineGrid_->setCellEditor(field, editor);
    }
}

// Returns at once when the entry controller refuses the pick list. Otherwise it shows the list in
// a dialog titled with the field name, with refresh, filter and extra action buttons taken from
// the matching definition. An accepted dialog with a chosen row is applied to the current line.
void DocumentWindow::dropDown(const QString& field) {
    if (!entry_->enterPickList(field)) {
        return;
    }
    db::Dataset* list = entry_->pickList(field);
    ui::GridColumns columns;
    for (const db::FieldDef& f : list->fields()) {
        // Only visible fields of the list dataset become dialog columns, captioned with their
        // labels.
        if (f.visible) {
            columns.append(ui::GridColumn(f.name, f.label()));
        }
    }
    ui::PickListDialog dialog(list, columns, this);
    dialog.setWindowTitle(field);
    for (const PickListDef& p : def_.pickLists) {
        if (p.field == field && p.refreshButton) {
            dialog.setRefresh([this, field] { entry_->refreshPickList(field); });
        }
        if (p.field == field && p.filterButton) {
            dialog.setFilter([this, field] { entry_->filterPickList(field); });
        }
        if (p.field == field) {
            for (const PickListDef::Action& a : p.actions) {
                // Each action keeps its own copy of the definition's callable and calls it with
                // the entry controller.
                dialog.addAction(a.caption, [this, run = a.run] { run(*entry_); });
            }
        }
    }
    // A row below zero means nothing was chosen, even when the dialog was accepted.
    if (dialog.exec() == QDialog::Accepted && dialog.chosenRow() >= 0) {
        entry_->choosePick(field, dialog.chosenRow());
        lineGrid_->reload();
    }
}

void DocumentWindow::refreshHeaderWidgets() {
    // refreshing_ stays raised for the whole redraw, so the date box and the typed combos do not
    // write back the values set here.
    refreshing_ = true;
    db::Dataset& h = entry_->header();
    const bool has = entry_->hasHeader();
    const QString nota = headerText(h, "NO_NOTA");
    numberLabel_->setText(nota);
    LBarcode_->setText(nota);
    // TGL is read only when a header exists; an invalid date shows kNoDate, which the date box
    // displays as blank.
    const QDateTime tgl = has ? h.value(QStringLiteral("TGL")).toDateTime() : QDateTime();
    tgl_->setDateTime(tgl.isValid() ? tgl : kNoDate);
    shift_->setCurrentText(headerText(h, "SHIFT"));
    grup_->setCurrentText(headerText(h, "GRUP"));
    // A kind the list does not hold, or no document, shows an empty box.
    const QString kind = headerText(h, def_.kindField.toLatin1().constData());
    if (jenis_->isEditable()) {
        jenis_->setCurrentText(kind);
    } else {
        // findText gives -1 for an unknown kind, and index -1 leaves no item selected.
        jenis_->setCurrentIndex(jenis_->findText(kind));
    }
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        choices_[i]->setCurrentText(
            headerText(h, def_.headerChoices[i].field.toLatin1().constData()));
    }
    // The box is ticked only when ISPOST is exactly "1", and it is disabled when there is no
    // header.
    posting_->setChecked(headerText(h, "ISPOST") == QLatin1String("1"));
    posting_->setEnabled(has);
    const QVariant inserted = has ? h.value(QStringLiteral("TGL_INSERT")) : QVariant();
    tglInsert_->setText(
        inserted.isValid() && !inserted.isNull()
            ? format::formatDateTime(inserted.toDateTime(), QStringLiteral("dd mmm yyyy hh:nn"))
            : QString());
    oprInsert_->setText(headerText(h, "OPR_INSERT"));
    tgl_->setEnabled(entry_->dateEditable());
    jenis_->setEnabled(entry_->dateEditable());
    // The empty append row is offered only while a header exists and the document is not posted.
    lineGrid_->setAppendRow(has && !entry_->isPosted());
    refreshing_ = false;
}

// Line footers are rebuilt from the definition's field list each time the entry controller signals
// a change.
void DocumentWindow::refreshFooters() {
    lineGrid_->clearFooters();
    for (const FooterDef& f : def_.lineFooters) {
        lineGrid_->setFooter(f.field, entry_->lineFooter(f.field));
    }
    lineGrid_->setFootersVisible(true);
    lineGrid_->reload();
}

// Names a grid's settings and layout section by window title plus grid number, 1 for the lines and
// 2 for the browse. A title "TR01STOCK IN" gives "TR01STOCK IN1", so the names depend on the title
// set in open().
QString DocumentWindow::section(int grid) const {
    return windowTitle() + QString::number(grid);
}

// Must run before use. It sets rights and the title (which section() needs), passes the codes
// before opening the transaction, loads the saved list design, grid layouts and fonts, and sets
// the browse period.
void DocumentWindow::open(const QString& rightsKey, const QString& code, const QString& caption,
                          const QStringList& stations) {
    rightsKey_ = rightsKey;
    pages_->setCurrentWidget(browsePage_);
    entry_->setInputRight(dm_.inputRight);
    BtnExport_->setVisible(dm_.exportRight);
    BtnDesign2_->setVisible(dm_.designRight);
    setWindowTitle(windowCaption(def_, code, caption));
    browse_->setTransactionCode(code);
    entry_->setCodes(code, stations);
    // A failure to open the transaction is reported through the prompter, and the rest of the
    // setup still runs.
    guarded(*prompter_, [this] { entry_->openTransaction(); });
    headerPanel_->setText(entry_->headerPanelText());
    if (def_.kindEntries) {
        // The per-code kinds replace the defaults; the kind box and its label are hidden when the
        // code gives none.
        const QStringList kinds = def_.kindEntries(code);
        jenis_->clear();
        jenis_->addItems(kinds);
        jenis_->setVisible(!kinds.isEmpty());
        jenisLabel_->setVisible(!kinds.isEmpty());
    }
    // The list design is loaded only when the settings hold a value for this window class.
    if (const auto saved = dm_.settings().value(def_.windowClass, QStringLiteral("ListDesign"))) {
        output_->listDesign().load(*saved);
    }
    // The layout is restored first and the font settings are read after it. The spin boxes then
    // take the restored row heights, and their valueChanged passes the same values back to the
    // grids.
    lineGrid_->restoreLayout(dm_.layoutFilePath(), section(1));
    browseGrid_->restoreLayout(dm_.layoutFilePath(), section(2));
    dm_.ProcReadIni(QString(), section(1), lineGrid_);
    dm_.ProcReadIni(QString(), section(2), browseGrid_);
    lineSpin_->setValue(lineGrid_->rowHeightPercent());
    browseSpin_->setValue(browseGrid_->rowHeightPercent());
    // Wide enough for every line column and its total (the frame maximises it when the screen
    // is narrower).
    constexpr int kGridMargins = 80;
    // Only widens: the width becomes the larger of the current width and the line header length
    // plus the margins.
    resize(std::max(width(), lineGrid_->horizontalHeader()->length() + kGridMargins), height());
    // Window show: the period is the day of the server clock, or the workstation's month.
    QDate start = QDate::currentDate();
    QDate end = endOfMonth(start);
    // With monthPeriod the period runs from today to endOfMonth(today). Otherwise it is one day:
    // the date of JAM in dm_.QTime when that dataset is active and not empty, or else today.
    if (!def_.monthPeriod) {
        if (dm_.QTime->isActive() && !dm_.QTime->isEmpty()) {
            start = dm_.QTime->value(QStringLiteral("JAM")).toDateTime().date();
        }
        end = start;
    }
    vTglAwal_->setDate(start);
    vTglAkhir_->setDate(end);
    // The end is set after the start, so it replaces any end that setStartDate may have moved.
    browse_->setStartDate(start);
    browse_->setEndDate(end);
}

void DocumentWindow::showEntryPage() {
    pages_->setCurrentWidget(inputPage_);
}

// Sets the pickers and the controller; the end goes last for the same reason as in open().
void DocumentWindow::setPeriod(const QDate& start, const QDate& end) {
    vTglAwal_->setDate(start);
    vTglAkhir_->setDate(end);
    browse_->setStartDate(start);
    browse_->setEndDate(end);
}

void DocumentWindow::showBrowsePage() {
    pages_->setCurrentWidget(browsePage_);
}

void DocumentWindow::BtnOkClick() {
    // Repaints are held off while the list runs and reloads; running also ends search mode, so the
    // toggle is unchecked.
    browseGrid_->setUpdatesEnabled(false);
    browse_->run();
    BtnFind_->setChecked(false);
    browseGrid_->reload();
    browseGrid_->setUpdatesEnabled(true);
}

void DocumentWindow::wwDBGrid2TitleButtonClick(const QString& field) {
    // The grid reloads only when the controller reports that the order changed.
    if (browse_->orderBy(field)) {
        browseGrid_->reload();
    }
}

void DocumentWindow::wwDBGrid2DblClick() {
    db::Dataset& b = browse_->browse();
    // Only a real row outside search mode opens the entry page; the tab change then loads that row
    // through showBrowseRow.
    if (!b.isActive() || b.currentRow() < 0 || browse_->inSearch()) {
        return;
    }
    showEntryPage();
}

void DocumentWindow::showBrowseRow() {
    // An unsaved or unposted document stays: the browse page is hidden while there is one.
    if (!entry_->browsePagesVisible() || browse_->inSearch()) {
        return;
    }
    const db::Dataset& b = browse_->browse();
    const bool hasRow = b.isActive() && b.currentRow() >= 0;
    // With no current row, the entry controller gets a null id and an empty number, and the search
    // box is cleared.
    entry_->showDocument(hasRow ? b.value(QStringLiteral("IBUKTI")) : QVariant(),
                         hasRow ? b.value(QStringLiteral("NO_NOTA")).toString() : QString());
    EditCari_->setText(hasRow ? entry_->searchText() : QString());
    lineGrid_->reload();
}

void DocumentWindow::BtnPrintBrowseClick() {
    // The list report is optional; when none is produced nothing is shown.
    if (const auto r = output_->listReport(windowTitle())) {
        report::preview(*r, this, windowTitle());
    }
}

void DocumentWindow::BtnPrintInputClick() {
    // A5 is passed as true only when the paper box reads "A5". Previews are shown when Preview is
    // ticked or the page height is fixed; otherwise the report is printed, and any error text is
    // shown.
    const report::RenderedReport r = output_->documentReport(paper_->currentText() == "A5");
    if (preview_->isChecked() || def_.documentPageHeightMm > 0) {
        report::preview(r, this, windowTitle());
        return;
    }
    QPrinter printer;
    report::setupPrinter(printer, r.page);
    QString error;
    if (!report::print(r, printer, &error)) {
        prompter_->inform(error);
    }
}

void DocumentWindow::BtnDesign2Click() {
    // The dialog works on the output controller's list design, and it is saved only when the
    // dialog is accepted.
    report::ListDesignDialog dialog(output_->listDesign(), this);
    if (dialog.exec() == QDialog::Accepted) {
        // Kept per window in the settings file, beside the grid fonts.
        if (!dm_.settings().writeString(def_.windowClass, QStringLiteral("ListDesign"),
                                        output_->listDesign().save())) {
            reportSettingsFailure(dm_.settings().path());
        }
    }
}

// Runs a handler through guarded with the window's prompter and returns its result; most click,
// key and signal handlers here go through it.
bool DocumentWindow::handle(const std::function<void()>& handler) {
    return guarded(*prompter_, handler);
}

// The handler is moved into the connection, and handle's result is dropped.
void DocumentWindow::onClick(QAbstractButton* button, std::function<void()> handler) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler = std::move(handler)] { handle(handler); });
}

void DocumentWindow::writeSettings() {
    // Every write is tried; one message tells of the first file that failed.
    const bool lineFont = dm_.ProcWtiteIni(QString(), section(1), lineGrid_);
    const bool browseFont = dm_.ProcWtiteIni(QString(), section(2), browseGrid_);
    const bool lineLayout = lineGrid_->saveLayout(dm_.layoutFilePath(), section(1));
    const bool browseLayout = browseGrid_->saveLayout(dm_.layoutFilePath(), section(2));
    // Font failures are reported with the settings file path; layout failures are reported with
    // the layout file path only when both font writes succeeded.
    if (!lineFont || !browseFont) {
        reportSettingsFailure(dm_.settings().path());
    } else if (!lineLayout || !browseLayout) {
        reportSettingsFailure(dm_.layoutFilePath());
    }
}

void DocumentWindow::reportSettingsFailure(const QString& path) {
    // The data module decides the message; when it gives none, nothing is shown.
    if (const auto message = dm_.settingsWriteFailure(path)) {
        prompter_->inform(*message);
    }
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    // Events of the line grid are only watched, never consumed.
    if (watched == lineGrid_) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The grid's keys in the status bar while the grid or its cell editor has the focus.
            const bool inGrid = event->type() == QEvent::FocusIn ||
                                lineGrid_->isAncestorOf(QApplication::focusWidget());
            QStatusTipEvent tip(inGrid ? kLineKeys : QString());
            QApplication::sendEvent(this, &tip);
        }
        return QWidget::eventFilter(watched, event);
    }
    // For the header fields and choice boxes, Return and Enter move the focus to the next field
    // and are consumed, so the widget never sees them.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    // In unattended mode the entry controller is not asked; otherwise a refusal keeps the window
    // open and writes no settings.
    if (!unattended_ && !entry_->mayClose()) {
        event->ignore();
        return;
    }
    writeSettings();
    event->accept();
}

}  // namespace documents
