#include "core/hakmenufrm.h"

#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <libpq-fe.h>

#include "core/dmfrm.h"
#include "core/rights.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "ui/adminframe.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"

namespace core {

namespace {

const char* const kBrowseSql =
    "select a.*, b.nama_divisi as keterangan from ivarto_db3.vuser a, ivarto_db3.divisi b "
    "where a.kd_div=b.kd_div :vorder";
const char* const kTipeSql =
    "select a.tipe, a.keterangan from ivarto_db3.menu_tipe a order by a.tipe";
const char* const kDivisiSql = "select a.* from ivarto_db3.vdivisi a";
const char* const kMasterSql = "select a.* from ivarto_db3.vuser a where a.vuser=:vuser";
const char* const kMenuSql = "select a.* from ivarto_db3.menu_tipe_detail a where a.tipe=:tipe";
const char* const kDetailSql =
    "select a.* from ivarto_db3.vuser_menu a where a.vuser=:vuser order by a.imenu";
const char* const kRebuildSql = "select ivarto_db3.buat_menu_user(:vuser)";
const char* const kCreateUserSql = "select ivarto_db3.create_app_user(:p_vuser, :p_verifier)";

db::FieldDef label(const char* name, const char* text, int width = 0) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromLatin1(text));
    f.displayWidth = width;
    return f;
}

// The SCRAM verifier of a password, computed here so that the password never travels.
QString scramVerifier(db::Connection& connection, const QString& user, const QString& password) {
    const QByteArray u = user.toUtf8();
    const QByteArray p = password.toUtf8();
    char* verifier =
        PQencryptPasswordConn(connection.handle(), p.constData(), u.constData(), "scram-sha-256");
    if (!verifier)
        throw db::DbError(QString::fromUtf8(PQerrorMessage(connection.handle())).trimmed());
    QString result = QString::fromUtf8(verifier);
    PQfreemem(verifier);
    return result;
}

}  // namespace

