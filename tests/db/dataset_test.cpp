/*
 * Runs db::Dataset against a live test database and checks both the dataset's in-memory state and
 * the server rows, which it counts with SQL. The fixture gives every test the same master dataset
 * over the bukti table: query, update table, key sequence and C locale are set, but the dataset is
 * not opened. The tests rely on that query returning three rows keyed 1, 2 and 3 in that order.
 * Parameterised suites cover event order, beforePost refusals, read-only refusals and ORDER BY
 * substitution. Other tests cover master-detail links, lookup and calculated fields, locale-aware
 * parsing and display, and keyless tables.
 */
#include "db/dataset.h"
#include "db/error.h"

#include "testdb.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>

#include <functional>
#include <string>
#include <vector>

namespace {

// Test names that ctest can take as they are.
std::string slug(const std::string& text) {
    // Replaces every character that is not a letter or digit with an underscore, so "a.b" becomes
    // "a_b"; the cast to unsigned char keeps isalnum defined for negative char values.
    std::string s;
    for (char ch : text) s += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return s;
}

// Fixture shared by every test and parameterised suite below; each test opens master itself, which
// lets a test add fields or handlers first.
class DbDatasetTest : public ::testing::Test {
protected:
    // The document tables are created before the dataset is configured, so the three bukti rows
    // the tests count on exist before any query runs.
    void SetUp() override {
        testdb::createDocumentTables();
        s = testdb::schema();
        master.setConnection(&testdb::connection());
        // Ordering by ibukti makes row index r hold key r + 1, which later tests rely on:
        // setCurrentRow(2) addresses key 3 and setCurrentRow(1) addresses key 2.
        master.setSql("select a.* from " + s + ".bukti a order by a.ibukti");
        // IBUKTI is the column that locates a row on the server when updating or deleting.
        master.setUpdateTable(s + ".bukti", {"IBUKTI"});
        // New rows take IBUKTI from this sequence; NewRowTakesKeyFromSequence checks it against
        // the sequence's last_value.
        master.setKeySequence("IBUKTI", s + ".seq");
        // The C locale makes typed text such as "12.5" parse with a dot decimal point, unless a
        // test switches the locale.
        master.setLocale(QLocale::c());
    }

    // The condition is spliced into the SQL as is, and the default "true" counts every row;
    // reading the server directly shows what was really written, whatever the dataset has cached.
    qlonglong count(const QString& where = "true") {
        return testdb::connection()
            .scalar("select count(*) from " + s + ".bukti where " + where)
            .toLongLong();
    }

