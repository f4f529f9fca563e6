/*
 * Builds the database state and the document driver that the jet dyeing tests share. Fixture
 * derives five-digit codes from the process id and a salt and clears anything left under those
 * codes. It then inserts three constructions, and on destruction removes them along with every
 * ledger row and document that names them. Window wraps an EntryController opened for one
 * transaction code and drives it as a clerk would: start fills the header, addLine picks a
 * construction row and saves a line, post posts, and listed reads the balance a fresh document's
 * construction list offers.
 */
#include "jdenv.h"

#include "db/dataset.h"
#include "jetdyeing/jetdyeingdefinition.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace jdenv {

namespace {

// Runs fn on the admin connection with session_replication_role set to replica, which in
// PostgreSQL stops ordinary triggers and foreign key checks from firing for the session. The role
// goes back to origin whether fn returns or throws, and the exception is then rethrown.
void unguarded(const std::function<void(db::Connection&)>& fn) {
    db::Connection& c = admin();
    c.run(QStringLiteral("set session_replication_role = replica"));
    try {
        fn(c);
    } catch (...) {
        c.run(QStringLiteral("set session_replication_role = origin"));
        throw;
    }
    c.run(QStringLiteral("set session_replication_role = origin"));
}

}  // namespace

Fixture::Fixture(int salt) {
    // For a process id of 12345 and a salt of 7: 12345 % 8900 = 3445, times 10 is 34450, plus
    // 10000 plus 7 gives 44457. Only the salt's last digit counts, and a negative salt lowers it;
    // the width of 5 with '0' padding keeps a shorter result five characters long.
    const QString n = QStringLiteral("%1").arg(10000 + (getpid() % 8900) * 10 + salt % 10, 5, 10,
                                               QLatin1Char('0'));
    metre = QStringLiteral("M") + n;
    piece = QStringLiteral("P") + n;
    noUnit = QStringLiteral("X") + n;
    order1 = QStringLiteral("ORD-A-") + n;
    order2 = QStringLiteral("ORD-B-") + n;
    // The day moves with the process id, from 0 to 299 days after the first day of 2025.
    day = QDate(2025, 1, 1).addDays(int(uint(getpid()) % 300));
    // Clears rows left under the same codes by an earlier run before inserting, so the inserts
    // below do not collide with them.
    drop();
    db::Connection& c = admin();
    struct Row {
        QString code, name, unit;
        double ratio;
    };
    // Three constructions with ratios 0.15, 2 and 1; the third is stored with a null satuan rather
    // than an empty string.
    for (const Row& r : {Row{metre, "KAIN UJI METER " + n, "METER", 0.15},
                         Row{piece, "KAIN UJI POTONG " + n, "POTONG", 2.0},
                         Row{noUnit, "KAIN UJI TANPA SATUAN " + n, QString(), 1.0}}) {
        c.run(QStringLiteral("insert into ivarto_db2.konstruksi (kd_konstruksi, nama_konstruksi, "
                             "kelompok, sub_kelompok, rasio, satuan) values (:k, :n, 'UJI', :n, "
                             ":r, :s)"),
              {{"k", {r.code}},
               {"n", {r.name}},
               {"r", {r.ratio, db::ParamType::Number}},
               {"s", {r.unit.isEmpty() ? QVariant() : QVariant(r.unit)}}});
    }
}

Fixture::~Fixture() {
    drop();
}

// Deletes in dependency order: ledger rows first, then documents, then the constructions they
// name; with nothing left under the codes each delete simply removes no rows.
void Fixture::drop() {
    const db::Params p{{"a", {metre}}, {"b", {piece}}, {"c", {noUnit}}};
    // The ledger's own triggers keep its running totals: its rows go with them on.
    admin().run(QStringLiteral("delete from ivarto_db3.kartu_stok where kd_lokasi = 'JD' and "
                               "kd_item in (:a, :b, :c)"),
                p);
    // Document rows go with triggers off. The header delete finds its documents through the detail
    // rows, so it must run before those detail rows are deleted, and with foreign key triggers off
    // the headers may go first.
    unguarded([&](db::Connection& c) {
        c.run(QStringLiteral("delete from ivarto_db3.bukti2 where ibukti in (select ibukti from "
                             "ivarto_db3.bukti_detail2 where kd_konstruksi in (:a, :b, :c))"),
              p);
        c.run(QStringLiteral(
                  "delete from ivarto_db3.bukti_detail2 where kd_konstruksi in (:a, :b, :c)"),
              p);
    });
    // The constructions go last, once nothing deleted above still refers to them.
    admin().run(
        QStringLiteral("delete from ivarto_db2.konstruksi where kd_konstruksi in (:a, :b, :c)"), p);
}

