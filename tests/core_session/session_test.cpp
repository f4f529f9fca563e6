/*
 * Tests the session data module TDMFrm against the live test database named by testenv::conninfo.
 * Each test gets a fresh TDMFrm whose files go to its own temporary directory, logs on through
 * logonWith with demo accounts, and then reads the module's datasets: identity and clock, company,
 * banner, shared lists and the per-menu rights in QMenuUser, which are read through
 * core::lookupRights. Tests that need server-side setup open a second, admin connection and use
 * the testserver helpers for a throwaway login or a locked, pre-marked banner record. TearDown
 * logs off whatever session is left.
 */
#include "core/dmfrm.h"
#include "core/rights.h"
#include "db/connection.h"
#include "db/error.h"
#include "tests/support/testenv.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <unistd.h>

namespace {

class SessionModule : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without a connection
    // string.
    void SetUp() override {
        ASSERT_NO_THROW(base_ = testenv::conninfo()) << "KALIMBO_TEST_CONNINFO is not set";
        // Both the data directory and the config file path lie inside dir_, so nothing one test
        // writes is seen by the next.
        dm_ = std::make_unique<TDMFrm>(
            TDMFrm::Options{dir_.path(), QStringLiteral("kalimbo"), dir_.filePath("cfg")});
    }
    void TearDown() override {
        // dm_ stays null when SetUp stopped at the conninfo assertion.
        if (dm_) {
            dm_->logoff();
        }
    }

    // Reads the field from the dataset's current row as text; field names here are plain ASCII, so
    // Latin-1 conversion is enough.
    QString text(db::Dataset* ds, const char* field) const {
        return ds->value(QString::fromLatin1(field)).toString();
    }

    // Declared before dm_, so it is destroyed after the module and its directory outlives every
    // file the module holds.
    QTemporaryDir dir_;
    QString base_;
    std::unique_ptr<TDMFrm> dm_;
};

TEST_F(SessionModule, AfterLogonLoadsIdentityCompanyBannerListsAndRights) {
    dm_->logonWith(base_, "admin", "admin");
    TDMFrm& dm = *dm_;

    EXPECT_EQ(text(dm.QTime, "VUSER"), "admin");
    EXPECT_TRUE(dm.QTime->value("JAM").toDateTime().isValid());
    EXPECT_TRUE(text(dm.QTime, "VUSER_CETAK").startsWith("admin, "))
        << text(dm.QTime, "VUSER_CETAK").toStdString();
    // Only the length is compared against the sample, so any stamp laid out like "13 Dec 2026
    // 09:30" matches: 7 characters for "admin, " plus 17 gives 24.
    EXPECT_EQ(text(dm.QTime, "VUSER_CETAK").size(),
              QStringLiteral("admin, 13 Dec 2026 09:30").size());
    EXPECT_EQ(text(dm.QTime, "KD_DIV"), "220");

    EXPECT_EQ(text(dm.Perusahaan, "PERUSAHAAN"), "PT. TORAVELA");
    EXPECT_TRUE(dm.QMyInfo->isActive());
    EXPECT_FALSE(text(dm.QMyInfo, "MYINFO").isEmpty());
    for (db::Dataset* ds : {dm.QMU, dm.QSatuan, dm.QJnsItem}) {
        EXPECT_TRUE(ds->isActive()) << ds->objectName().toStdString();
    }
    EXPECT_GT(dm.QSatuan->rowCount(), 0);

    EXPECT_EQ(text(dm.QUser, "VUSER"), "admin");
    EXPECT_EQ(text(dm.QUser, "TIPE"), "ADMIN");
    EXPECT_FALSE(text(dm.QUser, "NAMA_DIVISI").isEmpty());

    // The admin sees the full menu tree, so well over 50 rows are expected; rights are looked up
    // by menu component name.
    EXPECT_GT(dm.QMenuUser->rowCount(), 50);
    const core::MenuRights tipe = core::lookupRights(*dm.QMenuUser, "ipeMenu1");
    EXPECT_TRUE(tipe.browse);
    EXPECT_TRUE(tipe.input);
}

