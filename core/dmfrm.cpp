/*
 * Implements the session module: the constructor finds the program directory, title and settings
 * files, loads the grid colours and the company record, then creates the database session and
 * every shared dataset, and registers itself in DMFrm if no instance has yet. All datasets are
 * kept in datasets_, so logon, logoff and the destructor can close, rewire or delete them in one
 * pass. Logon detaches every dataset, connects the session, reattaches them and runs OSAfterLogOn,
 * which reopens the company row, clock, banner and lists and then the user and menu-rights rows
 * bound to the clock's VUSER. Grid fonts and row heights go to and from the settings IniFile, and
 * a few helpers wrap the file, font and launch dialogs.
 */
#include "core/dmfrm.h"

#include "db/error.h"
#include "ui/datagrid.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QStandardPaths>
#include <QUrl>

// Set by the first TDMFrm that is constructed and reset to nullptr when that same instance is
// destroyed; later instances never replace it.
TDMFrm* DMFrm = nullptr;

namespace {

// Removes the session's work-table rows and those of ended sessions (at logon and logoff).
void clearWorkTables(db::Session& session) {
    // Logoff after a failed logon reaches here with no connection; there is then nothing to tidy
    // and no statement is sent.
    if (!session.isConnected()) {
        return;
    }
    // Any db::DbError is swallowed, so a failed tidy never stops a logon or logoff.
    try {
        session.connection().run(QStringLiteral("select ivarto_db3.kerja_bersihkan()"));
    } catch (const db::DbError&) {
        // Only tidying: the next fill of each table clears them anyway.
    }
}

// Label null gives an empty QString; size 0 is the default for fields whose width is not fixed,
// such as dates and numbers.
db::FieldDef field(const char* name, int size = 0, const char* label = nullptr) {
    return db::FieldDef::data(QString::fromLatin1(name),
                              label ? QString::fromUtf8(label) : QString(), size);
}

// Same as field() but hidden in grids; the dataset still loads the column.
db::FieldDef hiddenField(const char* name, int size = 0) {
    db::FieldDef f = field(name, size);
    f.visible = false;
    return f;
}

// Same as field() but marked required; the size argument is mandatory here.
db::FieldDef requiredField(const char* name, int size, const char* label = nullptr) {
    db::FieldDef f = field(name, size, label);
    f.required = true;
    return f;
}

// The join on current_user means QTime returns no row when the logged-on user has no row in
// ivarto_db3.vuser.
const QString kQTimeSql = QStringLiteral(
    "select current_user::text as vuser, localtimestamp(0) as jam, "
    "current_user::text||', '||to_char(localtimestamp(0),'dd Mon yyyy hh24:mi') as vuser_cetak, "
    "b.kd_div from public.dual a, ivarto_db3.vuser b where current_user=b.vuser");
const QString kQDivisiSql = QStringLiteral("select a.* from ivarto_db3.vdivisi a");
const QString kQItemAllSql = QStringLiteral("select a.* from ivarto_db3.vitemall a");
const QString kQSatuanSql = QStringLiteral("select a.* from ivarto_db3.satuan a order by a.satuan");
const QString kQMUSql = QStringLiteral("select a.* from ivarto_db3.mu a");
// Rights per menu component for one user; :vuser is bound in OSAfterLogOn from QTime's VUSER.
const QString kQMenuUserSql = QStringLiteral(
    "select a.nama_component, b.hak_browse, b.hak_input, b. hak_export, b.hak_design from "
    "ivarto_db3.menu_tipe_detail a, ivarto_db3.vuser_menu b where a.imenu=b.imenu and "
    "b.vuser=:vuser");

// Keeps the text a before-open handler puts in place; setting it only when it differs leaves
// an already prepared statement alone.
void ensureSql(db::Dataset& ds, const QString& sql) {
    // Calling setSql with an equal text is skipped, so a statement the dataset has already
    // prepared is not replaced.
    if (ds.sql() != sql) {
        ds.setSql(sql);
    }
}

}  // namespace

// Delegates with default Options, so every empty option falls back as described in the header.
TDMFrm::TDMFrm(QObject* parent) : TDMFrm(Options{}, parent) {}