HakMenuData::HakMenuData(db::Connection* connection, QObject* parent)
    : QObject(parent),
      QBrowse(new db::Dataset(connection, this)),
      QTipe(new db::Dataset(connection, this)),
      QDivisi(new db::Dataset(connection, this)),
      QMaster(new db::Dataset(connection, this)),
      QMenu(new db::Dataset(connection, this)),
      QDetail(new db::Dataset(connection, this)),
      connection_(connection),
      order_(db::SqlFragment::fixed(" order by a.vuser")) {
    QBrowse->setObjectName(QStringLiteral("QBrowse"));
    QBrowse->setSql(QString::fromLatin1(kBrowseSql));
    QBrowse->setReadOnly(true);
    QBrowse->addField(label("VUSER", "USER", 20));
    QBrowse->addField(label("TIPE", "TIPE", 16));
    QBrowse->addField(label("KETERANGAN", "KETERANGAN", 40));

    QTipe->setObjectName(QStringLiteral("QTipe"));
    QTipe->setSql(QString::fromLatin1(kTipeSql));
    QTipe->setReadOnly(true);

    QDivisi->setObjectName(QStringLiteral("QDivisi"));
    QDivisi->setSql(QString::fromLatin1(kDivisiSql));
    QDivisi->setReadOnly(true);

    QMaster->setObjectName(QStringLiteral("QMaster"));
    QMaster->setSql(QString::fromLatin1(kMasterSql));
    QMaster->setUpdateTable(QStringLiteral("ivarto_db3.vuser"), {QStringLiteral("VUSER")});
    db::FieldDef vuser = label("VUSER", "Nama User", 30);
    vuser.size = 30;
    vuser.required = true;
    QMaster->addField(vuser);
    QMaster->addField(label("TIPE", "Tipe", 16));
    QMaster->addField(label("KD_DIV", "Hak Divisi", 5));
    QMaster->addField(db::FieldDef::lookup(QStringLiteral("LKETERANGAN"), QString(), QTipe,
                                           QStringLiteral("TIPE"), QStringLiteral("KETERANGAN"),
                                           QStringLiteral("TIPE")));
    QMaster->addField(db::FieldDef::lookup(QStringLiteral("LNAMA_DIVISI"), QString(), QDivisi,
                                           QStringLiteral("KD_DIV"), QStringLiteral("NAMA_DIVISI"),
                                           QStringLiteral("KD_DIV")));

    QMenu->setObjectName(QStringLiteral("QMenu"));
    QMenu->setSql(QString::fromLatin1(kMenuSql));
    QMenu->setReadOnly(true);
    QMenu->setMaster(QMaster, {{QStringLiteral("TIPE"), QStringLiteral("tipe")}});

    QDetail->setObjectName(QStringLiteral("QDetail"));
    QDetail->setSql(QString::fromLatin1(kDetailSql));
    QDetail->setUpdateTable(QStringLiteral("ivarto_db3.vuser_menu"),
                            {QStringLiteral("IVUSER_MENU")});
    QDetail->setKeySequence(QStringLiteral("IVUSER_MENU"),
                            QStringLiteral("ivarto_db3.no_register"));
    for (const char* name : {"IVUSER_MENU", "VUSER", "IMENU"}) QDetail->addField(label(name, name));
    QDetail->addField(label("HAK_BROWSE", "Lihat", 5));
    QDetail->addField(label("HAK_INPUT", "Input", 5));
    QDetail->addField(label("HAK_EXPORT", "Export", 5));
    QDetail->addField(label("HAK_DESIGN", "Design", 5));
    // The caption comes from the type's menu row of the same IMENU.
    db::Dataset* menu = QMenu;
    QDetail->addField(db::FieldDef::calculated(
        QStringLiteral("NAMA_MENU2"), QStringLiteral("NAMA MENU"), db::ColumnType::String,
        [menu](const db::Dataset& ds, int row) -> QVariant {
            const int m =
                menu->locate({QStringLiteral("IMENU")}, {ds.value(row, QStringLiteral("IMENU"))});
            if (m < 0)
                return QVariant();
            return indentedCaption(menu->value(m, QStringLiteral("NAMA_MENU")).toString(),
                                   menu->value(m, QStringLiteral("LVL")).toInt());
        }));
    QDetail->field(QStringLiteral("NAMA_MENU2")).displayWidth = 45;
    QDetail->setMaster(QMaster, {{QStringLiteral("VUSER"), QStringLiteral("vuser")}});

    // Saving a user's type makes the server rebuild his rights rows: read them again.
    QMaster->afterPost += [this](db::Dataset&) { reloadMenu(); };
}

void HakMenuData::refresh() {
    QBrowse->close();
    QBrowse->setSubstitution(QStringLiteral("vorder"), order_);
    QBrowse->open();
}

void HakMenuData::orderBy(const QString& column) {
    order_ = orderClauseFor(*QBrowse, column);
    refresh();
}

QString HakMenuData::browseBanner() const {
    return countBanner(QBrowse->isActive() ? QBrowse->rowCount() : 0);
}

QString HakMenuData::scrollBanner() const {
    return positionBanner(QBrowse->currentRow() + 1, QBrowse->rowCount());
}

void HakMenuData::showInput() {
    QTipe->close();
    QTipe->open();
    QDivisi->close();
    QDivisi->open();
    QVariant vuser;
    if (QBrowse->isActive() && QBrowse->currentRow() >= 0)
        vuser = QBrowse->value(QStringLiteral("VUSER"));
    QMaster->close();
    QMaster->setParam(QStringLiteral("vuser"), vuser.isValid() ? vuser.toString() : QString());
    QMaster->open();
    reloadMenu();
}

void HakMenuData::reloadMenu() {
    // The menu rows first: the rights rows take their captions from them.
    if (QMenu->isActive())
        QMenu->refresh();
    else
        QMenu->open();
    if (QDetail->isActive())
        QDetail->refresh();
    else
        QDetail->open();
}

void HakMenuData::saveMaster() {
    saveMasterOrExplain(*QMaster);
}

