/*
 * Backs a window of four tabs over item data: two read-only lists, an editable grouping table with
 * its result list beside it, and a summary list. InfoSemuaItem owns the datasets; most of their
 * SQL carries a :vorder placeholder, which orderBy replaces so that a click on a column title
 * reorders the server's list. TInfoSemuaItemFrm builds the grids, opens the first two tabs' data
 * on first show and the others when their tab is chosen, and runs database calls through run so
 * failures reach the prompter. Saving a grouping row reopens the result list, and deleting one is
 * refused.
 */
#include "reports/infosemuaitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "core/rightswindow.h"
#include "db/dataset.h"
#include "db/error.h"
#include "ui/datagrid.h"
#include "ui/datasetmodel.h"
#include "ui/picklist.h"

namespace reports {

namespace {

// Builds a plain data field from a Latin-1 name and label and sets its size, which is 0 when none
// is given.
db::FieldDef field(const char* name, const char* label, int size = 0) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromLatin1(label));
    f.size = size;
    return f;
}

// Each dataset built here is read-only, has the given parent and carries the given name and SQL;
// it is not opened yet.
db::Dataset* list(db::Connection* c, QObject* parent, const char* name, const char* sql) {
    auto* ds = new db::Dataset(c, parent);
    ds->setObjectName(QString::fromLatin1(name));
    ds->setSql(QString::fromLatin1(sql));
    ds->setReadOnly(true);
    return ds;
}

// Closing before opening forces a fresh query even when the dataset is already open, so its grid
// shows the current server rows.
void reopen(db::Dataset* ds) {
    ds->close();
    ds->open();
}

// Grid column helper. Columns are read-only unless readOnly is false, and group names the caption
// drawn over them.
ui::GridColumn col(const char* f, const char* title, int width, const char* group = "",
                   bool readOnly = true) {
    ui::GridColumn c{QString::fromLatin1(f), QString::fromLatin1(title), width, readOnly};
    c.group = QString::fromLatin1(group);
    return c;
}

}  // namespace

