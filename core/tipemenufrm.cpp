#include "core/tipemenufrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dmfrm.h"
#include "core/rights.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "report/engine.h"
#include "report/listreport.h"
#include "report/output.h"
#include "report/rowsource.h"
#include "ui/adminframe.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"
#include "ui/spinbox.h"

namespace core {

namespace {

const char* const kBrowseSql = "select * from ivarto_db3.menu_tipe :porder";
const char* const kMasterSql = "select a.* from ivarto_db3.menu_tipe a where a.tipe=:tipe";
const char* const kDetailSql =
    "select a.* from ivarto_db3.menu_tipe_detail a where a.tipe=:tipe order by a.imenu";
const char* const kDeleteDetailSql = "delete from ivarto_db3.menu_tipe_detail where tipe=:tipe";

db::FieldDef label(const char* name, const char* text, int width = 0) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromLatin1(text));
    f.displayWidth = width;
    return f;
}

}  // namespace

TipeMenuData::TipeMenuData(db::Connection* connection, QObject* parent)
    : QObject(parent),
      QBrowse(new db::Dataset(connection, this)),
      QMaster(new db::Dataset(connection, this)),
      QDetail(new db::Dataset(connection, this)),
      connection_(connection),
      order_(db::SqlFragment::fixed(" order by tipe")) {
    QBrowse->setObjectName(QStringLiteral("QBrowse"));
    QBrowse->setSql(QString::fromLatin1(kBrowseSql));
    QBrowse->setReadOnly(true);
    QBrowse->addField(label("TIPE", "TIPE", 16));
    QBrowse->addField(label("KETERANGAN", "KETERANGAN", 50));

    QMaster->setObjectName(QStringLiteral("QMaster"));
    QMaster->setSql(QString::fromLatin1(kMasterSql));
    QMaster->setUpdateTable(QStringLiteral("ivarto_db3.menu_tipe"), {QStringLiteral("TIPE")});
    db::FieldDef tipe = label("TIPE", "Tipe", 16);
    tipe.size = 16;
    tipe.required = true;
    QMaster->addField(tipe);
    db::FieldDef ket = label("KETERANGAN", "Keterangan", 50);
    ket.size = 255;
    QMaster->addField(ket);

    QDetail->setObjectName(QStringLiteral("QDetail"));
    QDetail->setSql(QString::fromLatin1(kDetailSql));
    QDetail->setUpdateTable(QStringLiteral("ivarto_db3.menu_tipe_detail"),
                            {QStringLiteral("IMENU")});
    QDetail->setKeySequence(QStringLiteral("IMENU"), QStringLiteral("ivarto_db3.no_register"));
    for (const char* name : {"IMENU", "TIPE", "NAMA_COMPONENT", "NAMA_MENU", "LVL"})
        QDetail->addField(label(name, name));
    QDetail->addField(label("HAK_BROWSE", "Lihat", 5));
    QDetail->addField(label("HAK_INPUT", "Input", 5));
    QDetail->addField(label("HAK_EXPORT", "Export", 5));
    QDetail->addField(label("HAK_DESIGN", "Design", 5));
    QDetail->addField(db::FieldDef::calculated(
        QStringLiteral("CNAMA_MENU"), QStringLiteral("NAMA MENU"), db::ColumnType::String,
        [](const db::Dataset& ds, int row) -> QVariant {
            return indentedCaption(ds.value(row, QStringLiteral("NAMA_MENU")).toString(),
                                   ds.value(row, QStringLiteral("LVL")).toInt());
        }));
    QDetail->field(QStringLiteral("CNAMA_MENU")).displayWidth = 45;
    QDetail->setMaster(QMaster, {{QStringLiteral("TIPE"), QStringLiteral("tipe")}});
}

void TipeMenuData::refresh() {
    QBrowse->close();
    QBrowse->setSubstitution(QStringLiteral("porder"), order_);
    QBrowse->open();
}

void TipeMenuData::orderBy(const QString& column) {
    order_ = orderClauseFor(*QBrowse, column);
    refresh();
}

QString TipeMenuData::browseBanner() const {
    return countBanner(QBrowse->isActive() ? QBrowse->rowCount() : 0);
}

QString TipeMenuData::scrollBanner() const {
    return positionBanner(QBrowse->currentRow() + 1, QBrowse->rowCount());
}

