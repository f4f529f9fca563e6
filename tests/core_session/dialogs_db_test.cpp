/*
 * Drives the info/banner dialog and the change-password dialog against a live server. Each test
 * gets a fresh TDMFrm session whose files live in a temporary directory; the test logs on through
 * logonWith and TearDown logs off. The banner tests check that a bad date is refused without
 * writing anything, and that a good save stamps the operator. The password test checks that the
 * server stores a SCRAM verifier and that only the new password works afterwards.
 */
#include "app/dialogs.h"
#include "core/dmfrm.h"
#include "db/connection.h"
#include "db/error.h"
#include "tests/support/testenv.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

class DialogsOnServer : public ::testing::Test {
protected:
    void SetUp() override {
        // conninfo throws when the connection variable is missing, so the failure message names
        // it.
        ASSERT_NO_THROW(base_ = testenv::conninfo()) << "KALIMBO_TEST_CONNINFO is not set";
        dm_ = std::make_unique<TDMFrm>(
            TDMFrm::Options{dir_.path(), QStringLiteral("kalimbo"), dir_.filePath("cfg")});
    }
    void TearDown() override { dm_->logoff(); }

    QTemporaryDir dir_;
    QString base_;
    std::unique_ptr<TDMFrm> dm_;
};

TEST_F(DialogsOnServer, BannerRecordRefusesABadDateAndSavesAGoodOne) {
    auto admin = db::Connection::open(base_);
    const testserver::BannerStampGuard stamps(*admin);
    dm_->logonWith(base_, "admin", "admin");
    db::Dataset& info = *dm_->QMyInfo;
    const QVariant finish = info.value("TGL_FINISH");
    app::InfoGlobalDialog dlg(&info, true, nullptr);
    EXPECT_EQ(dlg.editor("MYINFO")->text(), info.value("MYINFO").toString());
    EXPECT_TRUE(dlg.editButton()->isEnabled());
    EXPECT_FALSE(dlg.postButton()->isEnabled());

    dlg.startEdit();
    const QString kept = dlg.editor("TGL_BANNER")->text();
    dlg.editor("TGL_BANNER")->setText("31/02/2026");
    // 31/02 is no calendar date, so postRecord returns the refusal text and the dataset goes back
    // to Browse.
    EXPECT_EQ(dlg.postRecord(), "TGL BANNER tidak valid : 31/02/2026");
    EXPECT_EQ(info.state(), db::DatasetState::Browse);
    info.refresh();
    EXPECT_EQ(info.value("TGL_FINISH"), finish);
    // OPR_INSERT still holds 'lain' after a refresh, which shows the refused save reached nothing
    // on the server.
    EXPECT_EQ(info.value("OPR_INSERT").toString(), "lain") << "the refused save wrote nothing";

    dlg.editor("TGL_BANNER")->setText(kept);
    EXPECT_EQ(dlg.postRecord(), "");
    EXPECT_FALSE(dlg.postButton()->isEnabled());
    // Closing and reopening rereads the row, so the operator and time stamps are the ones the
    // server stored.
    info.close();
    info.open();
    EXPECT_EQ(info.value("OPR_INSERT").toString(), "admin");
    // The insert stamp is no older than the guard's before time, so the stamp comes from this
    // save.
    EXPECT_GE(info.value("TGL_INSERT").toDateTime(), stamps.before);
    EXPECT_EQ(info.value("TGL_FINISH"), finish);
}

TEST_F(DialogsOnServer, BannerRecordCannotBeEditedWithoutInputRight) {
    dm_->logonWith(base_, "budi", "budi");
    // false for the input right disables Edit. Even a forced startEdit leaves the editors
    // read-only, with nothing to post.
    app::InfoGlobalDialog dlg(dm_->QMyInfo, false, nullptr);
    EXPECT_FALSE(dlg.editButton()->isEnabled());
    dlg.startEdit();
    EXPECT_TRUE(dlg.editor("MYINFO")->isReadOnly());
    EXPECT_EQ(dlg.postRecord(), "");
}

TEST_F(DialogsOnServer, ChangedPasswordReachesTheServerAsAVerifier) {
    auto admin = db::Connection::open(base_);
    const testserver::ScratchClerk clerk(*admin, "gantipw");
    // The process id makes the new password differ between runs.
    const QString newPw = QStringLiteral("Baru-%1").arg(getpid());

    dm_->logonWith(base_, clerk.name, clerk.password);
    QStringList told;
    app::ChangePasswordDialog dlg(dm_->OS, [&told](const QString& m) { told << m; });
    dlg.newEdit()->setText(newPw);
    dlg.confirmEdit()->setText(newPw);
    EXPECT_EQ(dlg.apply(), "Password sudah diganti.");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.newEdit()->text().isEmpty());

    const QString stored = admin
                               ->scalar("select rolpassword from pg_authid where rolname = :r",
                                        {{"r", QVariant(clerk.name)}})
                               .toString();
    // The stored value is a SCRAM-SHA-256 verifier and does not contain the plain password.
    EXPECT_TRUE(stored.startsWith("SCRAM-SHA-256$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains(newPw));

    // The old password is now rejected and the new one logs on.
    EXPECT_THROW(dm_->logonWith(base_, clerk.name, clerk.password), db::DbError);
    EXPECT_NO_THROW(dm_->logonWith(base_, clerk.name, newPw));
    dm_->logoff();
}

}  // namespace