bool HakMenuData::buildMenu(const Question& ask) {
    saveMaster();
    if (!QMaster->isActive() || QMaster->currentRow() < 0)
        return false;
    if (!QDetail->isActive())
        QDetail->open();
    if (QDetail->rowCount() > 0 && !ask(QStringLiteral("Menu sudah ada !, Buat baru lagi ?")))
        return false;
    connection_->scalar(
        QString::fromLatin1(kRebuildSql),
        {{QStringLiteral("vuser"), db::Param(QMaster->value(QStringLiteral("VUSER")).toString())}});
    reloadMenu();
    return true;
}

void HakMenuData::createUser(const QString& vuser) {
    const QString verifier = scramVerifier(*connection_, vuser, vuser);
    connection_->scalar(QString::fromLatin1(kCreateUserSql),
                        {{QStringLiteral("p_vuser"), db::Param(vuser)},
                         {QStringLiteral("p_verifier"), db::Param(verifier)}});
}

}  // namespace core

THakMenuFrm::THakMenuFrm(db::Connection* connection, QWidget* parent)
    : QWidget(parent), data_(new core::HakMenuData(connection, this)) {
    setObjectName(QStringLiteral("HakMenuFrm"));
    setWindowTitle(QStringLiteral("Otoritas User"));
    ask_ = core::messageBoxQuestion(this);
    inform_ = core::messageBoxInform(this);
    buildWidgets();
}

THakMenuFrm::~THakMenuFrm() = default;

void THakMenuFrm::buildWidgets() {
    frame_ = new ui::AdminFrame(windowTitle(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    wwDBGrid1 = frame_->inputGrid;
    wwDBGrid2 = frame_->browseGrid;
    const bool input = core::windowInputRight();
    auto inform = [this](const QString& m) { inform_(m); };

    wwDBGrid2->setDataset(data_->QBrowse);
    wwDBGrid2->setColumns({{QStringLiteral("VUSER"), QStringLiteral("USER"), 20},
                           {QStringLiteral("TIPE"), QStringLiteral("TIPE"), 16},
                           {QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), 40}});
    wwDBGrid2->restoreLayout(core::adminLayoutFile(), objectName());
    connect(frame_->refreshButton, &QPushButton::clicked, this, &THakMenuFrm::BtnRefreshClick);
    connect(wwDBGrid2, &ui::DataGrid::titleClicked, this, &THakMenuFrm::wwDBGrid2TitleButtonClick);
    connect(data_->QBrowse, &db::Dataset::currentRowChanged, this, [this] {
        if (data_->QBrowse->isActive() && data_->QBrowse->currentRow() >= 0)
            frame_->banner->setText(data_->scrollBanner());
    });
    connect(wwDBGrid2, &QAbstractItemView::doubleClicked, this,
            [this] { frame_->pages->setCurrentIndex(ui::AdminFrame::kInputPage); });

    auto* user = new ui::DbEdit(data_->QMaster, QStringLiteral("VUSER"), this);
    user->setMaxLength(30);
    EdUser = user;
    CbTipe = new ui::DbLookupCombo(data_->QMaster, QStringLiteral("TIPE"), data_->QTipe,
                                   QStringLiteral("TIPE"), QString(), this);
    auto* tipeText = new ui::DbEdit(data_->QMaster, QStringLiteral("LKETERANGAN"), this);
    tipeText->setAlwaysReadOnly(true);
    CbDivisi = new ui::DbLookupCombo(data_->QMaster, QStringLiteral("KD_DIV"), data_->QDivisi,
                                     QStringLiteral("KD_DIV"), QString(), this);
    auto* divText = new ui::DbEdit(data_->QMaster, QStringLiteral("LNAMA_DIVISI"), this);
    divText->setAlwaysReadOnly(true);
    frame_->addField(QStringLiteral("Nama User"), user);
    frame_->addField(QStringLiteral("Tipe"), CbTipe, tipeText);
    frame_->addField(QStringLiteral("Hak Divisi"), CbDivisi, divText);
    connect(user, &ui::DbEdit::editFailed, this, inform);
    connect(CbTipe, &ui::DbLookupCombo::editFailed, this, inform);
    connect(CbDivisi, &ui::DbLookupCombo::editFailed, this, inform);

    core::addMasterNavigator(
        this, frame_, data_->QMaster, [this](const QString& q) { return ask_(q); }, inform);

    core::setUpRightsGrid(wwDBGrid1, data_->QDetail, QStringLiteral("NAMA_MENU2"));
    connect(wwDBGrid1, &ui::DataGrid::entered, this, &THakMenuFrm::wwDBGrid1Enter);
    connect(wwDBGrid1, &ui::DataGrid::editFailed, this, inform);
    // Captions come from the menu rows, which may be read after the rights rows.
    connect(data_->QMenu, &db::Dataset::rowsReset, wwDBGrid1, &ui::DataGrid::reload);

    auto* buatMenu = new QPushButton(QStringLiteral("&Buat Menu"), this);
    buatMenu->setObjectName(QStringLiteral("BtnBuatMenu"));
    ui::AdminFrame::setPicture(buatMenu, QStringLiteral("COPY.Bmp"));
    auto* buatUser = new QPushButton(QStringLiteral("Buat &User"), this);
    buatUser->setObjectName(QStringLiteral("BtnBuatUser"));
    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("BtnPrint"));
    frame_->inputButtons->addWidget(buatMenu);
    frame_->inputButtons->addWidget(buatUser);
    frame_->inputButtons->addWidget(print);
    connect(buatMenu, &QPushButton::clicked, this, &THakMenuFrm::BtnBuatMenuClick);
    connect(buatUser, &QPushButton::clicked, this, &THakMenuFrm::BtnBuatUserClick);
    connect(print, &QPushButton::clicked, this, &THakMenuFrm::BtnPrintClick);

    core::finishRightsWindow(this, frame_, input, {data_->QMaster, data_->QDetail},
                             {buatMenu, buatUser}, [this] { showInputPage(); });
}