void TipeMenuData::showInput() {
    QVariant tipe;
    if (QBrowse->isActive() && QBrowse->currentRow() >= 0)
        tipe = QBrowse->value(QStringLiteral("TIPE"));
    QMaster->close();
    QMaster->setParam(QStringLiteral("tipe"), tipe.isValid() ? tipe.toString() : QString());
    QMaster->open();
    if (!QDetail->isActive())
        QDetail->open();
}

void TipeMenuData::saveMaster() {
    saveMasterOrExplain(*QMaster);
}

bool TipeMenuData::buildMenu(const Question& ask, const std::vector<FlatMenuItem>& items) {
    saveMaster();
    if (!QMaster->isActive() || QMaster->rowCount() == 0)
        return false;
    const QString tipe = QMaster->value(QStringLiteral("TIPE")).toString();
    if (!QDetail->isActive())
        QDetail->open();
    if (QDetail->rowCount() > 0 && !ask(QStringLiteral("Detail sudah ada, hapus dan buat lagi ?")))
        return false;

    // The old rows go and the new ones come in one transaction: a failure keeps the old menu.
    try {
        db::Transaction tx(*connection_);
        connection_->run(QString::fromLatin1(kDeleteDetailSql),
                         {{QStringLiteral("tipe"), db::Param(tipe)}});
        QDetail->refresh();
        for (const FlatMenuItem& item : items) {
            QDetail->append();
            QDetail->setValue(QStringLiteral("NAMA_COMPONENT"), item.name);
            QDetail->setValue(QStringLiteral("LVL"), item.level);
            for (const char* right : {"HAK_BROWSE", "HAK_INPUT", "HAK_EXPORT", "HAK_DESIGN"})
                QDetail->setValue(QString::fromLatin1(right), QStringLiteral("1"));
            QDetail->setValue(QStringLiteral("NAMA_MENU"), stripAccelerator(item.caption));
            QDetail->post();
        }
        tx.commit();
    } catch (...) {
        if (QDetail->state() == db::DatasetState::Insert)
            QDetail->cancel();
        QDetail->refresh();
        throw;
    }
    QDetail->refresh();
    return true;
}

// --- Pieces shared by the two rights windows ---

