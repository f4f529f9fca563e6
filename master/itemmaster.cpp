/*
 * Sets up, for one station code, the SQL, update tables and fields of the browse list, the item
 * record, its components and the group, subgroup, brand and unit lists, and ties them together
 * with dataset event handlers. showInput loads an item and everything that hangs on its code. The
 * choose methods copy a pick-list row into the item and its Labels, and rebuildDescription then
 * derives DISKRIPSI from those labels and the name. The subgroup code lives in subKel_ rather than
 * in the record until beforePost writes it, so every path that loads, creates or changes an item
 * also sets or clears subKel_. The render methods lay out reports from the browse rows or from the
 * shown item.
 */
#include "master/itemmaster.h"

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/outputcontroller.h"
#include "report/listreport.h"

namespace master {

namespace {

// A data field with the given length and required flag. The defaults suit the numeric columns,
// which the constructor adds without a size.
db::FieldDef field(const char* name, const char* label, int size = 0, bool required = false) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromLatin1(label));
    f.size = size;
    f.required = required;
    return f;
}

// Reads a column of a given row, not of the current one, as text. The pick lists pass the row the
// user chose.
QString text(const db::Dataset& ds, int row, const char* name) {
    return ds.value(row, QString::fromLatin1(name)).toString();
}

// True only for an open dataset standing on a row. It guards every read and write of the current
// row, because a closed or empty dataset has no current row (index -1).
bool hasRow(const db::Dataset& ds) {
    return ds.isActive() && ds.currentRow() >= 0;
}

// Close then open re-runs the query with the current parameters, so parameters set beforehand take
// effect.
void reopen(db::Dataset* ds) {
    ds->close();
    ds->open();
}

// Height in millimetres of one text line in every band built here. The title height, the page
// footer height and the sheet's line spacing are all sums of it.
constexpr double kRowMm = 4.5;

// The title band of the item prints: the report name and the printing user.
void addTitle(report::ReportDef& def, const QString& title, const QString& printStamp) {
    const double width = def.page.printableWidthMm();
    report::Element name;
    name.text = title;
    name.rectMm = QRectF(0, 0, width, 7.0);
    name.font = name.font.sized(12).withBold();
    name.align = report::Align::Center;
    def.title.add(name);
    report::Element stamp;
    stamp.text = printStamp;
    // The stamp fills the right half of the width, just below the 7 mm name.
    stamp.rectMm = QRectF(width * 0.5, 7.5, width * 0.5, kRowMm);
    stamp.font = stamp.font.withItalic();
    stamp.align = report::Align::Right;
    def.title.add(stamp);
    // Example: 7.5 + 4.5 + 3.0 gives a title band of 15 mm, which leaves 3 mm below the stamp.
    def.title.heightMm = 7.5 + kRowMm + 3.0;
    report::Element page;
    // The page number goes into the page footer band, formatted with the same thousands pattern as
    // the counts.
    page.kind = report::Element::Kind::PageNumber;
    page.text = QStringLiteral("Hal : ");
    page.pattern = QStringLiteral("#,#");
    page.rectMm = QRectF(0, 1.0, width, kRowMm);
    page.align = report::Align::Right;
    def.pageFooter.add(page);
    def.pageFooter.heightMm = kRowMm + 1.0;
}

// A data-bound element: text holds the column name whose value is printed, formatted by pattern
// when one is given.
report::Element fieldAt(const char* name, QRectF rect, const QString& pattern = {},
                        report::Align align = report::Align::Left) {
    report::Element e;
    e.kind = report::Element::Kind::Field;
    e.text = QString::fromLatin1(name);
    e.rectMm = rect;
    e.pattern = pattern;
    e.align = align;
    return e;
}

// Because barcodeValueKind is Field, the bars encode the value of the named column, not the
// literal text.
report::Element barcodeAt(const char* name, QRectF rect, report::Symbology symbology) {
    report::Element e;
    e.kind = report::Element::Kind::Barcode;
    e.barcodeValueKind = report::Element::Kind::Field;
    e.symbology = symbology;
    e.text = QString::fromLatin1(name);
    e.rectMm = rect;
    return e;
}

