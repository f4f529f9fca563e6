/*
 * Builds the item master window around ItemData: a browse grid, and an input page with bound
 * edits, four classification pick rows, the ratio group, the flags and the component grid, plus
 * the print buttons. Widgets that are not bound to QMaster (the code label, the pick-row boxes and
 * labels, the enabling of the component grid) are refreshed by showItemState whenever QMaster
 * reloads, moves, changes a value or changes state. The pick rows number the lists 0 to 3 (group,
 * subgroup, brand, unit), and listOf, classList, reopenList, pickFrom and editList all share that
 * numbering. Printing renders through ItemData and previews the result.
 */
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "core/menudefinition.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/prompter.h"
#include "master/itemmaster.h"
#include "master/masterwidgets.h"
#include "master/masterwindows.h"
#include "report/output.h"
#include "ui/adminframe.h"
#include "ui/barcodelabel.h"
#include "ui/datagrid.h"
#include "ui/datasetmodel.h"
#include "ui/dbwidgets.h"
#include "ui/messages.h"
#include "ui/picklist.h"

namespace master {

namespace {

// The station is the first two characters of the menu caption once its accelerator is stripped.
// The constructor uses it both for the data and for the browse columns.
QString stationOf(const QString& caption) {
    return core::stripAccelerator(caption).left(2);
}

// Example: station "10" gives RASIO titled "Spring" plus RASIO2 titled "isi/Spring"; any other
// station gives only RASIO titled "isi/Spring". The ratio columns share the group name RASIO.
ui::GridColumns itemBrowseColumns(const QString& station) {
    const QString ratio = QStringLiteral("RASIO");
    ui::GridColumns columns{{QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 10},
                            {QStringLiteral("NO_PART"), QStringLiteral("NO PART"), 12},
                            {QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 40},
                            {QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 10},
                            {QStringLiteral("MIN_STOK"), QStringLiteral("MIN~STOK"), 8},
                            {QStringLiteral("LEAD_TIME"), QStringLiteral("LEAD~(Hari)"), 7}};
    // Softcone items have two ratios; the other stations show one, titled as its row.
    const bool two = station == QStringLiteral("10");
    ui::GridColumn first{QStringLiteral("RASIO"),
                         two ? QStringLiteral("Spring") : QStringLiteral("isi/Spring"), 10};
    first.group = ratio;
    columns << first;
    if (two) {
        ui::GridColumn second{QStringLiteral("RASIO2"), QStringLiteral("isi/Spring"), 10};
        second.group = ratio;
        columns << second;
    }
    return columns;
}

}  // namespace

// data_ starts as null and is then taken back with findChild, so this code depends on the ItemData
// handed to the base ending up among this window's children.
TOrganisasiItemFrm::TOrganisasiItemFrm(db::Connection* conn, const QString& caption,
                                       QWidget* parent)
    : MasterFrameWindow(new ItemData(conn, stationOf(caption)),
                        core::stripAccelerator(caption).toUpper(),
                        itemBrowseColumns(stationOf(caption)), parent),
      data_(nullptr) {
    captionText_ = core::stripAccelerator(caption);
    setObjectName(QStringLiteral("OrganisasiItemFrm"));
    setWindowTitle(QStringLiteral("Master ") + captionText_);
    data_ = findChild<ItemData*>();
    // The code question goes through the window's prompter. Its nullopt on Cancel makes ItemData
    // abort the save.
    data_->setAskCode([this](const QString& proposal) {
        return prompter().askText(QStringLiteral("Kode"), QStringLiteral("Kode : "), proposal);
    });
    db::Dataset* m = data_->QMaster;

    // The code of the shown item, large, above the pages.
    LKode = new QLabel(this);
    LKode->setObjectName(QStringLiteral("LKode"));
    QFont big = LKode->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    LKode->setFont(big);
    // The code label is placed directly above the page tabs, but only when the frame's layout is a
    // box layout.
    if (auto* outer = qobject_cast<QBoxLayout*>(frame_->layout()))
        outer->insertWidget(outer->indexOf(frame_->pages), LKode);
    EditCari = new QLineEdit(this);
    EditCari->setObjectName(QStringLiteral("EditCari"));
    frame_->addField(QStringLiteral("Cari Barang"), EditCari);
    // Enter in the search box loads the typed code on the input page and keeps focus in the box
    // for the next search.
    connect(EditCari, &QLineEdit::returnPressed, this, [this] {
        showInputPage();
        EditCari->setFocus();
    });

    // Every bound edit reports failed input through fail(). A length of 0 leaves the maximum
    // length alone.
    auto edit = [&](const char* fieldName, int length = 0) {
        auto* e = new ui::DbEdit(m, QString::fromLatin1(fieldName), this);
        if (length > 0)
            e->setMaxLength(length);
        e->setObjectName(QStringLiteral("Ed") + QString::fromLatin1(fieldName));
        connect(e, &ui::DbEdit::editFailed, this, [this](const QString& msg) { fail(msg); });
        return e;
    };
    frame_->addField(QStringLiteral("Nama Barang"), edit("NAMA_ITEM", 50));
    auto* diskripsi = boundTextBox(m, QStringLiteral("DISKRIPSI"), this);
    diskripsi->setObjectName(QStringLiteral("EdDiskripsi"));
    diskripsi->setMaximumHeight(60);
    frame_->addField(QStringLiteral("Diskripsi"), diskripsi);

    // The four pick lists: a clickable caption edits the list, the box picks from it and the
    // label beside it names the choice.
    auto pickRow = [this](const QString& text, QLabel*& name, QLineEdit*& box,
                          const std::function<void()>& drop,
                          const std::function<void()>& editRows) {
        // name and box are references to the member pointers, so each call fills LKelompok and
        // EdKelompok, or the matching pair.
        auto* captionButton = new QPushButton(text, this);
        captionButton->setFlat(true);
        // Example: "Sub Kelompok" gives the object name BtnMasterSubKelompok.
        captionButton->setObjectName(QStringLiteral("BtnMaster") + QString(text).remove(' '));
        connect(captionButton, &QPushButton::clicked, this, [this, editRows] { run(editRows); });
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        box = new QLineEdit(row);
        box->setReadOnly(true);
        box->setMaximumWidth(120);
        auto* down = new QPushButton(QStringLiteral("..."), row);
        down->setMaximumWidth(28);
        // Both buttons go through run(), so errors thrown by a pick or an edit are reported the
        // same way as the window's other failures.
        connect(down, &QPushButton::clicked, this, [this, drop] { run(drop); });
        name = new QLabel(row);
        h->addWidget(box);
        h->addWidget(down);
        h->addWidget(name, 1);
        return std::make_pair(captionButton, row);
    };
    auto* organisasi = new QGroupBox(QStringLiteral("Organisasi Brang"), this);
    auto* og = new QGridLayout(organisasi);
    int ogRow = 0;
    auto addPick = [&](QGridLayout* grid, int& r, const QString& text, QLabel*& name,
                       QLineEdit*& box, const std::function<void()>& drop,
                       const std::function<void()>& editList) {
        // Caption in column 0, row widgets in column 1. r advances, so consecutive calls stack
        // downwards.
        const auto [captionButton, row] = pickRow(text, name, box, drop, editList);
        grid->addWidget(captionButton, r, 0);
        grid->addWidget(row, r, 1);
        ++r;
    };
    addPick(
        og, ogRow, QStringLiteral("Kelompok"), LKelompok, EdKelompok, [this] { pickFrom(0); },
        [this] { editList(0); });
    addPick(
        og, ogRow, QStringLiteral("Sub Kelompok"), LSubKelompok, EdSubKelompok,
        [this] { pickFrom(1); }, [this] { editList(1); });
    addPick(
        og, ogRow, QStringLiteral("Merk/ Pabrik"), LMerk, EdMerk, [this] { pickFrom(2); },
        [this] { editList(2); });
    // The unit pick row sits in its own grid outside the group box and is added as a field of the
    // input page.
    auto* unitBox = new QWidget(this);
    auto* ug = new QGridLayout(unitBox);
    ug->setContentsMargins(0, 0, 0, 0);
    int ugRow = 0;
    addPick(
        ug, ugRow, QStringLiteral("Satuan"), LSatuan, EdSatuan, [this] { pickFrom(3); },
        [this] { editList(3); });
    frame_->addField(QString(), unitBox);
    auto* benang = new QWidget(this);
    auto* bl = new QHBoxLayout(benang);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(new QLabel(QStringLiteral("No. Benang"), benang));
    bl->addWidget(edit("NO_BENANG"));
    bl->addStretch(1);
    // Lead time and the yarn number beside it share one field row.
    frame_->addField(QStringLiteral("Lead Time (Hari)"), edit("LEAD_TIME"), benang);
    frame_->addField(QStringLiteral("Part Number"), edit("NO_PART", 50));

    // Ratios: the second row only for the softcone station.
    auto* rasio = new QGroupBox(QStringLiteral("Rasio"), this);
    auto* rg = new QGridLayout(rasio);
    // The same station test as the browse columns. With it, RASIO is titled "Spring" and RASIO2 is
    // shown; without it, RASIO2 is skipped and the rows close up, because r counts only the rows
    // shown.
    const bool two = data_->hasSecondRatio();
    struct RatioRow {
        QString title;
        const char* field;
        const char* unit;
        bool shown;
    };
    const RatioRow ratios[] = {
        {two ? QStringLiteral("Spring") : QStringLiteral("isi Spring"), "RASIO", "Kg/Pcs", true},
        {QStringLiteral("isi/Spring"), "RASIO2", "Kg/Pcs", two},
        {QStringLiteral("Cones"), "RASIO_CONES", "Kg/Pcs", true},
        {QStringLiteral("Pallet"), "RASIO_PALLET", "Kg/Pcs", true},
        {QStringLiteral("Panjang"), "RASIO3", "M/Kg", true}};
    int r = 0;
    for (const RatioRow& row : ratios) {
        if (!row.shown)
            continue;
        rg->addWidget(new QLabel(row.title, rasio), r, 0);
        rg->addWidget(edit(row.field), r, 1);
        rg->addWidget(new QLabel(QString::fromLatin1(row.unit), rasio), r, 2);
        ++r;
    }
    auto* checks = new QWidget(this);
    auto* cv = new QVBoxLayout(checks);
    cv->setContentsMargins(0, 0, 0, 0);
    CbResep = boundCheckBox(QStringLiteral("Punya Resep"), m, QStringLiteral("ISRESEP"), checks);
    CbResep->setObjectName(QStringLiteral("CbResep"));
    cv->addWidget(CbResep);
    cv->addWidget(boundCheckBox(QStringLiteral("Fixed (Stok Fisik Cocok)"), m,
                                QStringLiteral("ISFIXED"), checks));
    cv->addWidget(boundCheckBox(QStringLiteral("AKTIF"), m, QStringLiteral("ISJASA"), checks));
    auto* boxes = new QWidget(this);
    auto* bh = new QHBoxLayout(boxes);
    bh->setContentsMargins(0, 0, 0, 0);
    bh->addWidget(organisasi, 2);
    bh->addWidget(rasio, 1);
    bh->addWidget(checks, 1);
    // The three groups span all three columns of the next free row of the field grid, stretched
    // 2:1:1.
    frame_->fields->addWidget(boxes, frame_->fields->rowCount(), 0, 1, 3);

    // The components of a recipe item.
    ui::DataGrid* grid = frame_->inputGrid;
    grid->setDataset(data_->QDetail);
    grid->setColumns({{QStringLiteral("KD_ITEM2"), QStringLiteral("KODE"), 12},
                      {QStringLiteral("NAMA_BARANG"), QStringLiteral("NAMA BARANG"), 40, true},
                      {QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 10, true},
                      {QStringLiteral("QTY"), QStringLiteral("QTY"), 10}});
    connect(grid, &ui::DataGrid::editFailed, this, [this](const QString& msg) { fail(msg); });
    wireComponentPickList();
    // The pick-row boxes and labels are not bound to QMaster, so they follow it through these four
    // signals.
    auto showState = [this] { showItemState(); };
    connect(m, &db::Dataset::rowsReset, this, showState);
    connect(m, &db::Dataset::currentRowChanged, this, showState);
    connect(m, &db::Dataset::rowChanged, this, showState);
    connect(m, &db::Dataset::stateChanged, this, showState);

    // Browse page: labels or list, design and export.
    CbBarcode = new QCheckBox(QStringLiteral("Cetak dg. Barcode"), this);
    CbBarcode->setObjectName(QStringLiteral("CbBarcode"));
    auto* print2 = new QPushButton(QStringLiteral("&Print"), this);
    print2->setObjectName(QStringLiteral("BtnPrint2"));
    ui::AdminFrame::setPicture(print2, QStringLiteral("PRINT.Bmp"));
    frame_->browseButtons->addWidget(print2);
    frame_->browseButtons->addWidget(CbBarcode);
    connect(print2, &QPushButton::clicked, this, &TOrganisasiItemFrm::BtnPrint2Click);
    // Returning to the browse page empties the search box, so the next input page shows the browse
    // row's item.
    connect(frame_->pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == ui::AdminFrame::kBrowsePage)
            EditCari->clear();
    });
    finish(QStringLiteral("KD_ITEM"));
    addDesignButton(itemListColumns(), QStringLiteral("TOrganisasiItemFrm"));
    addExportButton();
    // Without input rights the component dataset is made read-only.
    if (!core::windowInputRight())
        data_->QDetail->setReadOnly(true);
}