Question messageBoxQuestion(QWidget* parent) {
    return [parent](const QString& text) {
        return QMessageBox::question(parent, QApplication::applicationName(), text,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

Inform messageBoxInform(QWidget* parent) {
    return [parent](const QString& text) {
        QMessageBox::information(parent, QApplication::applicationName(), text);
    };
}

QString deleteQuestion() {
    return QStringLiteral("Hapus data ini ?");
}

bool windowInputRight() {
    return DMFrm ? DMFrm->inputRight : true;
}

void prepareWindowRights(const QString& rightsKey) {
    if (DMFrm)
        DMFrm->setRights(lookupRights(*DMFrm->QMenuUser, rightsKey));
}

QString adminLayoutFile() {
    const QString dir =
        DMFrm ? DMFrm->settingsLocation().directory : QDir::currentPath() + QLatin1Char('/');
    return dir + QStringLiteral("LunarestaPurchasing.INI");
}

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
    grid->setColors(DMFrm ? DMFrm->gridColors() : ui::GridColors());
    grid->datasetModel()->setPostOnEdit(true);
    const QColor shadow = grid->palette().color(QPalette::Dark);
    grid->setCellColorHook([rows, shadow](int row, const ui::GridColumn& column) {
        return rightsRowColors(rows->value(row, QStringLiteral("HAK_BROWSE")), column.field,
                               shadow);
    });
}

namespace {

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

}  // namespace

void bindAppearance(ui::AdminFrame* frame) {
    const int rowHeight = DMFrm && DMFrm->sharedRowHeight > 0 ? DMFrm->sharedRowHeight : 100;
    const int fontSize = DMFrm && DMFrm->sharedFontSize > 0 ? DMFrm->sharedFontSize : 8;
    const struct {
        ui::DataGrid* grid;
        ui::SpinBox* rows;
        ui::SpinBox* font;
    } pages[] = {{frame->inputGrid, frame->inputRowHeight, frame->inputFontSize},
                 {frame->browseGrid, frame->browseRowHeight, frame->browseFontSize}};
    for (const auto& p : pages) {
        p.rows->setValue(rowHeight);
        p.font->setValue(fontSize);
        applyAppearance(p.grid, p.rows->value(), p.font->value());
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

void finishRightsWindow(QWidget* window, ui::AdminFrame* frame, bool input,
                        std::initializer_list<db::Dataset*> datasets,
                        std::initializer_list<QWidget*> inputButtons,
                        const std::function<void()>& showInputPage) {
    if (!input) {
        for (db::Dataset* ds : datasets) ds->setReadOnly(true);
        for (QWidget* button : inputButtons) button->setEnabled(false);
    }
    bindAppearance(frame);
    QObject::connect(frame, &ui::AdminFrame::closeRequested, window, &QWidget::close);
    QObject::connect(frame->pages, &QTabWidget::currentChanged, window, [showInputPage](int page) {
        if (page == ui::AdminFrame::kInputPage)
            showInputPage();
    });
    frame->pages->setCurrentIndex(ui::AdminFrame::kBrowsePage);
}

bool savePending(std::initializer_list<db::Dataset*> datasets, const Inform& inform) {
    for (db::Dataset* ds : datasets) {
        if (!runCommand(inform, [ds] { ds->checkBrowse(); }))
            return false;
    }
    return true;
}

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
        report::ListColumn c;
        c.field = QString::fromLatin1(field);
        c.title = QString::fromLatin1(title);
        c.widthMm = widthMm;
        c.align = align;
        return c;
    };
    spec.columns = {column("NAMA_MENU", "NAMA MENU", 90.0, report::Align::Left),
                    column("HAK_BROWSE", "LIHAT", 16.0, report::Align::Center),
                    column("HAK_INPUT", "INPUT", 16.0, report::Align::Center),
                    column("HAK_EXPORT", "EXPORT", 16.0, report::Align::Center),
                    column("HAK_DESIGN", "DESIGN", 16.0, report::Align::Center)};
    const report::ReportDef def = report::buildListReport(spec);
    return report::Engine().layout(def, &source);
}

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

QString noDataMessage() {
    return QStringLiteral("Tidak ada data!");
}

void showChild(QWidget* window, QMdiArea* area) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(760, 560);
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->resize(sub->sizeHint().expandedTo(QSize(780, 600)));
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        window->show();
    }
}

void showAgain(QWidget* window, QMdiArea* area) {
    if (area) {
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (sub->widget() == window) {
                sub->showNormal();
                area->setActiveSubWindow(sub);
                return;
            }
        }
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

}  // namespace core

TTipeMenuFrm::TTipeMenuFrm(db::Connection* connection, QWidget* parent)
    : QWidget(parent), data_(new core::TipeMenuData(connection, this)) {
    setObjectName(QStringLiteral("TipeMenuFrm"));
    setWindowTitle(QStringLiteral("Tipe Menu"));
    ask_ = core::messageBoxQuestion(this);
    inform_ = core::messageBoxInform(this);
    buildWidgets();
}

TTipeMenuFrm::~TTipeMenuFrm() = default;