// The running number restarting at 1 for each print.
report::Element numberAt(QRectF rect) {
    report::Element e;
    e.kind = report::Element::Kind::Variable;
    e.text = QStringLiteral("NO");
    e.pattern = QStringLiteral("#,#");
    e.rectMm = rect;
    e.align = report::Align::Right;
    return e;
}

// The Count variable named NO that numberAt prints. Its reset is per report, so the count runs on
// across pages and label columns.
report::Variable runningNumber() {
    report::Variable v;
    v.name = QStringLiteral("NO");
    v.kind = report::Variable::Kind::Count;
    v.reset = report::Variable::Reset::Report;
    return v;
}

}  // namespace

// The default columns of the printed list. renderList falls back to them when it is given no
// columns, and the window hands them to the design button.
QList<report::ListColumn> itemListColumns() {
    return {report::listColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 20.0),
            report::listColumn(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM 6"), 80.0),
            report::listColumn(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 20.0),
            report::listColumn(QStringLiteral("MIN_STOK"), QStringLiteral("MIN STOK"), 18.0,
                               report::Align::Right, QStringLiteral("#,#")),
            report::listColumn(QStringLiteral("LEAD_TIME"), QStringLiteral("LEAD TIME"), 18.0,
                               report::Align::Right, QStringLiteral("#,#"))};
}

