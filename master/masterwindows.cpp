/*
 * Builds the master-list windows on top of the data classes: framed windows for sub-locations,
 * divisions and transaction types, a read-only dialog of item kinds, an editable colour list, and
 * the openers that create them. MasterFrameWindow holds the shared frame. Its browse grid shows
 * data_->QBrowse, and its input grid and navigator work on data_->QMaster. It also provides search
 * mode, refresh, print, design, export, and grid settings restored in finish() and written at
 * closing. Each subclass constructor adds its own fields and calls finish() and then
 * addDesignButton(); finish() routes switches to the input page into the subclass's
 * showInputPage(), and printing calls its renderList(). Commands go through run(), whose false
 * result means the command failed and its message was shown. The colour window's enabled Simpan
 * button marks unsaved changes, and while it is enabled, leaving editing mode and filtering are
 * blocked.
 */
#include "master/masterwindows.h"

#include "master/masterwidgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "core/menudefinition.h"
#include "core/rights.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/prompter.h"
#include "report/designdialog.h"
#include "report/output.h"
#include "ui/adminframe.h"
#include "ui/barcodelabel.h"
#include "ui/datagrid.h"
#include "ui/datasetmodel.h"
#include "ui/dbwidgets.h"
#include "ui/griddelegate.h"
#include "ui/messages.h"
#include "ui/picklist.h"
#include "ui/spinbox.h"

