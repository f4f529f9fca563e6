/*
 * Wraps a rights screen's browse list, its master record and that master's rights rows in a
 * two-page window. RightsData owns three datasets on one connection: the read-only QBrowse list,
 * which is reopened with an order substitution, QMaster, and QDetail. RightsWindow connects an
 * AdminFrame to these datasets. Browse-grid title clicks reorder the list, and moving the current
 * row updates the banner. A double click moves to the input page, which asks the subclass's
 * showInput to load the master unless it is mid-edit. When DMFrm exists, grid font and row height
 * are shared through its fields. Closing posts pending edits and saves the browse layout before
 * the window is accepted.
 */
#include "core/rightswindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "core/rights.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "report/listreport.h"
#include "report/output.h"
#include "report/rowsource.h"
#include "ui/adminframe.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"
#include "ui/messages.h"
#include "ui/spinbox.h"

namespace core {

namespace {

QString deleteQuestion() {
    return QStringLiteral("Hapus data ini ?");
}

// Binds the rights grid to the detail rows. It shows the caption field plus four 6-wide check-box
// columns, which share the group "HAK". Posting on edit commits each tick as it is made. The
// colour hook colours every cell of a row from that row's HAK_BROWSE value through
// rightsRowColors, passing the palette's Dark colour as the shadow.
void setUpRightsGrid(ui::DataGrid* grid, db::Dataset* rows, const QString& captionField) {
    grid->setDataset(rows);
    const QString hak = QStringLiteral("HAK");
    ui::GridColumn caption{captionField, QStringLiteral("NAMA MENU"), 45, true};
    auto tick = [&](const char* field, const char* title) {
        ui::GridColumn c{QString::fromLatin1(field), QString::fromLatin1(title), 6};
        c.checkBox = true;
        c.group = hak;
        return c;
    };
    grid->setColumns({caption, tick("HAK_BROWSE", "Lihat"), tick("HAK_INPUT", "Input"),
                      tick("HAK_EXPORT", "Export"), tick("HAK_DESIGN", "Design")});
    // Without a session module the grid falls back to default-constructed colours.
    grid->setColors(DMFrm ? DMFrm->gridColors() : ui::GridColors());
    grid->datasetModel()->setPostOnEdit(true);
    const QColor shadow = grid->palette().color(QPalette::Dark);
    grid->setCellColorHook([rows, shadow](int row, const ui::GridColumn& column) {
        return rightsRowColors(rows->value(row, QStringLiteral("HAK_BROWSE")), column.field,
                               shadow);
    });
}

// Row height is applied as a percentage. The font family is replaced only when a shared name is
// stored. A text colour is applied only once a positive shared size exists, that is, after
// storeAppearance has run or after stored values were loaded.
void applyAppearance(ui::DataGrid* grid, int rowHeight, int fontSize) {
    grid->setRowHeightPercent(rowHeight);
    QFont f = grid->font();
    if (DMFrm && !DMFrm->sharedFontName.isEmpty())
        f.setFamily(DMFrm->sharedFontName);
    f.setPointSize(fontSize);
    grid->setFont(f);
    if (DMFrm && DMFrm->sharedFontSize > 0)
        grid->setTextColor(ui::fromWinColor(DMFrm->sharedFontColor));
}

// Copies the settings of whichever grid is on the current page into DMFrm, so the page last shown
// decides what both pages start with next time. A grid with no valid text colour stores 0.
void storeAppearance(const ui::AdminFrame* frame) {
    if (!DMFrm)
        return;
    const ui::DataGrid* grid = frame->pages->currentIndex() == ui::AdminFrame::kInputPage
                                   ? frame->inputGrid
                                   : frame->browseGrid;
    DMFrm->sharedFontName = grid->font().family();
    DMFrm->sharedFontSize = grid->font().pointSize();
    DMFrm->sharedFontColor = grid->textColor().isValid() ? ui::toWinColor(grid->textColor()) : 0;
    DMFrm->sharedRowHeight = grid->rowHeightPercent();
}

// With no stored values, both pages start at 100 percent row height and 8 points.
void bindAppearance(ui::AdminFrame* frame) {
    const int rowHeight = DMFrm && DMFrm->sharedRowHeight > 0 ? DMFrm->sharedRowHeight : 100;
    const int fontSize = DMFrm && DMFrm->sharedFontSize > 0 ? DMFrm->sharedFontSize : 8;
    const struct {
        ui::DataGrid* grid;
        ui::SpinBox* rows;
        ui::SpinBox* font;
    } pages[] = {{frame->inputGrid, frame->inputRowHeight, frame->inputFontSize},
                 {frame->browseGrid, frame->browseRowHeight, frame->browseFontSize}};
    // The spin boxes are seeded before their signals are connected, so seeding never calls
    // storeAppearance.
    for (const auto& p : pages) {
        p.rows->setValue(rowHeight);
        p.font->setValue(fontSize);
        applyAppearance(p.grid, p.rows->value(), p.font->value());
        // The pointers are copied out because `pages` is a local array. A lambda that kept a
        // reference to `p` would dangle once this function returns.
        auto* grid = p.grid;
        auto* rows = p.rows;
        auto* font = p.font;
        auto changed = [frame, grid, rows, font] {
            applyAppearance(grid, rows->value(), font->value());
            storeAppearance(frame);
        };
        QObject::connect(rows, &QSpinBox::valueChanged, frame, changed);
        QObject::connect(font, &QSpinBox::valueChanged, frame, changed);
    }
}

// The navigator offers only moving, cancelling, inserting, posting and deleting. A delete first
// asks the question through `ask`, and navigator failures are passed to `inform`.
void addMasterNavigator(QWidget* window, ui::AdminFrame* frame, db::Dataset* master,
                        const Question& ask, const Inform& inform) {
    auto* nav =
        new ui::Navigator(master,
                          ui::Navigator::Prior | ui::Navigator::Next | ui::Navigator::Cancel |
                              ui::Navigator::Insert | ui::Navigator::Post | ui::Navigator::Delete,
                          window);
    nav->setConfirmDelete([ask] { return ask(deleteQuestion()); });
    QObject::connect(nav, &ui::Navigator::failed, window, inform);
    frame->navigatorRow->addWidget(nav);
}

// Calls checkBrowse on each dataset in order and stops at the first failure, leaving later
// datasets untouched. A silent abort also counts as a failure.
bool savePending(std::initializer_list<db::Dataset*> datasets, const Inform& inform) {
    for (db::Dataset* ds : datasets) {
        if (!runCommand(inform, [ds] { ds->checkBrowse(); }))
            return false;
    }
    return true;
}

// The report heading uses the company name, first address line and first phone number. The print
// stamp is filled only when the DMFrm date dataset is open and positioned on a row; otherwise it
// stays empty. A dataset with no rows produces the no-data notice instead of a preview.
void printMenuList(QWidget* parent, const db::Dataset& rows, const Inform& inform) {
    QStringList company;
    QString stamp;
    if (DMFrm) {
        const CompanyRecord& c = DMFrm->company();
        company = {c.perusahaan, c.alamat1, c.telepon1};
        const db::Dataset* dt = DMFrm->QDateTime;
        if (dt->isActive() && dt->currentRow() >= 0)
            stamp = dt->value(QStringLiteral("VUSER_CETAK")).toString();
    }
    const auto rendered = renderMenuList(rows, company, stamp);
    if (!rendered) {
        inform(noDataMessage());
        return;
    }
    report::preview(*rendered, parent, QStringLiteral("MENU"));
}

}  // namespace

// Without a session module every window counts as having the input right.
bool windowInputRight() {
    return DMFrm ? DMFrm->inputRight : true;
}

void prepareWindowRights(const QString& rightsKey) {
    if (DMFrm)
        DMFrm->setRights(lookupRights(*DMFrm->QMenuUser, rightsKey));
}

// The settings directory already ends in a separator. The working-directory fallback gets a '/'
// added, so both forms join directly with the file name.
QString adminLayoutFile() {
    const QString dir =
        DMFrm ? DMFrm->settingsLocation().directory : QDir::currentPath() + QLatin1Char('/');
    return dir + QStringLiteral("LunarestaPurchasing.INI");
}

// A db::Aborted is swallowed and yields false with no message. Any other std::exception has its
// text reported. Exceptions not derived from std::exception pass through to the caller.
bool runCommand(const Inform& inform, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const db::Aborted&) {
    } catch (const std::exception& e) {
        inform(QString::fromUtf8(e.what()));
    }
    return false;
}

