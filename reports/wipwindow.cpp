/*
 * Builds the widgets of a WipController window and passes user actions to it. Date pickers, view
 * radio buttons, an optional grouping combo and "Urut menurut :" edit, the hide check box and the
 * buttons sit above a stacked widget. That stack holds one DataGrid per view, each bound to the
 * controller's result dataset of that view. Button and grid clicks run through handle(), so errors
 * reach the prompter. open() must run before the window is used: it sets the caption, header,
 * rights, saved grid layouts and both dates. Closing saves the grid layouts again.
 */
#include "reports/wipwindow.h"

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "report/output.h"
#include "reports/kartustok.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"
#include "ui/spinbox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString kPickerFormat = QStringLiteral("dd MMM yyyy");

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

// Grid columns of a view: the key columns first, then one numeric column per figure in the view's
// order, sums included. The figure title is passed as it stands.
ui::GridColumns columnsOf(const WipView& view) {
    ui::GridColumns columns = view.keys;
    for (const WipFigure& f : view.figures) {
        ui::GridColumn c(f.field, f.title, 0, true);
        // The group band holds one line: "HASIL CELUP~(Masuk)" reads "HASIL CELUP (Masuk)".
        c.group = QString(f.group).replace(QLatin1Char('~'), QLatin1Char(' '));
        columns << c;
    }
    return columns;
}

}  // namespace