namespace master {

// With no session module there is nothing to read. The time record is refreshed if it is already
// open and opened otherwise, so the stamp is current at print time.
QString printStamp() {
    if (!DMFrm)
        return {};
    db::Dataset* dt = DMFrm->QDateTime;
    try {
        if (dt->isActive())
            dt->refresh();
        else
            dt->open();
    } catch (const std::exception&) {
        return {};
    }
    return dt->currentRow() >= 0 ? dt->value(QStringLiteral("VUSER_CETAK")).toString() : QString();
}

namespace {

// The navigator moves through the master rows and can cancel, insert, post and delete. Delete
// first asks a yes/no question, and any failure goes to `inform`. The navigator is placed in the
// frame's navigator row.
ui::Navigator* addNavigator(QWidget* window, ui::AdminFrame* frame, db::Dataset* master,
                            const std::function<void(const QString&)>& inform) {
    auto* nav =
        new ui::Navigator(master,
                          ui::Navigator::Prior | ui::Navigator::Next | ui::Navigator::Cancel |
                              ui::Navigator::Insert | ui::Navigator::Post | ui::Navigator::Delete,
                          window);
    nav->setConfirmDelete(
        [window] { return ui::askYesNo(window, QStringLiteral("Hapus data ini ?")); });
    QObject::connect(nav, &ui::Navigator::failed, window, inform);
    frame->navigatorRow->addWidget(nav);
    return nav;
}

}  // namespace

// The box is ticked only when the value is exactly "1", so "0", an empty value or anything else
// shows unticked. It is enabled only when there is a current row and the dataset is not read-only.
QCheckBox* boundCheckBox(const QString& text, db::Dataset* ds, const QString& field,
                         QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    auto show = [box, ds, field] {
        // Blocking signals stops the `toggled` handler below from writing the value just read back
        // into the dataset.
        const QSignalBlocker block(box);
        const bool row = ds->isActive() && ds->currentRow() >= 0;
        box->setChecked(row && ds->value(field).toString() == QStringLiteral("1"));
        box->setEnabled(row && !ds->isReadOnly());
    };
    // Resets, state changes, row moves and row edits all resync the box, so edits made elsewhere
    // show up here.
    QObject::connect(ds, &db::Dataset::rowsReset, box, show);
    QObject::connect(ds, &db::Dataset::stateChanged, box, show);
    QObject::connect(ds, &db::Dataset::currentRowChanged, box, show);
    QObject::connect(ds, &db::Dataset::rowChanged, box, show);
    // Writes only "1" or "0", and only when there is a row to write to.
    QObject::connect(box, &QCheckBox::toggled, box, [ds, field](bool on) {
        if (ds->isActive() && ds->currentRow() >= 0)
            ds->setValue(field, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    return box;
}

// The box is editable only on a current row of a dataset that is not read-only. Its text is
// written to the field on every change.
QPlainTextEdit* boundTextBox(db::Dataset* ds, const QString& field, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    auto show = [box, ds, field] {
        const bool row = ds->isActive() && ds->currentRow() >= 0;
        const QString text = row ? ds->value(field).toString() : QString();
        // The text is replaced only when it differs, and with signals blocked, so filling the box
        // does not write the same text back through textChanged.
        if (box->toPlainText() != text) {
            const QSignalBlocker block(box);
            box->setPlainText(text);
        }
        box->setReadOnly(!row || ds->isReadOnly());
    };
    QObject::connect(ds, &db::Dataset::rowsReset, box, show);
    QObject::connect(ds, &db::Dataset::currentRowChanged, box, show);
    QObject::connect(ds, &db::Dataset::stateChanged, box, show);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, ds, field] {
        // Read-only checks here keep the fill in `show` and locked boxes from touching the
        // dataset.
        if (ds->isActive() && ds->currentRow() >= 0 && !box->isReadOnly())
            ds->setValue(field, box->toPlainText());
    });
    return box;
}

namespace {

// The bold header and the one page of the two plain windows; returns the page's layout.
QVBoxLayout* addHeaderAndPage(QVBoxLayout* layout, const QString& headerText,
                              const QString& pageCaption) {
    // The returned layout belongs to the new page, so callers reach the page through its
    // parentWidget().
    QWidget* window = layout->parentWidget();
    auto* header = new QLabel(headerText, window);
    QFont f = header->font();
    f.setBold(true);
    // The header is four points larger than the label's default font. For example, a 9-point
    // default gives 13 points.
    f.setPointSize(f.pointSize() + 4);
    header->setFont(f);
    layout->addWidget(header);
    auto* pages = new QTabWidget(window);
    auto* page = new QWidget(pages);
    pages->addTab(page, pageCaption);
    layout->addWidget(pages, 1);
    return new QVBoxLayout(page);
}

// The session's connection, which every opener passes to its window.
db::Connection* connection() {
    return core::sessionConnection();
}

}  // namespace

// --- Framed windows ---

MasterFrameWindow::MasterFrameWindow(core::RightsData* lists, const QString& header,
                                     const ui::GridColumns& browse, QWidget* parent)
    : QWidget(parent), data_(lists) {
    // The window takes ownership of the data object. Subclasses find it again with findChild,
    // because they pass it in before their own pointer is set.
    data_->setParent(this);
    // `inform_` shows plain messages and `fail_` shows errors; run() reports failures through
    // `fail_`.
    inform_ = [this](const QString& m) { ui::showMessage(this, m); };
    fail_ = [this](const QString& m) { ui::showError(this, m); };
    frame_ = new ui::AdminFrame(header, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    wwDBGrid2 = frame_->browseGrid;
    wwDBGrid2->setDataset(data_->QBrowse);
    wwDBGrid2->setColumns(browse);
    connect(frame_->refreshButton, &QPushButton::clicked, this,
            &MasterFrameWindow::BtnRefreshClick);
    BtnCari_ = new QPushButton(QStringLiteral("Mode &Cari"), this);
    BtnCari_->setObjectName(QStringLiteral("BtnCari"));
    BtnCari_->setCheckable(true);
    BtnOke_ = new QPushButton(QStringLiteral("&Oke"), this);
    BtnOke_->setObjectName(QStringLiteral("BtnOke"));
    frame_->browseButtons->addWidget(BtnCari_);
    frame_->browseButtons->addWidget(BtnOke_);
    connect(BtnCari_, &QPushButton::clicked, this, &MasterFrameWindow::BtnCariClick);
    connect(BtnOke_, &QPushButton::clicked, this, &MasterFrameWindow::BtnOkeClick);
    connect(wwDBGrid2, &ui::DataGrid::titleClicked, this,
            &MasterFrameWindow::wwDBGrid2TitleButtonClick);
    // The banner follows the browse row only when a real row is current. An empty or closed list
    // leaves the last text in place.
    connect(data_->QBrowse, &db::Dataset::currentRowChanged, this, [this] {
        if (data_->QBrowse->isActive() && data_->QBrowse->currentRow() >= 0)
            frame_->banner->setText(data_->scrollBanner());
    });
    // Switching tabs fires the currentChanged handler connected in finish(), which loads the input
    // page.
    connect(wwDBGrid2, &QAbstractItemView::doubleClicked, this,
            [this] { frame_->pages->setCurrentIndex(ui::AdminFrame::kInputPage); });
    // Navigator failures are shown as errors through `fail_`.
    addNavigator(this, frame_, data_->QMaster, [this](const QString& m) { fail_(m); });
}

// Must run once at the end of each subclass constructor, after the input grid has its dataset and
// columns. The restored layouts and the tab handlers depend on those.
void MasterFrameWindow::finish(const QString& barcodeField, bool keepGridSettings) {
    // The code of the shown row as a barcode, right of the navigator.
    LBarcode = new ui::BarcodeLabel(this);
    LBarcode->setObjectName(QStringLiteral("LBarcode"));
    LBarcode->setShowText(true);
    LBarcode->setFixedSize(180, 40);
    frame_->navigatorRow->addStretch();
    frame_->navigatorRow->addWidget(LBarcode);
    db::Dataset* m = data_->QMaster;
    // The barcode shows the field given by `barcodeField`, and is blank when there is no current
    // master row.
    auto showCode = [this, m, barcodeField] {
        const bool row = m->isActive() && m->currentRow() >= 0;
        LBarcode->setText(row ? m->value(barcodeField).toString() : QString());
    };
    connect(m, &db::Dataset::rowsReset, LBarcode, showCode);
    connect(m, &db::Dataset::currentRowChanged, LBarcode, showCode);
    connect(m, &db::Dataset::rowChanged, LBarcode, showCode);

    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("BtnPrint"));
    ui::AdminFrame::setPicture(print, QStringLiteral("PRINT.Bmp"));
    frame_->inputButtons->addWidget(print);
    connect(print, &QPushButton::clicked, this, &MasterFrameWindow::BtnPrintClick);
    // Without the input right for the window, the master list stays read-only, so the navigator
    // and input grid cannot change it.
    if (!core::windowInputRight())
        data_->QMaster->setReadOnly(true);
    // Each page's spin boxes set its grid's row height and font size.
    const struct {
        ui::DataGrid* grid;
        ui::SpinBox* rows;
        ui::SpinBox* font;
    } pages[] = {{frame_->inputGrid, frame_->inputRowHeight, frame_->inputFontSize},
                 {frame_->browseGrid, frame_->browseRowHeight, frame_->browseFontSize}};
    // Changing a spin box applies straight to its grid: the row height as a percentage, the font
    // as a point size.
    for (const auto& p : pages) {
        ui::DataGrid* grid = p.grid;
        connect(p.rows, &QSpinBox::valueChanged, grid, &ui::DataGrid::setRowHeightPercent);
        connect(p.font, &QSpinBox::valueChanged, grid, [grid](int size) {
            QFont f = grid->font();
            f.setPointSize(size);
            grid->setFont(f);
        });
    }
    // Restoring and writing grid settings both need the session module. Without it nothing is read
    // here or written at closing.
    keepGridSettings_ = keepGridSettings && DMFrm;
    if (keepGridSettings_) {
        const struct {
            ui::DataGrid* grid;
            int section;
        } grids[] = {{frame_->inputGrid, 1}, {wwDBGrid2, 2}};
        for (const auto& g : grids) {
            // The saved layout is restored first, and the saved font settings are then read onto
            // the same grid.
            g.grid->restoreLayout(DMFrm->layoutFilePath(), gridSection(g.section));
            DMFrm->ProcReadIni(QString(), gridSection(g.section), g.grid);
        }
    }
    // The spin boxes are then set from the grids with signals blocked, so they show the restored
    // values without applying them again.
    for (const auto& p : pages) {
        const QSignalBlocker blockRows(p.rows);
        const QSignalBlocker blockFont(p.font);
        p.rows->setValue(p.grid->rowHeightPercent());
        p.font->setValue(p.grid->font().pointSize());
    }
    connect(frame_, &ui::AdminFrame::closeRequested, this, [this] { core::closeChild(this); });
    // Only a switch to the input page reloads it, through the subclass's showInputPage().
    connect(frame_->pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == ui::AdminFrame::kInputPage)
            showInputPage();
    });
    // The standard operating procedure page, empty for the master lists.
    auto* sop = new QWidget(frame_->pages);
    sop->setObjectName(QStringLiteral("TabSOP"));
    frame_->pages->addTab(sop, QStringLiteral("SOP"));
    // Subclasses connect their search-box clearing before calling finish(), so if this call
    // changes the page, that handler clears the box as well.
    frame_->pages->setCurrentIndex(ui::AdminFrame::kBrowsePage);
}

