/*
 * Exercises the two rights-administration data modules and the menu-type window against a live
 * server. It covers building a type's detail rows from a flat menu list, saving the master,
 * ordering the browse list, printing it, reading and rebuilding a user's rights, and creating that
 * user's login. Tests work on uniquely named scratch types and users and remove them through
 * destructors, so rows and roles go away even when an assertion ends a test early. Questions and
 * notices reach callbacks passed to buildMenu or setInform so that no dialog blocks. One test
 * instead lets real message boxes show and closes them from a zero-delay timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <functional>

#include "core/hakmenufrm.h"
#include "core/rights.h"
#include "core/tipemenufrm.h"
#include "db/dataset.h"
#include "db/error.h"
#include "tests/support/testenv.h"
#include "ui/datagrid.h"
#include "ui/spinbox.h"

namespace {

using core::FlatMenuItem;
using core::MenuKind;

// Runs a scalar query with the single parameter :n bound to name and returns the result as a
// number. Every caller passes a count(*) filtered by :n.
qlonglong count(db::Connection& c, const QString& sql, const QString& name) {
    return c.scalar(sql, {{QStringLiteral("n"), db::Param(name)}}).toLongLong();
}

// Removes the scratch rows and roles a test made, whatever happened in it.
struct Cleanup {
    db::Connection& conn;
    QStringList sql;
    QString name;
    // Each statement runs even if an earlier one threw. Failures become test failures instead of
    // escaping the destructor, where an exception during unwinding would terminate the program.
    ~Cleanup() {
        for (const QString& s : sql) {
            try {
                conn.run(s, {{QStringLiteral("n"), db::Param(name)}});
            } catch (const std::exception& e) {
                ADD_FAILURE() << "cleanup: " << e.what();
            }
        }
    }
};

// Five entries: a top submenu, an item, a separator, an item with the bool set false and a level-2
// item whose caption has two ampersands. Each rights field is expected to come out as '1' for all
// five, whatever that bool holds.
const std::vector<FlatMenuItem> kItems = {
    {QStringLiteral("File1"), QStringLiteral("&File"), MenuKind::Submenu, true, 0, {}},
    {QStringLiteral("ipeMenu1"), QStringLiteral("Tipe Menu"), MenuKind::Item, true, 1,
     QStringLiteral("File1")},
    {QStringLiteral("N1"), QStringLiteral("-"), MenuKind::Separator, true, 1,
     QStringLiteral("File1")},
    {QStringLiteral("Backup1"), QStringLiteral("Backup"), MenuKind::Item, false, 1,
     QStringLiteral("File1")},
    {QStringLiteral("Sub1"), QStringLiteral("A&b&c"), MenuKind::Item, true, 2,
     QStringLiteral("File1")},
};

// Collects the IMENU identities in row order, so two builds can be compared for both identity and
// order.
QList<qlonglong> imenus(db::Dataset& rows) {
    QList<qlonglong> ids;
    for (int r = 0; r < rows.rowCount(); ++r)
        ids << rows.value(r, QStringLiteral("IMENU")).toLongLong();
    return ids;
}

// A new scratch type typed on the input page and saved by the menu builder.
void typeNewType(core::TipeMenuData& d, const QString& name) {
    // Switches to the input page and appends a master row that stays unposted. buildMenu or
    // saveMaster is what saves it afterwards.
    d.showInput();
    d.QMaster->append();
    d.QMaster->setValue(QStringLiteral("TIPE"), name);
    d.QMaster->setValue(QStringLiteral("KETERANGAN"), QStringLiteral("uji"));
}

TEST(TipeMenu, BuildMenuAnsweredYesAndNo) {
    auto conn = testenv::connect();
    const QString name = testenv::uniqueName("zt");
    Cleanup cleanup{
        *conn, {QStringLiteral("delete from ivarto_db3.menu_tipe where tipe=:n")}, name};
    core::TipeMenuData d(conn.get());
    typeNewType(d, name);

    QStringList asked;
    // Returns a question callback that records each question it gets and gives the fixed answer,
    // so one test can play both No and Yes.
    auto answer = [&asked](bool yes) {
        return [&asked, yes](const QString& q) {
            asked << q;
            return yes;
        };
    };
    // No rows yet: nothing is asked, the master is saved and every item gets a row.
    ASSERT_TRUE(d.buildMenu(answer(false), kItems));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(d.QMaster->state(), db::DatasetState::Browse);
    // Five rows, one per kItems entry including the separator, show that no item was skipped.
    ASSERT_EQ(d.QDetail->rowCount(), 5);
    // CNAMA_MENU is the caption after three blanks per level, so Sub1 at level 2 shows six blanks.
    // Only the first ampersand is removed: 'A&b&c' becomes 'Ab&c' and '&File' becomes 'File'.
    const struct {
        const char* component;
        int level;
        const char* caption;
        const char* shown;
    } expected[] = {{"File1", 0, "File", "File"},
                    {"ipeMenu1", 1, "Tipe Menu", "   Tipe Menu"},
                    {"N1", 1, "-", "   -"},
                    {"Backup1", 1, "Backup", "   Backup"},
                    {"Sub1", 2, "Ab&c", "      Ab&c"}};
    for (int r = 0; r < 5; ++r) {
        const auto& e = expected[r];
        EXPECT_EQ(d.QDetail->value(r, QStringLiteral("NAMA_COMPONENT")).toString(),
                  QString::fromLatin1(e.component));
        EXPECT_EQ(d.QDetail->value(r, QStringLiteral("LVL")).toInt(), e.level);
        EXPECT_EQ(d.QDetail->value(r, QStringLiteral("NAMA_MENU")).toString(),
                  QString::fromLatin1(e.caption));
        EXPECT_EQ(d.QDetail->value(r, QStringLiteral("CNAMA_MENU")).toString(),
                  QString::fromLatin1(e.shown));
        EXPECT_EQ(d.QDetail->value(r, QStringLiteral("TIPE")).toString(), name);
        for (const char* right : {"HAK_BROWSE", "HAK_INPUT", "HAK_EXPORT", "HAK_DESIGN"})
            EXPECT_EQ(d.QDetail->value(r, QString::fromLatin1(right)).toString(),
                      QStringLiteral("1"));
    }
    // Kept so that the No answer can be shown to leave the identities untouched, and the Yes
    // answer to replace all of them.
    const QList<qlonglong> first = imenus(*d.QDetail);

    // No: the question is asked and nothing changes.
    EXPECT_FALSE(d.buildMenu(answer(false), kItems));
    ASSERT_EQ(asked, QStringList{QStringLiteral("Detail sudah ada, hapus dan buat lagi ?")});
    // Refreshing rereads the detail from the server, so an unchanged list proves the No answer
    // wrote nothing.
    d.QDetail->refresh();
    EXPECT_EQ(imenus(*d.QDetail), first);

    // Yes: the old rows go, new rows (new identities) come in the same order.
    asked.clear();
    EXPECT_TRUE(d.buildMenu(answer(true), kItems));
    EXPECT_EQ(asked.size(), 1);
    const QList<qlonglong> second = imenus(*d.QDetail);
    ASSERT_EQ(second.size(), 5);
    // No identity is reused, so Yes deletes and reinserts the rows instead of updating them in
    // place.
    for (qlonglong id : second) EXPECT_FALSE(first.contains(id));
    // The count is read over a separate query, which proves the old rows are gone on the server
    // and not only in the dataset.
    EXPECT_EQ(count(*conn,
                    QStringLiteral("select count(*) from ivarto_db3.menu_tipe_detail "
                                   "where tipe=:n"),
                    name),
              5);

    // The real main menu, every component in order.
    EXPECT_TRUE(d.buildMenu(answer(true)));
    // With no item list, buildMenu uses the application's flattened main menu. The detail must
    // follow that menu one row per component, in the same order.
    const auto& menu = core::flattenedMenu();
    ASSERT_EQ(d.QDetail->rowCount(), static_cast<int>(menu.size()));
    for (int r = 0; r < d.QDetail->rowCount(); ++r) {
        EXPECT_EQ(d.QDetail->value(r, QStringLiteral("NAMA_COMPONENT")).toString(),
                  menu[static_cast<size_t>(r)].name);
    }
}

// The loop tries an existing type and an empty type. Either failed save surfaces as CheckFailed:
// the server's reason, a newline, then the fixed master line. The master stays in Insert so it can
// be corrected, and no detail rows are added to the existing type.
TEST(TipeMenu, MasterSaveFailureKeepsTheMasterInEdit) {
    auto conn = testenv::connect();
    core::TipeMenuData d(conn.get());
    // An existing type cannot be added twice; an empty type is required.
    for (const QString& tipe : {QStringLiteral("ADMIN"), QString()}) {
        typeNewType(d, tipe);
        const qlonglong before =
            count(*conn,
                  QStringLiteral("select count(*) from ivarto_db3.menu_tipe_detail "
                                 "where tipe=:n"),
                  QStringLiteral("ADMIN"));
        try {
            d.buildMenu([](const QString&) { return true; }, kItems);
            ADD_FAILURE() << "saved " << tipe.toStdString();
        } catch (const db::CheckFailed& e) {
            // The server's reason first, then what it stops.
            EXPECT_TRUE(
                e.message().endsWith(QStringLiteral("\nMaaf, ada masalah di pengisian MASTER !")))
                << e.message().toStdString();
            // A newline found after position 0 proves that some reason text comes before the fixed
            // line.
            EXPECT_GT(e.message().indexOf(QLatin1Char('\n')), 0) << "no reason given";
        }
        EXPECT_EQ(d.QMaster->state(), db::DatasetState::Insert);
        EXPECT_EQ(count(*conn,
                        QStringLiteral("select count(*) from ivarto_db3.menu_tipe_detail "
                                       "where tipe=:n"),
                        QStringLiteral("ADMIN")),
                  before);
        // The pending insert has to be cancelled before the next pass appends again.
        d.QMaster->cancel();
    }
}

TEST(TipeMenu, TitleClickOrdersOnlyByDataColumns) {
    auto conn = testenv::connect();
    core::TipeMenuData d(conn.get());
    d.refresh();
    ASSERT_GE(d.QBrowse->rowCount(), 2);
    EXPECT_EQ(d.browseBanner(), core::countBanner(d.QBrowse->rowCount()));
    // Row index 1 is the second record, so the position banner counts from one and reads 2.
    d.QBrowse->setCurrentRow(1);
    EXPECT_EQ(d.scrollBanner(), core::positionBanner(2, d.QBrowse->rowCount()));

    d.orderBy(QStringLiteral("KETERANGAN"));
    const auto column = [&d](const char* field) {
        QStringList v;
        for (int r = 0; r < d.QBrowse->rowCount(); ++r)
            v << d.QBrowse->value(r, QString::fromLatin1(field)).toString();
        return v;
    };
    const QStringList byKeterangan = column("KETERANGAN");
    QStringList sorted = byKeterangan;
    std::sort(sorted.begin(), sorted.end());
    // The list read back after ordering must already be in the order std::sort gives.
    EXPECT_EQ(byKeterangan, sorted);

    try {
        d.orderBy(QStringLiteral("CNAMA_MENU"));
        ADD_FAILURE() << "ordered by a non-data column";
    } catch (const db::CheckFailed& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Maaf, tidak bisa Urut menurut kolom CNAMA_MENU !"));
    }
    // The refused click leaves the chosen order for later refreshes.
    d.refresh();
    // The refused CNAMA_MENU click keeps the KETERANGAN order, so a refresh returns the same
    // sequence.
    EXPECT_EQ(column("KETERANGAN"), byKeterangan);
}

TEST(TipeMenu, MenuListNeedsRowsAndShowsThem) {
    auto conn = testenv::connect();
    const QString name = testenv::uniqueName("zp");
    Cleanup cleanup{
        *conn, {QStringLiteral("delete from ivarto_db3.menu_tipe where tipe=:n")}, name};
    core::TipeMenuData d(conn.get());
    typeNewType(d, name);
    // Saving only the master leaves the type with no detail rows, which is the state
    // renderMenuList refuses.
    d.saveMaster();
    // An empty detail gives no report at all, not an empty page.
    EXPECT_FALSE(core::renderMenuList(*d.QDetail, {}, {}).has_value());

    ASSERT_TRUE(d.buildMenu([](const QString&) { return true; }, kItems));
    const auto rendered = core::renderMenuList(*d.QDetail, {QStringLiteral("PT. TORAVELA")},
                                               QStringLiteral("admin, 01 Jan 2026"));
    ASSERT_TRUE(rendered.has_value());
    ASSERT_GE(rendered->pageCount(), 1);
    const QString text = rendered->pageTexts(0).join(QLatin1Char('\n'));
    // The first page must carry the heading, the company line passed in, item captions and the
    // page number.
    for (const char* shown : {"MENU", "PT. TORAVELA", "Tipe Menu", "Backup", "Hal : 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n"
                                                               << text.toStdString();
}

TEST(TipeMenuWindow, EnteringTheGridSavesTheMaster) {
    auto conn = testenv::connect();
    TTipeMenuFrm w(conn.get());
    QStringList told;
    // Messages are rerouted into a list, so the failure text and the print notice can be checked
    // without any dialog.
    w.setInform([&told](const QString& m) { told << m; });
    // The browse list is closed: the input page shows no type.
    w.showInputPage();
    EXPECT_EQ(w.data()->QMaster->rowCount(), 0);
    w.data()->QMaster->append();  // no type typed: the save must fail
    // Entering the detail grid is what saves the master. With no type typed the save fails, and
    // the message reaches inform instead of throwing.
    w.wwDBGrid1Enter();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("\nMaaf, ada masalah di pengisian MASTER !")))
        << told[0].toStdString();
    EXPECT_EQ(w.data()->QMaster->state(), db::DatasetState::Insert);
    w.data()->QMaster->cancel();

    told.clear();
    w.BtnPrintClick();  // no type, nothing to print
    EXPECT_EQ(told, QStringList{QStringLiteral("Tidak ada data!")});

    told.clear();
    w.BtnRefreshClick();
    w.wwDBGrid2TitleButtonClick(QStringLiteral("KETERANGAN"));
    // After a refresh, clicking a data column's title orders the list without any message.
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(w.data()->QBrowse->rowCount(), 2);
}

// The boxes the window shows itself: a failure carries the warning icon, a notice the
// information icon, both under the program's title.
TEST(TipeMenuWindow, FailuresWarnAndNoticesInform) {
    auto conn = testenv::connect();
    // The display name set here is what each box must show as its title.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("KALIMBO"));
    TTipeMenuFrm w(conn.get());
    struct Seen {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title, text;
    };
    // The timer is queued before the action, so it fires inside the modal box's own event loop,
    // records the icon, title and text, and rejects the box so that the action can return. If no
    // modal box is active when the timer fires, seen keeps NoIcon and the checks fail.
    const auto showAndClose = [](const std::function<void()>& action) {
        Seen seen;
        QTimer::singleShot(0, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = {box->icon(), box->windowTitle(), box->text()};
                box->reject();
            }
        });
        action();
        return seen;
    };

    w.showInputPage();
    w.data()->QMaster->append();  // no type typed: the save fails
    const Seen failure = showAndClose([&w] { w.wwDBGrid1Enter(); });
    EXPECT_EQ(failure.icon, QMessageBox::Warning);
    EXPECT_EQ(failure.title, QStringLiteral("KALIMBO"));
    EXPECT_TRUE(failure.text.endsWith(QStringLiteral("Maaf, ada masalah di pengisian MASTER !")))
        << failure.text.toStdString();
    w.data()->QMaster->cancel();

    const Seen notice = showAndClose([&w] { w.BtnPrintClick(); });  // nothing to print
    EXPECT_EQ(notice.icon, QMessageBox::Information);
    EXPECT_EQ(notice.title, QStringLiteral("KALIMBO"));
    EXPECT_EQ(notice.text, QStringLiteral("Tidak ada data!"));
}

// A scratch application user of the clerks' type, with his rights made by the server.
struct ScratchUser {
    db::Connection& conn;
    QString name;
    // Only the vuser row is inserted here, with type OPERATOR and division '220'. The HakMenu
    // tests then expect the rights rows to exist from this insert alone.
    ScratchUser(db::Connection& c, const QString& n) : conn(c), name(n) {
        conn.run(QStringLiteral("insert into ivarto_db3.vuser (vuser, tipe, kd_div) "
                                "values (:n, 'OPERATOR', '220')"),
                 {{QStringLiteral("n"), db::Param(name)}});
    }
    // The role is dropped through a quoted identifier because createUser may have made a login of
    // this name. 'if exists' covers the tests that never made one.
    ~ScratchUser() {
        try {
            conn.run(QStringLiteral("delete from ivarto_db3.vuser where vuser=:n"),
                     {{QStringLiteral("n"), db::Param(name)}});
            const QString quoted = conn.quoteIdentifier(name);
            conn.run(QStringLiteral("drop role if exists ") + quoted);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cleanup: " << e.what();
        }
    }
};

// Returns -1 when the user is not in the browse list, which the callers assert against.
int browseRowOf(db::Dataset& list, const QString& vuser) {
    for (int r = 0; r < list.rowCount(); ++r) {
        if (list.value(r, QStringLiteral("VUSER")).toString() == vuser)
            return r;
    }
    return -1;
}

TEST(HakMenu, ShowsTheUsersRightsAndRebuildsThemOnYes) {
    auto conn = testenv::connect();
    ScratchUser user(*conn, testenv::uniqueName("zu"));
    core::HakMenuData d(conn.get());
    d.refresh();
    const int row = browseRowOf(*d.QBrowse, user.name);
    ASSERT_GE(row, 0);
    d.QBrowse->setCurrentRow(row);
    d.showInput();
    ASSERT_EQ(d.QMaster->value(QStringLiteral("VUSER")).toString(), user.name);
    EXPECT_EQ(d.QMaster->value(QStringLiteral("LKETERANGAN")).toString().isEmpty(), false);
    const qlonglong items = count(
        *conn, QStringLiteral("select count(*) from ivarto_db3.menu_tipe_detail where tipe=:n"),
        QStringLiteral("OPERATOR"));
    ASSERT_GT(items, 0);
    // The detail has one row per item of the OPERATOR type's template.
    ASSERT_EQ(d.QDetail->rowCount(), items);
    // The caption is the type's menu caption, indented by its level.
    const int m =
        d.QMenu->locate({QStringLiteral("IMENU")}, {d.QDetail->value(0, QStringLiteral("IMENU"))});
    ASSERT_GE(m, 0);
    EXPECT_EQ(d.QDetail->value(0, QStringLiteral("NAMA_MENU2")).toString(),
              core::indentedCaption(d.QMenu->value(m, QStringLiteral("NAMA_MENU")).toString(),
                                    d.QMenu->value(m, QStringLiteral("LVL")).toInt()));

    // A right changed by hand survives No and returns to the template on Yes.
    const qlonglong changed = d.QDetail->value(0, QStringLiteral("IVUSER_MENU")).toLongLong();
    // The right is changed on the server directly, past the dataset, so it plays a change made by
    // hand.
    conn->run(QStringLiteral("update ivarto_db3.vuser_menu set hak_input = '0' "
                             "where ivuser_menu = :id"),
              {{QStringLiteral("id"), db::Param(changed, db::ParamType::Integer)}});
    const QString templ = d.QMenu->value(m, QStringLiteral("HAK_INPUT")).toString();
    // coalesce over max turns a missing row into 'x', so a row that was deleted and not rebuilt
    // shows as a mismatch instead of an empty value.
    const auto handValue = [&] {
        return conn
            ->scalar(QStringLiteral("select coalesce(max(hak_input), 'x') "
                                    "from ivarto_db3.vuser_menu "
                                    "where vuser = :n and imenu = :m"),
                     {{QStringLiteral("n"), db::Param(user.name)},
                      {QStringLiteral("m"), db::Param(d.QMenu->value(m, QStringLiteral("IMENU")),
                                                      db::ParamType::Integer)}})
            .toString();
    };
    QStringList asked;
    EXPECT_FALSE(d.buildMenu([&asked](const QString& q) {
        asked << q;
        return false;
    }));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Menu sudah ada !, Buat baru lagi ?")});
    // No keeps the hand-set '0'.
    EXPECT_EQ(handValue(), QStringLiteral("0"));
    EXPECT_TRUE(d.buildMenu([](const QString&) { return true; }));
    // Yes rebuilds from the type template, so hak_input returns to QMenu's value and the row count
    // stays the same.
    EXPECT_EQ(handValue(), templ);
    EXPECT_EQ(d.QDetail->rowCount(), items);
}

// Each refused name must throw a DbError with the refusal text, and the role's existence must be
// the same before and after. Comparing with existed lets names that already exist, such as
// pg_monitor, pass.
TEST(HakMenu, CreateUserRefusesHostileNamesAndCreatesNothing) {
    auto conn = testenv::connect();
    // Other tests make roles at the same time, so only the names tried here are looked for.
    const auto roleExists = [&conn](const QString& name) {
        return count(*conn, QStringLiteral("select count(*) from pg_roles where rolname = :n"),
                     name) > 0;
    };
    core::HakMenuData d(conn.get());
    const QString hostile[] = {
        QStringLiteral("x; drop role admin"),
        QStringLiteral("budi\" superuser --"),
        QStringLiteral("x' password 'y"),
        QStringLiteral("Admin2"),
        QStringLiteral("varto_admin"),
        QStringLiteral("pg_monitor"),
        QString(),
    };
    for (const QString& name : hostile) {
        const bool existed = roleExists(name);
        try {
            d.createUser(name);
            ADD_FAILURE() << "created " << name.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("tidak boleh dipakai")))
                << e.message().toStdString();
        }
        EXPECT_EQ(roleExists(name), existed) << name.toStdString();
    }
    // The admin role still exists after the name carrying a drop statement was tried.
    EXPECT_TRUE(roleExists(QStringLiteral("admin")));
    // A valid name that is not an application user is refused as well.
    const QString outsider = testenv::uniqueName("zn");
    try {
        d.createUser(outsider);
        ADD_FAILURE() << "created a login for a name outside the user list";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("belum ada"))) << e.message().toStdString();
    }
    EXPECT_FALSE(roleExists(outsider));
}

TEST(HakMenu, CreateUserMakesAClerkLoginWithTheNameAsPassword) {
    auto conn = testenv::connect();
    ScratchUser user(*conn, testenv::uniqueName("zc"));
    core::HakMenuData d(conn.get());
    d.createUser(user.name);
    // The new role can log in, is neither superuser nor able to create roles, and is a member of
    // varto_operator.
    EXPECT_EQ(count(*conn,
                    QStringLiteral("select count(*) from pg_roles r where r.rolname = :n "
                                   "and r.rolcanlogin and not r.rolsuper and not r.rolcreaterole "
                                   "and pg_has_role(r.oid, 'varto_operator', 'member')"),
                    user.name),
              1);
    {
        const QString base = testenv::conninfo();
        // Opening a connection with the name as both user and password proves the starting
        // password. The inner block closes that connection before createUser runs again.
        auto own = db::Connection::open(base + QStringLiteral(" user=") + user.name +
                                        QStringLiteral(" password=") + user.name);
        EXPECT_EQ(own->user(), user.name);
    }
    // A second time the server says the account exists.
    try {
        // A second call for the same name must fail with the message saying the account exists.
        d.createUser(user.name);
        ADD_FAILURE() << "created twice";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("sudah ada"))) << e.message().toStdString();
    }
}

}  // namespace

namespace {

// Setting TIPE to ADMIN and saving the master must reread the type description and load ADMIN's
// detail and menu rows, with every indented caption filled.
TEST(HakMenu, SavingAnotherTypeReadsTheNewRightsRows) {
    auto conn = testenv::connect();
    ScratchUser user(*conn, testenv::uniqueName("zt"));
    core::HakMenuData d(conn.get());
    d.refresh();
    const int row = browseRowOf(*d.QBrowse, user.name);
    ASSERT_GE(row, 0);
    d.QBrowse->setCurrentRow(row);
    d.showInput();
    d.QMaster->setValue(QStringLiteral("TIPE"), QStringLiteral("ADMIN"));
    d.saveMaster();
    EXPECT_EQ(d.QMaster->value(QStringLiteral("LKETERANGAN")).toString(),
              d.QTipe
                  ->value(d.QTipe->locate({QStringLiteral("TIPE")}, {QStringLiteral("ADMIN")}),
                          QStringLiteral("KETERANGAN"))
                  .toString());
    const qlonglong items = count(
        *conn, QStringLiteral("select count(*) from ivarto_db3.menu_tipe_detail where tipe=:n"),
        QStringLiteral("ADMIN"));
    EXPECT_EQ(d.QDetail->rowCount(), items);
    EXPECT_EQ(d.QMenu->rowCount(), items);
    for (int r = 0; r < d.QDetail->rowCount(); ++r)
        EXPECT_FALSE(d.QDetail->value(r, QStringLiteral("NAMA_MENU2")).toString().isEmpty()) << r;
}

// findChildren returns the detail page's two spin boxes first, then the browse page's two. Row
// height steps by 100 from 100 to 400, and font size steps by 2 from 8 to 12.
TEST(TipeMenuWindow, SpinBoxesSetRowHeightAndFontSize) {
    auto conn = testenv::connect();
    TTipeMenuFrm w(conn.get());
    const auto spins = w.findChildren<ui::SpinBox*>();
    ASSERT_EQ(spins.size(), 4);  // row height and font size on each page
    const struct {
        int min, max, step;
    } ranges[] = {{100, 400, 100}, {8, 12, 2}, {100, 400, 100}, {8, 12, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spins[i]->minimum(), ranges[i].min) << i;
        EXPECT_EQ(spins[i]->maximum(), ranges[i].max) << i;
        EXPECT_EQ(spins[i]->singleStep(), ranges[i].step) << i;
    }
    // Without a stored appearance the grids start at 100 % and 8 points.
    EXPECT_EQ(w.detailGrid()->rowHeightPercent(), 100);
    EXPECT_EQ(w.detailGrid()->font().pointSize(), 8);
    spins[0]->setValue(300);
    spins[1]->setValue(12);
    EXPECT_EQ(w.detailGrid()->rowHeightPercent(), 300);
    EXPECT_EQ(w.detailGrid()->font().pointSize(), 12);
    // Changing the detail page's spin boxes leaves the browse grid at its start value, because
    // each page has its own pair.
    EXPECT_EQ(w.browseGrid()->rowHeightPercent(), 100);  // each page has its own
    spins[2]->setValue(200);
    EXPECT_EQ(w.browseGrid()->rowHeightPercent(), 200);
}

}  // namespace