void TTipeMenuFrm::buildWidgets() {
    frame_ = new ui::AdminFrame(windowTitle(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    wwDBGrid1 = frame_->inputGrid;
    wwDBGrid2 = frame_->browseGrid;
    const bool input = core::windowInputRight();

    // Browse page: the list of types.
    wwDBGrid2->setDataset(data_->QBrowse);
    wwDBGrid2->setColumns({{QStringLiteral("TIPE"), QStringLiteral("TIPE"), 16},
                           {QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), 50}});
    wwDBGrid2->restoreLayout(core::adminLayoutFile(), objectName());
    connect(frame_->refreshButton, &QPushButton::clicked, this, &TTipeMenuFrm::BtnRefreshClick);
    connect(wwDBGrid2, &ui::DataGrid::titleClicked, this, &TTipeMenuFrm::wwDBGrid2TitleButtonClick);
    connect(data_->QBrowse, &db::Dataset::currentRowChanged, this, [this] {
        if (data_->QBrowse->isActive() && data_->QBrowse->currentRow() >= 0)
            frame_->banner->setText(data_->scrollBanner());
    });
    connect(wwDBGrid2, &QAbstractItemView::doubleClicked, this,
            [this] { frame_->pages->setCurrentIndex(ui::AdminFrame::kInputPage); });

    // Input page: one type and its menu rows.
    EdTipe = new ui::DbEdit(data_->QMaster, QStringLiteral("TIPE"), this);
    EdTipe->setMaxLength(16);
    EdKeterangan = new ui::DbEdit(data_->QMaster, QStringLiteral("KETERANGAN"), this);
    EdKeterangan->setMaxLength(255);
    frame_->addField(QStringLiteral("Tipe"), EdTipe);
    frame_->addField(QStringLiteral("Keterangan"), EdKeterangan);
    core::addMasterNavigator(
        this, frame_, data_->QMaster, [this](const QString& q) { return ask_(q); },
        [this](const QString& m) { inform_(m); });
    for (auto* e : {static_cast<ui::DbEdit*>(EdTipe), static_cast<ui::DbEdit*>(EdKeterangan)})
        connect(e, &ui::DbEdit::editFailed, this, [this](const QString& m) { inform_(m); });

    core::setUpRightsGrid(wwDBGrid1, data_->QDetail, QStringLiteral("CNAMA_MENU"));
    connect(wwDBGrid1, &ui::DataGrid::entered, this, &TTipeMenuFrm::wwDBGrid1Enter);
    connect(wwDBGrid1, &ui::DataGrid::editFailed, this, [this](const QString& m) { inform_(m); });

    auto* buatMenu = new QPushButton(QStringLiteral("&Buat Menu"), this);
    ui::AdminFrame::setPicture(buatMenu, QStringLiteral("COPY.Bmp"));
    buatMenu->setObjectName(QStringLiteral("BtnBuatMenu"));
    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("BtnPrint"));
    frame_->inputButtons->addWidget(buatMenu);
    frame_->inputButtons->addWidget(print);
    connect(buatMenu, &QPushButton::clicked, this, &TTipeMenuFrm::BtnBuatMenuClick);
    connect(print, &QPushButton::clicked, this, &TTipeMenuFrm::BtnPrintClick);

    core::finishRightsWindow(this, frame_, input, {data_->QMaster, data_->QDetail}, {buatMenu},
                             [this] { showInputPage(); });
}

void TTipeMenuFrm::BtnRefreshClick() {
    core::runCommand(inform_, [&] {
        data_->refresh();
        frame_->banner->setText(data_->browseBanner());
    });
}

void TTipeMenuFrm::wwDBGrid2TitleButtonClick(const QString& field) {
    core::runCommand(inform_, [&] {
        data_->orderBy(field);
        frame_->banner->setText(data_->browseBanner());
    });
}

void TTipeMenuFrm::showInputPage() {
    const auto s = data_->QMaster->state();
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        return;  // keep what is being typed
    core::runCommand(inform_, [&] { data_->showInput(); });
}

void TTipeMenuFrm::showBrowsePage() {
    frame_->pages->setCurrentIndex(ui::AdminFrame::kBrowsePage);
}

void TTipeMenuFrm::wwDBGrid1Enter() {
    try {
        data_->saveMaster();
    } catch (const std::exception& e) {
        inform_(QString::fromUtf8(e.what()));
        EdTipe->setFocus();
    }
}

void TTipeMenuFrm::BtnBuatMenuClick() {
    core::runCommand(inform_, [&] { data_->buildMenu(ask_); });
}

void TTipeMenuFrm::BtnPrintClick() {
    core::printMenuList(this, *data_->QDetail, inform_);
}

void TTipeMenuFrm::closeEvent(QCloseEvent* event) {
    if (!core::savePending({data_->QMaster, data_->QDetail}, inform_)) {
        event->ignore();
        return;
    }
    wwDBGrid2->saveLayout(core::adminLayoutFile(), objectName());
    core::storeAppearance(frame_);
    event->accept();
}

TTipeMenuFrm* openTipeMenuFrm(const QString& rightsKey, QMdiArea* area) {
    static QPointer<TTipeMenuFrm> single;
    core::prepareWindowRights(rightsKey);
    if (single) {
        core::showAgain(single, area);
        return single;
    }
    auto* w = new TTipeMenuFrm(&DMFrm->OS->connection());
    core::showChild(w, area);
    single = w;
    return w;
}