TDMFrm::TDMFrm(const Options& options, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DMFrm"));
    QString dir = options.programDirectory;
    if (dir.isEmpty()) {
        dir = QCoreApplication::applicationDirPath();
    }
    // cleanPath drops a trailing "/." or separator before one '/' is added, e.g. "/opt/prog/."
    // becomes "/opt/prog/".
    applicationDirectory_ = QDir::cleanPath(dir) + QLatin1Char('/');
    // With no title given, the title comes from the executable's file name through
    // core::applicationTitle.
    title_ =
        options.title.isEmpty()
            ? core::applicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
            : options.title;
    QString fallback = options.fallbackDirectory;
    if (fallback.isEmpty()) {
        fallback = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    }
    // The settings, layout and install files are chosen by locateSettings from the program
    // directory, the title and the fallback directory.
    location_ = core::locateSettings(applicationDirectory_, title_, fallback);
    settings_ = std::make_unique<core::IniFile>(location_.settingsFile);

    // The four grid default colours are read once here; resetGridSettings later puts them back to
    // the GridDefaults values.
    const core::GridDefaults colors = core::readGridDefaults(*settings_);
    vclGridEdit = colors.vclGridEdit;
    vclGridEditFont = colors.vclGridEditFont;
    vclGridRead = colors.vclGridRead;
    vclGridReadFont = colors.vclGridReadFont;

    // The company record is read from the install file through a temporary IniFile; OSAfterLogOn
    // sends it to Perusahaan as bind values.
    company_ = core::readCompanyRecord(core::IniFile(location_.installFile));

    // The session exists before createDatasets, but the datasets stay unconnected until
    // attachConnection after a logon.
    OS = new db::Session(this);
    OS->setObjectName(QStringLiteral("OS"));
    createDatasets();
    // Only the first instance becomes the global one, so a second TDMFrm, for example in a test,
    // leaves DMFrm pointing at the first.
    if (DMFrm == nullptr) {
        DMFrm = this;
    }
}

TDMFrm::~TDMFrm() {
    // Datasets before the session they run on.
    for (db::Dataset* ds : datasets_) {
        // These deletes run in the destructor body, before QObject tears down the remaining
        // children such as the session.
        delete ds;
    }
    datasets_.clear();
    if (DMFrm == this) {
        DMFrm = nullptr;
    }
}

// Every dataset must be made here: only datasets in datasets_ get rewired by
// attach/detachConnection and deleted by the destructor.
db::Dataset* TDMFrm::makeDataset(const char* name) {
    auto* ds = new db::Dataset(nullptr, this);
    ds->setObjectName(QString::fromLatin1(name));
    datasets_.push_back(ds);
    return ds;
}