    // Schema name placed before every table and sequence name in the SQL.
    QString s;
    db::Dataset master;
};

// Adds a handler to each of the dataset's event lists that appends the event's name to log, so a
// test can compare the exact sequence of events fired; log is captured by reference.
void record(db::Dataset& d, std::vector<std::string>& log) {
    const std::pair<db::EventList*, const char*> lists[] = {
        {&d.beforeOpen, "beforeOpen"},     {&d.afterOpen, "afterOpen"},
        {&d.beforeClose, "beforeClose"},   {&d.afterClose, "afterClose"},
        {&d.beforeInsert, "beforeInsert"}, {&d.onNewRecord, "onNewRecord"},
        {&d.afterInsert, "afterInsert"},   {&d.beforeEdit, "beforeEdit"},
        {&d.afterEdit, "afterEdit"},       {&d.beforePost, "beforePost"},
        {&d.afterPost, "afterPost"},       {&d.beforeDelete, "beforeDelete"},
        {&d.afterDelete, "afterDelete"},   {&d.beforeCancel, "beforeCancel"},
        {&d.afterCancel, "afterCancel"},   {&d.beforeScroll, "beforeScroll"},
        {&d.afterScroll, "afterScroll"}};
    for (const auto& [list, name] : lists) {
        // The name is copied into a std::string so that each lambda owns its own copy.
        const std::string n = name;
        list->add([&log, n](db::Dataset&) { log.push_back(n); });
    }
}

// One event-order scenario: the action to run on an open dataset, the event names it must fire in
// order, and the state it must leave.
struct EventCase {
    const char* name;
    std::function<void(db::Dataset&)> action;
    std::vector<std::string> expected;
    db::DatasetState stateAfter;
};

// Lets gtest print the case name instead of the raw bytes of the std::function.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class DbEventOrderTest : public DbDatasetTest, public ::testing::WithParamInterface<EventCase> {};

// Handlers are attached before open() and the log is then cleared, so only the events of the
// action are compared.
TEST_P(DbEventOrderTest, FiresEventsInOrder) {
    std::vector<std::string> log;
    record(master, log);
    master.open();
    log.clear();
    GetParam().action(master);
    EXPECT_EQ(log, GetParam().expected);
    EXPECT_EQ(master.state(), GetParam().stateAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbEventOrderTest,
    ::testing::Values(EventCase{"reopen",
                                [](db::Dataset& d) {
                                    // Reopening ends with afterScroll because open places the
                                    // cursor on a row.
                                    d.close();
                                    d.open();
                                },
                                {"beforeClose", "afterClose", "beforeOpen", "afterOpen",
                                 "afterScroll"},
                                db::DatasetState::Browse},
                      EventCase{"appendPost",
                                [](db::Dataset& d) {
                                    // The new row becoming current fires afterScroll after
                                    // afterInsert without a beforeScroll.
                                    d.append();
                                    d.setValue("KETERANGAN", "baru");
                                    d.post();
                                },
                                {"beforeInsert", "onNewRecord", "afterInsert", "afterScroll",
                                 "beforePost", "afterPost"},
                                db::DatasetState::Browse},
                      EventCase{"editPost",
                                [](db::Dataset& d) {
                                    // No edit() call here: setValue in Browse enters Edit by
                                    // itself and fires beforeEdit and afterEdit.
                                    d.setValue("KETERANGAN", "ubah");
                                    d.post();
                                },
                                {"beforeEdit", "afterEdit", "beforePost", "afterPost"},
                                db::DatasetState::Browse},
                      EventCase{"editCancel",
                                [](db::Dataset& d) {
                                    d.edit();
                                    d.setValue("KETERANGAN", "ubah");
                                    d.cancel();
                                },
                                {"beforeEdit", "afterEdit", "beforeCancel", "afterCancel"},
                                db::DatasetState::Browse},
                      EventCase{"insertCancel",
                                [](db::Dataset& d) {
                                    // Cancelling an insert removes the new row and moves the
                                    // cursor again, so afterScroll fires a second time.
                                    d.insert();
                                    d.cancel();
                                },
                                {"beforeInsert", "onNewRecord", "afterInsert", "afterScroll",
                                 "beforeCancel", "afterCancel", "afterScroll"},
                                db::DatasetState::Browse},
                      EventCase{"remove",
                                [](db::Dataset& d) { d.remove(); },
                                {"beforeDelete", "afterDelete", "afterScroll"},
                                db::DatasetState::Browse},
                      EventCase{"scroll",
                                [](db::Dataset& d) { d.next(); },
                                {"beforeScroll", "afterScroll"},
                                db::DatasetState::Browse},
                      EventCase{"scrollPostsPendingEdit",
                                [](db::Dataset& d) {
                                    // next() with a pending edit posts it first, so the post
                                    // events come before the scroll events.
                                    d.setValue("KETERANGAN", "ubah");
                                    d.next();
                                },
                                {"beforeEdit", "afterEdit", "beforePost", "afterPost",
                                 "beforeScroll", "afterScroll"},
                                db::DatasetState::Browse},
                      EventCase{"editWithoutPost",
                                [](db::Dataset& d) { d.setValue("KETERANGAN", "ubah"); },
                                {"beforeEdit", "afterEdit"},
                                db::DatasetState::Edit}),
    [](const ::testing::TestParamInfo<EventCase>& i) { return std::string(i.param.name); });

// abort picks which exception the beforePost handler throws; both must leave the row as it was.
struct RefusalCase {
    const char* name;
    bool abort;  // Aborted instead of CheckFailed
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class DbBeforePostRefusalTest : public DbDatasetTest,
                                public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DbBeforePostRefusalTest, KeepsRowInEditWithItsValues) {
    const bool abort = GetParam().abort;
    // Refuses only when KETERANGAN is empty, so a later post with text succeeds.
    master.beforePost += [abort](db::Dataset& d) {
        if (d.value("KETERANGAN").toString().isEmpty()) {
            if (abort)
                throw db::Aborted();
            throw db::CheckFailed("Keterangan harus diisi");
        }
    };
    master.open();
    // QTY1 is changed first so that, after the refusal, the test can see the pending value
    // survived.
    master.setValue("QTY1", 99);
    master.setValue("KETERANGAN", "");
    if (abort)
        EXPECT_THROW(master.post(), db::Aborted);
    else
        EXPECT_THROW(master.post(), db::CheckFailed);
    // After the refusal the row stays in Edit with its typed value, and count shows nothing
    // reached the server.
    EXPECT_EQ(master.state(), db::DatasetState::Edit);
    EXPECT_EQ(master.value("QTY1").toDouble(), 99);
    EXPECT_EQ(count("qty1 = 99"), 0);
    // Filling the field and posting again proves the refused row stayed postable.
    master.setValue("KETERANGAN", "isi");
    master.post();
    EXPECT_EQ(count("qty1 = 99 and keterangan = 'isi'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbBeforePostRefusalTest,
                         ::testing::Values(RefusalCase{"checkFailed", false},
                                           RefusalCase{"aborted", true}),
                         [](const auto& i) { return std::string(i.param.name); });

// A throwing beforeInsert handler must leave the three rows untouched and the dataset in Browse.
TEST_F(DbDatasetTest, BeforeInsertRefusalAddsNoRow) {
    master.beforeInsert += [](db::Dataset&) { throw db::CheckFailed("Tidak boleh"); };
    master.open();
    EXPECT_THROW(master.append(), db::CheckFailed);
    EXPECT_EQ(master.rowCount(), 3);
    EXPECT_EQ(master.state(), db::DatasetState::Browse);
}

// Key 1 already exists, so the server rejects the insert; the DbError carries the server's message
// and SQLSTATE 23505, which is the standard unique-violation code.
TEST_F(DbDatasetTest, ServerRefusalKeepsInsertAndShowsServerText) {
    master.open();
    master.append();
    // Replaces the key taken from the sequence with one that already exists.
    master.setValue("IBUKTI", 1);
    master.setValue("KETERANGAN", "kembar");
    try {
        master.post();
        FAIL() << "posted a duplicate key";
    } catch (const db::DbError& e) {
        EXPECT_STREQ(e.what(), "duplicate key value violates unique constraint \"bukti_pkey\"");
        EXPECT_EQ(e.sqlState(), "23505");
    }
    // The unsaved row stays in the cache as a fourth row until cancel drops it.
    EXPECT_EQ(master.state(), db::DatasetState::Insert);
    EXPECT_EQ(master.value("KETERANGAN").toString(), "kembar");
    EXPECT_EQ(master.rowCount(), 4);
    master.cancel();
    EXPECT_EQ(master.rowCount(), 3);
}

TEST_F(DbDatasetTest, RequiredFieldMustHaveValue) {
    // The error message uses the label "DIVISI" given here, not the column name KD_DIV.
    db::FieldDef div = db::FieldDef::data("KD_DIV", "DIVISI", 6);
    div.required = true;
    master.addField(db::FieldDef::data("IBUKTI"));
    master.addField(div);
    master.open();
    // The new row has no KD_DIV value, so post must refuse with CheckFailed and stay in Insert.
    master.append();
    try {
        master.post();
        FAIL() << "posted without division";
    } catch (const db::CheckFailed& e) {
        EXPECT_STREQ(e.what(), "Kolom DIVISI harus diisi");
    }
    EXPECT_EQ(master.state(), db::DatasetState::Insert);
}

// Defined fields come first, in the order they were added; the other query columns follow hidden,
// five of them given the expected total of 7. field() matches names without regard to case, and
// type and size come from the query even for defined fields.
TEST_F(DbDatasetTest, DefinedFieldsComeFirstOthersHidden) {
    master.addField(db::FieldDef::data("KETERANGAN", "KET"));
    master.addField(db::FieldDef::data("IBUKTI", "ID"));
    master.open();
    ASSERT_EQ(master.fields().size(), 7u);
    EXPECT_EQ(master.fields()[0].name, "KETERANGAN");
    EXPECT_EQ(master.fields()[1].name, "IBUKTI");
    EXPECT_TRUE(master.fields()[1].visible);
    EXPECT_FALSE(master.field("no_nota").visible);
    EXPECT_EQ(master.fields()[1].type, db::ColumnType::Number);
    EXPECT_EQ(master.fields()[0].size, 50);
    EXPECT_EQ(master.field("NO_NOTA").size, 20);
    EXPECT_EQ(master.field("TGL").type, db::ColumnType::DateTime);
    // After close only the two defined fields remain; the columns added from the query are
    // dropped.
    master.close();
    EXPECT_EQ(master.fields().size(), 2u);
}

// A defined field missing from the result makes open throw, and the dataset stays inactive and
// empty.
TEST_F(DbDatasetTest, UnknownDefinedColumnIsAClearError) {
    master.addField(db::FieldDef::data("NO_SUCH"));
    try {
        master.open();
        FAIL() << "opened";
    } catch (const db::DbError& e) {
        EXPECT_STREQ(e.what(), "Kolom NO_SUCH tidak ada dalam hasil query");
    }
    EXPECT_FALSE(master.isActive());
    EXPECT_EQ(master.rowCount(), 0);
}

// The key equals the sequence's last_value right after append, so it is taken when the row is
// created, not when it is posted; the next append gets first + 1.
TEST_F(DbDatasetTest, NewRowTakesKeyFromSequence) {
    master.open();
    master.append();
    const qlonglong first = master.value("IBUKTI").toLongLong();
    EXPECT_EQ(first,
              testdb::connection().scalar("select last_value from " + s + ".seq").toLongLong());
    master.post();
    master.append();
    EXPECT_EQ(master.value("IBUKTI").toLongLong(), first + 1);
    master.post();
    EXPECT_EQ(count(QString("ibukti in (%1, %2)").arg(first).arg(first + 1)), 2);
}

// After each post the row is read back from the server, so values set there (trigger, default,
// changes to UBAH) appear in the dataset.
TEST_F(DbDatasetTest, SavedRowIsReReadAfterInsertAndUpdate) {
    master.open();
    master.append();
    const qlonglong id = master.value("IBUKTI").toLongLong();
    master.setValue("TGL", QDate(2026, 12, 5));
    // Text parsed with the fixture's C locale, giving 12.5.
    master.setValue("QTY1", "12.5");
    master.post();
    // no_nota comes from the trigger, ubah from the column default.
    EXPECT_EQ(master.value("NO_NOTA").toString(), QString("N%1").arg(id));
    EXPECT_EQ(master.value("UBAH").toLongLong(), 0);
    // The date written as a QDate reads back as a datetime at midnight.
    EXPECT_EQ(master.value("TGL").toDateTime(), QDateTime(QDate(2026, 12, 5), QTime(0, 0)));
    master.setValue("QTY1", 7);
    master.post();
    EXPECT_EQ(master.value("UBAH").toLongLong(), 1);
    EXPECT_EQ(count(QString("ibukti = %1 and qty1 = 7 and ubah = 1").arg(id)), 1);
}

// Another session changed KETERANGAN on key 3. The update must write only IBUKTI and QTY1 and find
// the row by its original key 3, so 'lain' survives and the read-back brings it into the cache.
TEST_F(DbDatasetTest, UpdateWritesOnlyChangedColumnsByOriginalKey) {
    master.open();
    // Another session changes a column this one does not touch.
    testdb::connection().run("update " + s + ".bukti set keterangan = 'lain' where ibukti = 3");
    master.setCurrentRow(2);
    master.setValue("IBUKTI", 50);
    master.setValue("QTY1", 1);
    master.post();
    EXPECT_EQ(count("ibukti = 50 and qty1 = 1 and keterangan = 'lain'"), 1);
    EXPECT_EQ(master.value("KETERANGAN").toString(), "lain");
    EXPECT_EQ(count("ibukti = 3"), 0);
}

// The update matches no row on the server, so post throws CheckFailed and keeps the row in Edit.
TEST_F(DbDatasetTest, RowGoneOnServerIsReported) {
    master.open();
    testdb::connection().run("delete from " + s + ".bukti where ibukti = 1");
    master.setValue("QTY1", 1);
    EXPECT_THROW(master.post(), db::CheckFailed);
    EXPECT_EQ(master.state(), db::DatasetState::Edit);
}

// With no key column, ctid serves as the key; each update gives the row a new ctid, which the
// read-back must take in for the next save to find it.
TEST_F(DbDatasetTest, KeylessTableIsWrittenByRowAddress) {
    testdb::connection().run("drop table if exists " + s + ".info; create table " + s +
                             ".info (teks varchar(50), tgl timestamp(0))");
    testdb::connection().run("insert into " + s + ".info values ('lama', null), ('lain', null)");
    db::Dataset info(&testdb::connection());
    // ctid is selected explicitly because select * does not return PostgreSQL system columns;
    // descending order puts 'lama' first.
    info.setSql("select a.*, a.ctid from " + s + ".info a order by a.teks desc");
    info.setUpdateTable(s + ".info", {"CTID"});
    info.open();
    // Each update moves the row; the second save finds it by its new address.
    info.setValue("TEKS", "baru");
    info.post();
    info.setValue("TGL", QDate(2026, 12, 13));
    info.post();
    EXPECT_EQ(testdb::connection()
                  .scalar("select count(*) from " + s +
                          ".info where teks = 'baru' and tgl = '2026-12-13'")
                  .toLongLong(),
              1);
    EXPECT_EQ(testdb::connection()
                  .scalar("select count(*) from " + s + ".info where teks = 'lama'")
                  .toLongLong(),
              0);
    // Deletes the current row, now 'baru', leaving only 'lain'.
    info.remove();
    EXPECT_EQ(
        testdb::connection().scalar("select string_agg(teks, ',') from " + s + ".info").toString(),
        "lain");
}

// A delete that matches no server row throws CheckFailed and keeps the row in the cache.
TEST_F(DbDatasetTest, RemoveOfRowGoneOnServerIsReported) {
    master.open();
    testdb::connection().run("delete from " + s + ".bukti where ibukti = 1");
    EXPECT_THROW(master.remove(), db::CheckFailed);
    EXPECT_EQ(master.rowCount(), 3);
}

// Row 1 holds key 2; after removal the cursor lands on the following row, key 3.
TEST_F(DbDatasetTest, RemoveDeletesOnServer) {
    master.open();
    master.setCurrentRow(1);
    master.remove();
    EXPECT_EQ(count("ibukti = 2"), 0);
    EXPECT_EQ(master.rowCount(), 2);
    EXPECT_EQ(master.value("IBUKTI").toLongLong(), 3);
}

// In the Indonesian locale '.' groups thousands and ',' is the decimal mark, so "1.234,5" parses
// to 1234.5; text that does not parse throws and leaves the previous value.
TEST_F(DbDatasetTest, TypedTextFollowsLocale) {
    master.setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    master.open();
    master.setValue("QTY1", "1.234,5");
    EXPECT_EQ(master.value("QTY1").toDouble(), 1234.5);
    try {
        master.setValue("QTY1", "abc");
        FAIL() << "accepted";
    } catch (const db::CheckFailed& e) {
        EXPECT_STREQ(e.what(), "Nilai 'abc' tidak sesuai untuk kolom QTY1");
    }
    EXPECT_EQ(master.value("QTY1").toDouble(), 1234.5);
}

// Each case runs one modifying call that a read-only dataset must refuse.
struct ReadOnlyCase {
    const char* name;
    std::function<void(db::Dataset&)> action;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class DbReadOnlyTest : public DbDatasetTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// After a refusal the state is Browse, there are still three rows, and all three keep ubah = 0, so
// nothing reached the server.
TEST_P(DbReadOnlyTest, RefusesAndChangesNothing) {
    master.setReadOnly(true);
    master.open();
    try {
        GetParam().action(master);
        FAIL() << "allowed";
    } catch (const db::CheckFailed& e) {
        EXPECT_STREQ(e.what(), "Data hanya dapat dibaca, tidak dapat diubah");
    }
    EXPECT_EQ(master.state(), db::DatasetState::Browse);
    EXPECT_EQ(master.rowCount(), 3);
    EXPECT_EQ(count("ubah = 0"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"edit", [](db::Dataset& d) { d.edit(); }},
                      ReadOnlyCase{"append", [](db::Dataset& d) { d.append(); }},
                      ReadOnlyCase{"insert", [](db::Dataset& d) { d.insert(); }},
                      ReadOnlyCase{"remove", [](db::Dataset& d) { d.remove(); }},
                      ReadOnlyCase{"setValue", [](db::Dataset& d) { d.setValue("QTY1", 1); }}),
    [](const auto& i) { return std::string(i.param.name); });

// The detail's :ibukti parameter is filled from the master's IBUKTI through the given map, and the
// detail is requeried whenever the master moves. Key 3 has no detail rows, and a new detail row
// takes the master's current key.
TEST_F(DbDatasetTest, DetailFollowsMasterAndTakesItsKey) {
    db::Dataset detail(&testdb::connection());
    detail.setSql("select a.* from " + s + ".bukti_detail a where ibukti = :ibukti order by 1");
    detail.setUpdateTable(s + ".bukti_detail", {"IBUKTI_DETAIL"});
    detail.setMaster(&master, {{"IBUKTI", "ibukti"}});
    master.open();
    detail.open();
    // Reads KD_ITEM from every detail row by index, without moving the detail cursor.
    auto items = [&] {
        QStringList l;
        for (int r = 0; r < detail.rowCount(); ++r) l << detail.value(r, "KD_ITEM").toString();
        return l;
    };
    EXPECT_EQ(items(), QStringList({"21.00001", "21.00002"}));
    master.next();
    EXPECT_EQ(items(), QStringList({"30.00001"}));
    master.next();
    EXPECT_TRUE(items().isEmpty());
    detail.append();
    EXPECT_EQ(detail.value("IBUKTI").toLongLong(), 3);
    detail.setValue("KD_ITEM", "22.00009");
    detail.post();
    // The key column's default filled the identity; the re-read shows it.
    EXPECT_GE(detail.value("IBUKTI_DETAIL").toLongLong(), 100);
    EXPECT_EQ(testdb::connection()
                  .scalar("select count(*) from " + s +
                          ".bukti_detail where ibukti = 3 and kd_item = '22.00009'")
                  .toLongLong(),
              1);
    master.first();
    EXPECT_EQ(items().size(), 2);
    // Closing the master also closes the detail.
    master.close();
    EXPECT_FALSE(detail.isActive());
}

// A pending detail edit is posted before the master moves. The second half repeats detail key 1001
// that the first half just saved, so the detail post fails; the master's next() throws and both
// datasets stay where they were.
TEST_F(DbDatasetTest, PendingDetailRowIsSavedBeforeMasterMoves) {
    db::Dataset detail(&testdb::connection());
    detail.setSql("select a.* from " + s + ".bukti_detail a where ibukti = :ibukti order by 1");
    detail.setUpdateTable(s + ".bukti_detail", {"IBUKTI_DETAIL"});
    detail.setMaster(&master, {{"IBUKTI", "ibukti"}});
    master.open();
    detail.open();
    detail.setValue("QTY1", 42);
    master.next();
    EXPECT_EQ(detail.state(), db::DatasetState::Browse);
    EXPECT_EQ(testdb::connection()
                  .scalar("select qty1 from " + s + ".bukti_detail where ibukti_detail = 1001")
                  .toDouble(),
              42.0);
    // A detail row the server refuses keeps the master where it was.
    detail.append();
    detail.setValue("IBUKTI_DETAIL", 1001);
    EXPECT_THROW(master.next(), db::DbError);
    EXPECT_EQ(master.currentRow(), 1);
    EXPECT_EQ(detail.state(), db::DatasetState::Insert);
}

// After a new master row is posted, the detail follows it: no rows are shown, and a new detail row
// takes the new key.
TEST_F(DbDatasetTest, NewMasterRowGivesDetailItsNewKey) {
    db::Dataset detail(&testdb::connection());
    detail.setSql("select a.* from " + s + ".bukti_detail a where ibukti = :ibukti");
    detail.setUpdateTable(s + ".bukti_detail", {"IBUKTI_DETAIL"});
    detail.setMaster(&master, {{"IBUKTI", "ibukti"}});
    master.open();
    detail.open();
    master.append();
    const qlonglong id = master.value("IBUKTI").toLongLong();
    master.post();
    EXPECT_EQ(detail.rowCount(), 0);
    detail.append();
    EXPECT_EQ(detail.value("IBUKTI").toLongLong(), id);
}

// LDIVISI looks up KD_DIV in the divisi dataset and shows NAMA_DIVISI; DOBEL is computed per row
// by the callback, so row 0's QTY1 of 10.5 gives 21. Both change as soon as their source values
// change, and writing to the lookup field is refused.
TEST_F(DbDatasetTest, LookupAndCalculatedFields) {
    db::Dataset divisi(&testdb::connection());
    divisi.setSql("select * from " + s + ".divisi");
    divisi.open();
    db::FieldDef qty = db::FieldDef::data("QTY1", "KG");
    // Pattern sections separated by ';': positive, negative, then a third section that row 2's
    // value displays as "-".
    qty.displayPattern = "#,0.00;-#,0.00;-";
    master.addField(db::FieldDef::data("IBUKTI"));
    master.addField(db::FieldDef::data("KD_DIV"));
    master.addField(qty);
    master.addField(
        db::FieldDef::lookup("LDIVISI", "DIVISI", &divisi, "KD_DIV", "NAMA_DIVISI", "KD_DIV"));
    master.addField(db::FieldDef::calculated(
        "DOBEL", "DOBEL", db::ColumnType::Number,
        [](const db::Dataset& d, int row) { return d.value(row, "QTY1").toDouble() * 2; }));
    master.open();
    EXPECT_EQ(master.value(0, "LDIVISI").toString(), "Dept Dyeing");
    EXPECT_EQ(master.value(1, "LDIVISI").toString(), "Gudang Warna");
    EXPECT_EQ(master.value(0, "DOBEL").toDouble(), 21.0);
    EXPECT_EQ(master.displayText(0, "QTY1"), "10.50");
    EXPECT_EQ(master.displayText(2, "QTY1"), "-");
    // Switching the locale changes how the pattern is rendered: 1234.5 shows as "1.234,50".
    master.setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    master.setValue("QTY1", 1234.5);
    EXPECT_EQ(master.displayText("QTY1"), "1.234,50");
    EXPECT_EQ(master.value("DOBEL").toDouble(), 2469.0);
    master.setValue("KD_DIV", "310");
    EXPECT_EQ(master.value("LDIVISI").toString(), "Gudang Warna");
    EXPECT_THROW(master.setValue("LDIVISI", "x"), db::CheckFailed);
}

// The dataset gets no setLocale call, and a default locale set after construction but before open
// still applies, so the locale is not fixed when the dataset is built.
TEST_F(DbDatasetTest, DefaultLocaleSetLaterApplies) {
    db::Dataset ds(&testdb::connection());
    db::FieldDef qty = db::FieldDef::data("QTY1");
    qty.displayPattern = "#,0.00";
    ds.addField(qty);
    ds.setSql("select a.* from " + s + ".bukti a where ibukti = 1");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    ds.open();
    const QString shown = ds.displayText(0, "QTY1");
    // The default is restored before the check, so a failing assertion cannot leave the Indonesian
    // default to later tests.
    QLocale::setDefault(before);
    EXPECT_EQ(shown, "10,50");
}

// "mmm" gives the short month name of the dataset's locale, "Dec" under C and "Des" under
// Indonesian.
TEST_F(DbDatasetTest, DatesDisplayWithPattern) {
    db::FieldDef tgl = db::FieldDef::data("TGL", "TANGGAL");
    tgl.displayPattern = "dd mmm yyyy";
    master.addField(tgl);
    master.open();
    EXPECT_EQ(master.displayText(0, "TGL"), "01 Dec 2026");
    master.setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    EXPECT_EQ(master.displayText(0, "TGL"), "01 Des 2026");
}

struct OrderCase {
    const char* column;
    bool descending;
    std::vector<qlonglong> ids;
};

// Prints the column and direction through slug, giving a readable label for each case.
void PrintTo(const OrderCase& c, std::ostream* os) {
    std::ostringstream o;
    o << c.column << (c.descending ? "_desc" : "");
    *os << slug(o.str());
}

class DbOrderSubstitutionTest : public DbDatasetTest,
                                public ::testing::WithParamInterface<OrderCase> {};

// :min is bound as an integer parameter, while :porder is replaced by the ORDER BY text built from
// a list of allowed columns. The lowercase "qty1" case shows the column name is matched without
// regard to case.
TEST_P(DbOrderSubstitutionTest, OrdersByKnownColumn) {
    master.setSql("select a.* from " + s + ".bukti a where a.ibukti > :min :porder");
    master.setParam("min", 0, db::ParamType::Integer);
    master.setSubstitution(
        "porder", db::SqlFragment::orderBy(GetParam().column, {"IBUKTI", "NO_NOTA", "QTY1"}, "a.",
                                           GetParam().descending));
    master.open();
    std::vector<qlonglong> ids;
    ids.reserve(std::size_t(master.rowCount()));
    for (int r = 0; r < master.rowCount(); ++r)
        ids.push_back(master.value(r, "IBUKTI").toLongLong());
    EXPECT_EQ(ids, GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbOrderSubstitutionTest,
                         ::testing::Values(OrderCase{"NO_NOTA", true, {3, 2, 1}},
                                           OrderCase{"qty1", false, {3, 2, 1}},
                                           OrderCase{"IBUKTI", false, {1, 2, 3}}));

// A substitution variable that was never set makes open throw, naming the variable, and leaves the
// dataset inactive.
TEST_F(DbDatasetTest, UnsetVariableIsAClearError) {
    master.setSql("select a.* from " + s + ".bukti a :porder");
    try {
        master.open();
        FAIL() << "opened";
    } catch (const db::DbError& e) {
        EXPECT_STREQ(e.what(), "Variabel :porder belum diisi");
    }
    EXPECT_FALSE(master.isActive());
}

// Refresh queries the table again, so the row added by another session appears, and the cursor
// index stays at 1.
TEST_F(DbDatasetTest, RefreshKeepsPositionAndShowsOtherSessionsRows) {
    master.open();
    master.setCurrentRow(1);
    testdb::connection().run("insert into " + s + ".bukti (ibukti) values (9)");
    master.refresh();
    EXPECT_EQ(master.rowCount(), 4);
    EXPECT_EQ(master.currentRow(), 1);
}

}  // namespace