// A prompter set in `prompter_` takes precedence. Otherwise a dialog prompter is created on first
// use and kept in `dialogs_`.
documents::Prompter& MasterFrameWindow::prompter() {
    if (prompter_)
        return *prompter_;
    if (!dialogs_)
        dialogs_ = std::make_unique<documents::DialogPrompter>(this);
    return *dialogs_;
}

// The design starts from the defaults and is replaced by the one saved under this section's
// "ListDesign" key, if there is one. The button is shown without the session module, or when the
// design right is held.
void MasterFrameWindow::addDesignButton(const QList<report::ListColumn>& defaults,
                                        const QString& section) {
    design_.emplace(defaults);
    designSection_ = section;
    if (DMFrm) {
        if (const auto saved = DMFrm->settings().value(section, QStringLiteral("ListDesign")))
            design_->load(*saved);
    }
    auto* design = new QPushButton(QStringLiteral("Design"), this);
    design->setObjectName(QStringLiteral("BtnDesign2"));
    design->setVisible(!DMFrm || DMFrm->designRight);
    frame_->browseButtons->addWidget(design);
    connect(design, &QPushButton::clicked, this, &MasterFrameWindow::BtnDesign2Click);
}

// Without a design there is nothing to edit. A design accepted while the session module is missing
// is not written anywhere.
void MasterFrameWindow::BtnDesign2Click() {
    if (!design_)
        return;
    report::ListDesignDialog dialog(*design_, this);
    if (dialog.exec() != QDialog::Accepted || !DMFrm)
        return;
    // Kept per window in the settings file, beside the grid fonts.
    if (!DMFrm->settings().writeString(designSection_, QStringLiteral("ListDesign"),
                                       design_->save())) {
        // A failed write is reported only when settingsWriteFailure returns a message.
        if (const auto message = DMFrm->settingsWriteFailure(DMFrm->settings().path()))
            prompter().inform(*message);
    }
}

// Once a design button has been added, the design's columns are used; otherwise the defaults
// passed in. With empty defaults the renderers print their own default columns.
QList<report::ListColumn> MasterFrameWindow::listColumns(
    const QList<report::ListColumn>& defaults) const {
    return design_ ? design_->columns() : defaults;
}

// Shown without the session module, or when the export right is held.
void MasterFrameWindow::addExportButton() {
    auto* exportButton = new QPushButton(QStringLiteral("&Export"), this);
    exportButton->setObjectName(QStringLiteral("BtnExport"));
    exportButton->setVisible(!DMFrm || DMFrm->exportRight);
    frame_->browseButtons->addWidget(exportButton);
    connect(exportButton, &QPushButton::clicked, this, &MasterFrameWindow::BtnExportClick);
}

// Exports the browse rows in the columns the grid currently shows. The header text is used for the
// proposed file name and for the title.
void MasterFrameWindow::BtnExportClick() {
    run([&] {
        exportBrowseHtml(*data_->QBrowse, wwDBGrid2->columns(), frame_->headerPanel->text(),
                         prompter());
    });
}

// The button toggles search mode. In search mode, a click cancels the search. Otherwise the list
// is opened if needed, the criteria are cleared and search mode is entered.
void MasterFrameWindow::BtnCariClick() {
    db::Dataset* browse = data_->QBrowse;
    run([&] {
        if (browse->state() == db::DatasetState::Search) {
            browse->cancelSearch();
            return;
        }
        if (!browse->isActive())
            data_->refresh();
        // The search row starts empty.
        browse->clearCriteria();
        browse->enterSearch();
    });
    // The button's checked state follows the dataset's actual state, even after a failed command.
    BtnCari_->setChecked(browse->state() == db::DatasetState::Search);
    wwDBGrid2->reload();
    wwDBGrid2->setFocus();
}

// Does nothing outside search mode. Otherwise it runs the search and sets the banner to the
// result's browse banner.
void MasterFrameWindow::BtnOkeClick() {
    run([&] {
        if (data_->QBrowse->state() != db::DatasetState::Search)
            return;
        data_->QBrowse->executeSearch();
        frame_->banner->setText(data_->browseBanner());
    });
    // Unchecked even when the search failed.
    BtnCari_->setChecked(false);
    wwDBGrid2->reload();
}

void MasterFrameWindow::writeGridSettings() {
    if (!keepGridSettings_)
        return;
    // Every write is tried; one message tells of the first file that failed.
    bool fonts = true;
    bool layouts = true;
    for (const auto& [grid, section] : {std::pair{frame_->inputGrid, 1}, std::pair{wwDBGrid2, 2}}) {
        // Each write stands left of `&&`, so it still runs after an earlier write has failed.
        fonts = DMFrm->ProcWtiteIni(QString(), gridSection(section), grid) && fonts;
        layouts = grid->saveLayout(DMFrm->layoutFilePath(), gridSection(section)) && layouts;
    }
    // When both kinds of write fail, only the settings file is named.
    const QString failed = !fonts     ? DMFrm->settings().path()
                           : !layouts ? DMFrm->layoutFilePath()
                                      : QString();
    if (!failed.isEmpty()) {
        if (const auto message = DMFrm->settingsWriteFailure(failed))
            tell(*message);
    }
}

// Returns false when the command failed and the error was shown through `fail_`.
bool MasterFrameWindow::run(const std::function<void()>& command) const {
    return core::runCommand(fail_, command);
}

