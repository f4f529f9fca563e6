/*
 * Builds the drying result document window. It takes the dyeing result's definition and overwrites
 * its identity, period, station and export settings, its line fields and columns, and its pick
 * lists. A line is filled through three lists in turn. The machine list remembers the machine's
 * yarn group under "kd_benang" and empties the line's goods. The item list reads that memory and
 * empties the stock and colour fields. The colour-and-batch list reads the line's item code and
 * copies stock quantities and the batch. The window class only hands this definition to
 * DocumentWindow.
 */
#include "production/hasilpengeringfrm.h"

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "production/hasilcelupfrm.h"

namespace production {

namespace {

using namespace documents::kit;
using documents::EntryController;

// Empties the named line fields: quantities to 0, texts to nothing.
void clearLine(EntryController& e, const QStringList& fields) {
    // Fields whose names begin with QTY, and RASIO, get 0; every other field gets a null value.
    // For dryingClearedByMachine, KD_ITEM, KETERANGAN, KD_SATUAN, KD_WARNA and NO_BATCH become
    // null, while RASIO, QTY8, QTY7, QTY2 and QTY1 become 0.
    db::Dataset& line = e.lines();
    for (const QString& f : fields) {
        if (f.startsWith(QLatin1String("QTY")) || f == QLatin1String("RASIO")) {
            line.setValue(f, 0);
        } else {
            line.setValue(f, QVariant());
        }
    }
}

}  // namespace

// :vjns_brg selects the item kind and :vkd_benang the yarn group, and :pfilter is matched anywhere
// in the code or the name. A null filter leaves a pattern of wildcards only, which narrows
// nothing.
QStringList dryingItemSql() {
    return {QStringLiteral("select * from ivarto_db3.vitemall"),
            QStringLiteral("where kd_jns_item=:vjns_brg and kd_sub_kel=:vkd_benang"),
            QStringLiteral("and ((kd_item like '%'||coalesce(:pfilter, '')||'%') OR "
                           "(nama_item like '%'||coalesce(:pfilter, '')||'%'))"),
            QStringLiteral("order by nama_item")};
}

// Here :vkd_benang is bound to the line's item code, not to a yarn group. Rows whose quantity is
// zero are left out.
QStringList dryingColourBatchSql() {
    return {QStringLiteral("select * from ivarto_db3.vlook_warna_hp_pengering"),
            QStringLiteral("where kd_item = :vkd_benang and qty <> 0"),
            QStringLiteral("order by warna, no_batch")};
}

// These are all the fields an item pick fills, plus the stock, colour and batch fields that depend
// on the item.
QStringList dryingClearedByMachine() {
    return {QStringLiteral("KD_ITEM"), QStringLiteral("KETERANGAN"), QStringLiteral("KD_SATUAN"),
            QStringLiteral("RASIO"),   QStringLiteral("QTY8"),       QStringLiteral("QTY7"),
            QStringLiteral("QTY2"),    QStringLiteral("QTY1"),       QStringLiteral("KD_WARNA"),
            QStringLiteral("NO_BATCH")};
}

// Only the stock and colour-batch fields are emptied, because they belonged to the previous item's
// colour list. The new item's name, unit and ratio are written by the item list's copies.
QStringList dryingClearedByItem() {
    return {QStringLiteral("QTY8"), QStringLiteral("QTY7"),     QStringLiteral("QTY2"),
            QStringLiteral("QTY1"), QStringLiteral("KD_WARNA"), QStringLiteral("NO_BATCH")};
}

documents::DocumentDefinition hasilPengeringDefinition(TDMFrm& dm) {
    // Browse page, reports and line checks are those of the dyeing result.
    documents::DocumentDefinition d = hasilCelupDefinition(dm);
    d.windowClass = QStringLiteral("THasilPengeringFrm");
    d.componentName = QStringLiteral("HasilPengeringFrm");
    d.monthPeriod = true;
    d.accessHoursFixedHour = QStringLiteral("12");
    d.defaultDivision = QStringLiteral("313");
    d.locationStation = 1;
    d.batchFromDate = false;
    d.secondExportTitle = QStringLiteral("HASIL PENGERINGAN");

    // WARNA is the colour's name looked up by code in the view the colour-and-batch list reads,
    // so that every colour it offers has its name.
    db::FieldDef warna = db::FieldDef::lookup(QStringLiteral("WARNA"), QStringLiteral("Warna"),
                                              dm.QWarnaStok, QStringLiteral("KD_WARNA"),
                                              QStringLiteral("WARNA"), QStringLiteral("KD_WARNA"));
    warna.readOnly = true;
    db::FieldDef eff;
    // EFF is taken out of the dyeing line fields before those are replaced. If the dyeing
    // definition has no EFF field, eff stays a default FieldDef.
    for (const db::FieldDef& f : d.lineFields) {
        if (f.name == QLatin1String("EFF")) {
            eff = f;
        }
    }
    // The lot number is stored in KD_ITEM2, and the line may not be left without it.
    db::FieldDef lot = field("KD_ITEM2", "NO LOT");
    lot.required = true;
    d.lineFields = {field("NO_MESIN", "Nomer"),
                    field("QTY3", "Jml", kPcs, true),
                    field("QTY4", "Kps", kKg, true),
                    field("KD_ITEM", "KODE"),
                    field("KETERANGAN", "ITEM", {}, true),
                    field("RASIO", "RASIO", QStringLiteral("#,0.00##;-#,0.00##;-"), true),
                    field("KD_WARNA", "Kode"),
                    warna,
                    field("NO_BATCH", "NO BATCH", {}, true),
                    field("QTY8", "Qty (Pcs)", kPcs, true),
                    field("QTY7", "Qty (Kg)", kKg, true),
                    field("QTY2", "Pcs", kPcs),
                    field("QTY1", "Kg", kKg, true),
                    eff,
                    lot,
                    hidden("KD_SUB_LOKASI"),
                    hidden("KD_SATUAN"),
                    hidden("IBUKTI"),
                    hidden("IBUKTI_DETAIL")};
    d.lineColumns = {column("NO_MESIN", "Nomer", 9, false, "MESIN"),
                     column("QTY3", "Jml", 5, true, "MESIN"),
                     column("QTY4", "Kps", 7, true, "MESIN"),
                     column("KD_ITEM", "KODE", 9),
                     column("KETERANGAN", "ITEM", 24, true),
                     column("RASIO", "RASIO", 6, true),
                     column("KD_WARNA", "Kode", 6, false, "WARNA"),
                     column("WARNA", "Warna", 14, true, "WARNA"),
                     column("NO_BATCH", "NO BATCH", 10, true),
                     column("QTY8", "Qty (Pcs)", 7, true, "STOK"),
                     column("QTY7", "Qty (Kg)", 9, true, "STOK"),
                     column("QTY2", "Pcs", 7, false, "QTY"),
                     column("QTY1", "Kg", 9, true, "QTY"),
                     column("EFF", "EFF", 8, true),
                     column("KD_ITEM2", "NO LOT", 10)};

    // 1. Machine: a new machine empties the goods of the line.
    documents::PickListDef machines;
    // The dyeing machine list is copied so that its query and fields stay, and only its chosen
    // action is replaced below. If several lists match, the last one wins; if none match, machines
    // stays a default PickListDef.
    for (const documents::PickListDef& p : d.pickLists) {
        if (p.field == QLatin1String("NO_MESIN")) {
            machines = p;
        }
    }
    // The yarn group is stored before the line is emptied, and items.prepare later binds it. The
    // item list's dataset, if the controller holds one, is closed so that its rows for the
    // previous yarn group are not kept.
    machines.chosen = [](const db::Dataset& list, EntryController& e) {
        e.remember(QStringLiteral("kd_benang"), list.value(QStringLiteral("KD_BENANG")));
        clearLine(e, dryingClearedByMachine());
        if (db::Dataset* items = e.pickList(QStringLiteral("KD_ITEM"))) {
            items->close();
        }
    };

    // 2. Item: the drying items of the machine's yarn group, without stock of their own.
    documents::PickListDef items;
    items.field = QStringLiteral("KD_ITEM");
    items.keyField = QStringLiteral("KD_ITEM");
    items.sql = dryingItemSql();
    items.fields = {field("NAMA_ITEM", "NAMA ITEM"), field("KD_ITEM", "KODE"),
                    field("SATUAN", "SATUAN"), field("RASIO", "RASIO"), hidden("KD_SATUAN")};
    items.filterButton = true;
    items.copies = {{QStringLiteral("KETERANGAN"), QStringLiteral("NAMA_ITEM")},
                    {QStringLiteral("KD_SATUAN"), QStringLiteral("KD_SATUAN")},
                    {QStringLiteral("RASIO"), QStringLiteral("RASIO")}};
    items.prepare = [](db::Dataset& list, EntryController& e) {
        // The item kind comes from station 0, even though locationStation above is 1.
        list.setParam(QStringLiteral("vjns_brg"), e.station(0));
        list.setParam(QStringLiteral("vkd_benang"), e.memory(QStringLiteral("kd_benang")));
    };
    // A different item makes the previous colour, batch and stock figures meaningless, so they are
    // emptied.
    items.chosen = [](const db::Dataset&, EntryController& e) {
        clearLine(e, dryingClearedByItem());
    };

    // 3. Colour and batch of the line's item, read afresh each time.
    documents::PickListDef colours;
    colours.field = QStringLiteral("KD_WARNA");
    colours.keyField = QStringLiteral("KD_WARNA");
    colours.sql = dryingColourBatchSql();
    colours.fields = {field("WARNA", "WARNA", {}, false, 50),
                      field("KD_WARNA", "KODE", {}, false, 6),
                      field("NO_BATCH", "NO BATCH", {}, false, 53),
                      field("QTY2", "Qty (Pcs)", kPcs),
                      field("QTY", "Qty (Kg)", kKg),
                      field("NAMA_ITEM", "NAMA ITEM", {}, false, 50),
                      field("KD_ITEM", "KODE ITEM", {}, false, 50),
                      hidden("ITEM", 63)};
    colours.copies = {{QStringLiteral("QTY8"), QStringLiteral("QTY2")},
                      {QStringLiteral("QTY7"), QStringLiteral("QTY")},
                      {QStringLiteral("NO_BATCH"), QStringLiteral("NO_BATCH")}};
    // With no active line dataset the parameter is null. Since kd_item = null matches no row, the
    // list then comes back empty.
    colours.prepare = [](db::Dataset& list, EntryController& e) {
        list.setParam(QStringLiteral("vkd_benang"), e.lines().isActive()
                                                        ? e.lines().value(QStringLiteral("KD_ITEM"))
                                                        : QVariant());
    };
    // The shared colour dataset is opened only if it is closed, which lets the WARNA lookup find
    // names. An open dataset is left as it is and is not read again.
    colours.chosen = [&dm](const db::Dataset&, EntryController&) {
        // The colour's name is shown through the shared colour list.
        if (!dm.QWarnaStok->isActive()) {
            dm.QWarnaStok->open();
        }
    };
    // This list replaces every dyeing pick list, so colours are offered only through the list
    // built here.
    d.pickLists = {machines, items, colours};
    return d;
}

// Each window builds its own copy of the definition from dm.
THasilPengeringFrm::THasilPengeringFrm(TDMFrm& dm, QWidget* parent)
    : documents::DocumentWindow(hasilPengeringDefinition(dm), dm, parent) {
    setObjectName(QStringLiteral("HasilPengeringFrm"));
}

}  // namespace production