TEST_F(SessionModule, SecondLogonReloadsUserAndRightsForTheNewUser) {
    dm_->logonWith(base_, "admin", "admin");
    // Proves the admin rights were loaded before switching, so the false result for the clerk
    // below shows the rights were reloaded, not left over.
    ASSERT_TRUE(core::lookupRights(*dm_->QMenuUser, "ipeMenu1").browse);

    dm_->logonWith(base_, "budi", "budi");
    EXPECT_EQ(text(dm_->QTime, "VUSER"), "budi");
    EXPECT_EQ(text(dm_->QUser, "VUSER"), "budi");
    EXPECT_EQ(text(dm_->QUser, "TIPE"), "OPERATOR");
    EXPECT_FALSE(core::lookupRights(*dm_->QMenuUser, "ipeMenu1").browse);
    EXPECT_TRUE(core::lookupRights(*dm_->QMenuUser, "HasilPencelupan1").browse);
    EXPECT_EQ(text(dm_->Perusahaan, "PERUSAHAAN"), "PT. TORAVELA");
}

TEST_F(SessionModule, WrongPasswordLeavesNoSessionAndNoDatasetOnTheOldOne) {
    dm_->logonWith(base_, "budi", "budi");
    // A failed logon throws, and the module must then hold no open connection and leave QTime
    // detached rather than bound to the previous session.
    EXPECT_THROW(dm_->logonWith(base_, "budi", "salah"), db::DbError);
    EXPECT_FALSE(dm_->OS->isConnected());
    EXPECT_FALSE(dm_->QTime->isActive());
    EXPECT_EQ(dm_->QTime->connection(), nullptr);
}

TEST_F(SessionModule, ClockAndInputHourDatasetsReadAfterLogon) {
    dm_->logonWith(base_, "budi", "budi");
    for (db::Dataset* ds : {dm_->QHak_jam, dm_->QUserTime, dm_->QDateTime}) {
        // Closing first forces a fresh query under the new session instead of reusing rows read at
        // logon.
        ds->close();
        ASSERT_NO_THROW(ds->open()) << ds->objectName().toStdString();
        EXPECT_EQ(ds->rowCount(), 1) << ds->objectName().toStdString();
    }
    const QString vjam = text(dm_->QUserTime, "VJAM");
    // VJAM must be four digits, e.g. "0930"; toInt sets digits only when the whole text parses as
    // a number.
    EXPECT_EQ(vjam.size(), 4);
    bool digits = false;
    vjam.toInt(&digits);
    EXPECT_TRUE(digits);
    EXPECT_EQ(text(dm_->QDateTime, "USER"), "budi");
    EXPECT_TRUE(text(dm_->QDateTime, "VUSER_CETAK").startsWith("budi, "));
    // Only the ten-character length of the date text is checked, not its layout.
    EXPECT_EQ(text(dm_->QDateTime, "TGL").size(), 10);
    EXPECT_TRUE(dm_->QDateTime->value("VNOW").toDateTime().isValid());
    EXPECT_EQ(text(dm_->QHak_jam, "JAM1").size(), 4);
}

TEST_F(SessionModule, SharedListsOpenForAClerk) {
    dm_->logonWith(base_, "budi", "budi");
    // Each list with one row of the demo data: found by its key, with the value it shows.
    const struct {
        db::Dataset* list;
        const char* key;
        const char* keyValue;
        const char* field;
        QVariant shown;
    } cases[] = {
        {dm_->QDivisi, "KD_DIV", "220", "NAMA_DIVISI", "DEPT DYEING"},
        {dm_->QItemAll, "KD_ITEM", "21.00001", "NAMA_ITEM", "BENANG CD 20S CELUP"},
        {dm_->QItemAll, "KD_ITEM", "10.00001", "RASIO2", 1.10},
        {dm_->QWarna, "KD_WARNA", "W0003", "WARNA", "MERAH MARUN"},
        {dm_->QMesin, "KD_SUB_LOKASI", "21-90001", "SPESIFIKASI", "MESIN CELUP 250 KG"},
        {dm_->QMesin, "KD_SUB_LOKASI", "21-90001", "KPS", 250},
        {dm_->QBenang, "KD_SUB_KEL", "CD20", "NAMA_SUB_KELOMPOK", "COTTON CARDED 20S"},
        {dm_->QResep, "NO_RESEP", "RSP-2026-003", "CORAK", "SALUR"},
        {dm_->QMitra_Kerja, "KD_MITRA", "MT002", "NAMA_MITRA", "PT. SARUNG SEJAHTERA"},
        {dm_->QKonstruksi, "KD_KONSTRUKSI", "K1102", "NAMA_KONSTRUKSI", "SARUNG 110 X 190 SALUR"},
    };
    for (const auto& c : cases) {
        // Labels each failure with the dataset name and key value, because the same dataset
        // appears in several cases.
        SCOPED_TRACE(c.list->objectName().toStdString() + " " + c.keyValue);
        // Some lists may already be open from logon; the others are opened here.
        if (!c.list->isActive()) {
            ASSERT_NO_THROW(c.list->open());
        }
        int row = -1;
        // Linear search that stops at the first row whose key text matches; row stays -1 when none
        // does.
        for (int r = 0; r < c.list->rowCount() && row < 0; ++r) {
            if (c.list->value(r, QString::fromLatin1(c.key)).toString() == c.keyValue) {
                row = r;
            }
        }
        // ASSERT ends the test, because reading row -1 below would be meaningless.
        ASSERT_GE(row, 0) << "the demo row is listed";
        const QVariant shown = c.list->value(row, QString::fromLatin1(c.field));
        // Text values compare as strings; numbers compare as doubles, so 250 matches a KPS stored
        // as 250.0 and 1.10 matches a numeric RASIO2.
        if (c.shown.typeId() == QMetaType::QString) {
            EXPECT_EQ(shown.toString(), c.shown.toString());
        } else {
            EXPECT_DOUBLE_EQ(shown.toDouble(), c.shown.toDouble());
        }
    }
    // Every machine row must come from machine locations, and every yarn row from group "10", so
    // the lists' filters are checked across all rows.
    for (int r = 0; r < dm_->QMesin->rowCount(); ++r) {
        EXPECT_EQ(dm_->QMesin->value(r, "JNS_LOKASI").toString(), "MESIN");
    }
    for (int r = 0; r < dm_->QBenang->rowCount(); ++r) {
        EXPECT_EQ(dm_->QBenang->value(r, "KD_KEL").toString(), "10");
    }
}