// Reloads the browse list and resets its banner. The search button is unchecked whether or not the
// reload worked.
void MasterFrameWindow::BtnRefreshClick() {
    run([&] {
        data_->refresh();
        frame_->banner->setText(data_->browseBanner());
    });
    BtnCari_->setChecked(false);
}

// The order chosen through the data object is reflected in the banner right away.
void MasterFrameWindow::wwDBGrid2TitleButtonClick(const QString& field) {
    run([&] {
        data_->orderBy(field);
        frame_->banner->setText(data_->browseBanner());
    });
}

// The browse list is opened first if it is closed. When renderList returns nothing, the no-data
// message is shown instead of a preview titled with the caption.
void MasterFrameWindow::BtnPrintClick() {
    run([&] {
        if (!data_->QBrowse->isActive())
            data_->refresh();
        const auto rendered = renderList();
        if (!rendered) {
            inform_(core::noDataMessage());
            return;
        }
        report::preview(*rendered, this, captionText_);
    });
}

void MasterFrameWindow::closeEvent(QCloseEvent* event) {
    // Both lists must pass checkBrowse; a failure in either one shows an error and keeps the
    // window open.
    const bool saved = run([&] {
        data_->QMaster->checkBrowse();
        data_->QDetail->checkBrowse();
    });
    if (!saved) {
        event->ignore();
        return;
    }
    // Grid settings are written only once the window is sure to close.
    writeGridSettings();
    event->accept();
}

// --- Sub-locations and machines ---

namespace {

// The columns both grids show under the group title of machines and processes.
ui::GridColumns lokasiColumns(bool input) {
    // The machine columns share this group title in both grids.
    const QString group = QStringLiteral("KHUSUS MESIN/ PROSES");
    ui::GridColumn jenis{QStringLiteral("JNS_LOKASI"), QStringLiteral("JENIS"), 10};
    // Only the input grid limits the kind to three fixed choices.
    if (input)
        jenis.fixedItems = {QStringLiteral("LOKASI"), QStringLiteral("PROSES"),
                            QStringLiteral("MESIN")};
    const ui::GridColumn code{QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI/ MESIN"), 14};
    ui::GridColumns columns;
    // The input grid puts the code first, and the browse grid puts the kind first.
    if (input)
        columns << code << jenis;
    else
        columns << jenis << code;
    columns << ui::GridColumn{QStringLiteral("KD_BENANG"), QStringLiteral("BENANG"), 10};
    const ui::GridColumn machine[] = {
        {QStringLiteral("SPESIFIKASI"), QStringLiteral("Spesifikasi"), 30},
        {QStringLiteral("KPS"), QStringLiteral("Kapasitas"), 10},
        {QStringLiteral("SATUAN"), QStringLiteral("Satuan"), 10},
        {QStringLiteral("EFF"), QStringLiteral("Eff"), 8},
        {QStringLiteral("JML"), QStringLiteral("Jumlah"), 8}};
    // Each column is a copy, so setting the group does not change the array.
    for (ui::GridColumn c : machine) {
        c.group = group;
        columns << c;
    }
    return columns;
}

}  // namespace

// The station is the first two characters of the caption as stripAccelerator returns it. If that
// were "Gudang", the station would be "Gu".
TOrganisasiLokasiFrm::TOrganisasiLokasiFrm(db::Connection* conn, const QString& caption,
                                           QWidget* parent)
    : MasterFrameWindow(new LokasiData(conn, core::stripAccelerator(caption).left(2)),
                        core::stripAccelerator(caption).toUpper(), lokasiColumns(false), parent),
      data_(nullptr) {
    captionText_ = core::stripAccelerator(caption);
    setObjectName(QStringLiteral("OrganisasiLokasiFrm"));
    setWindowTitle(QStringLiteral("Master ") + captionText_);
    // Finds the LokasiData that the base constructor took ownership of. This works because it is
    // the window's only LokasiData child.
    data_ = findChild<LokasiData*>();
    EditCari = new QLineEdit(this);
    EditCari->setObjectName(QStringLiteral("EditCari"));
    frame_->addField(QStringLiteral("Cari Lokasi"), EditCari);
    // Enter loads the input page for the typed code and keeps focus in the box for the next code.
    connect(EditCari, &QLineEdit::returnPressed, this, [this] {
        showInputPage();
        EditCari->setFocus();
    });
    ui::DataGrid* grid = frame_->inputGrid;
    grid->setDataset(data_->QMaster);
    grid->setColumns(lokasiColumns(true));
    connect(grid, &ui::DataGrid::editFailed, this, [this](const QString& m) { fail(m); });
    wireBenangPickList();
    // The export is offered whatever the export right.
    auto* exportButton = new QPushButton(QStringLiteral("&Export"), this);
    exportButton->setObjectName(QStringLiteral("BtnExport"));
    frame_->browseButtons->addWidget(exportButton);
    connect(exportButton, &QPushButton::clicked, this, &TOrganisasiLokasiFrm::BtnExportClick);
    // Clearing the box on the browse page makes the next input page take the browse row's code.
    connect(frame_->pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == ui::AdminFrame::kBrowsePage)
            EditCari->clear();
    });
    finish(QStringLiteral("KD_SUB_LOKASI"));
    addDesignButton(lokasiListColumns(), QStringLiteral("TOrganisasiLokasiFrm"));
}