InfoSemuaItem::InfoSemuaItem(db::Connection* c, db::Dataset* itemNames, QObject* parent)
    : QObject(parent),
      QItemProduksi(
          list(c, this, "QItemProduksi", "select * from ivarto_db3.vitem_produksi :vorder")),
      QKonversi(
          list(c, this, "QKonversi", "select * from ivarto_db3.vkonversi_item_nama t :vorder")),
      QKelompok(new db::Dataset(c, this)),
      QHasil(list(c, this, "QHasil", "select * from ivarto_db3.vkonversi_item_benang30 t :vorder")),
      QRekap(list(c, this, "QRekap",
                  "select * from ivarto_db3.vkonversi_item_benang30_kel t :vorder")),
      QItem30(list(c, this, "QItem30",
                   "select t.kd_item,t.kd_sub_kel,t.nama_item,t.rasio from ivarto_db3.item t "
                   "where t.kd_jns_item='30' order by t.kd_item")),
      QItemBenang(list(c, this, "QItemBenang",
                       "select t.kd_item,t.kd_sub_kel,t.nama_item,t.rasio from ivarto_db3.item t "
                       "where t.kd_jns_item='30' and isjasa='1' order by t.kd_item")),
      itemNames_(itemNames) {
    // Every :vorder placeholder gets a value before the first open. Two lists start with a fixed
    // order; the other two get an empty SqlFragment.
    QItemProduksi->setSubstitution(QStringLiteral("vorder"),
                                   db::SqlFragment::fixed(" order by kode_10"));
    QRekap->setSubstitution(QStringLiteral("vorder"),
                            db::SqlFragment::fixed(" order by t.kd_sub_kel"));
    QKonversi->setSubstitution(QStringLiteral("vorder"), db::SqlFragment());
    QHasil->setSubstitution(QStringLiteral("vorder"), db::SqlFragment());

    // The only editable dataset. It writes back to the grouping table, with CTID, which its select
    // returns, as the key.
    QKelompok->setObjectName(QStringLiteral("QKelompok"));
    QKelompok->setSql(
        QStringLiteral("select t.kd_item30, t.kd_item_benang, t.ctid from "
                       "ivarto_db3.konversi_kel_benang t :vorder"));
    QKelompok->setSubstitution(QStringLiteral("vorder"), db::SqlFragment());
    QKelompok->setUpdateTable(QStringLiteral("ivarto_db3.konversi_kel_benang"),
                              {QStringLiteral("CTID")});
    // KD_ITEM30 is marked required, KD_ITEM_BENANG is not; both are 20-character code fields.
    db::FieldDef k30 = field("KD_ITEM30", "KODE", 20);
    k30.required = true;
    QKelompok->addField(k30);
    QKelompok->addField(field("KD_ITEM_BENANG", "KODE", 20));
    // Each code field gets a read-only name field that is looked up in itemNames_ by KD_ITEM.
    // Without itemNames_, no name fields are added.
    if (itemNames_) {
        db::FieldDef n30 = db::FieldDef::lookup(
            QStringLiteral("NM_ITEM30"), QStringLiteral("NAMA"), itemNames_,
            QStringLiteral("KD_ITEM"), QStringLiteral("NAMA_ITEM"), QStringLiteral("KD_ITEM30"));
        n30.readOnly = true;
        QKelompok->addField(n30);
        db::FieldDef nb =
            db::FieldDef::lookup(QStringLiteral("NM_ITEM_BENANG"), QStringLiteral("NAMA"),
                                 itemNames_, QStringLiteral("KD_ITEM"), QStringLiteral("NAMA_ITEM"),
                                 QStringLiteral("KD_ITEM_BENANG"));
        nb.readOnly = true;
        QKelompok->addField(nb);
    }
    // Each saved grouping shows at once in the result beside it.
    QKelompok->afterPost += [this](db::Dataset&) { reopen(QHasil); };
    // Throwing in beforeDelete stops every delete of a grouping row and carries the refusal text
    // as the error.
    QKelompok->beforeDelete += [](db::Dataset&) { throw db::CheckFailed(deleteRefusal()); };
}

void InfoSemuaItem::openFirstTabs() {
    reopen(QItemProduksi);
    reopen(QKonversi);
}

void InfoSemuaItem::openGrouping() {
    // itemNames_ is opened first because the name lookups read from it.
    if (itemNames_ && !itemNames_->isActive())
        itemNames_->open();
    if (QKelompok->state() == db::DatasetState::Edit ||
        QKelompok->state() == db::DatasetState::Insert)
        return;  // an edit in progress stays
    // The result list is reopened together with the groupings so both sides show the same server
    // state.
    reopen(QKelompok);
    reopen(QHasil);
}

void InfoSemuaItem::openSummary() {
    reopen(QRekap);
}

void InfoSemuaItem::orderBy(db::Dataset* ds, const QString& column) {
    const int index = ds->fieldIndex(column);
    if (index < 0 || ds->fields().at(index).kind != db::FieldKind::Data)
        return;  // names looked up here cannot order the server's list
    // checkBrowse runs before the close, so the dataset is closed from browse state. When it
    // throws, the caller's run reports it and the current order stays.
    ds->checkBrowse();
    // The order fragment is built from the column and the dataset's field names, set while the
    // dataset is closed, and applied by the reopen.
    const db::SqlFragment order = db::SqlFragment::orderBy(column, ds->fieldNames());
    ds->close();
    ds->setSubstitution(QStringLiteral("vorder"), order);
    ds->open();
}

QString InfoSemuaItem::deleteRefusal() {
    return QStringLiteral("Maaf, pengelompokan tidak bisa dihapus disini !");
}

// --- Window ---