void TDMFrm::createDatasets() {
    QTime = makeDataset("QTime");
    QTime->setSql(kQTimeSql);
    QTime->addField(field("VUSER", 30));
    QTime->addField(field("JAM"));
    QTime->addField(field("VUSER_CETAK", 49));
    QTime->addField(field("KD_DIV", 5));
    // Before each open, QTime's text is set back to kQTimeSql if a caller changed it.
    QTime->beforeOpen += [this](db::Dataset&) { QTimeBeforeOpen(); };
    QTime->setReadOnly(true);

    QUserTime = makeDataset("QUserTime");
    // Multi-part text given as a list of lines; the parts together form one select over
    // public.dual.
    QUserTime->setSql(QStringList{
        QStringLiteral("select current_user::text||', '||to_char(localtimestamp(0),'dd Mon yyyy "
                       "hh24:mi') as vuser,"),
        QStringLiteral("to_char(localtimestamp(0),'dd Mon yyyy hh:mm') as vtgl, "
                       "to_char(localtimestamp(0),'hh24mi') as vjam"),
        QStringLiteral("from public.dual")});
    QUserTime->addField(field("VUSER", 49));
    QUserTime->addField(field("VTGL", 11));
    QUserTime->addField(field("VJAM", 4));
    QUserTime->setReadOnly(true);

    QHak_jam = makeDataset("QHak_jam");
    QHak_jam->setSql(QStringLiteral("select jam1, jam2, tgl_aplikasi from ivarto_db1.hak_jam"));
    QHak_jam->addField(field("JAM1", 4));
    QHak_jam->addField(field("JAM2", 4));
    QHak_jam->addField(field("TGL_APLIKASI"));
    QHak_jam->setReadOnly(true);

    QDateTime = makeDataset("QDateTime");
    QDateTime->setSql(QStringLiteral(
        "select localtimestamp(0) as vnow, current_user::text||', '||to_char(localtimestamp(0),"
        "'dd/mm/yyyy hh24:mi') as vuser_cetak, to_char(localtimestamp(0),'dd-mm-yyyy') as tgl, "
        "current_user::text as \"user\"  from public.dual"));
    QDateTime->addField(field("VNOW"));
    QDateTime->addField(field("VUSER_CETAK", 48));
    QDateTime->addField(field("TGL", 10));
    QDateTime->addField(field("USER", 30));
    QDateTime->setReadOnly(true);

    QUser = makeDataset("QUser");
    QUser->setSql(QStringList{
        QStringLiteral("select a.*, b.nama_divisi from ivarto_db3.vuser a, ivarto_db3.divisi b"),
        QStringLiteral("where a.kd_div=b.kd_div and a.vuser=:vuser")});
    // The user parameter starts null; OSAfterLogOn binds the logged-on user before the first open.
    QUser->setParam(QStringLiteral("vuser"), QVariant(), db::ParamType::String);
    QUser->addField(field("TIPE", 16));
    QUser->addField(requiredField("VUSER", 30));
    QUser->addField(field("KD_DIV", 5));
    QUser->addField(field("NAMA_DIVISI", 50));
    QUser->addField(field("ISAKTIF", 1));
    QUser->addField(requiredField("IUPDATE", 1));
    QUser->setReadOnly(true);

    QMenuUser = makeDataset("QMenuUser");
    QMenuUser->setSql(kQMenuUserSql);
    QMenuUser->setParam(QStringLiteral("vuser"), QVariant(), db::ParamType::String);
    QMenuUser->setReadOnly(true);

    QMyInfo = makeDataset("QMyInfo");
    QMyInfo->setSql(QStringLiteral("select a.* from ivarto_db3.myinfo a"));
    QMyInfo->addField(field("MYINFO", 255, "INFO BANNER"));
    QMyInfo->addField(field("TGL_INSERT"));
    QMyInfo->addField(field("OPR_INSERT", 30));
    QMyInfo->addField(field("TGL_APLIKASI", 0, "TGL APLIKASI"));
    QMyInfo->addField(field("TGL_BANNER", 0, "TGL BANNER"));
    QMyInfo->addField(field("TGL_FINISH", 0, "TGL FINISH"));
    // One-row table; its fixed key ID is always 1.
    QMyInfo->setUpdateTable(QStringLiteral("ivarto_db3.myinfo"), {QStringLiteral("ID")});
    // Each post stamps the row with the current user and server time; see QMyInfoBeforePost.
    QMyInfo->beforePost += [this](db::Dataset&) { QMyInfoBeforePost(); };

    // Constant row of the installation's company values, sent as bind values.
    Perusahaan = makeDataset("Perusahaan");
    Perusahaan->setSql(QStringLiteral(
        "select cast(:perusahaan as varchar(29)) as perusahaan, cast(:alamat1 as varchar(36)) as "
        "alamat1, cast(:alamat2 as varchar(29)) as alamat2, cast(:alamat3 as varchar(32)) as "
        "alamat3, cast(:telepon1 as varchar(47)) as telepon1, cast(:telepon2 as varchar(47)) as "
        "telepon2, cast(:telepon3 as varchar(47)) as telepon3, cast(:website as varchar(23)) as "
        "website, cast(:email as varchar(22)) as email, cast(:npwp as varchar(16)) as npwp from "
        "public.dual"));
    Perusahaan->addField(field("PERUSAHAAN", 29));
    Perusahaan->addField(field("ALAMAT1", 36));
    Perusahaan->addField(field("ALAMAT2", 29));
    Perusahaan->addField(field("ALAMAT3", 32));
    Perusahaan->addField(field("TELEPON1", 47));
    Perusahaan->addField(field("TELEPON2", 47));
    Perusahaan->addField(field("TELEPON3", 47));
    Perusahaan->addField(field("WEBSITE", 23));
    Perusahaan->addField(field("EMAIL", 22));
    Perusahaan->addField(field("NPWP", 16));
    Perusahaan->setReadOnly(true);

    QDivisi = makeDataset("QDivisi");
    QDivisi->setSql(kQDivisiSql);
    QDivisi->addField(requiredField("KD_DIV", 5, "KODE"));
    QDivisi->addField(field("LNAMA_DIVISI", 80, "DIVISI"));
    QDivisi->addField(hiddenField("NAMA_DIVISI", 50));
    QDivisi->addField(hiddenField("LVL"));
    QDivisi->setReadOnly(true);
    QDivisi->beforeOpen += [](db::Dataset& ds) { ensureSql(ds, kQDivisiSql); };

    QItemAll = makeDataset("QItemAll");
    QItemAll->setSql(kQItemAllSql);
    QItemAll->addField(field("NAMA_ITEM", 50, "NAMA ITEM"));
    QItemAll->addField(field("KD_ITEM", 50, "KODE"));
    QItemAll->addField(field("SATUAN", 12));
    QItemAll->addField(field("MIN_STOK"));
    QItemAll->addField(hiddenField("KD_SATUAN", 2));
    QItemAll->addField(hiddenField("RASIO"));
    QItemAll->addField(field("RASIO2"));
    QItemAll->setReadOnly(true);
    QItemAll->beforeOpen += [](db::Dataset& ds) { ensureSql(ds, kQItemAllSql); };

    QSatuan = makeDataset("QSatuan");
    QSatuan->setSql(kQSatuanSql);
    QSatuan->addField(field("SATUAN", 12));
    QSatuan->addField(requiredField("KD_SATUAN", 2, "KODE"));
    QSatuan->setUpdateTable(QStringLiteral("ivarto_db3.satuan"), {QStringLiteral("KD_SATUAN")});
    QSatuan->beforeOpen += [](db::Dataset& ds) { ensureSql(ds, kQSatuanSql); };

    QMU = makeDataset("QMU");
    QMU->setSql(kQMUSql);
    QMU->addField(field("MU", 3));
    db::FieldDef kurs = field("KURS");
    kurs.displayPattern = QStringLiteral("#,##0.00;(#,##0.00)");
    QMU->addField(kurs);
    QMU->setReadOnly(true);
    QMU->beforeOpen += [](db::Dataset& ds) { ensureSql(ds, kQMUSql); };

    QJnsItem = makeDataset("QJnsItem");
    QJnsItem->setSql(QStringList{QStringLiteral("select * from ivarto_db3.jns_item"),
                                 QStringLiteral("order by kd_jns_item")});
    QJnsItem->addField(field("JNS_BRG", 50));
    QJnsItem->addField(field("KD_JNS_ITEM", 6));
    QJnsItem->addField(field("REK1", 22));
    QJnsItem->addField(field("REK2", 22));
    QJnsItem->addField(field("REK3", 22));
    QJnsItem->addField(field("REK4", 22));
    QJnsItem->setReadOnly(true);

    // The caller names the colour table and its alias through :myparam.
    QWarna = makeDataset("QWarna");
    // :myparam here is text substitution, not a bind value: the fixed default puts the table and
    // its alias "a" into the from clause.
    QWarna->setSql(
        QStringList{QStringLiteral("select a.* from :myparam"), QStringLiteral("order by warna")});
    QWarna->setSubstitution(QStringLiteral("myparam"),
                            db::SqlFragment::fixed("ivarto_db3.warna_baru a"));
    QWarna->addField(field("WARNA", 50));
    QWarna->addField(requiredField("KD_WARNA", 6, "KODE"));
    QWarna->setReadOnly(true);

    QWarnaStok = makeDataset("QWarnaStok");
    QWarnaStok->setSql(QStringLiteral("select a.* from ivarto_db3.vi_warna_baru_2017 a"));
    QWarnaStok->addField(field("WARNA", 50));
    QWarnaStok->addField(requiredField("KD_WARNA", 6, "KODE"));
    QWarnaStok->setReadOnly(true);

    QMesin = makeDataset("QMesin");
    QMesin->setSql(QStringList{QStringLiteral("select * from ivarto_db3.sub_lokasi"),
                               QStringLiteral("where jns_lokasi='MESIN'")});
    QMesin->addField(field("KD_LOKASI", 6));
    QMesin->addField(field("KD_SUB_LOKASI", 12));
    QMesin->addField(field("JNS_LOKASI", 10));
    QMesin->addField(field("SPESIFIKASI", 50));
    QMesin->addField(field("EFF"));
    QMesin->addField(field("KPS"));
    QMesin->addField(field("SATUAN", 30));
    QMesin->addField(field("JML"));
    QMesin->addField(field("KD_BENANG", 12));
    QMesin->setReadOnly(true);

    QBenang = makeDataset("QBenang");
    QBenang->setSql(QStringList{QStringLiteral("select * from ivarto_db3.sub_kelompok"),
                                QStringLiteral("where kd_kel='10'")});
    QBenang->addField(field("KD_SUB_KEL", 12, "KODE"));
    QBenang->addField(field("NAMA_SUB_KELOMPOK", 50, "BENANG"));
    QBenang->addField(hiddenField("KD_KEL", 6));
    QBenang->setReadOnly(true);

    // The caller puts its condition into :MYPARAM; until then every recipe qualifies.
    QResep = makeDataset("QResep");
    // Default fragment "true" makes the where clause true for every row until a caller substitutes
    // its own condition.
    QResep->setSql(QStringLiteral("select * from ivarto_db3.vresep WHERE :MYPARAM"));
    QResep->setSubstitution(QStringLiteral("MYPARAM"), db::SqlFragment::fixed("true"));
    QResep->addField(field("NO_RESEP"));
    QResep->addField(field("VERSI", 0, "NO.Reg"));
    QResep->addField(field("KP"));
    db::FieldDef tgl = field("TGL", 0, "TANGGAL");
    tgl.displayPattern = QStringLiteral("dd mmm yyyy");
    QResep->addField(tgl);
    QResep->addField(field("KONSTRUKSI"));
    QResep->addField(field("CORAK"));
    QResep->addField(field("NO_DESAIN", 0, "NO REG."));
    QResep->setReadOnly(true);

    QMitra_Kerja = makeDataset("QMitra_Kerja");
    QMitra_Kerja->setSql(QStringLiteral("select * from ivarto_db3.pabrik_mitra"));
    QMitra_Kerja->addField(field("NAMA_MITRA", 50));
    QMitra_Kerja->addField(field("KD_MITRA", 10));
    QMitra_Kerja->addField(hiddenField("ALAMAT", 50));
    QMitra_Kerja->addField(hiddenField("INISIAL", 4));
    QMitra_Kerja->setReadOnly(true);

    QKonstruksi = makeDataset("QKonstruksi");
    QKonstruksi->setSql(QStringList{QStringLiteral("select * from ivarto_db2.konstruksi"),
                                    QStringLiteral("order by nama_konstruksi")});
    QKonstruksi->addField(field("NAMA_KONSTRUKSI", 50));
    QKonstruksi->addField(field("KD_KONSTRUKSI", 6, "KODE"));
    QKonstruksi->setReadOnly(true);

    // Numbering functions; their callers bind p0..p2.
    FNoUrut = makeDataset("FNoUrut");
    FNoUrut->setSql(
        QStringLiteral("select ivarto_db3.fno_urut(:p0,:p1,:p2) as fno_urut from public.dual"));
    FNoUrut->addField(field("FNO_URUT", 4000));
    FNoUrut->setReadOnly(true);

    FNoUrut2 = makeDataset("FNoUrut2");
    FNoUrut2->setSql(
        QStringLiteral("select ivarto_db3.fno_urut2(:p0,:p1,:p2) as fno_urut2 from public.dual"));
    FNoUrut2->addField(field("FNO_URUT2", 4000));
    FNoUrut2->setReadOnly(true);
}