// An inactive or empty dataset yields nothing. The caption comes from CNAMA_MENU when the dataset
// has that field, otherwise from NAMA_MENU2. Either way it fills the NAMA_MENU column of the
// source. The columns total 90 + 4 × 16 = 154 mm, and row numbering continues across pages.
std::optional<report::RenderedReport> renderMenuList(const db::Dataset& rows,
                                                     const QStringList& company,
                                                     const QString& printStamp) {
    if (!rows.isActive() || rows.rowCount() == 0)
        return std::nullopt;
    const bool own = rows.fieldIndex(QStringLiteral("CNAMA_MENU")) >= 0;
    const QString caption = own ? QStringLiteral("CNAMA_MENU") : QStringLiteral("NAMA_MENU2");
    report::TableSource source({QStringLiteral("NAMA_MENU"), QStringLiteral("HAK_BROWSE"),
                                QStringLiteral("HAK_INPUT"), QStringLiteral("HAK_EXPORT"),
                                QStringLiteral("HAK_DESIGN")});
    for (int r = 0; r < rows.rowCount(); ++r) {
        source.addRow({rows.value(r, caption), rows.value(r, QStringLiteral("HAK_BROWSE")),
                       rows.value(r, QStringLiteral("HAK_INPUT")),
                       rows.value(r, QStringLiteral("HAK_EXPORT")),
                       rows.value(r, QStringLiteral("HAK_DESIGN"))});
    }
    report::ListReportSpec spec;
    spec.title = QStringLiteral("MENU");
    spec.company = company;
    spec.printStamp = printStamp;
    spec.numberRestartsPerPage = false;
    const auto column = [](const char* field, const char* title, double widthMm,
                           report::Align align) {
        return report::listColumn(QString::fromLatin1(field), QString::fromLatin1(title), widthMm,
                                  align);
    };
    spec.columns = {column("NAMA_MENU", "NAMA MENU", 90.0, report::Align::Left),
                    column("HAK_BROWSE", "LIHAT", 16.0, report::Align::Center),
                    column("HAK_INPUT", "INPUT", 16.0, report::Align::Center),
                    column("HAK_EXPORT", "EXPORT", 16.0, report::Align::Center),
                    column("HAK_DESIGN", "DESIGN", 16.0, report::Align::Center)};
    const report::ReportDef def = report::buildListReport(spec);
    return report::Engine().layout(def, &source);
}