// The labels and the subgroup text are read from ItemData, where they are kept, not from the
// record. With no current row the code boxes are emptied.
void TOrganisasiItemFrm::showItemState() {
    db::Dataset* m = data_->QMaster;
    const bool row = m->isActive() && m->currentRow() >= 0;
    LKode->setText(row ? m->value(QStringLiteral("KD_ITEM")).toString() : QString());
    const ItemData::Labels& l = data_->labels();
    LKelompok->setText(l.kelompok);
    LSubKelompok->setText(l.subKelompok);
    LMerk->setText(l.merk);
    LSatuan->setText(l.satuan);
    EdKelompok->setText(row ? m->value(QStringLiteral("KD_KEL")).toString() : QString());
    EdSubKelompok->setText(data_->subKelompokText());
    EdMerk->setText(row ? m->value(QStringLiteral("KD_MERK")).toString() : QString());
    EdSatuan->setText(row ? m->value(QStringLiteral("KD_SATUAN")).toString() : QString());
    // Stored components stay listed; they are entered only for a recipe item.
    frame_->inputGrid->setEnabled(data_->recipeEnabled());
}

namespace {

// Titles and grid columns of one classification list: title names the chooser and dialogTitle
// names the list editor.
struct ClassList {
    const char* title;
    const char* dialogTitle;
    ui::GridColumns columns;
};

// Any index outside 0 to 2 gives the unit list, as it does in listOf.
ClassList classList(int which) {
    switch (which) {
        case 0:
            return {"Kelompok",
                    "Master Kelompok",
                    {{QStringLiteral("KD_KEL"), QStringLiteral("KODE"), 8},
                     {QStringLiteral("NAMA_KELOMPOK"), QStringLiteral("NAMA KELOMPOK"), 30}}};
        case 1:
            return {
                "Sub Kelompok",
                "Master Kelompok",
                {{QStringLiteral("KD_SUB_KEL"), QStringLiteral("KODE"), 12},
                 {QStringLiteral("NAMA_SUB_KELOMPOK"), QStringLiteral("NAMA SUB KELOMPOK"), 30}}};
        case 2:
            return {"Merk/ Pabrik",
                    "Master Merk",
                    {{QStringLiteral("KD_MERK"), QStringLiteral("KODE"), 14},
                     {QStringLiteral("NAMA_MERK"), QStringLiteral("NAMA MERK"), 30}}};
        default:
            return {"Satuan",
                    "Satuan",
                    {{QStringLiteral("KD_SATUAN"), QStringLiteral("KODE"), 6},
                     {QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 14}}};
    }
}

}  // namespace

