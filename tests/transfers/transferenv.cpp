/*
 * Supplies the transfer tests with their data and their window driver. testDay and createItems
 * derive a day and item codes from the process and the running suite and test, so these differ
 * between processes and between tests. dropItems removes the items with the documents whose lines
 * name them and with their ledger rows and ledger sums. postDocument writes and posts a document
 * straight into the tables, and stockAt reads the resulting stock. Entry wraps EntryController so
 * a test can start a document, pick items by code and read pick lists.
 */
#include "transferenv.h"

#include "db/dataset.h"
#include "documents/entrycontroller.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace transferenv {

using documents::textOf;

namespace {

// Position of the running test within its suite, found by comparing test infos. Returns 0 when no
// suite is running or the test is not found, which gives such a caller the same day and numbers as
// a suite's first test.
int testIndex() {
    const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    const auto* current = ::testing::UnitTest::GetInstance()->current_test_info();
    for (int i = 0; suite && i < suite->total_test_count(); ++i) {
        if (suite->GetTestInfo(i) == current) {
            return i;
        }
    }
    return 0;
}

// First row whose KD_ITEM is the item and, when a colour is given, whose KD_WARNA matches it.
// Returns -1 for a null or inactive dataset or when nothing matches.
int rowOf(const db::Dataset* ds, const QString& item, const QString& colour) {
    for (int r = 0; ds && ds->isActive() && r < ds->rowCount(); ++r) {
        if (ds->value(r, QStringLiteral("KD_ITEM")).toString() == item &&
            (colour.isEmpty() || ds->value(r, QStringLiteral("KD_WARNA")).toString() == colour)) {
            return r;
        }
    }
    return -1;
}

}  // namespace

// Spaces suites 40 days apart by a hash of the suite name taken mod 40, and tests within a suite 2
// days apart. For example, salt 3 and test index 5 give 3 × 40 + 5 × 2 = 130 days after the base
// day.
QDate testDay() {
    const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    const int salt = suite ? int(qHash(QString::fromLatin1(suite->name())) % 40) : 0;
    return QDate(2046, 1, 1).addDays(salt * 40 + testIndex() * 2);
}

// The item number is 8, then the process id mod 100 and the test index mod 100, each zero-padded
// to two digits. Pid 12345 and test 7 give 84507, so the softcone item is 10.84507. Leftovers from
// an earlier run with the same number are dropped first.
Items createItems(double ratio) {
    Items items;
    items.n = QStringLiteral("8%1%2")
                  .arg(getpid() % 100, 2, 10, QLatin1Char('0'))
                  .arg(testIndex() % 100, 2, 10, QLatin1Char('0'));
    items.softcone = QStringLiteral("10.") + items.n;
    items.dyed = QStringLiteral("21.") + items.n;
    items.dried = QStringLiteral("22.") + items.n;
    dropItems(items);
    for (const QString& code : items.all()) {
        // kd_jns_item is the code's first two characters, for example 10 for the softcone item,
        // and the one ratio is stored as both rasio and rasio2.
        admin().run(
            QStringLiteral("insert into ivarto_db3.item (kd_item, kd_jns_item, nama_item, "
                           "kd_satuan, kd_kel, kd_sub_kel, rasio, rasio2) values (:i, left(:i, 2), "
                           "'BENANG UJI ' || :i, 'KG', '10', 'CD20', :r, :r)"),
            {{"i", {code}}, {"r", {ratio, db::ParamType::Number}}});
    }
    return items;
}

void dropItems(const Items& items) {
    db::Connection& c = admin();
    const db::Params p{{"a", {items.softcone}}, {"b", {items.dyed}}, {"c", {items.dried}}};
    // PostgreSQL's replica role suppresses ordinary triggers while the ledger and document rows
    // are deleted.
    c.run(QStringLiteral("set session_replication_role = replica"));
    c.run(QStringLiteral("delete from ivarto_db3.kartu_stok where kd_item in (:a, :b, :c)"), p);
    for (const auto& [header, line] :
         {std::pair{"bukti", "bukti_detail"}, std::pair{"bukti_mkl", "bukti_detail_mkl"}}) {
        // Headers go before their lines, since the header rows are found through the lines that
        // name the items.
        c.run(QStringLiteral("delete from ivarto_db3.%1 where ibukti in (select ibukti from "
                             "ivarto_db3.%2 where kd_item in (:a, :b, :c))")
                  .arg(QLatin1String(header), QLatin1String(line)),
              p);
        c.run(QStringLiteral("delete from ivarto_db3.%1 where kd_item in (:a, :b, :c)")
                  .arg(QLatin1String(line)),
              p);
    }
    c.run(QStringLiteral("set session_replication_role = origin"));
    // The sums the ledger's triggers keep follow the deleted rows only with the triggers on.
    c.run(QStringLiteral("delete from ivarto_db3.kartu_stok_harian where kd_item in (:a, :b, :c)"),
          p);
    c.run(QStringLiteral("delete from ivarto_db3.kartu_stok_bulanan where kd_item in (:a, :b, :c)"),
          p);
    c.run(QStringLiteral("delete from ivarto_db3.kartu_stok_total where kd_item in (:a, :b, :c)"),
          p);
    c.run(QStringLiteral("delete from ivarto_db3.kartu_stok_saldo where kd_item in (:a, :b, :c)"),
          p);
    // The item rows go last, after every row above that names them.
    c.run(QStringLiteral("delete from ivarto_db3.item where kd_item in (:a, :b, :c)"), p);
}