// "BENANG" picks a yarn group from the session's yarn list, reopened on each drop-down.
void TOrganisasiLokasiFrm::wireBenangPickList() {
    // Without the session module, the KD_BENANG cell gets no pick list and keeps the grid's own
    // editor.
    if (!DMFrm)
        return;
    ui::CellEditor editor;
    editor.create = [this](QWidget* parent, const QModelIndex&) -> QWidget* {
        auto* edit = new ui::PickListEdit(parent);
        connect(edit, &ui::PickListEdit::dropDownRequested, this, [this, edit] {
            db::Dataset* list = DMFrm->QBenang;
            // If the yarn list cannot be reopened, the error has already been shown and no dialog
            // opens.
            if (!run([list] {
                    list->close();
                    list->open();
                }))
                return;
            ui::PickListDialog dialog(
                list,
                {{QStringLiteral("KD_SUB_KEL"), QStringLiteral("KODE"), 10},
                 {QStringLiteral("NAMA_SUB_KELOMPOK"), QStringLiteral("BENANG"), 30}},
                this);
            dialog.setWindowTitle(QStringLiteral("BENANG"));
            // Only an accepted choice of a real row replaces the typed code.
            if (dialog.exec() == QDialog::Accepted && dialog.chosenRow() >= 0)
                edit->setText(
                    list->value(dialog.chosenRow(), QStringLiteral("KD_SUB_KEL")).toString());
        });
        return edit;
    };
    editor.load = [](QWidget* w, const QModelIndex& index) {
        static_cast<ui::PickListEdit*>(w)->setText(index.data(Qt::EditRole).toString());
    };
    // An unchanged code is not sent to the model, so just visiting the cell changes nothing.
    editor.store = [](QWidget* w, ui::DatasetModel& model, const QModelIndex& index) {
        const QString text = static_cast<ui::PickListEdit*>(w)->text();
        if (text != index.data(Qt::EditRole).toString())
            model.setData(index, text);
    };
    frame_->inputGrid->setCellEditor(QStringLiteral("KD_BENANG"), editor);
}

// After a successful export the grid is raised, to the front of its siblings.
void TOrganisasiLokasiFrm::BtnExportClick() {
    if (run([&] { data_->exportBrowse(wwDBGrid2->columns(), prompter()); }))
        wwDBGrid2->raise();
}

void TOrganisasiLokasiFrm::showInputPage() {
    const auto s = data_->QMaster->state();
    // Reloading while a row is being edited or inserted would throw away what was typed.
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        return;  // keep what is being typed
    // The code that was actually shown, which may be the browse row's code taken for an empty box,
    // is written back to the search box.
    run([&] { EditCari->setText(data_->showInput(EditCari->text())); });
}

std::optional<report::RenderedReport> TOrganisasiLokasiFrm::renderList() const {
    // The title names the station, for example "MASTER Gu".
    return renderLokasiList(*data_->QBrowse, QStringLiteral("MASTER ") + data_->station(),
                            printStamp(), listColumns());
}

// --- Divisions ---

TOrganisasiFrm::TOrganisasiFrm(db::Connection* conn, const QString& caption, QWidget* parent)
    : MasterFrameWindow(new DivisiData(conn), core::stripAccelerator(caption).toUpper(),
                        {{QStringLiteral("KD_DIV"), QStringLiteral("KODE"), 8},
                         {QStringLiteral("LNAMA_DIVISI"), QStringLiteral("DIVISI"), 50},
                         {QStringLiteral("LVL"), QStringLiteral("LEVEL"), 6}},
                        parent),
      data_(nullptr) {
    captionText_ = core::stripAccelerator(caption);
    setObjectName(QStringLiteral("OrganisasiFrm"));
    setWindowTitle(QStringLiteral("Master ") + captionText_);
    // Same lookup as in the sub-location window, here for the only DivisiData child.
    data_ = findChild<DivisiData*>();
    EdCari = new QLineEdit(this);
    EdCari->setObjectName(QStringLiteral("EdCari"));
    frame_->addField(QStringLiteral("Cari Lokasi"), EdCari);
    // Unlike the other windows, focus is not put back in the box after Enter.
    connect(EdCari, &QLineEdit::returnPressed, this, &TOrganisasiFrm::showInputPage);
    ui::DataGrid* grid = frame_->inputGrid;
    grid->setDataset(data_->QMaster);
    grid->setColumns({{QStringLiteral("KD_DIV"), QStringLiteral("KODE"), 8},
                      {QStringLiteral("KD_PARENT"), QStringLiteral("PARENT"), 8},
                      {QStringLiteral("NAMA_DIVISI"), QStringLiteral("NAMA DIVISI"), 40},
                      {QStringLiteral("LVL"), QStringLiteral("LEVEL"), 6, true}});
    connect(grid, &ui::DataGrid::editFailed, this, [this](const QString& m) { fail(m); });
    connect(frame_->pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == ui::AdminFrame::kBrowsePage)
            EdCari->clear();
    });
    finish(QStringLiteral("KD_DIV"));
    addDesignButton(divisiListColumns(), QStringLiteral("TOrganisasiFrm"));
    addExportButton();
}

// Exposes the division input grid.
ui::DataGrid* TOrganisasiFrm::inputGrid() const {
    return frame_->inputGrid;
}

void TOrganisasiFrm::showInputPage() {
    // An empty box takes the browse row's code, and this happens even while the master is being
    // edited. The box does not limit what showInput loads.
    if (EdCari->text().isEmpty() && data_->QBrowse->isActive() && data_->QBrowse->currentRow() >= 0)
        EdCari->setText(data_->QBrowse->value(QStringLiteral("KD_DIV")).toString());
    const auto s = data_->QMaster->state();
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        return;  // keep what is being typed
    run([&] { data_->showInput(); });
}

std::optional<report::RenderedReport> TOrganisasiFrm::renderList() const {
    // Titled from the caption, for example "MASTER DIVISI" for a caption of "Divisi".
    return renderDivisiList(*data_->QBrowse, QStringLiteral("MASTER ") + captionText_.toUpper(),
                            printStamp(), listColumns());
}

// --- Transaction types ---