void THakMenuFrm::BtnRefreshClick() {
    core::runCommand(inform_, [&] {
        data_->refresh();
        frame_->banner->setText(data_->browseBanner());
    });
}

void THakMenuFrm::wwDBGrid2TitleButtonClick(const QString& field) {
    core::runCommand(inform_, [&] {
        data_->orderBy(field);
        frame_->banner->setText(data_->browseBanner());
    });
}

void THakMenuFrm::showInputPage() {
    const auto s = data_->QMaster->state();
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        return;
    core::runCommand(inform_, [&] { data_->showInput(); });
}

void THakMenuFrm::wwDBGrid1Enter() {
    try {
        data_->saveMaster();
    } catch (const std::exception& e) {
        inform_(QString::fromUtf8(e.what()));
        EdUser->setFocus();
    }
}

void THakMenuFrm::BtnBuatMenuClick() {
    core::runCommand(inform_, [&] { data_->buildMenu(ask_); });
}

void THakMenuFrm::BtnBuatUserClick() {
    core::runCommand(inform_, [&] {
        data_->saveMaster();
        if (!data_->QMaster->isActive() || data_->QMaster->currentRow() < 0)
            return;
        data_->createUser(data_->QMaster->value(QStringLiteral("VUSER")).toString());
    });
}

void THakMenuFrm::BtnPrintClick() {
    core::printMenuList(this, *data_->QDetail, inform_);
}

void THakMenuFrm::closeEvent(QCloseEvent* event) {
    if (!core::savePending({data_->QMaster, data_->QDetail}, inform_)) {
        event->ignore();
        return;
    }
    wwDBGrid2->saveLayout(core::adminLayoutFile(), objectName());
    core::storeAppearance(frame_);
    event->accept();
}

THakMenuFrm* openHakMenuFrm(const QString& rightsKey, QMdiArea* area) {
    static QPointer<THakMenuFrm> single;
    core::prepareWindowRights(rightsKey);
    if (single) {
        core::showAgain(single, area);
        return single;
    }
    auto* w = new THakMenuFrm(&DMFrm->OS->connection());
    core::showChild(w, area);
    single = w;
    return w;
}