qlonglong postDocument(const QString& code, const QDateTime& tgl, const QVariantMap& header,
                       const std::vector<QVariantMap>& lines, bool toll) {
    db::Connection& c = admin();
    const QString h =
        toll ? QStringLiteral("ivarto_db3.bukti_mkl") : QStringLiteral("ivarto_db3.bukti");
    const QString d = toll ? QStringLiteral("ivarto_db3.bukti_detail_mkl")
                           : QStringLiteral("ivarto_db3.bukti_detail");
    // Defaults for division, shift, group and status. Keys in header replace these or add further
    // columns.
    QVariantMap values{{"kd_div", "311"}, {"shift", "1"}, {"grup", "A"}, {"status", "MUTASI"}};
    values.insert(header);
    QStringList columns{"kd_transaksi", "tgl", "ispost"};
    // The header is inserted unposted. Posting happens in the final update, once its lines exist.
    QStringList placeholders{":k", ":t", "'0'"};
    db::Params params{{"k", {code}}, {"t", {tgl, db::ParamType::Date}}};
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << it.key();
        placeholders << QLatin1Char(':') + it.key();
        params.set(it.key(), it.value());
    }
    // Toll headers and lines take their keys from sequences, while other headers leave ibukti to
    // the table and read it back through the returning clause.
    if (toll) {
        columns << "ibukti";
        placeholders << "nextval('ivarto_db3.ibukti_mkl')";
    }
    const qlonglong id = c.scalar(QStringLiteral("insert into %1 (%2) values (%3) returning ibukti")
                                      .arg(h, columns.join(','), placeholders.join(',')),
                                  params)
                             .toLongLong();
    for (const QVariantMap& line : lines) {
        QStringList lc{"ibukti"};
        QStringList lv{":b"};
        db::Params lp{{"b", {id, db::ParamType::Integer}}};
        for (auto it = line.begin(); it != line.end(); ++it) {
            lc << it.key();
            lv << QLatin1Char(':') + it.key();
            // Columns named qty… and rasio are bound as numbers and every other line column as
            // text, whatever type the QVariant holds.
            const bool number =
                it.key().startsWith(QLatin1String("qty")) || it.key() == QLatin1String("rasio");
            lp.set(it.key(), it.value(), number ? db::ParamType::Number : db::ParamType::String);
        }
        if (toll) {
            lc << "ibukti_detail";
            lv << "nextval('ivarto_db3.no_register')";
        }
        c.run(QStringLiteral("insert into %1 (%2) values (%3)").arg(d, lc.join(','), lv.join(',')),
              lp);
    }
    // Posts the document and numbers it U<code>-<ibukti>, for example U794-123. The list tests
    // pass this no_nota to ivarto_db3.unpost.
    c.run(QStringLiteral("update %1 set ispost = '1', no_nota = 'U%2-' || ibukti where ibukti = :b")
              .arg(h, code),
          {{"b", {id, db::ParamType::Integer}}});
    return id;
}

// Stock of an item in one sub-location as kg and pieces summed from gd_stok, or (0, 0) when it has
// no rows.
std::pair<double, double> stockAt(const QString& item, const QString& subLocation) {
    const db::Result r = admin().exec(
        QStringLiteral("select coalesce(sum(qty_in - qty_out), 0), coalesce(sum(qty_in2 - "
                       "qty_out2), 0) from ivarto_db3.gd_stok where kd_item = :i and "
                       "kd_sub_lokasi = :s"),
        {{"i", {item}}, {"s", {subLocation}}});
    return {r.value(0, 0).toDouble(), r.value(0, 1).toDouble()};
}

// Sets the document codes and stations, then opens the transaction the entry works in.
Entry::Entry(const std::function<documents::DocumentDefinition(TDMFrm&)>& define,
             const QString& code, const QStringList& stations)
    : EntryParts(define), documents::EntryController(stated, session.dm(), script) {
    setCodes(code, stations);
    openTransaction();
}

// KD_DIV is set to 311 only when the new document left it empty, so a division the definition
// fills in is kept. The chain stops at the first failing step.
bool Entry::start(const QDateTime& tgl) {
    return newDocument() && setHeaderValue(QStringLiteral("TGL"), tgl) &&
           setHeaderValue(QStringLiteral("SHIFT"), QStringLiteral("1")) &&
           setHeaderValue(QStringLiteral("GRUP"), QStringLiteral("A")) &&
           (!textOf(header(), QStringLiteral("KD_DIV")).isEmpty() ||
            setHeaderValue(QStringLiteral("KD_DIV"), QStringLiteral("311"))) &&
           enterLines();
}

bool Entry::pick(const QString& item, const QString& colour) {
    if (!enterPickList(QStringLiteral("KD_ITEM"))) {
        return false;
    }
    const int row = rowOf(pickList(QStringLiteral("KD_ITEM")), item, colour);
    return row >= 0 && choosePick(QStringLiteral("KD_ITEM"), row);
}

// A failure to open the pick list is recorded as a non-fatal test failure, and the item then reads
// as not listed.
bool Entry::listed(const QString& item) {
    EXPECT_TRUE(enterPickList(QStringLiteral("KD_ITEM"))) << messages().toStdString();
    return rowOf(pickList(QStringLiteral("KD_ITEM")), item, {}) >= 0;
}

// Kg and pieces the pick list offers for the item and colour, or (-1, -1) when it has no such row.
std::pair<double, double> Entry::available(const QString& item, const QString& colour) {
    EXPECT_TRUE(enterPickList(QStringLiteral("KD_ITEM"))) << messages().toStdString();
    const db::Dataset* list = pickList(QStringLiteral("KD_ITEM"));
    const int r = rowOf(list, item, colour);
    if (r < 0) {
        return {-1, -1};
    }
    return {list->value(r, QStringLiteral("QTY")).toDouble(),
            list->value(r, QStringLiteral("QTY2")).toDouble()};
}

}  // namespace transferenv