QString noDataMessage() {
    return QStringLiteral("Tidak ada data!");
}

// --- Datasets ---

RightsData::RightsData(db::Connection* connection, const char* orderVariable,
                       db::SqlFragment defaultOrder, QObject* parent)
    : QObject(parent),
      QBrowse(new db::Dataset(connection, this)),
      QMaster(new db::Dataset(connection, this)),
      QDetail(new db::Dataset(connection, this)),
      connection_(connection),
      orderVariable_(QString::fromLatin1(orderVariable)),
      order_(std::move(defaultOrder)) {
    // All three datasets have this object as parent and are deleted with it. Only the browse list
    // is read-only; the master and detail become read-only in finish() when the input right is
    // missing.
    QBrowse->setObjectName(QStringLiteral("QBrowse"));
    QBrowse->setReadOnly(true);
    QMaster->setObjectName(QStringLiteral("QMaster"));
    QDetail->setObjectName(QStringLiteral("QDetail"));
}

// The dataset is closed before the substitution is set, so the next open rebuilds the statement
// with the current order.
void RightsData::refresh() {
    QBrowse->close();
    QBrowse->setSubstitution(orderVariable_, order_);
    QBrowse->open();
}

// If orderClauseFor throws, order_ keeps its previous value and the list is not reopened.
void RightsData::orderBy(const QString& column) {
    order_ = orderClauseFor(*QBrowse, column);
    refresh();
}

