/*
 * Holds the data side and the window for menu types. There is a browse list of types, a master
 * dataset for one type, and a detail dataset of that type's menu rows, each row with four right
 * flags. The detail follows the master through its TIPE link, so the master must be open on a row
 * before the detail can show or insert rows. The window builds its input page over the master and
 * wires a button that rebuilds the detail rows from a flattened menu inside one transaction.
 */
#include "core/tipemenufrm.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/rights.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "ui/adminframe.h"
#include "ui/dbwidgets.h"

namespace core {

namespace {

// The trailing :porder is the name handed to RightsData below, together with the fixed fragment "
// order by tipe".
const char* const kBrowseSql = "select * from ivarto_db3.menu_tipe :porder";
const char* const kMasterSql = "select a.* from ivarto_db3.menu_tipe a where a.tipe=:tipe";
const char* const kDetailSql =
    "select a.* from ivarto_db3.menu_tipe_detail a where a.tipe=:tipe order by a.imenu";
const char* const kDeleteDetailSql = "delete from ivarto_db3.menu_tipe_detail where tipe=:tipe";

}  // namespace

TipeMenuData::TipeMenuData(db::Connection* connection, QObject* parent)
    : RightsData(connection, "porder", db::SqlFragment::fixed(" order by tipe"), parent) {
    QBrowse->setSql(QString::fromLatin1(kBrowseSql));
    QBrowse->addField(rightsField("TIPE", "TIPE", 16));
    QBrowse->addField(rightsField("KETERANGAN", "KETERANGAN", 50));

    QMaster->setSql(QString::fromLatin1(kMasterSql));
    QMaster->setUpdateTable(QStringLiteral("ivarto_db3.menu_tipe"), {QStringLiteral("TIPE")});
    db::FieldDef tipe = rightsField("TIPE", "Tipe", 16);
    tipe.size = 16;
    tipe.required = true;
    QMaster->addField(tipe);
    db::FieldDef ket = rightsField("KETERANGAN", "Keterangan", 50);
    ket.size = 255;
    QMaster->addField(ket);

    QDetail->setSql(QString::fromLatin1(kDetailSql));
    QDetail->setUpdateTable(QStringLiteral("ivarto_db3.menu_tipe_detail"),
                            {QStringLiteral("IMENU")});
    // Each new detail row gets IMENU from nextval on this sequence as soon as the row starts,
    // before anything is typed into it.
    QDetail->setKeySequence(QStringLiteral("IMENU"), QStringLiteral("ivarto_db3.no_register"));
    for (const char* name : {"IMENU", "TIPE", "NAMA_COMPONENT", "NAMA_MENU", "LVL"})
        QDetail->addField(rightsField(name, name));
    QDetail->addField(rightsField("HAK_BROWSE", "Lihat", 5));
    QDetail->addField(rightsField("HAK_INPUT", "Input", 5));
    QDetail->addField(rightsField("HAK_EXPORT", "Export", 5));
    QDetail->addField(rightsField("HAK_DESIGN", "Design", 5));
    // This is a display-only column computed per row from NAMA_MENU and LVL through
    // indentedCaption. It is never written back, because only data fields are saved.
    QDetail->addField(db::FieldDef::calculated(
        QStringLiteral("CNAMA_MENU"), QStringLiteral("NAMA MENU"), db::ColumnType::String,
        [](const db::Dataset& ds, int row) -> QVariant {
            return indentedCaption(ds.value(row, QStringLiteral("NAMA_MENU")).toString(),
                                   ds.value(row, QStringLiteral("LVL")).toInt());
        }));
    QDetail->field(QStringLiteral("CNAMA_MENU")).displayWidth = 45;
    // The detail's :tipe is bound from the master's current TIPE on every load. A new detail row
    // also copies that value into its own TIPE column.
    QDetail->setMaster(QMaster, {{QStringLiteral("TIPE"), QStringLiteral("tipe")}});
}

// Closing the master also closes an open detail, and reopening the master leaves a closed detail
// closed; that is why the detail is opened at the end. With no browse row, the master is opened
// with an empty tipe.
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

// Returns false with nothing changed when the master has no row or the user declines. A database
// failure is rethrown after the detail has been re-read.
bool TipeMenuData::buildMenu(const Question& ask, const std::vector<FlatMenuItem>& items) {
    saveMaster();
    if (!QMaster->isActive() || QMaster->rowCount() == 0)
        return false;
    const QString tipe = QMaster->value(QStringLiteral("TIPE")).toString();
    if (!QDetail->isActive())
        QDetail->open();
    // The user is asked only when rows already exist; an empty detail goes straight to building.
    if (QDetail->rowCount() > 0 && !ask(QStringLiteral("Detail sudah ada, hapus dan buat lagi ?")))
        return false;

    // The old rows go and the new ones come in one transaction: a failure keeps the old menu.
    try {
        db::Transaction tx(*connection_);
        connection_->run(QString::fromLatin1(kDeleteDetailSql),
                         {{QStringLiteral("tipe"), db::Param(tipe)}});
        // The detail is re-read inside the transaction, so it no longer holds the deleted rows
        // when new ones are appended.
        QDetail->refresh();
        for (const FlatMenuItem& item : items) {
            // Each append draws IMENU from the sequence and copies TIPE from the master. The post
            // then inserts the row within the same transaction.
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
        // By the time this runs, tx has already rolled back, because it was destroyed on leaving
        // the try block. The pending insert row is dropped, and the refresh shows the old rows
        // again.
        if (QDetail->state() == db::DatasetState::Insert)
            QDetail->cancel();
        QDetail->refresh();
        throw;
    }
    QDetail->refresh();
    return true;
}

}  // namespace core

TTipeMenuFrm::TTipeMenuFrm(db::Connection* connection, QWidget* parent)
    : TTipeMenuFrm(new core::TipeMenuData(connection), parent) {}

TTipeMenuFrm::TTipeMenuFrm(core::TipeMenuData* rights, QWidget* parent)
    : core::RightsWindow(rights, QStringLiteral("Tipe Menu"), QStringLiteral("TipeMenuFrm"),
                         {{QStringLiteral("TIPE"), QStringLiteral("TIPE"), 16},
                          {QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), 50}},
                         QStringLiteral("CNAMA_MENU"), parent),
      data_(rights) {
    // The window owns the data object, so both go away together.
    data_->setParent(this);

    // Input page: one type and its menu rows.
    auto* tipe = new ui::DbEdit(data_->QMaster, QStringLiteral("TIPE"), this);
    tipe->setMaxLength(16);
    auto* keterangan = new ui::DbEdit(data_->QMaster, QStringLiteral("KETERANGAN"), this);
    keterangan->setMaxLength(255);
    EdTipe = tipe;
    EdKeterangan = keterangan;
    frame_->addField(QStringLiteral("Tipe"), tipe);
    frame_->addField(QStringLiteral("Keterangan"), keterangan);
    for (ui::DbEdit* e : {tipe, keterangan})
        connect(e, &ui::DbEdit::editFailed, this, [this](const QString& m) { fail(m); });

    auto* buatMenu = addInputButton(QStringLiteral("&Buat Menu"), "BtnBuatMenu");
    ui::AdminFrame::setPicture(buatMenu, QStringLiteral("COPY.Bmp"));
    connect(buatMenu, &QPushButton::clicked, this, &TTipeMenuFrm::BtnBuatMenuClick);

    finish(EdTipe, {buatMenu});
}

void TTipeMenuFrm::BtnBuatMenuClick() {
    // Anything buildMenu throws is handled by runCommand with fail_; the boolean result is not
    // used here.
    core::runCommand(fail_, [&] { data_->buildMenu(ask_); });
}

TTipeMenuFrm* openTipeMenuFrm(const QString& rightsKey, QMdiArea* area) {
    // The QPointer becomes null once the window is destroyed, so a later call can create a new
    // window.
    static QPointer<TTipeMenuFrm> single;
    return core::openSingleRightsWindow(single, rightsKey, area);
}