db::Dataset* TOrganisasiItemFrm::listOf(int which) const {
    return which == 0   ? data_->QKelompok
           : which == 1 ? data_->QSubKelompok
           : which == 2 ? data_->QMerk
                        : data_->QSatuan;
}

// The list reopened as the item's choices need it: subgroups of the chosen group, the units
// only when closed.
void TOrganisasiItemFrm::reopenList(int which) {
    // The unit list is opened only when it is closed. Groups and brands are re-read on each pick,
    // and subgroups follow the current item's group.
    db::Dataset* list = listOf(which);
    if (which == 1) {
        data_->reopenSubKelompok();
    } else if (which != 3 || !list->isActive()) {
        list->close();
        list->open();
    }
}

void TOrganisasiItemFrm::pickFrom(int which) {
    db::Dataset* m = data_->QMaster;
    // Nothing is picked without a current item or on a read-only item.
    if (!m->isActive() || m->currentRow() < 0 || m->isReadOnly())
        return;
    run([&] {
        reopenList(which);
        db::Dataset* list = listOf(which);
        int row = -1;
        // pickRow_, when set, stands in for the dialog and returns the chosen row directly. A
        // negative row means nothing was chosen.
        if (pickRow_) {
            row = pickRow_(list);
        } else {
            const ClassList c = classList(which);
            ui::PickListDialog dialog(list, c.columns, this);
            dialog.setWindowTitle(QString::fromLatin1(c.title));
            if (dialog.exec() == QDialog::Accepted)
                row = dialog.chosenRow();
        }
        if (row < 0)
            return;
        // The record is put into Edit before the choice, so the choose methods write to an
        // editable row.
        if (m->state() == db::DatasetState::Browse)
            m->edit();
        switch (which) {
            case 0:
                data_->chooseKelompok(row);
                break;
            case 1:
                data_->chooseSubKelompok(row);
                break;
            case 2:
                data_->chooseMerk(row);
                break;
            default:
                data_->chooseSatuan(row);
        }
    });
    // A subgroup choice changes only subKel_ and the labels, which raise no dataset signal, so the
    // boxes are refreshed here.
    showItemState();
}

