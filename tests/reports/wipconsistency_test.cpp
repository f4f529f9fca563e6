// The WIP windows against the ledger, the availability lists and the stock card, on the demo
// history and again after documents dated back into the checked months and one posted and
// unposted again.
#include "production/hasilsoftconesfrm.h"
#include "reports/kartustok.h"
#include "reports/mutasigw.h"
#include "reports/wipwindows.h"
#include "tests/support/docsupport.h"
#include "transfers/transferkit.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>

namespace {

using reports::WipController;
using reports::WipView;

const documents::AccessReading kOutsideInputHours{"0000", "2300", "2301"};

double num(const db::Dataset& ds, int row, const QString& f) {
    const QVariant v = ds.value(row, f);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

bool fixtureItem(const QString& item) {
    return item.mid(3, 1) == QLatin1String("9") || item.mid(3, 1) == QLatin1String("T");
}

// Key of a row: item, colour and batch where the view has them.
QString keyOf(const db::Dataset& ds, int row, const WipView& v) {
    QStringList parts{ds.value(row, "KD_ITEM").toString()};
    for (const ui::GridColumn& k : v.keys) {
        if (k.field != QStringLiteral("NAMA_ITEM"))
            parts << ds.value(row, k.field).toString();
    }
    return parts.join('|');
}

// Every view and grouping of every station: each row's closing is its opening plus its ins less
// its outs, and the closing of `month` is the opening of the month after.
void checkMonthChain(testenv::Session& session, const QDate& month) {
    testenv::ScriptedPrompter prompter;
    for (auto def : {reports::softconeWipDefinition(), reports::dyeingWipDefinition(),
                     reports::dryingWipDefinition(), reports::mutasiGwDetailDefinition(),
                     reports::mutasiGwColourDefinition(), reports::mutasiGw2Definition()}) {
        WipController c(def, session.dm(), &prompter);
        c.setAccessReader([] { return kOutsideInputHours; });
        c.setHideEmpty(false);
        for (int v = 0; v < c.viewCount(); ++v) {
            c.setView(v);
            const int groupings = std::max<int>(1, int(c.view().groupings.size()));
            for (int g = 0; g < groupings; ++g) {
                SCOPED_TRACE(def.windowClass.toStdString() + " view " + std::to_string(v) +
                             " grouping " + std::to_string(g));
                c.setGrouping(g);
                const reports::WipSum& closing = c.view().sums.front();
                const QString opening = closing.plus.front();
                std::map<QString, double> closings;
                c.setStartDate(month);
                ASSERT_TRUE(c.refresh()) << prompter.messages.join('\n').toStdString();
                db::Dataset& ds = c.result();
                ASSERT_GT(ds.rowCount(), 0);
                for (int r = 0; r < ds.rowCount(); ++r) {
                    if (ds.value(r, "KD_ITEM").toString().mid(3, 1) == "9")
                        continue;  // fixtures of tests running beside this one
                    closings[keyOf(ds, r, c.view())] = num(ds, r, closing.field);
                    double sum = 0;
                    for (const QString& p : closing.plus) sum += num(ds, r, p);
                    for (const QString& m : closing.minus) sum -= num(ds, r, m);
                    EXPECT_NEAR(num(ds, r, closing.field), sum, 1e-9);
                }
                c.setStartDate(month.addMonths(1));
                ASSERT_TRUE(c.refresh());
                int compared = 0;
                std::map<QString, bool> seen;
                for (int r = 0; r < ds.rowCount(); ++r) {
                    const QString key = keyOf(ds, r, c.view());
                    const auto it = closings.find(key);
                    if (it == closings.end())
                        continue;
                    seen[key] = true;
                    EXPECT_NEAR(num(ds, r, opening), it->second, 1e-6) << key.toStdString();
                    ++compared;
                }
                EXPECT_GT(compared, 0);
                // A row that held stock at the end of the month is a row of the next one.
                for (const auto& [key, kg] : closings) {
                    if (std::abs(kg) > 1e-6 && !seen.count(key))
                        ADD_FAILURE() << "closing " << kg << " of " << key.toStdString()
                                      << " is no opening of the next month";
                }
            }
        }
    }
}

// The dyeing groupings share out the same stock: per colour and per batch add up to the item.
void checkDyeingGroupings(testenv::Session& session, const QDate& month) {
    testenv::ScriptedPrompter prompter;
    WipController c(reports::dyeingWipDefinition(), session.dm(), &prompter);
    c.setAccessReader([] { return kOutsideInputHours; });
    c.setHideEmpty(false);
    c.setView(1);
    c.setStartDate(month);
    std::map<QString, double> perItem[3];
    for (int g = 0; g < 3; ++g) {
        c.setGrouping(g);
        ASSERT_TRUE(c.refresh()) << prompter.messages.join('\n').toStdString();
        db::Dataset& ds = c.result();
        for (int r = 0; r < ds.rowCount(); ++r) {
            const QString item = ds.value(r, "KD_ITEM").toString();
            if (item.mid(3, 1) == "9")
                continue;
            perItem[g][item] += num(ds, r, "AKHIR1");
        }
    }
    ASSERT_FALSE(perItem[0].empty());
    for (const auto& [item, kg] : perItem[0]) {
        EXPECT_NEAR(perItem[1][item], kg, 1e-6) << item.toStdString();
        EXPECT_NEAR(perItem[2][item], kg, 1e-6) << item.toStdString();
    }
}

// kg per item of a list query.
std::map<QString, double> listStock(db::Connection& conn, const QString& sql,
                                    const db::Params& params, const char* qty = "qty") {
    const db::Result r = conn.exec(sql, params);
    std::map<QString, double> stock;
    const int item = r.columnIndex(QStringLiteral("kd_item"));
    const int kg = r.columnIndex(QString::fromLatin1(qty));
    for (int i = 0; i < r.rowCount(); ++i) stock[r.text(i, item)] += r.value(i, kg).toDouble();
    return stock;
}

// Each station's closing at the end of `month` is what the availability lists offer for the
// same goods and day: the 791 list (raw yarn at the softcone station), the 794 list (softcone
// results), the 795 and 796 lists (batches of the dyeing and drying stock places).
void checkClosingAgainstLists(testenv::Session& session, const QDate& month) {
    testenv::ScriptedPrompter prompter;
    db::Connection& conn = session.dm().OS->connection();
    const QDate last = month.addMonths(1).addDays(-1);
    const QDateTime end(last, QTime(0, 0));

    db::Params batches;
    batches.set("saat", QDateTime(last.addDays(1), QTime(0, 0)).addSecs(-1), db::ParamType::Date);
    const QString batchSql = QStringLiteral(
        "select b.kd_item, b.qty_in - b.qty_out as qty from ivarto_db3.gd_stok_batch(:s, "
        ":saat::timestamp) b where b.jns_lokasi = 'LOKASI'");

    db::Params softcone;
    softcone.set("pkd_lokasi", QStringLiteral("10"));
    softcone.set("psysdate", end, db::ParamType::Date);

    // The raw-yarn list asks per yarn group; every group of the station's items.
    std::map<QString, double> rawYarn;
    const db::Result groups = conn.exec(QStringLiteral(
        "select distinct kd_sub_kel from ivarto_db3.vitemall where kd_jns_item = '10'"));
    for (int g = 0; g < groups.rowCount(); ++g) {
        db::Params p;
        p.set("vjns_brg", QStringLiteral("10"));
        p.set("vkd_benang", groups.text(g, 0));
        p.set("pfilter", QString());
        p.set("ibukti", -1, db::ParamType::Integer);
        p.set("psysdate", end, db::ParamType::Date);
        for (const auto& [item, kg] : listStock(conn, production::softconeAvailabilitySql(), p))
            rawYarn[item] += kg;
    }

    struct Case {
        reports::WipDefinition def;
        int view;
        const char* closing;
        std::map<QString, double> list;
        double tolerance;  // the lists round each term to four decimals
    };
    db::Params dyeing = batches, drying = batches;
    dyeing.set("s", QStringLiteral("21"));
    drying.set("s", QStringLiteral("22"));
    const Case cases[] = {
        {reports::softconeWipDefinition(), 0, "AKHIR", rawYarn, 1e-3},
        {reports::softconeWipDefinition(), 1, "AKHIR",
         listStock(conn, transfers::softconeResultSql(), softcone), 1e-3},
        {reports::dyeingWipDefinition(), 1, "AKHIR1", listStock(conn, batchSql, dyeing), 1e-6},
        {reports::dryingWipDefinition(), 1, "AKHIR_KG", listStock(conn, batchSql, drying), 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def.windowClass.toStdString() + " view " + std::to_string(c.view));
        WipController w(c.def, session.dm(), &prompter);
        w.setAccessReader([] { return kOutsideInputHours; });
        w.setHideEmpty(false);
        w.setView(c.view);
        w.setStartDate(month);
        ASSERT_TRUE(w.refresh()) << prompter.messages.join('\n').toStdString();
        db::Dataset& ds = w.result();
        int compared = 0;
        std::map<QString, bool> shown;
        for (int r = 0; r < ds.rowCount(); ++r) {
            const QString item = ds.value(r, "KD_ITEM").toString();
            if (fixtureItem(item))
                continue;
            shown[item] = true;
            const auto it = c.list.find(item);
            EXPECT_NEAR(num(ds, r, c.closing), it == c.list.end() ? 0.0 : it->second, c.tolerance)
                << item.toStdString();
            ++compared;
        }
        EXPECT_GT(compared, 0);
        // What a list offers is a row of the window.
        for (const auto& [item, kg] : c.list) {
            if (!fixtureItem(item) && std::abs(kg) > c.tolerance && !shown.count(item))
                ADD_FAILURE() << item.toStdString() << " offered " << kg << " but not shown";
        }
    }
}

// The stock card of a row, opened as the window opens it, ends its running balance on the
// row's closing (dyeing and drying results: the card's lines are the station's stock places).
void checkCardsCloseOnTheRows(testenv::Session& session, const QDate& month) {
    testenv::ScriptedPrompter prompter;
    struct Case {
        reports::WipDefinition def;
        const char* closing;
    };
    for (const Case& c : {Case{reports::dyeingWipDefinition(), "AKHIR1"},
                          Case{reports::dryingWipDefinition(), "AKHIR_KG"}}) {
        SCOPED_TRACE(c.def.windowClass.toStdString());
        WipController w(c.def, session.dm(), &prompter);
        w.setAccessReader([] { return kOutsideInputHours; });
        w.setHideEmpty(true);
        w.setView(1);
        w.setStartDate(month);
        ASSERT_TRUE(w.refresh()) << prompter.messages.join('\n').toStdString();
        db::Dataset& ds = w.result();
        int cards = 0;
        for (int r = 0; r < ds.rowCount() && cards < 25; ++r) {
            if (fixtureItem(ds.value(r, "KD_ITEM").toString()))
                continue;
            ds.setCurrentRow(r);
            const auto request = w.cardRequest(QStringLiteral("WIP"));
            ASSERT_TRUE(request);
            reports::KartuStokController card(session.dm(), &prompter, false);
            card.setRequest(*request);
            ASSERT_TRUE(card.refresh());
            const db::Dataset& lines = card.lines();
            const double last = lines.rowCount() == 0
                                    ? request->openingKg
                                    : num(lines, lines.rowCount() - 1, "SALDO_KG");
            EXPECT_NEAR(last, num(ds, r, c.closing), 1e-6) << request->item.toStdString();
            EXPECT_NEAR(card.closingKg(), num(ds, r, c.closing), 1e-6);
            ++cards;
        }
        EXPECT_GT(cards, 0);
    }
}

void checkAll(testenv::Session& session, const QDate& month) {
    {
        SCOPED_TRACE("month chain");
        checkMonthChain(session, month);
    }
    {
        SCOPED_TRACE("dyeing groupings");
        checkDyeingGroupings(session, month);
    }
    {
        SCOPED_TRACE("lists");
        checkClosingAgainstLists(session, month);
    }
    {
        SCOPED_TRACE("cards");
        checkCardsCloseOnTheRows(session, month);
    }
}

TEST(WipConsistency, OnTheDemoHistory) {
    testenv::Session session;
    for (const QDate& month : {QDate(2026, 10, 1), QDate(2026, 11, 1)}) {
        SCOPED_TRACE(month.toString(Qt::ISODate).toStdString());
        checkAll(session, month);
    }
}

// Documents of the maintenance account, posted (and unposted) for real, and taken away again
// at the end: unposted (their ledger rows deleted with the triggers on) and deleted.
class Documents {
public:
    Documents() : tag_(QStringLiteral("WIPTEST-%1").arg(getpid())) {}
    ~Documents() {
        db::Connection& c = testenv::admin();
        for (const QString& nota : posted_) {
            try {
                c.run(QStringLiteral("select ivarto_db3.unpost(:n)"), {{"n", {nota}}});
            } catch (const std::exception&) {
            }
        }
        c.run(QStringLiteral("delete from ivarto_db3.bukti_detail where ibukti in (select "
                             "ibukti from ivarto_db3.bukti where keterangan = :t)"),
              {{"t", {tag_}}});
        c.run(QStringLiteral("delete from ivarto_db3.bukti where keterangan = :t"),
              {{"t", {tag_}}});
    }
    // One line; returns the number it was posted under.
    QString post(const char* code, const QString& tgl, const QString& item, const char* sub,
                 const char* sub2, const QString& warna, const QString& batch, double q1, double q2,
                 double q6, double q7) {
        db::Connection& c = testenv::admin();
        db::Params p{{"k", {QString::fromLatin1(code)}},
                     {"tgl", {tgl}},
                     {"t", {tag_}},
                     {"i", {item}},
                     {"s", {QString::fromLatin1(sub)}},
                     {"s2", {sub2 ? QString::fromLatin1(sub2) : QVariant()}},
                     {"w", {warna}},
                     {"b", {batch}},
                     {"q1", {q1, db::ParamType::Number}},
                     {"q2", {q2, db::ParamType::Number}},
                     {"q6", {q6, db::ParamType::Number}},
                     {"q7", {q7, db::ParamType::Number}}};
        const QVariant id = c.scalar(
            QStringLiteral(
                "with h as (insert into ivarto_db3.bukti (kd_transaksi, tgl, kd_div, shift, grup,"
                " jenis, keterangan) values (:k, :tgl::timestamp, '220', '1', 'A', '-', :t)"
                " returning ibukti),"
                " d as (insert into ivarto_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi,"
                " kd_sub_lokasi2, kd_warna, no_batch, qty1, qty2, qty6, qty7)"
                " select ibukti, :i, :s, :s2, :w, :b, :q1, :q2, :q6, :q7 from h)"
                " select ibukti from h"),
            p);
        c.run(QStringLiteral("update ivarto_db3.bukti set ispost = '1' where ibukti = :i"),
              {{"i", {id, db::ParamType::Integer}}});
        const QString nota = c.scalar(QStringLiteral("select no_nota from ivarto_db3.bukti "
                                                     "where ibukti = :i"),
                                      {{"i", {id, db::ParamType::Integer}}})
                                 .toString();
        posted_ << nota;
        return nota;
    }
    void unpost(const QString& nota) {
        testenv::admin().run(QStringLiteral("select ivarto_db3.unpost(:n)"), {{"n", {nota}}});
        posted_.removeAll(nota);
    }
    const QString& tag() const { return tag_; }

private:
    QString tag_;
    QStringList posted_;
};

// Results dated back into the checked month (after later documents of the same goods), a
// handover posted after them and one posted and unposted again: every check holds as before.
TEST(WipConsistency, AfterBackDatedDocumentsAndAnUnpost) {
    db::Connection& admin = testenv::admin();
    // A yarn that went through all three stations in the checked months.
    const db::Result pick = admin.exec(QStringLiteral(
        "select substr(a.kd_item, 4) from ivarto_db3.vitemall a"
        " where a.kd_jns_item = '21'"
        "   and exists (select 1 from ivarto_db3.vitemall b where b.kd_item = '10.' ||"
        "               substr(a.kd_item, 4))"
        "   and exists (select 1 from ivarto_db3.vitemall b where b.kd_item = '22.' ||"
        "               substr(a.kd_item, 4))"
        "   and exists (select 1 from ivarto_db3.kartu_stok k where k.kd_item = a.kd_item"
        "               and k.tgl >= '2026-10-01' and k.tgl < '2026-12-01')"
        " order by 1 limit 1"));
    ASSERT_EQ(pick.rowCount(), 1);
    const QString yarn = pick.text(0, 0);
    const QString colour =
        admin
            .scalar(QStringLiteral("select min(kd_warna) from ivarto_db3.kartu_stok where "
                                   "kd_item = '21.' || :y and kd_warna <> '-'"),
                    {{"y", {yarn}}})
            .toString();
    ASSERT_FALSE(colour.isEmpty());
    const QString batch = QStringLiteral("T%1").arg(getpid());
    const QString softcone = QStringLiteral("10.") + yarn;
    const QString dyed = QStringLiteral("21.") + yarn;
    const QString dried = QStringLiteral("22.") + yarn;

    Documents docs;
    docs.post("791", "2026-10-14 07:30:00", softcone, "10-00000", nullptr, "-", "-", 12.5, 10, 0,
              0);
    docs.post("794", "2026-10-15 09:00:00", softcone, "10-00000", "21-10000", "-", "-", 0, 6.25, 0,
              5);
    docs.post("792", "2026-10-16 10:00:00", dyed, "21-00000", nullptr, colour, batch, 6, 5, 0, 0);
    docs.post("795", "2026-10-30 23:59:59", dyed, "21-00000", "22-10000", colour, batch, 0, 2.5, 0,
              2);
    docs.post("793", "2026-10-31 12:00:00", dried, "22-00000", nullptr, colour, batch, 2.4, 2, 0,
              0);
    // Handed on and taken back: nothing of it stays in any figure.
    docs.unpost(docs.post("795", "2026-10-20 08:00:00", dyed, "21-00000", "22-10000", colour, batch,
                          0, 3, 0, 3));
    docs.unpost(docs.post("796", "2026-11-02 08:00:00", dried, "22-00000", "22-10000", colour,
                          batch, 0, 2.4, 0, 2));

    testenv::Session session;
    // The new batch is where the documents put it: 6 - 2.5 kg in dyeing stock after October.
    testenv::ScriptedPrompter prompter;
    WipController c(reports::dyeingWipDefinition(), session.dm(), &prompter);
    c.setAccessReader([] { return kOutsideInputHours; });
    c.setHideEmpty(false);
    c.setView(1);
    c.setGrouping(2);
    c.setStartDate(QDate(2026, 11, 1));
    ASSERT_TRUE(c.refresh()) << prompter.messages.join('\n').toStdString();
    bool found = false;
    for (int r = 0; r < c.result().rowCount(); ++r) {
        if (c.result().value(r, "NO_BATCH").toString() == batch) {
            found = true;
            EXPECT_NEAR(num(c.result(), r, "AWAL1"), 3.5, 1e-9);
            EXPECT_NEAR(num(c.result(), r, "AWAL2"), 3, 1e-9);
        }
    }
    EXPECT_TRUE(found);
    checkAll(session, QDate(2026, 10, 1));
}

// The dyeing results per colour and per batch: opening and closing of every row are the ledger's
// sums of the station's stock places before and up to the end of the period, for months at the
// start of the history, inside it and at its end; a colour or batch that held or moved goods has
// its row.
TEST(DyeingOwnFill, OpeningAndClosingAsTheLedgerSumsThem) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    db::Connection& conn = session.dm().OS->connection();
    const QDate first = conn.scalar(QStringLiteral("select min(tgl) from ivarto_db3.kartu_stok "
                                                   "where kd_lokasi = '21'"))
                            .toDateTime()
                            .date();
    ASSERT_TRUE(first.isValid());
    WipController c(reports::dyeingWipDefinition(), session.dm(), &prompter);
    c.setAccessReader([] { return kOutsideInputHours; });
    c.setHideEmpty(false);
    c.setView(1);
    const QDate months[] = {QDate(first.year(), first.month(), 1),
                            QDate(first.year(), first.month(), 1).addMonths(1), QDate(2026, 10, 1),
                            QDate(2026, 11, 1), QDate(2026, 12, 1)};
    for (const QDate& month : months) {
        for (const bool perBatch : {false, true}) {
            SCOPED_TRACE(month.toString(Qt::ISODate).toStdString() +
                         (perBatch ? " batch" : " colour"));
            c.setGrouping(perBatch ? 2 : 1);
            c.setStartDate(month);
            ASSERT_TRUE(c.refresh()) << prompter.messages.join('\n').toStdString();
            db::Params p;
            p.set("a", QDateTime(month, QTime(0, 0)), db::ParamType::Date);
            p.set("b", QDateTime(c.endDate().addDays(1), QTime(0, 0)), db::ParamType::Date);
            p.set("batch", perBatch ? QStringLiteral("1") : QStringLiteral("0"));
            const db::Result ledger = conn.exec(
                QStringLiteral(
                    "select k.kd_item, coalesce(c.warna, k.kd_warna),"
                    " case when :batch = '1' then k.no_batch else 'ALL' end,"
                    " coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl < :a), 0),"
                    " coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.tgl < :a), 0),"
                    " sum(k.qty_in - k.qty_out), count(*) filter (where k.tgl >= :a)"
                    " from ivarto_db3.kartu_stok k"
                    " left join ivarto_db3.vi_warna_baru_2017 c on c.kd_warna = k.kd_warna"
                    " where k.kd_lokasi = '21' and k.jns_lokasi = 'LOKASI' and k.tgl < :b"
                    "   and exists (select 1 from ivarto_db3.vitemall a where a.kd_item = "
                    "k.kd_item)"
                    " group by 1, 2, 3"),
                p);
            struct Sums {
                double opening, openingPieces, closing;
                bool moved;
            };
            std::map<QString, Sums> expected;
            for (int r = 0; r < ledger.rowCount(); ++r) {
                expected[ledger.text(r, 0) + '|' + ledger.text(r, 1) + '|' + ledger.text(r, 2)] = {
                    ledger.value(r, 3).toDouble(), ledger.value(r, 4).toDouble(),
                    ledger.value(r, 5).toDouble(), ledger.value(r, 6).toLongLong() > 0};
            }
            const db::Dataset& ds = c.result();
            std::map<QString, bool> shown;
            for (int r = 0; r < ds.rowCount(); ++r) {
                const QString key = ds.value(r, "KD_ITEM").toString() + '|' +
                                    ds.value(r, "WARNA").toString() + '|' +
                                    ds.value(r, "NO_BATCH").toString();
                shown[key] = true;
                const auto it = expected.find(key);
                const Sums e = it == expected.end() ? Sums{0, 0, 0, false} : it->second;
                EXPECT_NEAR(num(ds, r, "AWAL1"), e.opening, 1e-9) << key.toStdString();
                EXPECT_NEAR(num(ds, r, "AWAL2"), e.openingPieces, 1e-9) << key.toStdString();
                EXPECT_NEAR(num(ds, r, "AKHIR1"), e.closing, 1e-9) << key.toStdString();
            }
            for (const auto& [key, e] : expected) {
                if ((e.opening != 0 || e.openingPieces != 0 || e.moved) && !shown.count(key))
                    ADD_FAILURE() << key.toStdString() << " held or moved goods but has no row";
            }
        }
    }
}

// "Batal" during "Print Harian" (or a failure of one of its day fills): the work table holds
// the shown period's fill again, so that reading it once more (row hiding) shows the same rows.
TEST(WipDailyPrint, CancelledLeavesTheShownPeriod) {
    testenv::Session session;
    testenv::ScriptedPrompter prompter;
    reports::WipDefinition def = reports::softconeWipDefinition();
    // The fill of the second day of the month is slow enough to be cancelled.
    def.views[0].fills[0].sql = QStringLiteral(
        "select ivarto_db3.proc_temp_mutasi_softcone0(:vsysdate, :vsysdate2),"
        " pg_sleep(case when :vsysdate2::date = date '2026-11-02' and"
        " :vsysdate::date = date '2026-11-02' then 30 else 0 end)");
    WipController c(def, session.dm(), &prompter);
    c.setHideEmpty(false);
    c.setStartDate(QDate(2026, 11, 1));
    ASSERT_TRUE(c.refresh()) << prompter.messages.join('\n').toStdString();
    auto rows = [&] {
        QStringList out;
        const db::Dataset& ds = c.result();
        for (int r = 0; r < ds.rowCount(); ++r)
            out << ds.value(r, "KD_ITEM").toString() + '=' +
                       QString::number(num(ds, r, "AKHIR"), 'f', 6);
        out.sort();
        return out;
    };
    const QStringList shown = rows();
    ASSERT_FALSE(shown.isEmpty());

    // "Batal" is pressed one second into a statement.
    struct Batal : db::WaitObserver {
        QElapsedTimer since;
        int cancelled = 0;
        void started() override { since.start(); }
        bool cancelRequested() override {
            if (since.elapsed() < 1000)
                return false;
            ++cancelled;
            return true;
        }
    } batal;
    db::Connection& conn = session.dm().OS->connection();
    conn.setWaitObserver(&batal);
    const auto printed = c.dailyReport();
    conn.setWaitObserver(nullptr);
    EXPECT_FALSE(printed);
    EXPECT_GT(batal.cancelled, 0);

    ASSERT_TRUE(c.setHideEmpty(false));
    EXPECT_EQ(rows(), shown);
}

}  // namespace