Window::Window(TDMFrm& dm, const QString& code)
    : def(jetdyeing::jetDyeingDefinition(dm, code)), code_(code) {
    entry_ = std::make_unique<documents::EntryController>(def, dm, prompter);
    entry_->setCodes(code, {QStringLiteral("22"), QStringLiteral("caption")});
    entry_->setInputRight(true);
    entry_->openTransaction();
}

bool Window::start(const QDateTime& tgl, const QString& extra) {
    if (!entry_->newDocument()) {
        return false;
    }
    // The && chain stops at the first field the controller refuses, leaving the refusal in
    // prompter.messages.
    bool ok = entry_->setHeaderValue("TGL", tgl) && entry_->setHeaderValue("KD_DIV", "220") &&
              entry_->setHeaderValue("SHIFT", "1") && entry_->setHeaderValue("GRUP", "A");
    if (ok && !extra.isEmpty()) {
        // The extra value is the correction kind (STATUS) for 813 and 814 and NO_RESEP for every
        // other code; an empty extra leaves both untouched.
        ok = entry_->setHeaderValue(
            code_ == QLatin1String("813") || code_ == QLatin1String("814") ? "STATUS" : "NO_RESEP",
            extra);
    }
    return ok;
}

int Window::rowOf(const Line& row) {
    const db::Dataset* list = entry_->pickList(QStringLiteral("KD_KONSTRUKSI"));
    // A missing or inactive list gives -1 without scanning.
    for (int r = 0; list && list->isActive() && r < list->rowCount(); ++r) {
        // A criterion holds when its value is empty or the list has no such column, so one Line
        // serves lists with and without order and colour columns; the first row matching
        // construction, order and colour wins.
        auto is = [&](const char* field, const QString& value) {
            return value.isEmpty() || list->fieldIndex(QString::fromLatin1(field)) < 0 ||
                   list->value(r, QString::fromLatin1(field)).toString() == value;
        };
        if (list->value(r, QStringLiteral("KD_KONSTRUKSI")).toString() == row.konstruksi &&
            is("NO_ORDER", row.order) && is("KD_WARNA", row.colour)) {
            return r;
        }
    }
    return -1;
}

bool Window::addLine(const Line& line) {
    // The kind supplies the name of the quantity field written last.
    const jetdyeing::JetDyeingKind& k = *jetdyeing::jetDyeingKind(code_);
    if (!entry_->newLine() || !entry_->enterPickList(QStringLiteral("KD_KONSTRUKSI"))) {
        return false;
    }
    const bool typedOrder = code_ == QLatin1String("810") || code_ == QLatin1String("813");
    // 810 and 813 take the order number typed, so only the construction is matched; the other
    // codes pick order and colour with the row. When no row matches nothing is picked and the line
    // goes on without a construction, leaving the refusal to saveLine.
    const int row = rowOf(typedOrder ? Line{line.konstruksi, {}, 0, {}} : line);
    if (row >= 0 && !entry_->choosePick(QStringLiteral("KD_KONSTRUKSI"), row)) {
        return false;
    }
    if (typedOrder && !entry_->setLineValue("NO_ORDER", line.order)) {
        return false;
    }
    if (code_ == QLatin1String("811") && !line.colour.isEmpty() &&
        !entry_->setLineValue("KD_WARNA", line.colour)) {
        return false;
    }
    // The quantity goes into the field the kind names, and saveLine then runs the line checks.
    return entry_->setLineValue(k.quantity, line.qty) && entry_->saveLine();
}

QString Window::post() {
    if (!entry_->setHeaderValue("ISPOST", "1") || !entry_->save()) {
        return {};
    }
    // Saving can succeed without the document being posted; then no number is returned, only an
    // empty string.
    return entry_->isPosted() ? entry_->header().value("NO_NOTA").toString() : QString();
}

std::optional<double> Window::listed(const Line& row) {
    // A new document reads the list afresh.
    if (!entry_->newDocument() ||
        !entry_->setHeaderValue("TGL", QDateTime(QDate::currentDate(), {8, 0})) ||
        !entry_->enterPickList(QStringLiteral("KD_KONSTRUKSI"))) {
        return std::nullopt;
    }
    const int r = rowOf(row);
    std::optional<double> qty;
    if (r >= 0) {
        qty = entry_->pickList(QStringLiteral("KD_KONSTRUKSI"))->value(r, "QTY").toDouble();
    }
    // Cancel discards the probe document whether or not a row was found, so listing never saves
    // anything.
    entry_->cancel();
    return qty;
}

}  // namespace jdenv