// An inactive list is reported as zero rows.
QString RightsData::browseBanner() const {
    return countBanner(QBrowse->isActive() ? QBrowse->rowCount() : 0);
}

// Positions are one-based: current row 0 of 12 rows gives positionBanner(1, 12). The caller checks
// for an active list with a current row first.
QString RightsData::scrollBanner() const {
    return positionBanner(QBrowse->currentRow() + 1, QBrowse->rowCount());
}

void RightsData::saveMaster() {
    saveMasterOrExplain(*QMaster);
}

// A width of 0 leaves the display width at 0.
db::FieldDef rightsField(const char* name, const char* text, int width) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromLatin1(text));
    f.displayWidth = width;
    return f;
}

// --- Window ---

RightsWindow::RightsWindow(RightsData* rights, const QString& title, const QString& objectName,
                           const ui::GridColumns& browseColumns, const QString& captionField,
                           QWidget* parent)
    : QWidget(parent), data_(rights) {
    setObjectName(objectName);
    setWindowTitle(title);
    // These default to message boxes parented to this window. setInform can later replace inform_
    // and fail_.
    ask_ = [this](const QString& q) { return ui::askYesNo(this, q); };
    inform_ = [this](const QString& m) { ui::showMessage(this, m); };
    fail_ = [this](const QString& m) { ui::showError(this, m); };
    frame_ = new ui::AdminFrame(title, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    wwDBGrid1 = frame_->inputGrid;
    wwDBGrid2 = frame_->browseGrid;
    // Calls fail_ when it runs instead of copying it, so a later setInform also reaches the
    // navigator and grid failures wired below.
    const auto tell = [this](const QString& m) { fail_(m); };

    // Browse page.
    wwDBGrid2->setDataset(data_->QBrowse);
    wwDBGrid2->setColumns(browseColumns);
    // The layout is keyed by the window's object name and is written back under the same key in
    // closeEvent.
    wwDBGrid2->restoreLayout(adminLayoutFile(), objectName);
    connect(frame_->refreshButton, &QPushButton::clicked, this, &RightsWindow::BtnRefreshClick);
    connect(wwDBGrid2, &ui::DataGrid::titleClicked, this, &RightsWindow::wwDBGrid2TitleButtonClick);
    // The banner is left unchanged while there is no current row.
    connect(data_->QBrowse, &db::Dataset::currentRowChanged, this, [this] {
        if (data_->QBrowse->isActive() && data_->QBrowse->currentRow() >= 0)
            frame_->banner->setText(data_->scrollBanner());
    });
    // This only switches the tab; the master is loaded by the currentChanged handler connected in
    // finish().
    connect(wwDBGrid2, &QAbstractItemView::doubleClicked, this,
            [this] { frame_->pages->setCurrentIndex(ui::AdminFrame::kInputPage); });

    // Input page: the master's navigator and its rights rows.
    addMasterNavigator(
        this, frame_, data_->QMaster, [this](const QString& q) { return ask_(q); }, tell);
    setUpRightsGrid(wwDBGrid1, data_->QDetail, captionField);
    connect(wwDBGrid1, &ui::DataGrid::entered, this, &RightsWindow::wwDBGrid1Enter);
    connect(wwDBGrid1, &ui::DataGrid::editFailed, this, tell);
}

RightsWindow::~RightsWindow() = default;

QPushButton* RightsWindow::addInputButton(const QString& text, const char* objectName) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(objectName));
    frame_->inputButtons->addWidget(button);
    return button;
}