// Dialogs come from the window's own dialogs_ until setPrompter replaces them. By default a row's
// stock card opens the colour card or the plain card, chosen by the request's colourCard flag.
WipWindow::WipWindow(WipDefinition definition, TDMFrm& dm, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      dialogs_(this),
      prompter_(&dialogs_),
      cardOpener_([](const StockCardRequest& r) {
          r.colourCard ? openKartuStokBBWarna(r) : openKartuStokBB(r);
      }) {
    setObjectName(definition.windowClass);
    // The definition is moved into the controller, so every later read goes through
    // controller_->definition(), never the moved-from parameter.
    controller_ = std::make_unique<WipController>(std::move(definition), dm_, prompter_);
    const WipDefinition& def = controller_->definition();

    auto* layout = new QVBoxLayout(this);
    headerPanel_ = new QLabel(this);
    QFont big = headerPanel_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    headerPanel_->setFont(big);
    layout->addWidget(headerPanel_);

    auto* bar = new QHBoxLayout;
    vTglAwal_ = new QDateEdit(this);
    vTglAkhir_ = new QDateEdit(this);
    for (QDateEdit* d : {vTglAwal_, vTglAkhir_}) {
        d->setDisplayFormat(kPickerFormat);
        d->setCalendarPopup(true);
        ui::selectSectionOnClick(d);
    }
    bar->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), this));
    bar->addWidget(vTglAwal_);
    bar->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), this));
    bar->addWidget(vTglAkhir_);
    auto* jenis = new QGroupBox(QStringLiteral("Jenis WIP"), this);
    auto* jenisLayout = new QHBoxLayout(jenis);
    auto* jenisGroup = new QButtonGroup(this);
    // The button id is the view index, which the idClicked connection below passes to chooseView.
    for (int i = 0; i < controller_->viewCount(); ++i) {
        auto* r = new QRadioButton(def.views[std::size_t(i)].name, jenis);
        jenisGroup->addButton(r, i);
        jenisLayout->addWidget(r);
        viewButtons_.push_back(r);
    }
    bar->addWidget(jenis);
    // A single view needs no choice, so the "Jenis WIP" box is hidden.
    jenis->setVisible(controller_->viewCount() > 1);
    // One combo serves every view and lists the groupings of the last view that has any.
    // chooseView disables it for views without groupings, and its index goes straight to
    // controller_->setGrouping.
    QStringList groupings;
    for (const WipView& v : def.views) {
        if (!v.groupings.isEmpty()) {
            groupings = v.groupings;
        }
    }
    if (!groupings.isEmpty()) {
        grouping_ = new QComboBox(this);
        grouping_->addItems(groupings);
        bar->addWidget(grouping_);
    }
    // The edit exists only when the definition sets orderText, and its presence makes Refresh use
    // refreshOrderedBy instead of refresh.
    if (!def.orderText.isEmpty()) {
        EditUrut_ = new QLineEdit(def.orderText, this);
        EditUrut_->setMinimumWidth(180);
        bar->addWidget(new QLabel(QStringLiteral("Urut menurut :"), this));
        bar->addWidget(EditUrut_);
    }
    hideEmpty_ = new QCheckBox(def.hideCaption, this);
    hideEmpty_->setChecked(def.hideAtStart);
    bar->addWidget(hideEmpty_);
    auto* BtnRefresh = button(QStringLiteral("Refresh"), this);
    BtnFind_ = button(QStringLiteral("Mode Cari"), this);
    BtnFind_->setCheckable(true);
    auto* BtnOke = button(QStringLiteral("Oke"), this);
    auto* spasi = button(QStringLiteral("Spasi (%)"), this);
    spasi->setFlat(true);
    spin_ = new ui::SpinBox(100, 400, 100, this);
    bar->addWidget(BtnRefresh);
    bar->addWidget(BtnFind_);
    bar->addWidget(BtnOke);
    bar->addStretch(1);
    bar->addWidget(spasi);
    bar->addWidget(spin_);
    layout->addLayout(bar);

    stack_ = new QStackedWidget(this);
    for (int i = 0; i < controller_->viewCount(); ++i) {
        auto* g = new ui::DataGrid(stack_);
        // The names "wwDBGrid1", "wwDBGrid2", ... are appended to section() to key each grid's
        // saved layout.
        g->setObjectName(QStringLiteral("wwDBGrid") + QString::number(i + 1));
        // Each grid shows the dataset the controller keeps for its view, so switching views keeps
        // every grid's last result.
        g->setDataset(&controller_->result(i));
        g->setColumns(columnsOf(def.views[std::size_t(i)]));
        g->setTitleLines(3);
        g->setTitleColors(palette().color(QPalette::Highlight), Qt::white);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        stack_->addWidget(g);
        grids_.push_back(g);
        connect(g, &ui::DataGrid::titleClicked, this,
                [this](const QString& f) { handle([&] { TitleButtonClick(f); }); });
        connect(g, &QAbstractItemView::doubleClicked, this,
                [this] { handle([this] { BtnKartuStokClick(); }); });
    }
    layout->addWidget(stack_, 1);

    auto* buttons = new QHBoxLayout;
    BtnExport_ = button(QStringLiteral("Export"), this);
    auto* BtnHarian = button(QStringLiteral("Print Harian"), this);
    auto* BtnBulanan = button(QStringLiteral("Print Bulanan"), this);
    BtnDesign_ = button(QStringLiteral("Design"), this);
    BtnKartuStok_ = button(QStringLiteral("Kartu Stok"), this);
    auto* BtnClose = button(QStringLiteral("Close"), this);
    for (QPushButton* b : {BtnExport_, BtnHarian, BtnBulanan, BtnDesign_, BtnKartuStok_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    layout->addLayout(buttons);
    // open() sets these two visibilities again from the same rights.
    BtnExport_->setVisible(dm_.exportRight);
    BtnDesign_->setVisible(def.design && dm_.designRight);
    // The monthly lists print as last designed.
    for (int i = 0; i < int(def.views.size()); ++i) {
        if (const auto& monthly = def.views[std::size_t(i)].monthly) {
            controller_->setMonthlyColumns(
                i, SavedListDesign(&dm_, designSection(i), monthly->columns).columns());
        }
    }
    BtnKartuStok_->setVisible(!def.cardItem.isEmpty());
    bool anyDaily = false;
    bool anyMonthly = false;
    for (const WipView& v : def.views) {
        // dailyList is an optional and counts as true when set. The button shows if any view has a
        // daily print, and "Print Bulanan" shows if any view has a monthly one.
        anyDaily = anyDaily || v.daily || v.dailyList;
        anyMonthly = anyMonthly || v.monthly;
    }
    BtnHarian->setVisible(anyDaily);
    BtnBulanan->setVisible(anyMonthly);
    headerPanel_->setVisible(!def.embedded);
    BtnClose->setVisible(!def.embedded);

    connect(jenisGroup, &QButtonGroup::idClicked, this, [this](int id) { chooseView(id); });
    if (grouping_) {
        connect(grouping_, &QComboBox::currentIndexChanged, this,
                [this](int i) { controller_->setGrouping(i); });
    }
    connect(vTglAwal_, &QDateEdit::userDateChanged, this,
            [this](const QDate& d) { setStartDate(d); });
    // With refuseReversedEnd, an end before the start is reset to the start in both the picker and
    // the controller. Otherwise any end is taken, and refresh may still refuse it.
    connect(vTglAkhir_, &QDateEdit::userDateChanged, this, [this](const QDate& d) {
        if (controller_->definition().refuseReversedEnd && d < controller_->startDate()) {
            prompter_->warn(QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !"));
            vTglAkhir_->setDate(controller_->startDate());
            controller_->setEndDate(controller_->startDate());
            return;
        }
        controller_->setEndDate(d);
    });
    // The controller reads the open result again with the new hiding, without a new fill. The grid
    // and footers then follow.
    connect(hideEmpty_, &QCheckBox::toggled, this, [this](bool on) {
        handle([&] {
            controller_->setHideEmpty(on);
            reloadGrid();
        });
    });
    connect(BtnRefresh, &QPushButton::clicked, this,
            [this] { handle([this] { BtnRefreshClick(); }); });
    // clicked has already flipped the checkable button, so its state is set again from the
    // dataset's real search state.
    connect(BtnFind_, &QPushButton::clicked, this, [this] {
        handle([this] {
            controller_->toggleSearch();
            BtnFind_->setChecked(controller_->inSearch());
            reloadGrid();
        });
    });
    connect(BtnOke, &QPushButton::clicked, this, [this] {
        handle([this] {
            controller_->runSearch();
            BtnFind_->setChecked(controller_->inSearch());
            reloadGrid();
        });
    });
    connect(spin_, &QSpinBox::valueChanged, this, [this](int v) {
        for (ui::DataGrid* g : grids_) {
            g->setRowHeightPercent(v);
        }
    });
    // The font dialog starts from the first grid's font, and the chosen font goes to every grid.
    connect(spasi, &QPushButton::clicked, this, [this] {
        QFont font = grids_.front()->font();
        if (dm_.askGridFont(this, font)) {
            for (ui::DataGrid* g : grids_) {
                g->setFont(font);
            }
        }
    });
    connect(BtnExport_, &QPushButton::clicked, this,
            [this] { handle([this] { BtnExportClick(); }); });
    connect(BtnBulanan, &QPushButton::clicked, this,
            [this] { handle([this] { BtnPrintBulananClick(); }); });
    connect(BtnHarian, &QPushButton::clicked, this,
            [this] { handle([this] { BtnPrintHarianClick(); }); });
    connect(BtnDesign_, &QPushButton::clicked, this,
            [this] { handle([this] { BtnDesignClick(); }); });
    connect(BtnKartuStok_, &QPushButton::clicked, this,
            [this] { handle([this] { BtnKartuStokClick(); }); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    connect(controller_.get(), &WipController::footersChanged, this, [this] { showFooters(); });

    // Starts on the first view; viewButtons_.front() needs the definition to have at least one
    // view.
    viewButtons_.front()->setChecked(true);
    chooseView(0);
    resize(1100, 600);
}

// Qt deletes the child grids in ~QWidget, after controller_ and its datasets are gone. Unbinding
// them here keeps the grids from holding dangling datasets.
WipWindow::~WipWindow() {
    for (ui::DataGrid* g : grids_) {
        g->setDataset(nullptr);
    }
}

// A null prompter restores the window's own dialogs. The controller always gets the same prompter
// as the window.
void WipWindow::setPrompter(documents::Prompter* prompter) {
    prompter_ = prompter ? prompter : &dialogs_;
    controller_->setPrompter(prompter_);
}

QString WipWindow::headerText() const {
    return headerPanel_->text();
}

// Layout key prefix: the window title plus "2", followed by each grid's object name.
QString WipWindow::section() const {
    return windowTitle() + QStringLiteral("2");
}

void WipWindow::open(const QString& rightsKey, const QString& caption, const QString& station) {
    rightsKey_ = rightsKey;
    QString title = caption;
    // Only the first '&' is removed from the caption.
    if (const int amp = title.indexOf(QLatin1Char('&')); amp >= 0) {
        title.remove(amp, 1);
    }
    controller_->setCaption(title);
    Q_UNUSED(station);
    // The title bar shows the header text in upper case.
    headerPanel_->setText(controller_->headerText());
    setWindowTitle(headerPanel_->text().toUpper());
    BtnExport_->setVisible(dm_.exportRight);
    BtnDesign_->setVisible(controller_->definition().design && dm_.designRight);
    if (controller_->definition().saveLayout) {
        for (ui::DataGrid* g : grids_) {
            g->restoreLayout(dm_.layoutFilePath(), section() + g->objectName());
        }
    }
    // Window show: both dates on the server's day.
    QDate today = QDate::currentDate();
    // The server's time (field JAM) replaces the local date when that query is open and has a row.
    if (dm_.QTime->isActive() && !dm_.QTime->isEmpty()) {
        today = dm_.QTime->value(QStringLiteral("JAM")).toDateTime().date();
    }
    vTglAwal_->setDate(today);
    vTglAkhir_->setDate(today);
    // Order matters here. setStartDate moves the end to the end of the month, and the following
    // setEndDate puts it back on the same day as the start.
    controller_->setStartDate(today);
    controller_->setEndDate(today);
}

// Keeps the radio buttons, the grouping combo and the header in step with the controller's view.
// Resetting the combo to 0 for an ungrouped view sends grouping 0 to the controller when the index
// changes. The header is only rewritten once open() has set a caption.
void WipWindow::chooseView(int index) {
    controller_->setView(index);
    if (index >= 0 && index < int(viewButtons_.size())) {
        viewButtons_[std::size_t(index)]->setChecked(true);
    }
    if (grouping_) {
        const bool grouped = !controller_->view().groupings.isEmpty();
        if (!grouped) {
            grouping_->setCurrentIndex(0);
        }
        grouping_->setEnabled(grouped);
    }
    if (!controller_->caption().isEmpty()) {
        headerPanel_->setText(controller_->headerText());
    }
}

void WipWindow::chooseGrouping(int index) {
    // A disabled combo (an ungrouped view) ignores the request.
    if (grouping_ && grouping_->isEnabled()) {
        grouping_->setCurrentIndex(index);
    }
}

// The controller moves the end date to the end of the start's month. For example, a start on the
// 10th of a 30-day month gives an end on the 30th, which the end picker then shows.
void WipWindow::setStartDate(const QDate& date) {
    controller_->setStartDate(date);
    vTglAwal_->setDate(date);
    vTglAkhir_->setDate(controller_->endDate());
}

void WipWindow::setEndDate(const QDate& date) {
    controller_->setEndDate(date);
    vTglAkhir_->setDate(date);
}

// Only the shown view's grid is reloaded; the other grids keep what they showed.
void WipWindow::reloadGrid() {
    grids_.at(std::size_t(controller_->viewIndex()))->reload();
    showFooters();
}

// Footers come from the controller by field name, for every figure of the shown view, sums
// included.
void WipWindow::showFooters() {
    ui::DataGrid* g = grids_.at(std::size_t(controller_->viewIndex()));
    for (const WipFigure& f : controller_->view().figures) {
        g->setFooter(f.field, controller_->footer(f.field));
    }
}

// Shows the grid of the current view and freezes its painting during the fill and read. The grid
// is reloaded and search mode cleared whether or not the refresh succeeded, since a refusal has
// already shown its message.
void WipWindow::BtnRefreshClick() {
    ui::DataGrid* g = grids_.at(std::size_t(controller_->viewIndex()));
    stack_->setCurrentWidget(g);
    g->setUpdatesEnabled(false);
    if (EditUrut_) {
        controller_->refreshOrderedBy(EditUrut_->text());
    } else {
        controller_->refresh();
    }
    BtnFind_->setChecked(false);
    reloadGrid();
    g->setUpdatesEnabled(true);
}

// A refused ordering (a computed column) leaves the grid as it was.
void WipWindow::TitleButtonClick(const QString& field) {
    if (controller_->orderBy(field)) {
        reloadGrid();
    }
}

void WipWindow::BtnKartuStokClick() {
    if (!cardOpener_) {
        return;
    }
    // The header text is passed as the rights key. No request means no row or no card for this
    // window.
    if (const auto request = controller_->cardRequest(headerText())) {
        cardOpener_(*request);
    }
}

void WipWindow::BtnExportClick() {
    const int v = controller_->definition().exportView;
    // exportView fixes which view's grid is written; a negative value uses the shown view.
    const int shown = v < 0 ? controller_->viewIndex() : v;
    controller_->exportGrid(grids_.at(std::size_t(shown))->columns(), shown);
}

void WipWindow::BtnPrintBulananClick() {
    if (const auto r = controller_->monthlyReport()) {
        report::preview(*r, this, headerText());
    }
}

void WipWindow::BtnPrintHarianClick() {
    if (const auto r = controller_->dailyReport()) {
        report::preview(*r, this, headerText());
    }
}

// Design section "windowClass/view name", shared by the monthly columns loaded in the constructor
// and by both designs below.
QString WipWindow::designSection(int view) const {
    const WipDefinition& def = controller_->definition();
    return def.windowClass + QLatin1Char('/') + def.views.at(std::size_t(view)).name;
}

// For a view with a monthly print, the design edits the columns "Print Bulanan" uses. For any
// other view, the design starts from the grid's columns, is held for this window only and is
// previewed at once.
void WipWindow::BtnDesignClick() {
    if (!controller_->definition().design) {
        return;
    }
    const int v = controller_->viewIndex();
    const WipView& view = controller_->view();
    if (view.monthly) {
        SavedListDesign design(&dm_, designSection(v), view.monthly->columns);
        if (design.edit(designEditor_, this, *prompter_)) {
            controller_->setMonthlyColumns(v, design.columns());
        }
        return;
    }
    SavedListDesign design(
        &dm_, designSection(v),
        gridListColumns(controller_->result(), grids_.at(std::size_t(v))->columns()));
    if (design.edit(designEditor_, this, *prompter_)) {
        listDesigns_.insert(v, design.columns());
        report::preview(designedListReport(), this, headerText());
    }
}

// Uses the design edited in this window for the view if there is one. Otherwise it uses the saved
// design, or the grid's columns. The period is printed as the pickers display it.
report::RenderedReport WipWindow::designedListReport() {
    const int v = controller_->viewIndex();
    const db::Dataset& rows = controller_->result();
    const auto held = listDesigns_.constFind(v);
    const QList<report::ListColumn> columns =
        held != listDesigns_.constEnd()
            ? *held
            : SavedListDesign(&dm_, designSection(v),
                              gridListColumns(rows, grids_.at(std::size_t(v))->columns()))
                  .columns();
    return renderDesignedList(&dm_, rows, columns, vTglAwal_->text(), vTglAkhir_->text());
}

bool WipWindow::handle(const std::function<void()>& handler) {
    // documents::guarded reports through the current prompter whatever the handler raises; the
    // returned flag is the guard's result.
    return documents::guarded(*prompter_, handler);
}

void WipWindow::saveLayouts() {
    if (controller_->definition().saveLayout) {
        for (ui::DataGrid* g : grids_) {
            g->saveLayout(dm_.layoutFilePath(), section() + g->objectName());
        }
    }
}

// Layouts are saved on every close, only for definitions with saveLayout, under the same keys
// open() restores from.
void WipWindow::closeEvent(QCloseEvent* event) {
    saveLayouts();
    event->accept();
}

}  // namespace reports