// The list is always re-read before editing, the subgroups for the current item's group. It is
// made read-only without input rights.
void TOrganisasiItemFrm::editList(int which) {
    db::Dataset* list = listOf(which);
    if (which == 1)
        data_->reopenSubKelompok();
    else {
        list->close();
        list->open();
    }
    list->setReadOnly(!core::windowInputRight());
    const ClassList c = classList(which);
    QDialog dialog(this);
    dialog.setWindowTitle(QString::fromLatin1(c.dialogTitle));
    auto* layout = new QVBoxLayout(&dialog);
    auto* nav =
        new ui::Navigator(list,
                          ui::Navigator::Prior | ui::Navigator::Next | ui::Navigator::Cancel |
                              ui::Navigator::Insert | ui::Navigator::Post | ui::Navigator::Delete,
                          &dialog);
    // Deletes ask first. Navigator failures go to fail(), like the window's other errors.
    nav->setConfirmDelete(
        [&dialog] { return ui::askYesNo(&dialog, QStringLiteral("Hapus data ini ?")); });
    connect(nav, &ui::Navigator::failed, &dialog, [this](const QString& msg) { fail(msg); });
    layout->addWidget(nav);
    auto* grid = new ui::DataGrid(&dialog);
    grid->setDataset(list);
    grid->setColumns(c.columns);
    connect(grid, &ui::DataGrid::editFailed, &dialog, [this](const QString& msg) { fail(msg); });
    layout->addWidget(grid, 1);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(close, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(close);
    dialog.resize(520, 360);
    dialog.exec();
    // Closing with a row still being typed asks whether to drop it.
    const auto s = list->state();
    if ((s == db::DatasetState::Edit || s == db::DatasetState::Insert) &&
        !ui::askYesNo(this, QStringLiteral("Simpan perubahan ?")))
        list->cancel();
    else
        run([list] { list->post(); });
}

// The KD_ITEM2 cell gets an editor with a drop-down of the station's items. Choosing a row puts
// its code into the editor, and store passes it to the cell.
void TOrganisasiItemFrm::wireComponentPickList() {
    ui::CellEditor editor;
    editor.create = [this](QWidget* parent, const QModelIndex&) -> QWidget* {
        auto* e = new ui::PickListEdit(parent);
        connect(e, &ui::PickListEdit::dropDownRequested, this, [this, e] {
            db::Dataset* list = data_->QItem;
            ui::PickListDialog dialog(
                list,
                {{QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 40},
                 {QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 10},
                 {QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 10},
                 {QStringLiteral("LEAD_TIME"), QStringLiteral("LEAD"), 6}},
                this);
            dialog.setWindowTitle(QStringLiteral("KODE"));
            if (dialog.exec() == QDialog::Accepted && dialog.chosenRow() >= 0)
                e->setText(list->value(dialog.chosenRow(), QStringLiteral("KD_ITEM")).toString());
        });
        return e;
    };
    editor.load = [](QWidget* w, const QModelIndex& index) {
        static_cast<ui::PickListEdit*>(w)->setText(index.data(Qt::EditRole).toString());
    };
    editor.store = [](QWidget* w, ui::DatasetModel& model, const QModelIndex& index) {
        const QString text = static_cast<ui::PickListEdit*>(w)->text();
        // Unchanged text makes no setData call, so entering and leaving the cell does not write
        // the row.
        if (text != index.data(Qt::EditRole).toString())
            model.setData(index, text);
    };
    frame_->inputGrid->setCellEditor(QStringLiteral("KD_ITEM2"), editor);
}

void TOrganisasiItemFrm::showInputPage() {
    const auto s = data_->QMaster->state();
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        return;  // keep what is being typed
    // The box takes the code that showInput used, so an empty box shows the browse row's code
    // afterwards.
    run([&] { EditCari->setText(data_->showInput(EditCari->text())); });
    showItemState();
}

std::optional<report::RenderedReport> TOrganisasiItemFrm::renderList() const {
    // On the input page, printing gives the item sheet of the shown item. renderBrowse serves the
    // browse page.
    return data_->renderSheet(windowTitle().toUpper(), printStamp());
}

std::optional<report::RenderedReport> TOrganisasiItemFrm::renderBrowse() const {
    const QString title = windowTitle().toUpper();
    // The barcode check chooses between labels and the numbered list. listColumns gets the same
    // defaults that were handed to the design button.
    if (CbBarcode->isChecked())
        return data_->renderLabels(title, printStamp());
    return data_->renderList(title, printStamp(), listColumns(itemListColumns()));
}

void TOrganisasiItemFrm::BtnPrint2Click() {
    run([&] {
        // An unopened browse is refreshed first so the print has rows. An empty result still gives
        // the no-data message.
        if (!data_->QBrowse->isActive())
            BtnRefreshClick();
        const auto rendered = renderBrowse();
        if (!rendered) {
            tell(core::noDataMessage());
            return;
        }
        report::preview(*rendered, this, captionText_);
    });
}

void TOrganisasiItemFrm::closeEvent(QCloseEvent* event) {
    // The base decides whether the close goes ahead. The shared list is closed only when it does
    // and DMFrm exists.
    MasterFrameWindow::closeEvent(event);
    // The next reader of the shared item list sees the items added here.
    if (event->isAccepted() && DMFrm)
        DMFrm->QItemAll->close();
}

void openOrganisasiItemFrm(const QString& rightsKey, const QString& caption) {
    // Rights are prepared before the window is built, because the constructor reads
    // windowInputRight. Sizing comes after showing.
    core::prepareWindowRights(rightsKey);
    auto* window = new TOrganisasiItemFrm(core::sessionConnection(), caption);
    core::showChild(window);
    core::sizeRightsWindow(window);
}

}  // namespace master