// Print is added after the subclass's own buttons, so it comes last. Because it is not in
// inputButtons, it stays enabled without the input right.
void RightsWindow::finish(QWidget* firstField, std::initializer_list<QWidget*> inputButtons) {
    firstField_ = firstField;
    auto* print = addInputButton(QStringLiteral("&Print"), "BtnPrint");
    connect(print, &QPushButton::clicked, this, &RightsWindow::BtnPrintClick);
    if (!windowInputRight()) {
        // Both the master and its rights rows become read-only, so neither the navigator nor the
        // grid can change them.
        for (db::Dataset* ds : {data_->QMaster, data_->QDetail}) ds->setReadOnly(true);
        for (QWidget* button : inputButtons) button->setEnabled(false);
    }
    bindAppearance(frame_);
    connect(frame_, &ui::AdminFrame::closeRequested, this, [this] { closeChild(this); });
    connect(frame_->pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == ui::AdminFrame::kInputPage)
            showInputPage();
    });
    // Showing the browse page does not call showInput, because the handler reacts only to the
    // input page.
    frame_->pages->setCurrentIndex(ui::AdminFrame::kBrowsePage);
}

// If refresh throws, the lambda stops there and the banner keeps its old text.
void RightsWindow::BtnRefreshClick() {
    runCommand(fail_, [&] {
        data_->refresh();
        frame_->banner->setText(data_->browseBanner());
    });
}

void RightsWindow::wwDBGrid2TitleButtonClick(const QString& field) {
    runCommand(fail_, [&] {
        data_->orderBy(field);
        frame_->banner->setText(data_->browseBanner());
    });
}

void RightsWindow::showInputPage() {
    const auto s = data_->QMaster->state();
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        return;  // keep what is being typed
    // Otherwise the subclass reloads the master for the browse row. A failure is reported and the
    // input page stays shown.
    runCommand(fail_, [&] { data_->showInput(); });
}

void RightsWindow::showBrowsePage() {
    frame_->pages->setCurrentIndex(ui::AdminFrame::kBrowsePage);
}

// Unlike runCommand, this reports every std::exception. It then moves focus back to the first
// field, but only if finish() was given one.
void RightsWindow::wwDBGrid1Enter() {
    try {
        data_->saveMaster();
    } catch (const std::exception& e) {
        fail_(QString::fromUtf8(e.what()));
        if (firstField_)
            firstField_->setFocus();
    }
}

// Prints the rights rows of the master currently loaded on the input page.
void RightsWindow::BtnPrintClick() {
    printMenuList(this, *data_->QDetail, inform_);
}

// A failed post keeps the window open. A failed layout save is reported only when DMFrm supplies a
// message, and the window still closes.
void RightsWindow::closeEvent(QCloseEvent* event) {
    if (!savePending({data_->QMaster, data_->QDetail}, fail_)) {
        event->ignore();
        return;
    }
    if (!wwDBGrid2->saveLayout(adminLayoutFile(), objectName())) {
        if (const auto message =
                DMFrm ? DMFrm->settingsWriteFailure(adminLayoutFile()) : std::nullopt) {
            fail_(*message);
        }
    }
    storeAppearance(frame_);
    event->accept();
}

// Needs DMFrm and its OS member to exist.
db::Connection* sessionConnection() {
    return &DMFrm->OS->connection();
}

// Every rights window gets this fixed 760 × 560 size.
void sizeRightsWindow(QWidget* window) {
    window->resize(760, 560);
}

}  // namespace core