TJenisTransaksiFrm::TJenisTransaksiFrm(db::Connection* conn, const QString& caption,
                                       QWidget* parent)
    : MasterFrameWindow(
          new TransaksiData(conn), core::stripAccelerator(caption).toUpper(),
          {{QStringLiteral("KD_TRANSAKSI"), QStringLiteral("KODE"), 6},
           {QStringLiteral("PREFIX"), QStringLiteral("MODEL"), 8},
           {QStringLiteral("NAMA_TRANSAKSI"), QStringLiteral("NAMA TRANSAKSI/ BUKTI"), 40},
           {QStringLiteral("PHEADER"), QStringLiteral("HEADER"), 7},
           {QStringLiteral("PLINE"), QStringLiteral("LINE"), 6},
           {QStringLiteral("DISTRIBUSI"), QStringLiteral("DISTRIBUSI"), 40}},
          parent),
      data_(nullptr) {
    captionText_ = core::stripAccelerator(caption);
    setObjectName(QStringLiteral("JenisTransaksiFrm"));
    // The title is the caption alone, without "Master ". renderList uses it in upper case.
    setWindowTitle(captionText_);
    data_ = findChild<TransaksiData*>();
    ui::GridColumns columns = wwDBGrid2->columns();
    // PHEADER and PLINE show as check boxes. Every other column is explicitly set not to.
    for (ui::GridColumn& c : columns)
        c.checkBox = c.field == QStringLiteral("PHEADER") || c.field == QStringLiteral("PLINE");
    wwDBGrid2->setColumns(columns);
    // Must come after setObjectName, because the layout is looked up under that name.
    wwDBGrid2->restoreLayout(core::adminLayoutFile(), objectName());

    EdCari = new QLineEdit(this);
    EdCari->setObjectName(QStringLiteral("EdCari"));
    frame_->addField(QStringLiteral("Cari Rekanan"), EdCari);
    connect(EdCari, &QLineEdit::returnPressed, this, [this] {
        showInputPage();
        EdCari->setFocus();
    });
    db::Dataset* m = data_->QMaster;
    // Each field edit is limited to `length` characters, named "Ed" plus the field, and shows its
    // failures as errors.
    auto edit = [&](const char* fieldName, int length) {
        auto* e = new ui::DbEdit(m, QString::fromLatin1(fieldName), this);
        e->setMaxLength(length);
        e->setObjectName(QStringLiteral("Ed") + QString::fromLatin1(fieldName));
        connect(e, &ui::DbEdit::editFailed, this, [this](const QString& msg) { fail(msg); });
        return e;
    };
    frame_->addField(QStringLiteral("Kode"), edit("KD_TRANSAKSI", 3));
    frame_->addField(QStringLiteral("Nama"), edit("NAMA_TRANSAKSI", 50));
    auto* checks = new QWidget(this);
    auto* checkRow = new QHBoxLayout(checks);
    checkRow->setContentsMargins(0, 0, 0, 0);
    checkRow->addWidget(
        boundCheckBox(QStringLiteral("Print Header"), m, QStringLiteral("PHEADER"), checks));
    checkRow->addWidget(
        boundCheckBox(QStringLiteral("Print Line"), m, QStringLiteral("PLINE"), checks));
    checkRow->addStretch();
    frame_->addField(QStringLiteral("Model"), edit("PREFIX", 5), checks);
    frame_->addField(QStringLiteral("Distribusi Dokumen"), edit("DISTRIBUSI", 80));
    // Four signature rows. For i = 2, TTD2 is the main field and DIV2 and JAB2 sit beside it, each
    // up to 30 characters.
    for (int i = 1; i <= 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("Bagian %1").arg(i), row));
        h->addWidget(edit(("DIV" + n).constData(), 30));
        h->addWidget(new QLabel(QStringLiteral("Jabatan %1").arg(i), row));
        h->addWidget(edit(("JAB" + n).constData(), 30));
        frame_->addField(QStringLiteral("TTD%1").arg(i), edit(("TTD" + n).constData(), 30), row);
    }
    auto* sinopsis = boundTextBox(m, QStringLiteral("SINOPSIS"), this);
    sinopsis->setObjectName(QStringLiteral("EdSinopsis"));
    // The synopsis box takes the hidden input grid's place, with stretch 1, but only when the
    // grid's parent uses a box layout.
    frame_->inputGrid->hide();
    if (auto* box = qobject_cast<QBoxLayout*>(frame_->inputGrid->parentWidget()->layout()))
        box->insertWidget(box->indexOf(frame_->inputGrid), sinopsis, 1);
    connect(frame_->pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == ui::AdminFrame::kBrowsePage)
            EdCari->clear();
    });
    // Its browse layout lives in the administration windows' file; nothing is written at closing.
    finish(QStringLiteral("KD_TRANSAKSI"), false);
    addDesignButton(transaksiListColumns(), QStringLiteral("TJenisTransaksiFrm"));
    addExportButton();
    EdCari->setText(QStringLiteral("0"));  // until the input page is left once
}

void TJenisTransaksiFrm::showInputPage() {
    const auto s = data_->QMaster->state();
    // Nothing is reloaded while a row is being edited or inserted.
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        return;
    // The code that was shown, possibly the browse row's, goes back into the search box.
    run([&] { EdCari->setText(data_->showInput(EdCari->text())); });
}

std::optional<report::RenderedReport> TJenisTransaksiFrm::renderList() const {
    QStringList company;
    if (DMFrm) {
        const core::CompanyRecord& c = DMFrm->company();
        // The company name, first address line and first telephone number. Without the session
        // module they are left empty.
        company = {c.perusahaan, c.alamat1, c.telepon1};
    }
    return renderTransaksiList(*data_->QBrowse, windowTitle().toUpper(), company, printStamp(),
                               listColumns());
}

// --- Item kinds ---

TJnsBarangFrm::TJnsBarangFrm(db::Connection* conn, QWidget* parent)
    : QDialog(parent), data_(new JnsBarangData(conn, this)) {
    // Item kinds are only listed. The grid columns are set as read-only, and the Delete key is
    // refused by eventFilter.
    setObjectName(QStringLiteral("JnsBarangFrm"));
    setWindowTitle(QStringLiteral("JenisBarangFrm"));
    auto* layout = new QVBoxLayout(this);
    QVBoxLayout* pageLayout =
        addHeaderAndPage(layout, QStringLiteral("JENIS BARANG"), QStringLiteral("Jenis Barang"));
    QWidget* page = pageLayout->parentWidget();
    auto* grid = new ui::DataGrid(page);
    grid->setObjectName(QStringLiteral("wwDBGrid1"));
    grid->setDataset(data_->QMaster);
    grid->setColumns({{QStringLiteral("JNS_BRG"), QStringLiteral("JENIS"), 40, true},
                      {QStringLiteral("KD_JNS_ITEM"), QStringLiteral("KODE"), 8, true}});
    pageLayout->addWidget(grid);
    // The list is for reading: Delete is answered, never carried out.
    grid->installEventFilter(this);
    grid_ = grid;
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(520, 360);
    // A failed open is shown as an error, and the dialog still opens.
    core::runCommand([this](const QString& m) { ui::showError(this, m); },
                     [this] { data_->open(); });
}