// Only input, design and export are stored; the browse right is checked before a window is opened
// and is not kept here.
void TDMFrm::setRights(const core::MenuRights& rights) {
    inputRight = rights.input;
    designRight = rights.design;
    exportRight = rights.exportData;
}

// Converts the four Windows colour values to the grid's colour set on each call, so changes to the
// fields take effect at the next call.
ui::GridColors TDMFrm::gridColors() const {
    return ui::GridColors::fromWin(vclGridEdit, vclGridEditFont, vclGridRead, vclGridReadFont);
}

// A null grid is ignored; otherwise font, text colour (from a Windows colour value) and row height
// percent come from the grid's section.
void TDMFrm::ProcReadIni(const QString& /*title*/, const QString& section, ui::DataGrid* grid) {
    if (grid == nullptr) {
        return;
    }
    const core::GridFontSettings s = core::readGridFont(*settings_, section);
    grid->setFont(s.font());
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Text, ui::fromWinColor(s.fontColor));
    grid->setPalette(pal);
    grid->setRowHeightPercent(s.gridLine);
}

// A null grid counts as success; the text colour is stored as a Windows colour value with the font
// and row height.
bool TDMFrm::ProcWtiteIni(const QString& /*title*/, const QString& section, ui::DataGrid* grid) {
    if (grid == nullptr) {
        return true;
    }
    const int color = ui::toWinColor(grid->palette().color(QPalette::Text));
    return core::writeGridFont(
        *settings_, section,
        core::GridFontSettings::fromFont(grid->font(), color, grid->rowHeightPercent()));
}