// Every dataset is created with this object as parent, so they live as long as it does. station_
// is bound as kd_jns_item in the browse, component pick list and group queries, so each of those
// lists shows only this station.
ItemData::ItemData(db::Connection* connection, const QString& station, QObject* parent)
    : RightsData(connection, "porder", db::SqlFragment(), parent),
      QKelompok(new db::Dataset(connection, this)),
      QSubKelompok(new db::Dataset(connection, this)),
      QMerk(new db::Dataset(connection, this)),
      QSatuan(new db::Dataset(connection, this)),
      QItem(new db::Dataset(connection, this)),
      QKomponen(new db::Dataset(connection, this)),
      station_(station) {
    // The :porder placeholder after the where clause has the same name that is handed to
    // RightsData above.
    QBrowse->setSql(QStringLiteral(
        "select * from ivarto_db3.vitemall2 where kd_jns_item=:kd_jns_item  :porder"));
    QBrowse->setParam(QStringLiteral("kd_jns_item"), station_);
    QBrowse->addField(field("KD_ITEM", "KODE"));
    QBrowse->addField(field("NO_PART", "NO PART"));
    QBrowse->addField(field("NAMA_ITEM", "NAMA ITEM"));
    QBrowse->addField(field("SATUAN", "SATUAN"));
    QBrowse->addField(field("MIN_STOK", "MIN~STOK"));
    QBrowse->addField(field("LEAD_TIME", "LEAD~(Hari)"));
    QBrowse->addField(field("RASIO", "Spring"));
    QBrowse->addField(field("RASIO2", "isi/Spring"));
    QBrowse->addField(field("NAMA_KELOMPOK", "NAMA_KELOMPOK"));
    QBrowse->addField(field("NAMA_SUB_KELOMPOK", "NAMA_SUB_KELOMPOK"));
    QBrowse->addField(field("NAMA_MERK", "NAMA_MERK"));

    // QMaster holds the item whose code is bound as kd_item. Edits are written back to item, keyed
    // by KD_ITEM.
    QMaster->setSql(QStringLiteral("select a.* from ivarto_db3.item a where a.kd_item=:kd_item"));
    QMaster->setUpdateTable(QStringLiteral("ivarto_db3.item"), {QStringLiteral("KD_ITEM")});
    QMaster->addField(field("KD_ITEM", "Kode", 50));
    QMaster->addField(field("KD_JNS_ITEM", "Jenis", 6, true));
    QMaster->addField(field("NAMA_ITEM", "Nama Barang", 50, true));
    QMaster->addField(field("DISKRIPSI", "Diskripsi", 255));
    QMaster->addField(field("KD_SATUAN", "Satuan", 2, true));
    QMaster->addField(field("LEAD_TIME", "Lead Time (Hari)"));
    QMaster->addField(field("NO_PART", "Part Number", 50));
    QMaster->addField(field("KD_KEL", "Kelompok", 6, true));
    QMaster->addField(field("KD_SUB_KEL", "Sub Kelompok", 12, true));
    QMaster->addField(field("KD_MERK", "Merk/ Pabrik", 50));
    QMaster->addField(field("NO_BENANG", "No. Benang"));
    QMaster->addField(field("ISRESEP", "Punya Resep", 1));
    QMaster->addField(field("ISFIXED", "Fixed (Stok Fisik Cocok)", 1, true));
    QMaster->addField(field("ISJASA", "AKTIF", 1));
    QMaster->addField(field("RASIO", "Rasio"));
    QMaster->addField(field("RASIO2", "isi/Spring"));
    QMaster->addField(field("RASIO_CONES", "Cones"));
    QMaster->addField(field("RASIO_PALLET", "Pallet"));
    QMaster->addField(field("RASIO3", "Panjang"));
    QMaster->addField(field("MIN_STOK", "Min. Stok", 0, true));

    QDetail->setSql(
        QStringLiteral("select a.* from ivarto_db3.item_detail a where a.kd_item=:kd_item"));
    QDetail->setUpdateTable(QStringLiteral("ivarto_db3.item_detail"),
                            {QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM2")});
    QDetail->addField(field("KD_ITEM", "KD_ITEM", 50));
    // KD_ITEM links a component to its parent item and is filled by onNewRecord, so it stays out
    // of the grid.
    QDetail->field(QStringLiteral("KD_ITEM")).visible = false;
    QDetail->addField(field("KD_ITEM2", "KODE", 50, true));
    QDetail->addField(field("QTY", "QTY"));
    // A read-only list of the station's items, used by the drop-down of the component code cell.
    QItem->setSql(
        QStringLiteral("select a.* from ivarto_db3.vitemall a where a.kd_jns_item=:kd_jns_item"));
    QItem->setParam(QStringLiteral("kd_jns_item"), station_);
    QItem->setReadOnly(true);
    // Name and unit of the components, whatever their station (a sarong's components are
    // coloured yarn), re-read with the components.
    QKomponen->setSql(QStringLiteral(
        "select a.kd_item, a.nama_item, a.satuan from ivarto_db3.vitemall a where a.kd_item in "
        "(select d.kd_item2 from ivarto_db3.item_detail d where d.kd_item=:kd_item)"));
    QKomponen->setReadOnly(true);
    // Name and unit are found by matching KD_ITEM2 against QKomponen's KD_ITEM. A component just
    // typed shows no name until QKomponen is re-read, which afterPost does.
    QDetail->addField(db::FieldDef::lookup(
        QStringLiteral("NAMA_BARANG"), QStringLiteral("NAMA BARANG"), QKomponen,
        QStringLiteral("KD_ITEM"), QStringLiteral("NAMA_ITEM"), QStringLiteral("KD_ITEM2")));
    QDetail->addField(db::FieldDef::lookup(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"),
                                           QKomponen, QStringLiteral("KD_ITEM"),
                                           QStringLiteral("SATUAN"), QStringLiteral("KD_ITEM2")));
    QDetail->afterPost += [this](db::Dataset&) { reopen(QKomponen); };
    // New component rows take the code of the shown item. Without a current item the value is left
    // empty, and beforeInsert refuses that case anyway.
    QDetail->onNewRecord += [this](db::Dataset& ds) {
        if (hasRow(*QMaster))
            ds.setValue(QStringLiteral("KD_ITEM"), QMaster->value(QStringLiteral("KD_ITEM")));
    };
    // Components belong to a saved item.
    QDetail->beforeInsert += [this](db::Dataset&) {
        // Insert state means the item has not been posted yet, so its code does not exist in the
        // item table.
        if (!hasRow(*QMaster) || QMaster->state() == db::DatasetState::Insert)
            throw db::CheckFailed(QStringLiteral("Simpan data barang dulu !"));
    };

    QKelompok->setSql(
        QStringLiteral("select a.* from ivarto_db3.kelompok a where a.kd_jns_item=:kd_jns_item "
                       "order by a.nama_kelompok"));
    QKelompok->setParam(QStringLiteral("kd_jns_item"), station_);
    QKelompok->setUpdateTable(QStringLiteral("ivarto_db3.kelompok"),
                              {QStringLiteral("KD_KEL"), QStringLiteral("KD_JNS_ITEM")});
    QKelompok->addField(field("KD_KEL", "KODE", 6, true));
    QKelompok->addField(field("NAMA_KELOMPOK", "NAMA KELOMPOK", 50, true));
    QKelompok->addField(field("KD_JNS_ITEM", "KD_JNS_ITEM", 6));
    QKelompok->field(QStringLiteral("KD_JNS_ITEM")).visible = false;
    // New groups belong to this window's station.
    QKelompok->onNewRecord +=
        [this](db::Dataset& ds) { ds.setValue(QStringLiteral("KD_JNS_ITEM"), station_); };

    QSubKelompok->setSql(
        QStringLiteral("select a.* from ivarto_db3.sub_kelompok a where a.kd_kel=:kd_kel "
                       "order by a.nama_sub_kelompok"));
    QSubKelompok->setUpdateTable(QStringLiteral("ivarto_db3.sub_kelompok"),
                                 {QStringLiteral("KD_SUB_KEL")});
    QSubKelompok->addField(field("KD_SUB_KEL", "KODE", 12, true));
    QSubKelompok->addField(field("NAMA_SUB_KELOMPOK", "NAMA SUB KELOMPOK", 50, true));
    QSubKelompok->addField(field("KD_KEL", "KD_KEL", 6, true));
    QSubKelompok->field(QStringLiteral("KD_KEL")).visible = false;
    // A new subgroup takes the group that the list was last opened for, read back from its kd_kel
    // parameter. reopenSubKelompok sets that parameter.
    QSubKelompok->onNewRecord += [this](db::Dataset& ds) {
        ds.setValue(QStringLiteral("KD_KEL"), QSubKelompok->param(QStringLiteral("kd_kel")));
    };

    QMerk->setSql(QStringLiteral("select a.* from ivarto_db3.merk a order by a.nama_merk"));
    QMerk->setUpdateTable(QStringLiteral("ivarto_db3.merk"), {QStringLiteral("KD_MERK")});
    QMerk->addField(field("KD_MERK", "KODE", 50, true));
    QMerk->addField(field("NAMA_MERK", "NAMA MERK", 50));
    QMerk->addField(field("KD_JNS_ITEM", "KD_JNS_ITEM", 6));
    QMerk->field(QStringLiteral("KD_JNS_ITEM")).visible = false;
    QMerk->onNewRecord +=
        [this](db::Dataset& ds) { ds.setValue(QStringLiteral("KD_JNS_ITEM"), station_); };

    QSatuan->setSql(QStringLiteral("select a.* from ivarto_db3.satuan a order by a.satuan"));
    QSatuan->setUpdateTable(QStringLiteral("ivarto_db3.satuan"), {QStringLiteral("KD_SATUAN")});
    QSatuan->addField(field("KD_SATUAN", "KODE", 2, true));
    QSatuan->addField(field("SATUAN", "SATUAN", 12));

    // Defaults for a new item. The labels and subgroup of the item shown before are cleared so the
    // description is not built from them. lastRasio_ and lastNama_ take the new row's values, so
    // watchEdits does not treat these defaults as user changes.
    QMaster->onNewRecord += [this](db::Dataset& ds) {
        ds.setValue(QStringLiteral("KD_JNS_ITEM"), station_);
        ds.setValue(QStringLiteral("LEAD_TIME"), 1);
        ds.setValue(QStringLiteral("MIN_STOK"), 0);
        ds.setValue(QStringLiteral("ISFIXED"), QStringLiteral("0"));
        ds.setValue(QStringLiteral("ISRESEP"), QStringLiteral("0"));
        for (const char* r : {"RASIO", "RASIO2", "RASIO3", "RASIO_CONES", "RASIO_PALLET"})
            ds.setValue(QString::fromLatin1(r), 0);
        labels_ = Labels();
        subKel_.clear();
        lastRasio_ = ds.value(QStringLiteral("RASIO"));
        lastNama_ = ds.value(QStringLiteral("NAMA_ITEM"));
    };
    // subKel_ is written on every post, insert or edit, because the subgroup box is not bound to
    // the record. An edited item therefore keeps its subgroup only because showInput or a choice
    // filled subKel_.
    QMaster->beforePost += [this](db::Dataset& ds) {
        ds.setValue(QStringLiteral("KD_SUB_KEL"), subKel_);
        if (ds.state() != db::DatasetState::Insert)
            return;
        if (ds.value(QStringLiteral("KD_ITEM")).toString().trimmed().isEmpty()) {
            // The first save gives the code: the proposal, or what the user made of it.
            proposal_ = proposeCode();
            // Without an askCode_ handler the proposal is used as it is. A nullopt from the
            // handler (Cancel) throws Aborted, which stops the post.
            const std::optional<QString> code = askCode_ ? askCode_(proposal_) : proposal_;
            if (!code)
                throw db::Aborted();
            ds.setValue(QStringLiteral("KD_ITEM"), *code);
        }
        // A proposal that another clerk's save takes first becomes the next free code on the
        // server; a typed code is refused there, named.
        const QString code = ds.value(QStringLiteral("KD_ITEM")).toString();
        // Only a code equal to the proposal is passed on; a changed or typed code sends an empty
        // string. The false argument makes the PostgreSQL setting last for the session, not only
        // for the current transaction.
        connection_->run(
            QStringLiteral("select set_config('kalimbo.kode_barang_usulan', :kode, false)"),
            {{QStringLiteral("kode"), db::Param(code == proposal_ ? code : QString())}});
    };
    // After a delete, no item owns the subgroup held in the box.
    QMaster->afterDelete += [this](db::Dataset&) { subKel_.clear(); };
    watchEdits();
}

// NAMA_ITEM and RASIO have rules that follow every change of their values.
void ItemData::watchEdits() {
    // These are the baselines for the comparisons below. They are retaken whenever the dataset is
    // reloaded or moves to another row, so moving between rows never counts as an edit.
    auto remember = [this] {
        const bool row = hasRow(*QMaster);
        lastRasio_ = row ? QMaster->value(QStringLiteral("RASIO")) : QVariant();
        lastNama_ = row ? QMaster->value(QStringLiteral("NAMA_ITEM")) : QVariant();
    };
    connect(QMaster, &db::Dataset::rowsReset, this, remember);
    connect(QMaster, &db::Dataset::currentRowChanged, this, remember);
    connect(QMaster, &db::Dataset::rowChanged, this, [this] {
        // Changes in Browse state (loading, scrolling) are not edits. Only rows in Edit or Insert
        // apply the rules.
        if (!hasRow(*QMaster) || QMaster->state() == db::DatasetState::Browse)
            return;
        const QVariant rasio = QMaster->value(QStringLiteral("RASIO"));
        const QVariant nama = QMaster->value(QStringLiteral("NAMA_ITEM"));
        // Comparing against the last seen value makes each rule fire once per change. Setting
        // RASIO2 or DISKRIPSI raises rowChanged again, but RASIO and NAMA_ITEM then equal their
        // baselines, so the handler goes no further.
        if (rasio != lastRasio_) {
            lastRasio_ = rasio;
            // Example: group '10' with RASIO 2.5 gives RASIO2 0; any other group copies 2.5.
            QMaster->setValue(
                QStringLiteral("RASIO2"),
                secondRatio(QMaster->value(QStringLiteral("KD_KEL")).toString(), rasio));
        }
        if (nama != lastNama_) {
            lastNama_ = nama;
            rebuildDescription();
        }
    });
}

// Example: empty search text while the browse row is on item A sets code to A, loads A and returns
// "A" to fill the search box. Text "B" with no such item leaves shown empty, clears the labels and
// subgroup, and opens the components for an empty code.
QString ItemData::showInput(const QString& searchText) {
    QString code = searchText;
    if (code.isEmpty() && hasRow(*QBrowse))
        code = QBrowse->value(QStringLiteral("KD_ITEM")).toString();
    // Groups are re-read each time, so groups added in the list editor appear.
    reopen(QKelompok);
    QMaster->close();
    QMaster->setParam(QStringLiteral("kd_item"), code);
    QMaster->open();
    const QString shown =
        hasRow(*QMaster) ? QMaster->value(QStringLiteral("KD_ITEM")).toString() : QString();
    // subKel_ takes the stored subgroup, so a post made without a new choice writes the same value
    // back.
    subKel_ =
        hasRow(*QMaster) ? QMaster->value(QStringLiteral("KD_SUB_KEL")).toString() : QString();
    // The names of the shown item, whichever way it was found, so that its description is
    // rebuilt from its own parts.
    labels_ = Labels();
    if (!shown.isEmpty()) {
        db::Dataset names(connection_);
        names.setSql(
            QStringLiteral("select a.nama_kelompok, a.nama_sub_kelompok, a.nama_merk, a.satuan "
                           "from ivarto_db3.vitemall a where a.kd_item=:kd_item"));
        names.setParam(QStringLiteral("kd_item"), shown);
        names.open();
        if (hasRow(names)) {
            // Each name except the unit carries a trailing blank, the spacing that description()
            // relies on.
            labels_.kelompok = text(names, 0, "NAMA_KELOMPOK") + QLatin1Char(' ');
            labels_.subKelompok = text(names, 0, "NAMA_SUB_KELOMPOK") + QLatin1Char(' ');
            labels_.merk = text(names, 0, "NAMA_MERK") + QLatin1Char(' ');
            labels_.satuan = text(names, 0, "SATUAN");
        }
    }
    // QKomponen is re-read before QDetail opens, so the lookup columns of the new item's component
    // rows can find their names.
    QDetail->close();
    QDetail->setParam(QStringLiteral("kd_item"), shown);
    QKomponen->setParam(QStringLiteral("kd_item"), shown);
    reopen(QKomponen);
    reopen(QItem);
    QDetail->open();
    return code;
}

// Asks the server function for the station's next code. A null result comes back as empty text
// through QVariant::toString.
QString ItemData::proposeCode() const {
    return connection_
        ->scalar(QStringLiteral("select ivarto_db3.item_kode_baru(:kd_jns_item)"),
                 {{QStringLiteral("kd_jns_item"), db::Param(station_)}})
        .toString();
}

// row is a row of QKelompok. A negative row (nothing chosen) or no shown item does nothing.
// pickFrom puts QMaster into Edit before calling this.
void ItemData::chooseKelompok(int row) {
    if (row < 0 || !hasRow(*QMaster))
        return;
    QMaster->setValue(QStringLiteral("KD_KEL"), QKelompok->value(row, QStringLiteral("KD_KEL")));
    labels_.kelompok = text(*QKelompok, row, "NAMA_KELOMPOK") + QLatin1Char(' ');
    // Another group: the subgroup of the former one no longer fits.
    QMaster->setValue(QStringLiteral("KD_SUB_KEL"), QVariant());
    labels_.subKelompok.clear();
    subKel_.clear();
    rebuildDescription();
}

// Binds the subgroup list to the current item's group. With no item shown, the list opens for an
// empty group.
void ItemData::reopenSubKelompok() {
    const QString kel =
        hasRow(*QMaster) ? QMaster->value(QStringLiteral("KD_KEL")).toString() : QString();
    QSubKelompok->close();
    QSubKelompok->setParam(QStringLiteral("kd_kel"), kel);
    QSubKelompok->open();
}

// Only subKel_ and the label change here. KD_SUB_KEL in the record is filled from subKel_ at the
// next post.
void ItemData::chooseSubKelompok(int row) {
    if (row < 0 || !hasRow(*QMaster))
        return;
    labels_.subKelompok = text(*QSubKelompok, row, "NAMA_SUB_KELOMPOK") + QLatin1Char(' ');
    subKel_ = text(*QSubKelompok, row, "KD_SUB_KEL");
    rebuildDescription();
}

void ItemData::chooseMerk(int row) {
    if (row < 0 || !hasRow(*QMaster))
        return;
    QMaster->setValue(QStringLiteral("KD_MERK"), QMerk->value(row, QStringLiteral("KD_MERK")));
    labels_.merk = text(*QMerk, row, "NAMA_MERK") + QLatin1Char(' ');
    rebuildDescription();
}

void ItemData::chooseSatuan(int row) {
    if (row < 0 || !hasRow(*QMaster))
        return;
    QMaster->setValue(QStringLiteral("KD_SATUAN"),
                      QSatuan->value(row, QStringLiteral("KD_SATUAN")));
    labels_.satuan = text(*QSatuan, row, "SATUAN");
    rebuildDescription();
}

// ISRESEP is stored as the text "1" or "0". Any other value, or no current item, counts as no
// recipe.
bool ItemData::recipeEnabled() const {
    return hasRow(*QMaster) &&
           QMaster->value(QStringLiteral("ISRESEP")).toString() == QStringLiteral("1");
}

// Does nothing on a read-only item, so viewing without input rights never touches the record. The
// result is cut to 255 characters, the length of DISKRIPSI.
void ItemData::rebuildDescription() {
    if (!hasRow(*QMaster) || QMaster->isReadOnly())
        return;
    const QString name = QMaster->value(QStringLiteral("NAMA_ITEM")).toString();
    QMaster->setValue(QStringLiteral("DISKRIPSI"), description(labels_, name).left(255));
}

// Example: group "G ", subgroup "S ", brand "B ", name "N1" and unit "KG" give "G S B N1 KG". A
// cleared label adds nothing, not even its blank.
QString ItemData::description(const Labels& labels, const QString& name) {
    return labels.kelompok + labels.subKelompok + labels.merk + name + QLatin1Char(' ') +
           labels.satuan;
}

QVariant ItemData::secondRatio(const QString& kdKel, const QVariant& rasio) {
    return kdKel == QStringLiteral("10") ? QVariant(0) : rasio;
}

// With no browse rows the result is nullopt, which the window reports as no data. An empty column
// list falls back to itemListColumns. Numbering runs through the whole print rather than
// restarting on each page.
std::optional<report::RenderedReport> ItemData::renderList(
    const QString& title, const QString& printStamp,
    const QList<report::ListColumn>& columns) const {
    if (!QBrowse->isActive() || QBrowse->rowCount() == 0)
        return std::nullopt;
    report::ListReportSpec spec;
    spec.title = title;
    spec.printStamp = printStamp;
    spec.numberRestartsPerPage = false;
    spec.pageNumberPattern = QStringLiteral("#,#");
    spec.columns = columns.isEmpty() ? itemListColumns() : columns;
    const documents::DatasetSource rows(QBrowse);
    return report::Engine().layout(report::buildListReport(spec), &rows);
}

std::optional<report::RenderedReport> ItemData::renderLabels(const QString& title,
                                                             const QString& printStamp) const {
    if (!QBrowse->isActive() || QBrowse->rowCount() == 0)
        return std::nullopt;
    report::ReportDef def;
    def.page = report::PageSetup::a4();
    addTitle(def, title, printStamp);
    def.variables.push_back(runningNumber());
    // Two labels side by side: number, the code as bars with its text, name and unit.
    def.detailColumns = 2;
    def.columnSpacingMm = 6.0;
    // Each label is half the printable width less half the 6 mm gap. Example: a 190 mm printable
    // width gives (190 - 6) / 2 = 92 mm, so name and unit get 92 - 12 = 80 mm after their 11 mm
    // offset.
    const double w = (def.page.printableWidthMm() - def.columnSpacingMm) / 2.0;
    report::Band& d = def.detail;
    d.add(numberAt(QRectF(0, 1.0, 8.0, kRowMm)));
    // Code 128 bars 12 mm high, with the code as text below them at 13.5 mm, then name and unit
    // one row apart. The 29 mm band leaves a gap between labels.
    d.add(barcodeAt("KD_ITEM", QRectF(11.0, 1.0, 48.0, 12.0), report::Symbology::Code128));
    d.add(fieldAt("KD_ITEM", QRectF(11.0, 13.5, 48.0, kRowMm), {}, report::Align::Center));
    d.add(fieldAt("NAMA_ITEM", QRectF(11.0, 18.0, w - 12.0, kRowMm)));
    d.add(fieldAt("SATUAN", QRectF(11.0, 22.5, w - 12.0, kRowMm)));
    d.heightMm = 29.0;
    const documents::DatasetSource rows(QBrowse);
    return report::Engine().layout(def, &rows);
}

std::optional<report::RenderedReport> ItemData::renderSheet(const QString& title,
                                                            const QString& printStamp) const {
    // Reads QMaster, so it prints the item shown on the input page, not the browse rows.
    if (!QMaster->isActive() || QMaster->rowCount() == 0)
        return std::nullopt;
    report::ReportDef def;
    def.page = report::PageSetup::a4();
    addTitle(def, title, printStamp);
    const double w = def.page.printableWidthMm();
    report::Band& d = def.detail;
    // Code 39 bars and their text take the left 70 mm. The labelled lines start at 76 mm, and
    // their values start at 106 mm and run to the right margin.
    d.add(barcodeAt("KD_ITEM", QRectF(0, 1.0, 70.0, 14.0), report::Symbology::Code39));
    d.add(fieldAt("KD_ITEM", QRectF(0, 15.5, 70.0, kRowMm), {}, report::Align::Center));
    struct Line {
        const char* label;
        const char* field;
        const char* pattern;
    };
    const Line lines[] = {
        {"Nama Barang", "NAMA_ITEM", ""},   {"Diskripsi", "DISKRIPSI", ""},
        {"Satuan", "KD_SATUAN", ""},        {"Kelompok", "KD_KEL", ""},
        {"Sub Kelompok", "KD_SUB_KEL", ""}, {"Merk/ Pabrik", "KD_MERK", ""},
        {"Part Number", "NO_PART", ""},     {"Lead Time (Hari)", "LEAD_TIME", "#,#"},
        {"Rasio", "RASIO", "#,0.000"}};
    // Nine lines of 4.5 mm from y = 1 end at 41.5 mm, so the band is 45.5 mm high, taller than the
    // 20 mm barcode block.
    double y = 1.0;
    for (const Line& l : lines) {
        report::Element label;
        label.text = QString::fromLatin1(l.label);
        label.rectMm = QRectF(76.0, y, 30.0, kRowMm);
        d.add(label);
        report::Element value =
            fieldAt(l.field, QRectF(106.0, y, w - 106.0, kRowMm), QString::fromLatin1(l.pattern));
        // Long values such as the description wrap inside their box instead of running past the
        // margin.
        value.wordWrap = true;
        d.add(value);
        y += kRowMm;
    }
    d.heightMm = y + 4.0;
    const documents::DatasetSource rows(QMaster);
    return report::Engine().layout(def, &rows);
}

}  // namespace master
