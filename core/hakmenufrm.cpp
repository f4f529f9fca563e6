/*
 * Builds the user-rights window. HakMenuData sets up a browse list of users, one master user row,
 * read-only pick lists of menu types and divisions, the menu rows of the user's type, and the
 * user's own rights rows. THakMenuFrm puts edit widgets and two buttons on top of these datasets.
 * The master drives QMenu by TIPE and QDetail by VUSER, and each rights row takes its caption from
 * the QMenu row with the same IMENU, so QMenu is always re-read before QDetail. Saving the master
 * reloads both datasets. "Buat Menu" asks the server to rebuild the rights rows, and "Buat User"
 * creates a login from a verifier computed on the client.
 */
#include "core/hakmenufrm.h"

#include <QLineEdit>
#include <QPushButton>

#include <libpq-fe.h>

#include "core/rights.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "ui/adminframe.h"
#include "ui/datagrid.h"
#include "ui/dbwidgets.h"

namespace core {

namespace {

// The :vorder placeholder takes the order fragment named "vorder" that the constructor hands to
// RightsData, starting as " order by a.vuser".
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
// The server function writes the user's rights rows itself; the scalar it returns is not read
// here.
const char* const kRebuildSql = "select ivarto_db3.buat_menu_user(:vuser)";
// %1: the user name.
const QString kUserCreated = QStringLiteral("User %1 sudah dibuat.");
// Only the finished verifier is passed as a parameter, so the password text never appears in the
// statement.
const char* const kCreateUserSql = "select ivarto_db3.create_app_user(:p_vuser, :p_verifier)";

// The SCRAM verifier of a password, computed here so that the password never travels.
QString scramVerifier(db::Connection& connection, const QString& user, const QString& password) {
    const QByteArray u = user.toUtf8();
    const QByteArray p = password.toUtf8();
    // libpq computes the verifier locally using the connection's settings; the returned buffer
    // belongs to libpq and must be released with PQfreemem.
    char* verifier =
        PQencryptPasswordConn(connection.handle(), p.constData(), u.constData(), "scram-sha-256");
    // A null result means the computation failed; the connection's error text becomes a DbError,
    // so nothing is sent to the server.
    if (!verifier)
        throw db::DbError(QString::fromUtf8(PQerrorMessage(connection.handle())).trimmed());
    QString result = QString::fromUtf8(verifier);
    PQfreemem(verifier);
    return result;
}

}  // namespace

// QBrowse, QMaster and QDetail come from RightsData; the three extra datasets are children of this
// object and are deleted with it.
HakMenuData::HakMenuData(db::Connection* connection, QObject* parent)
    : RightsData(connection, "vorder", db::SqlFragment::fixed(" order by a.vuser"), parent),
      QTipe(new db::Dataset(connection, this)),
      QDivisi(new db::Dataset(connection, this)),
      QMenu(new db::Dataset(connection, this)) {
    QBrowse->setSql(QString::fromLatin1(kBrowseSql));
    QBrowse->addField(rightsField("VUSER", "USER", 20));
    QBrowse->addField(rightsField("TIPE", "TIPE", 16));
    QBrowse->addField(rightsField("KETERANGAN", "KETERANGAN", 40));

    QTipe->setObjectName(QStringLiteral("QTipe"));
    QTipe->setSql(QString::fromLatin1(kTipeSql));
    QTipe->setReadOnly(true);

    QDivisi->setObjectName(QStringLiteral("QDivisi"));
    QDivisi->setSql(QString::fromLatin1(kDivisiSql));
    QDivisi->setReadOnly(true);

    QMaster->setSql(QString::fromLatin1(kMasterSql));
    // Posts go to ivarto_db3.vuser, and rows are identified by VUSER alone.
    QMaster->setUpdateTable(QStringLiteral("ivarto_db3.vuser"), {QStringLiteral("VUSER")});
    db::FieldDef vuser = rightsField("VUSER", "Nama User", 30);
    vuser.size = 30;
    vuser.required = true;
    QMaster->addField(vuser);
    QMaster->addField(rightsField("TIPE", "Tipe", 16));
    QMaster->addField(rightsField("KD_DIV", "Hak Divisi", 5));
    // Lookup field LKETERANGAN: the KETERANGAN of the QTipe row matched on the master's TIPE,
    // shown in a read-only edit on the input page.
    QMaster->addField(db::FieldDef::lookup(QStringLiteral("LKETERANGAN"), QString(), QTipe,
                                           QStringLiteral("TIPE"), QStringLiteral("KETERANGAN"),
                                           QStringLiteral("TIPE")));
    QMaster->addField(db::FieldDef::lookup(QStringLiteral("LNAMA_DIVISI"), QString(), QDivisi,
                                           QStringLiteral("KD_DIV"), QStringLiteral("NAMA_DIVISI"),
                                           QStringLiteral("KD_DIV")));

    QMenu->setObjectName(QStringLiteral("QMenu"));
    QMenu->setSql(QString::fromLatin1(kMenuSql));
    QMenu->setReadOnly(true);
    // The :tipe parameter is taken from the master's TIPE, so a different user or type brings a
    // different set of menu rows.
    QMenu->setMaster(QMaster, {{QStringLiteral("TIPE"), QStringLiteral("tipe")}});

    QDetail->setSql(QString::fromLatin1(kDetailSql));
    QDetail->setUpdateTable(QStringLiteral("ivarto_db3.vuser_menu"),
                            {QStringLiteral("IVUSER_MENU")});
    // New rights rows get their IVUSER_MENU key from the ivarto_db3.no_register sequence.
    QDetail->setKeySequence(QStringLiteral("IVUSER_MENU"),
                            QStringLiteral("ivarto_db3.no_register"));
    // Key and link columns use their own names as captions and the default width.
    for (const char* name : {"IVUSER_MENU", "VUSER", "IMENU"})
        QDetail->addField(rightsField(name, name));
    QDetail->addField(rightsField("HAK_BROWSE", "Lihat", 5));
    QDetail->addField(rightsField("HAK_INPUT", "Input", 5));
    QDetail->addField(rightsField("HAK_EXPORT", "Export", 5));
    QDetail->addField(rightsField("HAK_DESIGN", "Design", 5));
    // The caption comes from the type's menu row of the same IMENU.
    db::Dataset* menu = QMenu;
    QDetail->addField(db::FieldDef::calculated(
        QStringLiteral("NAMA_MENU2"), QStringLiteral("NAMA MENU"), db::ColumnType::String,
        [menu](const db::Dataset& ds, int row) -> QVariant {
            // Matches the rights row's IMENU against the menu rows; with no match, for example
            // before QMenu is read, the caption is empty.
            const int m =
                menu->locate({QStringLiteral("IMENU")}, {ds.value(row, QStringLiteral("IMENU"))});
            if (m < 0)
                return QVariant();
            // A menu row at LVL 2 yields the caption indented by six blanks.
            return indentedCaption(menu->value(m, QStringLiteral("NAMA_MENU")).toString(),
                                   menu->value(m, QStringLiteral("LVL")).toInt());
        }));
    QDetail->field(QStringLiteral("NAMA_MENU2")).displayWidth = 45;
    QDetail->setMaster(QMaster, {{QStringLiteral("VUSER"), QStringLiteral("vuser")}});

    // Saving a user's type makes the server rebuild his rights rows: read them again.
    QMaster->afterPost += [this](db::Dataset&) { reloadMenu(); };
}

// Both pick lists are closed and reopened so that changes saved elsewhere show up.
void HakMenuData::showInput() {
    QTipe->close();
    QTipe->open();
    QDivisi->close();
    QDivisi->open();
    QVariant vuser;
    if (QBrowse->isActive() && QBrowse->currentRow() >= 0)
        vuser = QBrowse->value(QStringLiteral("VUSER"));
    QMaster->close();
    // With the browse list closed or without a current row, the parameter is an empty string.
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

// The master is saved first so the server rebuilds from the stored type. The method returns false
// when there is no current user or the user declines to overwrite.
bool HakMenuData::buildMenu(const Question& ask) {
    saveMaster();
    if (!QMaster->isActive() || QMaster->currentRow() < 0)
        return false;
    if (!QDetail->isActive())
        QDetail->open();
    // The question is asked only when the user already has rights rows; a user with no rows is
    // built without asking.
    if (QDetail->rowCount() > 0 && !ask(QStringLiteral("Menu sudah ada !, Buat baru lagi ?")))
        return false;
    connection_->scalar(
        QString::fromLatin1(kRebuildSql),
        {{QStringLiteral("vuser"), db::Param(QMaster->value(QStringLiteral("VUSER")).toString())}});
    reloadMenu();
    return true;
}

// The user name serves as both the login name and its first password.
void HakMenuData::createUser(const QString& vuser) {
    const QString verifier = scramVerifier(*connection_, vuser, vuser);
    connection_->scalar(QString::fromLatin1(kCreateUserSql),
                        {{QStringLiteral("p_vuser"), db::Param(vuser)},
                         {QStringLiteral("p_verifier"), db::Param(verifier)}});
}

}  // namespace core

// HakMenuData is created without a parent; the delegated constructor makes the window its owner.
THakMenuFrm::THakMenuFrm(db::Connection* connection, QWidget* parent)
    : THakMenuFrm(new core::HakMenuData(connection), parent) {}

THakMenuFrm::THakMenuFrm(core::HakMenuData* rights, QWidget* parent)
    : core::RightsWindow(rights, QStringLiteral("Otoritas User"), QStringLiteral("HakMenuFrm"),
                         {{QStringLiteral("VUSER"), QStringLiteral("USER"), 20},
                          {QStringLiteral("TIPE"), QStringLiteral("TIPE"), 16},
                          {QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), 40}},
                         QStringLiteral("NAMA_MENU2"), parent),
      data_(rights) {
    // The data object is now deleted together with the window.
    data_->setParent(this);
    auto tell = [this](const QString& m) { fail(m); };

    // Input page: the user, his type and division.
    auto* user = new ui::DbEdit(data_->QMaster, QStringLiteral("VUSER"), this);
    // Matches the VUSER field size of 30 set on the master.
    user->setMaxLength(30);
    EdUser = user;
    CbTipe = new ui::DbLookupCombo(data_->QMaster, QStringLiteral("TIPE"), data_->QTipe,
                                   QStringLiteral("TIPE"), QString(), this);
    auto* tipeText = new ui::DbEdit(data_->QMaster, QStringLiteral("LKETERANGAN"), this);
    tipeText->setAlwaysReadOnly(true);
    CbDivisi = new ui::DbLookupCombo(data_->QMaster, QStringLiteral("KD_DIV"), data_->QDivisi,
                                     QStringLiteral("KD_DIV"), QStringLiteral("NAMA_DIVISI"), this);
    auto* divText = new ui::DbEdit(data_->QMaster, QStringLiteral("LNAMA_DIVISI"), this);
    divText->setAlwaysReadOnly(true);
    frame_->addField(QStringLiteral("Nama User"), user);
    frame_->addField(QStringLiteral("Tipe"), CbTipe, tipeText);
    frame_->addField(QStringLiteral("Hak Divisi"), CbDivisi, divText);
    connect(user, &ui::DbEdit::editFailed, this, tell);
    connect(CbTipe, &ui::DbLookupCombo::editFailed, this, tell);
    connect(CbDivisi, &ui::DbLookupCombo::editFailed, this, tell);
    // Captions come from the menu rows, which may be read after the rights rows.
    connect(data_->QMenu, &db::Dataset::rowsReset, wwDBGrid1, &ui::DataGrid::reload);

    auto* buatMenu = addInputButton(QStringLiteral("&Buat Menu"), "BtnBuatMenu");
    ui::AdminFrame::setPicture(buatMenu, QStringLiteral("COPY.Bmp"));
    auto* buatUser = addInputButton(QStringLiteral("Buat &User"), "BtnBuatUser");
    connect(buatMenu, &QPushButton::clicked, this, &THakMenuFrm::BtnBuatMenuClick);
    connect(buatUser, &QPushButton::clicked, this, &THakMenuFrm::BtnBuatUserClick);

    finish(EdUser, {buatMenu, buatUser});
}

void THakMenuFrm::BtnBuatMenuClick() {
    // Errors are reported through fail_; a false result needs no message, since the user either
    // declined or had no row.
    core::runCommand(fail_, [&] { data_->buildMenu(ask_); });
}

void THakMenuFrm::BtnBuatUserClick() {
    core::runCommand(fail_, [&] {
        // Saves a newly typed user before the login is made; without a current master row nothing
        // happens.
        data_->saveMaster();
        if (!data_->QMaster->isActive() || data_->QMaster->currentRow() < 0)
            return;
        const QString user = data_->QMaster->value(QStringLiteral("VUSER")).toString();
        data_->createUser(user);
        inform_(core::kUserCreated.arg(user));
    });
}

THakMenuFrm* openHakMenuFrm(const QString& rightsKey, QMdiArea* area) {
    // QPointer turns null when the window is destroyed, so `single` never points at a deleted
    // window.
    static QPointer<THakMenuFrm> single;
    return core::openSingleRightsWindow(single, rightsKey, area);
}