// First call in a run returns the message, e.g. "Pengaturan grid tidak bisa disimpan ke
// C:\app\x.ini !"; every later call returns nullopt whatever the path.
std::optional<QString> TDMFrm::settingsWriteFailure(const QString& path) {
    if (settingsFailureShown_) {
        return std::nullopt;
    }
    settingsFailureShown_ = true;
    return QStringLiteral("Pengaturan grid tidak bisa disimpan ke ") +
           QDir::toNativeSeparators(path) + QStringLiteral(" !");
}

void TDMFrm::attachConnection() {
    // When the session is not connected the datasets get a null connection, the same state
    // detachConnection leaves.
    db::Connection* conn = OS->isConnected() ? &OS->connection() : nullptr;
    for (db::Dataset* ds : datasets_) {
        // Closing before switching keeps no dataset open on a connection it no longer holds.
        ds->close();
        ds->setConnection(conn);
    }
}

void TDMFrm::logon(const QString& user, const QString& password, const QString& alias) {
    // A new logon drops the old connection first, also when it fails.
    detachConnection();
    // An empty alias falls back to defaultAlias(); if logon throws, attach and OSAfterLogOn are
    // skipped and every dataset stays detached.
    OS->logon(user, password, alias.isEmpty() ? defaultAlias() : alias);
    attachConnection();
    OSAfterLogOn();
}