TInfoSemuaItemFrm::TInfoSemuaItemFrm(QWidget* parent)
    : QWidget(parent),
      data_(new InfoSemuaItem(core::sessionConnection(), DMFrm ? DMFrm->QItemAll : nullptr, this)),
      ownPrompter_(std::make_unique<documents::DialogPrompter>(this)),
      prompter_(ownPrompter_.get()) {
    setObjectName(QStringLiteral("InfoSemuaItemFrm"));
    setWindowTitle(QStringLiteral("Info Semua Item"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("INFO SEMUA ITEM"), this);
    QFont hf = header->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 4);
    header->setFont(hf);
    layout->addWidget(header);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_, 1);

    // Every grid gets three title lines, row selection and no editing. A title click reorders that
    // grid's own dataset through orderBy, with window updates paused during the reload.
    auto makeGrid = [this](QWidget* owner, db::Dataset* ds, const ui::GridColumns& cols) {
        auto* g = new ui::DataGrid(owner);
        g->setDataset(ds);
        g->setTitleLines(3);
        g->setColumns(cols);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(g, &ui::DataGrid::titleClicked, this, [this, ds](const QString& f) {
            setUpdatesEnabled(false);
            run([&] { data_->orderBy(ds, f); });
            setUpdatesEnabled(true);
        });
        return g;
    };
    ui::GridColumns items;
    // Four station groups. Column names are built from the station code: for example, code 21
    // gives KODE_21, KD_SUB_KEL_21 and NAMA_ITEM_21 under the caption CELUP.
    const char* stations[][2] = {
        {"10", "SOFTCONES"}, {"21", "CELUP"}, {"22", "PENGERINGAN"}, {"30", "GUDANG WARNA"}};
    for (const auto& s : stations) {
        const QByteArray n(s[0]);
        const QString group = QString::fromLatin1(s[1]);
        ui::GridColumn kode{QStringLiteral("KODE_") + QLatin1String(n), QStringLiteral("Kode"), 10,
                            true};
        ui::GridColumn sub{QStringLiteral("KD_SUB_KEL_") + QLatin1String(n),
                           QStringLiteral("Sub~Kelompok"), 8, true};
        ui::GridColumn nama{QStringLiteral("NAMA_ITEM_") + QLatin1String(n),
                            QStringLiteral("Nama Item"), 24, true};
        for (ui::GridColumn* c : {&kode, &sub, &nama}) c->group = group;
        items << kode << sub << nama;
    }
    tabs_->addTab(makeGrid(tabs_, data_->QItemProduksi, items), QStringLiteral("Item KALIMBO"));

    ui::GridColumns konversi{col("KD_ITEM1", "Kode Item", 10, "KALIMBO"),
                             col("KD_SUB_KEL", "Sub~Kelompok", 8, "KALIMBO"),
                             col("NAMA_ITEM1", "Nama Item", 24, "KALIMBO")};
    // Numbers 2 to 4 repeat the same three fields with a numeric suffix. For example, i = 3 gives
    // KD_ITEM3, BENANG3 and NAMA_ITEM3, all under one caption.
    for (int i = 2; i <= 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        for (auto [f, t, w] :
             {std::tuple{"KD_ITEM", "Kode Item", 10}, std::tuple{"BENANG", "Benang", 14},
              std::tuple{"NAMA_ITEM", "Nama Item", 24}}) {
            ui::GridColumn c{QLatin1String(f) + QLatin1String(n),
                             QLatin1String(t) + QLatin1String(n), w, true};
            c.group = QStringLiteral("PURCHASING");
            konversi << c;
        }
    }
    tabs_->addTab(makeGrid(tabs_, data_->QKonversi, konversi), QStringLiteral("Konversi Item"));

    auto* grouping = new QWidget(tabs_);
    auto* gLayout = new QVBoxLayout(grouping);
    auto* nav = new QHBoxLayout;
    auto* batal = new QPushButton(QStringLiteral("Batal"), grouping);
    auto* tambah = new QPushButton(QStringLiteral("Tambah"), grouping);
    auto* simpan = new QPushButton(QStringLiteral("Simpan"), grouping);
    for (QPushButton* b : {batal, tambah, simpan}) nav->addWidget(b);
    nav->addStretch();
    gLayout->addLayout(nav);
    auto* split = new QSplitter(grouping);
    // The grouping grid is the only editable one. Its code columns pass readOnly false, and the
    // two lines below override the selection and edit triggers that makeGrid set.
    gridKelompok_ = makeGrid(split, data_->QKelompok,
                             {col("KD_ITEM30", "KODE", 10, "ITEM BENANG", false),
                              col("NM_ITEM30", "NAMA", 24, "ITEM BENANG"),
                              col("KD_ITEM_BENANG", "KODE", 10, "KELOMPOK BENANG", false),
                              col("NM_ITEM_BENANG", "NAMA", 24, "KELOMPOK BENANG")});
    gridKelompok_->setSelectionBehavior(QAbstractItemView::SelectItems);
    gridKelompok_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Cell edits do not post the row by themselves; the save button's checkBrowse is the explicit
    // save.
    gridKelompok_->datasetModel()->setPostOnEdit(false);
    auto* hasil = makeGrid(
        split, data_->QHasil,
        {col("KD_ITEM", "KD ITEM GW", 10), col("KD_ITEM30", "KD ITEM", 10, "ITEM BENANG"),
         col("KD_SUB_KEL30", "JENIS BENANG~(KD SUB KEL)", 10, "ITEM BENANG"),
         col("NAMA_ITEM30", "NAMA", 22, "ITEM BENANG"), col("RASIO30", "RASIO", 6, "ITEM BENANG"),
         col("KD_ITEM_BENANG", "KD ITEM", 10, "KELOMPOK BENANG"),
         col("KD_SUB_KEL", "JENIS BENANG~(KD SUB KEL)", 10, "KELOMPOK BENANG"),
         col("NAMA_ITEM", "NAMA ITEM", 22, "KELOMPOK BENANG"),
         col("RASIO", "RASIO", 6, "KELOMPOK BENANG")});
    split->addWidget(gridKelompok_);
    split->addWidget(hasil);
    gLayout->addWidget(split, 1);
    tabs_->addTab(grouping, QStringLiteral("Pengelompokan Item Benang"));
    tabs_->addTab(makeGrid(tabs_, data_->QRekap,
                           {col("KD_ITEM_BENANG", "KD ITEM BENANG", 12),
                            col("KD_SUB_KEL", "JENIS BENANG~(KD SUB KEL)", 12),
                            col("NAMA_ITEM", "NAMA ITEM", 30), col("RASIO", "RASIO", 8)}),
                  QStringLiteral("Rekap Kelompok Benang"));

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    connect(batal, &QPushButton::clicked, this, &TInfoSemuaItemFrm::BtnBatalClick);
    connect(tambah, &QPushButton::clicked, this, &TInfoSemuaItemFrm::BtnTambahClick);
    connect(simpan, &QPushButton::clicked, this, &TInfoSemuaItemFrm::BtnSimpanClick);
    // Edit failures in the grouping grid are shown as warnings through the current prompter.
    connect(gridKelompok_, &ui::DataGrid::editFailed, this,
            [this](const QString& m) { prompter_->warn(m); });
    // Tab changes load the later tabs' data on demand.
    connect(tabs_, &QTabWidget::currentChanged, this, &TInfoSemuaItemFrm::pageShown);
    // The two code columns get pick lists: the item code list for KD_ITEM30 and the narrower
    // service-item list for KD_ITEM_BENANG.
    wirePickList(QStringLiteral("KD_ITEM30"), data_->QItem30);
    wirePickList(QStringLiteral("KD_ITEM_BENANG"), data_->QItemBenang);
    resize(1100, 600);
}