// Delete on the grid is answered with the refusal and consumed, so the grid never gets it. All
// other keys and objects pass on to the default filter.
bool TJnsBarangFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            ui::showError(this, JnsBarangData::deleteRefusal());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Colours ---

TDaftarWarnaFrm::TDaftarWarnaFrm(db::Connection* conn, QWidget* parent)
    : QWidget(parent), data_(new WarnaData(conn, this)) {
    // The colour list opens in browse mode. Editing is entered with BtnEditing, and the Simpan
    // button stays enabled while there are unsaved changes.
    setObjectName(QStringLiteral("DaftarWarnaFrm"));
    setWindowTitle(QStringLiteral("Master Warna"));
    inform_ = [this](const QString& m) { ui::showMessage(this, m); };
    fail_ = [this](const QString& m) { ui::showError(this, m); };
    auto* layout = new QVBoxLayout(this);
    QVBoxLayout* pageLayout =
        addHeaderAndPage(layout, QStringLiteral("MASTER WARNA"), QStringLiteral("Input"));
    QWidget* page = pageLayout->parentWidget();

    auto* tools = new QHBoxLayout;
    BtnBrowse = new QToolButton(page);
    BtnBrowse->setObjectName(QStringLiteral("BtnBrowse"));
    BtnBrowse->setCheckable(true);
    BtnBrowse->setChecked(true);
    BtnBrowse->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    BtnEditing = new QToolButton(page);
    BtnEditing->setObjectName(QStringLiteral("BtnEditing"));
    BtnEditing->setText(QStringLiteral("&Editing"));
    BtnEditing->setCheckable(true);
    EdCari = new QLineEdit(page);
    EdCari->setObjectName(QStringLiteral("EdCari"));
    CbOtomatis = new QCheckBox(QStringLiteral("Otomatis"), page);
    BtnFilter = new QPushButton(QStringLiteral("Filte&r"), page);
    LJmlRecord = new QLabel(QStringLiteral("Jml. Record"), page);
    BtnSimpan = new QPushButton(QStringLiteral("&Simpan"), page);
    // Disabled means nothing is waiting to be saved. Only changes made in editing mode enable it.
    BtnSimpan->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("&Close"), page);
    tools->addWidget(BtnBrowse);
    tools->addWidget(BtnEditing);
    tools->addSpacing(12);
    tools->addWidget(new QLabel(QStringLiteral("Cari Data"), page));
    tools->addWidget(EdCari, 1);
    tools->addWidget(CbOtomatis);
    tools->addWidget(BtnFilter);
    tools->addSpacing(12);
    tools->addWidget(LJmlRecord);
    tools->addStretch();
    tools->addWidget(BtnSimpan);
    tools->addWidget(close);
    pageLayout->addLayout(tools);

    wwDBGrid1 = new ui::DataGrid(page);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setDataset(data_->Qmaster);
    ui::GridColumn cw{QStringLiteral("CW"), QStringLiteral("CW"), 4};
    cw.checkBox = true;
    ui::GridColumn fixed{QStringLiteral("ISFIXED"), QStringLiteral("ISFIXED"), 8};
    fixed.checkBox = true;
    wwDBGrid1->setColumns({{QStringLiteral("KD_WARNA"), QStringLiteral("KODE"), 8},
                           {QStringLiteral("WARNA"), QStringLiteral("WARNA"), 40},
                           {QStringLiteral("JNS_WARNA"), QStringLiteral("JENIS"), 12},
                           cw,
                           fixed});
    // Restored under a fixed section name, the same one closeEvent saves to.
    wwDBGrid1->restoreLayout(core::adminLayoutFile(), QStringLiteral("Lunaresta Master"));
    // The model does not post each cell edit; saving is left to the Simpan button and
    // WarnaData::save.
    wwDBGrid1->datasetModel()->setPostOnEdit(false);
    pageLayout->addWidget(wwDBGrid1, 1);

    connect(BtnEditing, &QToolButton::clicked, this, &TDaftarWarnaFrm::BtnEditingClick);
    connect(BtnBrowse, &QToolButton::clicked, this, &TDaftarWarnaFrm::BtnBrowseClick);
    connect(BtnSimpan, &QPushButton::clicked, this, &TDaftarWarnaFrm::BtnSimpanClick);
    connect(BtnFilter, &QPushButton::clicked, this, &TDaftarWarnaFrm::BtnFilterClick);
    connect(CbOtomatis, &QCheckBox::clicked, this, &TDaftarWarnaFrm::CbOtomatisClick);
    connect(close, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    connect(wwDBGrid1, &ui::DataGrid::titleClicked, this,
            &TDaftarWarnaFrm::wwDBGrid1TitleButtonClick);
    connect(wwDBGrid1, &ui::DataGrid::editFailed, this, [this](const QString& m) { fail_(m); });
    // With Otomatis checked, each change to the text moves to the first row whose first grid
    // column starts with it. When nothing matches, the current row stays where it is.
    connect(EdCari, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!CbOtomatis->isChecked() || wwDBGrid1->columns().isEmpty())
            return;
        const int row = data_->locatePrefix(wwDBGrid1->columns().first().field, text);
        if (row >= 0)
            data_->Qmaster->setCurrentRow(row);
    });
    // Every change, saved row or deletion is something to save.
    auto changed = [this] {
        if (isEditing())
            BtnSimpan->setEnabled(true);
    };
    connect(data_->Qmaster, &db::Dataset::rowChanged, this, changed);
    connect(data_->Qmaster, &db::Dataset::rowInserted, this, changed);
    connect(data_->Qmaster, &db::Dataset::rowRemoved, this, changed);
    // The record count is refreshed only when the list is reset, for example on open, filter or
    // reorder.
    connect(data_->Qmaster, &db::Dataset::rowsReset, this, &TDaftarWarnaFrm::showCount);
    // Starts read-only, with whole rows selected and no editing.
    applyMode(false);
    // The command's rights are set by the menu: without the input right the list stays read-only.
    BtnEditing->setEnabled(core::windowInputRight());
    resize(820, 560);
}