void TDMFrm::logonWith(const QString& baseConninfo, const QString& user, const QString& password) {
    detachConnection();
    // Same order as logon: detach, connect, attach, refresh; a throw leaves the datasets detached.
    OS->logonWith(baseConninfo, user, password);
    attachConnection();
    OSAfterLogOn();
}

void TDMFrm::detachConnection() {
    for (db::Dataset* ds : datasets_) {
        ds->close();
        ds->setConnection(nullptr);
    }
}

// Datasets are closed first; work tables are cleared while the session is still connected, and
// only then is the session logged off.
void TDMFrm::logoff() {
    detachConnection();
    clearWorkTables(*OS);
    OS->logoff();
}

void TDMFrm::OSAfterLogOn() {
    // Safe to call at any time: without a connection nothing is opened or cleared.
    if (!OS->isConnected()) {
        return;
    }
    clearWorkTables(*OS);
    // Closing before binding makes the following open run with the new company values instead of
    // keeping the old rows.
    Perusahaan->close();
    Perusahaan->setParam(QStringLiteral("perusahaan"), company_.perusahaan);
    Perusahaan->setParam(QStringLiteral("alamat1"), company_.alamat1);
    Perusahaan->setParam(QStringLiteral("alamat2"), company_.alamat2);
    Perusahaan->setParam(QStringLiteral("alamat3"), company_.alamat3);
    Perusahaan->setParam(QStringLiteral("telepon1"), company_.telepon1);
    Perusahaan->setParam(QStringLiteral("telepon2"), company_.telepon2);
    Perusahaan->setParam(QStringLiteral("telepon3"), company_.telepon3);
    Perusahaan->setParam(QStringLiteral("website"), company_.website);
    Perusahaan->setParam(QStringLiteral("email"), company_.email);
    Perusahaan->setParam(QStringLiteral("npwp"), company_.npwp);
    Perusahaan->open();

    // QTime must be open before QUser and QMenuUser, since their :vuser comes from its VUSER
    // column.
    QTime->close();
    QTime->open();

    QMyInfo->close();
    QMyInfo->open();

    QMU->close();
    QMU->open();

    QSatuan->close();
    QSatuan->open();
    QJnsItem->close();
    QJnsItem->open();

    // If QTime found no row for the current user, this value is whatever the dataset gives for a
    // missing row, and QUser and QMenuUser are bound to it.
    const QVariant vuser = QTime->value(QStringLiteral("VUSER"));
    QUser->close();
    QUser->setParam(QStringLiteral("vuser"), vuser, db::ParamType::String);
    QUser->open();

    QMenuUser->close();
    // The menu-rights text is set again before binding, so a caller that changed QMenuUser's SQL
    // does not affect the rights read at logon.
    QMenuUser->setSql(kQMenuUserSql);
    QMenuUser->setParam(QStringLiteral("vuser"), vuser, db::ParamType::String);
    QMenuUser->open();
}

