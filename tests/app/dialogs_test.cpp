/*
 * Checks how the app dialogs handle input. parseTypedDateTime accepts some date shapes and refuses
 * others, LogonDialog::take() empties the password field, and ChangePasswordDialog::apply()
 * refuses empty or mismatched entries before it reaches a session. Each test fills the widgets
 * through the dialog's accessors and reads the results back the same way.
 */
#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLineEdit>

namespace {

TEST(TypedDateTime, AcceptedShapesAndRefusals) {
    // Each case gives the input text, whether the parse should yield a value, and that value. The
    // day comes first: "1/2/2027" is 1 February 2027, and "-" works as a separator like "/".
    // "31/02/2026", the year-first "2026-08-17" and hour 25 are all refused.
    const struct {
        const char* text;
        bool ok;
        QDateTime value;  // invalid = null
    } cases[] = {
        {"", true, QDateTime()},
        {"   ", true, QDateTime()},
        {"17/08/2026", true, QDateTime(QDate(2026, 8, 17), QTime(0, 0))},
        {"17/08/2026 07:30", true, QDateTime(QDate(2026, 8, 17), QTime(7, 30))},
        {"1/2/2027", true, QDateTime(QDate(2027, 2, 1), QTime(0, 0))},
        {"17-08-2026", true, QDateTime(QDate(2026, 8, 17), QTime(0, 0))},
        {"31/02/2026", false, QDateTime()},
        {"besok", false, QDateTime()},
        {"2026-08-17", false, QDateTime()},
        {"17/08/2026 25:00", false, QDateTime()},
    };
    for (const auto& c : cases) {
        const auto v = app::parseTypedDateTime(QString::fromLatin1(c.text));
        // ASSERT ends the whole test at the first mismatch. The continue below means v is
        // dereferenced only when it holds a value.
        ASSERT_EQ(v.has_value(), c.ok) << c.text;
        if (!c.ok) {
            continue;
        }
        // Blank input is accepted but yields an invalid date-time, so these cases check isValid
        // instead of comparing values.
        if (c.value.isValid()) {
            EXPECT_EQ(v->toDateTime(), c.value) << c.text;
        } else {
            EXPECT_FALSE(v->isValid()) << c.text;
        }
    }
}

TEST(LogonDialog, PasswordIsEmptiedWhenTaken) {
    app::LogonDialog dlg("budi", "TVPROD");
    EXPECT_EQ(dlg.passwordEdit()->echoMode(), QLineEdit::Password);
    dlg.passwordEdit()->setText("rahasia");
    dlg.aliasEdit()->setText(" lain ");
    // take() returns the constructor's user, the password as typed and the alias trimmed (" lain "
    // becomes "lain"), and it clears the password field after reading it.
    const app::LogonInput in = dlg.take();
    EXPECT_EQ(in.user, "budi");
    EXPECT_EQ(in.password, "rahasia");
    EXPECT_EQ(in.alias, "lain");
    EXPECT_TRUE(dlg.passwordEdit()->text().isEmpty());
}

TEST(ChangePasswordDialog, RefusesEmptyAndMismatchedWithoutTouchingTheSession) {
    QStringList told;
    // No session is given. The message callback collects text, but the test checks only what
    // apply() returns.
    app::ChangePasswordDialog dlg(nullptr, [&told](const QString& m) { told << m; });
    // apply() checks the empty new password first, then the mismatch, and only then reaches the
    // session, which fails here because none was given.
    EXPECT_EQ(dlg.apply(), "Password baru harus diisi !");
    dlg.newEdit()->setText("satu");
    dlg.confirmEdit()->setText("dua");
    EXPECT_EQ(dlg.apply(), "Password baru dan ulangannya tidak sama !");
    // A mismatch also clears the confirm field, so the user retypes it.
    EXPECT_TRUE(dlg.confirmEdit()->text().isEmpty());
    dlg.confirmEdit()->setText("satu");
    EXPECT_EQ(dlg.apply(), "Belum Login !");
    // None of the refusals accepts the dialog.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

}  // namespace