// A null prompter falls back to the window's own dialog prompter, so prompter_ is never null.
void TInfoSemuaItemFrm::setPrompter(documents::Prompter* prompter) {
    prompter_ = prompter ? prompter : ownPrompter_.get();
}

// Returns what guarded returns, which callers such as the pick list use to stop after a failure.
bool TInfoSemuaItemFrm::run(const std::function<void()>& command) {
    return documents::guarded(*prompter_, command);
}

// The first two tabs' data is opened only on the first show; later shows keep whatever is loaded.
void TInfoSemuaItemFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    run([this] { data_->openFirstTabs(); });
}

// Indexes follow the addTab order in the constructor: 2 is the grouping tab and 3 the summary.
// Tabs 0 and 1 were opened on first show. Reordering the tabs means changing these numbers too.
void TInfoSemuaItemFrm::pageShown(int index) {
    if (index == 2)
        run([this] { data_->openGrouping(); });
    else if (index == 3)
        run([this] { data_->openSummary(); });
}

// Opens the grouping data if its tab was never shown, settles any pending row, then appends a new
// row. Focus moves to the grid even when run failed.
void TInfoSemuaItemFrm::BtnTambahClick() {
    run([this] {
        if (!data_->QKelompok->isActive())
            data_->openGrouping();
        data_->QKelompok->checkBrowse();
        data_->QKelompok->append();
    });
    gridKelompok_->setFocus();
}

