/*
 * Builders that turn C-string names, labels and patterns into field, grid column, report column
 * and pick list definitions, plus helpers shared by document windows for binding list variables
 * and checking lines. Names are read as Latin-1, and labels, titles and captions as UTF-8. The
 * check helpers refuse a line by throwing db::CheckFailed and may reset its quantities first.
 */
#include "documents/definitionkit.h"

#include "db/dataset.h"
#include "db/error.h"
#include "documents/entrycontroller.h"

#include <utility>

namespace documents::kit {

db::FieldDef field(const char* name, const char* label, const QString& pattern, bool readOnly,
                   int size) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromUtf8(label), size);
    f.displayPattern = pattern;
    f.readOnly = readOnly;
    return f;
}

db::FieldDef hidden(const char* name, int size) {
    // A hidden field has no label and is not shown.
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), {}, size);
    f.visible = false;
    return f;
}

db::FieldDef calculated(const char* name, const char* label, const QString& pattern,
                        std::function<QVariant(const db::Dataset&, int)> fn) {
    // A calculated field is always a read-only number; fn receives the dataset and the row index.
    db::FieldDef f = db::FieldDef::calculated(QString::fromLatin1(name), QString::fromUtf8(label),
                                              db::ColumnType::Number, std::move(fn));
    f.displayPattern = pattern;
    f.readOnly = true;
    return f;
}

ui::GridColumn column(const char* name, const char* title, int width, bool readOnly,
                      const char* group) {
    ui::GridColumn c(QString::fromLatin1(name), QString::fromUtf8(title), width, readOnly);
    // A null group leaves the column's group unset.
    if (group) {
        c.group = QString::fromUtf8(group);
    }
    return c;
}

report::ListColumn printed(const char* name, const char* title, double width,
                           const QString& pattern, bool sum, const QString& sumPattern) {
    // Numbers align right, texts and dates left.
    const report::Align align = pattern.isEmpty() || pattern.startsWith(QLatin1Char('d'))
                                    ? report::Align::Left
                                    : report::Align::Right;
    // For example, "dd/mm/yyyy" starts with 'd' and aligns left, kKg aligns right, and an empty
    // pattern aligns left.
    return report::listColumn(QString::fromLatin1(name), QString::fromUtf8(title), width, align,
                              pattern, sum, sumPattern);
}

PickListDef subLocationList(const char* field, const char* kind, const char* order) {
    PickListDef list;
    list.field = QString::fromLatin1(field);
    list.keyField = QStringLiteral("KD_SUB_LOKASI");
    // The order text is inserted into the last part; :pkd_lokasi and :pjns_lokasi are set by
    // prepare before each open.
    list.sql = {QStringLiteral("select * from ivarto_db3.vlokasiall"),
                QStringLiteral("where kd_lokasi=:pkd_lokasi and"),
                QStringLiteral("jns_lokasi=:pjns_lokasi order by %1").arg(QLatin1String(order))};
    // The kind is copied into a QString captured by value, so the lambda does not keep the char
    // pointer.
    const QString kindText = QString::fromLatin1(kind);
    list.prepare = [kindText](db::Dataset& rows, EntryController& e) {
        rows.setParam(QStringLiteral("pkd_lokasi"), e.locationCode());
        rows.setParam(QStringLiteral("pjns_lokasi"), kindText);
    };
    return list;
}

void bindAvailability(db::Dataset& list, EntryController& entry, int station) {
    list.setParam(QStringLiteral("vjns_brg"), entry.station(station));
    list.setParam(QStringLiteral("vkd_benang"), entry.memory(QStringLiteral("kd_benang")));
    // The header's TGL is bound as a date and IBUKTI as an integer.
    list.setParam(QStringLiteral("psysdate"), entry.header().value(QStringLiteral("TGL")),
                  db::ParamType::Date);
    list.setParam(QStringLiteral("ibukti"), entry.header().value(QStringLiteral("IBUKTI")),
                  db::ParamType::Integer);
}

void checkLineStock(db::Dataset& line, EntryController& entry) {
    const QString qty1 = QStringLiteral("QTY1");
    const QString qty2 = QStringLiteral("QTY2");
    const double stock = numberOf(line, QStringLiteral("QTY8"));
    // A negative stock empties QTY2 and QTY1 before throwing, so the refused line is left with
    // both at 0.
    if (stock < 0) {
        line.setValue(qty2, 0);
        line.setValue(qty1, 0);
        throw db::CheckFailed(QStringLiteral("QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"));
    }
    // Here the line is not refused: with stock 10 and QTY2 12 the clerk is told and both
    // quantities become 0, while QTY2 equal to the stock passes.
    if (stock < numberOf(line, qty2)) {
        entry.inform(QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"));
        line.setValue(qty2, 0);
        line.setValue(qty1, 0);
    }
}

void requireText(const db::Dataset& line, const char* field, const char* caption) {
    // A value of only spaces counts as blank.
    if (textOf(line, QString::fromLatin1(field)).trimmed().isEmpty()) {
        throw db::CheckFailed(QStringLiteral("%1 harus diisi !").arg(QString::fromUtf8(caption)));
    }
}

void requireNonZero(const db::Dataset& line, const char* field, const char* caption) {
    if (numberOf(line, QString::fromLatin1(field)) == 0) {
        throw db::CheckFailed(QStringLiteral("%1 harus diisi !").arg(QString::fromUtf8(caption)));
    }
}

}  // namespace documents::kit