TEST_F(SessionModule, AccountWithoutUserRowHasNoIdentityAndNoRights) {
    // A separate admin connection creates the role; the clerk is dropped when guest goes out of
    // scope at the end of the test.
    auto admin = db::Connection::open(base_);
    const testserver::ScratchClerk guest(*admin, "tamu");

    dm_->logonWith(base_, guest.name, guest.password);
    // QTime opens but finds no row, because the role has no user row; the rights list is empty, so
    // every lookup yields no browse right.
    EXPECT_TRUE(dm_->QTime->isActive());
    EXPECT_EQ(dm_->QTime->rowCount(), 0);
    EXPECT_EQ(dm_->QUser->rowCount(), 0);
    EXPECT_EQ(dm_->QMenuUser->rowCount(), 0);
    EXPECT_FALSE(core::lookupRights(*dm_->QMenuUser, "HasilPencelupan1").browse);
    // Logs off while guest still exists, so the session ends before the role is dropped.
    dm_->logoff();
}

TEST_F(SessionModule, BannerRecordSaveStampsTheUserAndTime) {
    auto admin = db::Connection::open(base_);
    // Takes the banner lock and marks the audit columns as "lain" long ago, so only a fresh stamp
    // can turn them into the admin and a recent time.
    const testserver::BannerStampGuard stamps(*admin);
    dm_->logonWith(base_, "admin", "admin");
    db::Dataset& info = *dm_->QMyInfo;
    ASSERT_EQ(info.rowCount(), 1);
    // Confirms the marking took effect before the save.
    ASSERT_EQ(info.value("OPR_INSERT").toString(), "lain");
    // Saves the same banner text back, so only the audit columns can change.
    const QVariant text = info.value("MYINFO");
    info.edit();
    info.setValue("MYINFO", text);
    info.post();
    // Reopening reads the row as the server stored it, including columns filled on the server
    // side.
    info.close();
    info.open();
    EXPECT_EQ(info.value("OPR_INSERT").toString(), "admin");
    // The stamp must not be older than the server clock read after the marking.
    EXPECT_GE(info.value("TGL_INSERT").toDateTime(), stamps.before);
    EXPECT_EQ(info.value("MYINFO"), text);
}

TEST_F(SessionModule, ClerkCannotChangeTheBannerRecord) {
    dm_->logonWith(base_, "budi", "budi");
    db::Dataset& info = *dm_->QMyInfo;
    ASSERT_EQ(info.rowCount(), 1);
    const QString before = info.value("MYINFO").toString();
    info.edit();
    info.setValue("MYINFO", QStringLiteral("diubah oleh operator"));
    // The clerk's post must be refused by the server; cancel then drops the local edit.
    EXPECT_THROW(info.post(), db::DbError);
    info.cancel();
    info.close();
    // After reopening, the stored text must equal what was read before the refused edit.
    info.open();
    EXPECT_EQ(info.value("MYINFO").toString(), before);
}

}  // namespace