void TInfoSemuaItemFrm::BtnSimpanClick() {
    // Settles the edited or inserted grouping row through checkBrowse; the afterPost handler then
    // reopens the result list.
    run([this] { data_->QKelompok->checkBrowse(); });
}

// Cancel acts only on a row being edited or inserted; in browse state it does nothing.
void TInfoSemuaItemFrm::BtnBatalClick() {
    const db::DatasetState s = data_->QKelompok->state();
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        data_->QKelompok->cancel();
}

// Replaces one code column's cell editor with a pick-list edit. Its drop-down reopens items, lets
// the user choose a row, and puts that row's KD_ITEM into the edit.
void TInfoSemuaItemFrm::wirePickList(const QString& fieldName, db::Dataset* items) {
    ui::CellEditor editor;
    editor.create = [this, items](QWidget* parent, const QModelIndex&) -> QWidget* {
        auto* edit = new ui::PickListEdit(parent);
        connect(edit, &ui::PickListEdit::dropDownRequested, this, [this, edit, items] {
            // The list as it stands now.
            if (!run([items] { reopen(items); }))
                return;
            ui::PickListDialog dialog(
                items,
                {{QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 30},
                 {QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 10},
                 {QStringLiteral("KD_SUB_KEL"), QStringLiteral("JENIS BENANG"), 10},
                 {QStringLiteral("RASIO"), QStringLiteral("RASIO"), 6}},
                this);
            // The text changes only when the dialog is accepted with a chosen row.
            if (dialog.exec() == QDialog::Accepted && dialog.chosenRow() >= 0)
                edit->setText(
                    items->value(dialog.chosenRow(), QStringLiteral("KD_ITEM")).toString());
        });
        return edit;
    };
    editor.load = [](QWidget* w, const QModelIndex& index) {
        // The editor starts from the cell's edit value.
        static_cast<ui::PickListEdit*>(w)->setText(index.data(Qt::EditRole).toString());
    };
    // The model is written only when the text changed, so an untouched cell makes no setData call.
    editor.store = [](QWidget* w, ui::DatasetModel& model, const QModelIndex& index) {
        const QString text = static_cast<ui::PickListEdit*>(w)->text();
        if (text != index.data(Qt::EditRole).toString())
            model.setData(index, text);
    };
    gridKelompok_->setCellEditor(fieldName, editor);
}

// One window at a time. The QPointer becomes null when the window is deleted, so a destroyed
// window is made anew and a live one is shown again.
void openInfoSemuaItemFrm() {
    static QPointer<TInfoSemuaItemFrm> single;
    if (single) {
        core::showAgain(single, core::mdiArea());
        return;
    }
    single = new TInfoSemuaItemFrm;
    core::showChild(single);
}

}  // namespace reports