void TDMFrm::QTimeBeforeOpen() {
    // Runs from QTime's beforeOpen, so every reopen (for example in QMyInfoBeforePost) uses the
    // clock query.
    ensureSql(*QTime, kQTimeSql);
}

void TDMFrm::QMyInfoBeforePost() {
    // Reopening QTime fetches a fresh server time, so TGL_INSERT is the time of this post, not of
    // the logon.
    QTime->close();
    QTime->open();
    QMyInfo->setValue(QStringLiteral("OPR_INSERT"), QTime->value(QStringLiteral("VUSER")));
    QMyInfo->setValue(QStringLiteral("TGL_INSERT"), QTime->value(QStringLiteral("JAM")));
}

void TDMFrm::resetGridSettings() {
    // A default-constructed GridDefaults supplies the factory colours, the same ones the header's
    // field initialisers give.
    const core::GridDefaults d;
    vclGridEdit = d.vclGridEdit;
    vclGridEditFont = d.vclGridEditFont;
    vclGridRead = d.vclGridRead;
    vclGridReadFont = d.vclGridReadFont;
    // A file that does not exist just makes remove return false, which is ignored, so a reset
    // works even before any settings were saved.
    QFile::remove(location_.settingsFile);
    QFile::remove(location_.layoutFile);
    // The in-memory settings are emptied as well, so values read before the reset are not written
    // back into a new file.
    settings_->clear();
}

QString TDMFrm::askExportFileName(QWidget* parent, const QString& proposed) const {
    QFileDialog dlg(parent);
    // Save mode lets the user name a new file; "Html" is appended when the typed name has no
    // suffix.
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    ui::setIndonesianTexts(dlg);
    dlg.setDefaultSuffix(QStringLiteral("Html"));
    dlg.setNameFilters(
        {QStringLiteral("HTML files (*.HTML)"), QStringLiteral("Excel files (*.XLS)")});
    dlg.selectFile(proposed);
    // Cancel or no selection returns an empty string, which callers must treat as "no export".
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return {};
    }
    return dlg.selectedFiles().constFirst();
}

QString TDMFrm::askPictureFileName(QWidget* parent, const QString& proposed) const {
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    ui::setIndonesianTexts(dlg);
    // Same flow as askExportFileName, with "BMP" as default suffix and bitmaps as the only filter.
    dlg.setDefaultSuffix(QStringLiteral("BMP"));
    dlg.setNameFilters({QStringLiteral("Bitmaps (*.bmp)")});
    dlg.selectFile(proposed);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return {};
    }
    return dlg.selectedFiles().constFirst();
}

bool TDMFrm::askGridFont(QWidget* parent, QFont& font) const {
    bool ok = false;
    // font is changed only when the dialog is accepted; on cancel it keeps the caller's value and
    // false is returned.
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (ok) {
        font = chosen;
    }
    return ok;
}

bool TDMFrm::launchFile(const QString& path) {
    // Opens the file with the program the desktop associates with it; false when that fails.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