// Returns false when the command failed and its error was shown.
bool TDaftarWarnaFrm::run(const std::function<void()>& command) {
    return core::runCommand(fail_, command);
}

// The list is opened on the first show only, so later shows do not reload it. A failed open is
// shown and not retried.
void TDaftarWarnaFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) {
        opened_ = true;
        run([this] { data_->open(); });
    }
}

void TDaftarWarnaFrm::showCount() {
    // A closed list counts as 0. The number uses the current locale, so 1234 may read "1,234".
    const int n = data_->Qmaster->isActive() ? data_->Qmaster->rowCount() : 0;
    LJmlRecord->setText(QStringLiteral("Jml. Record : %1").arg(QLocale().toString(n)));
}

bool TDaftarWarnaFrm::isEditing() const {
    return BtnEditing->isChecked();
}

bool TDaftarWarnaFrm::saveEnabled() const {
    return BtnSimpan->isEnabled();
}

// The two mode buttons always hold opposite checked states. Editing allows cell selection and any
// edit trigger, while browse mode selects whole rows and is read-only.
void TDaftarWarnaFrm::applyMode(bool editing) {
    BtnEditing->setChecked(editing);
    BtnBrowse->setChecked(!editing);
    data_->Qmaster->setReadOnly(!editing);
    wwDBGrid1->setSelectionBehavior(editing ? QAbstractItemView::SelectItems
                                            : QAbstractItemView::SelectRows);
    wwDBGrid1->setEditTriggers(editing ? QAbstractItemView::AllEditTriggers
                                       : QAbstractItemView::NoEditTriggers);
    wwDBGrid1->reload();
    wwDBGrid1->setFocus();
}

void TDaftarWarnaFrm::BtnEditingClick() {
    // Without the input right, BtnEditing is disabled and editing mode is never entered.
    if (!BtnEditing->isEnabled())
        return;
    applyMode(true);
}

void TDaftarWarnaFrm::BtnBrowseClick() {
    // With unsaved changes, browse mode is refused. Editing is applied again to undo the click's
    // check on BtnBrowse.
    if (BtnSimpan->isEnabled()) {
        inform_(WarnaData::saveFirstMessage());
        applyMode(true);
        return;
    }
    applyMode(false);
}

void TDaftarWarnaFrm::BtnSimpanClick() {
    QVariant jam;
    QString user;
    if (DMFrm) {
        db::Dataset* dt = DMFrm->QDateTime;
        // The time record is opened if needed. If that fails, the error is shown and the save
        // still runs with a null time and an empty user.
        run([dt] {
            if (!dt->isActive())
                dt->open();
        });
        if (dt->isActive() && dt->currentRow() >= 0) {
            jam = dt->value(QStringLiteral("JAM"));
            user = dt->value(QStringLiteral("VUSER")).toString();
        }
    }
    // If the save fails, the window stays in editing mode with Simpan enabled, so nothing is lost.
    if (!run([&] { data_->save(jam, user); }))
        return;
    BtnSimpan->setEnabled(false);
    applyMode(false);
}

void TDaftarWarnaFrm::BtnFilterClick() {
    // Filtering would reload the list, so it is refused while changes are unsaved.
    if (BtnSimpan->isEnabled()) {
        inform_(WarnaData::filterBlockedMessage());
        return;
    }
    const ui::GridColumns columns = wwDBGrid1->columns();
    // The leftmost grid column sets the order, and KD_WARNA is used when the grid has no columns.
    const QString left = columns.isEmpty() ? QStringLiteral("KD_WARNA") : columns.first().field;
    // Repaints are held off while the list reloads, and turned back on even when the filter
    // failed.
    setUpdatesEnabled(false);
    run([&] { data_->filter(EdCari->text(), left); });
    setUpdatesEnabled(true);
}

void TDaftarWarnaFrm::wwDBGrid1TitleButtonClick(const QString& field) {
    setUpdatesEnabled(false);
    run([&] { data_->orderBy(field); });
    setUpdatesEnabled(true);
}

void TDaftarWarnaFrm::CbOtomatisClick() {
    // The message is shown only when the box is ticked. Focus returns to the search box either
    // way.
    if (CbOtomatis->isChecked())
        inform_(WarnaData::autoSearchMessage());
    EdCari->setFocus();
}

void TDaftarWarnaFrm::closeEvent(QCloseEvent* event) {
    // If the check fails, the error is shown and the window stays open. The layout is saved only
    // when closing goes ahead.
    if (!run([this] { data_->Qmaster->checkBrowse(); })) {
        event->ignore();
        return;
    }
    wwDBGrid1->saveLayout(core::adminLayoutFile(), QStringLiteral("Lunaresta Master"));
    event->accept();
}

// --- Openers ---

void openOrganisasiLokasiFrm(const QString& rightsKey, const QString& caption) {
    // The rights are prepared before the window is built, because its constructor reads them, for
    // example the input right in finish().
    core::prepareWindowRights(rightsKey);
    auto* window = new TOrganisasiLokasiFrm(connection(), caption);
    core::showChild(window);
    core::sizeRightsWindow(window);
}

void openOrganisasiFrm(const QString& rightsKey, const QString& caption) {
    core::prepareWindowRights(rightsKey);
    auto* window = new TOrganisasiFrm(connection(), caption);
    core::showChild(window);
    core::sizeRightsWindow(window);
}

void openJenisTransaksiFrm(const QString& rightsKey, const QString& caption) {
    core::prepareWindowRights(rightsKey);
    auto* window = new TJenisTransaksiFrm(connection(), caption);
    core::showChild(window);
    core::sizeRightsWindow(window);
}

void openJnsBarangFrm() {
    // A modal dialog, parented to the MDI area's window when there is one, and destroyed when it
    // closes.
    TJnsBarangFrm dialog(connection(), core::mdiArea() ? core::mdiArea()->window() : nullptr);
    dialog.exec();
}

// No rights key is prepared here. The window reads core::windowInputRight as it stands when it is
// constructed.
void openDaftarWarnaFrm() {
    auto* window = new TDaftarWarnaFrm(connection());
    core::showChild(window);
    core::sizeRightsWindow(window);
}

}  // namespace master
