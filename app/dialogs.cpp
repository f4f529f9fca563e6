/*
 * Builds the program's small modal dialogs: logon, password change, grid reset, the editor for the
 * single banner-and-release record, and the about box. The logon dialog only collects text, which
 * its caller reads with take(). The password dialog checks its fields and sends the change through
 * the session, and it closes only on success. The info dialog loads one dataset record into four
 * edits, switches to editing on request, and writes the parsed values back when its owner calls
 * postRecord().
 */
#include "app/dialogs.h"

#include "db/dataset.h"
#include "db/error.h"
#include "db/session.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

// ---- logon

LogonDialog::LogonDialog(const QString& user, const QString& alias, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("OL"));
    setWindowTitle(QStringLiteral("Logon"));
    user_ = new QLineEdit(user, this);
    user_->setObjectName(QStringLiteral("EdUser"));
    user_->setMaxLength(30);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("EdPassword"));
    password_->setEchoMode(QLineEdit::Password);
    alias_ = new QLineEdit(alias, this);
    alias_->setObjectName(QStringLiteral("EdDatabase"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nama User"), user_);
    form->addRow(QStringLiteral("Password"), password_);
    form->addRow(QStringLiteral("Database"), alias_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Batal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(340);
    (user.isEmpty() ? user_ : password_)->setFocus();
}

// The user name and alias are trimmed, but the password is passed exactly as typed. Its edit is
// emptied, so a second call returns an empty password.
LogonInput LogonDialog::take() {
    LogonInput in{user_->text().trimmed(), password_->text(), alias_->text().trimmed()};
    password_->clear();
    return in;
}

// ---- change password

ChangePasswordDialog::ChangePasswordDialog(db::Session* session,
                                           std::function<void(const QString&)> inform,
                                           QWidget* parent)
    : QDialog(parent), session_(session), inform_(std::move(inform)) {
    setObjectName(QStringLiteral("GantiPasswordDlg"));
    setWindowTitle(QStringLiteral("Ganti Password"));
    new_ = new QLineEdit(this);
    new_->setEchoMode(QLineEdit::Password);
    new_->setObjectName(QStringLiteral("EdNew"));
    confirm_ = new QLineEdit(this);
    confirm_->setEchoMode(QLineEdit::Password);
    confirm_->setObjectName(QStringLiteral("EdConfirm"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Password Baru"), new_);
    form->addRow(QStringLiteral("Ulangi Password Baru"), confirm_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Batal"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK runs apply() instead of accept(), so a refused change keeps the dialog open for another
    // try. Every non-empty message, including the success text, goes to inform_ when one was
    // given.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const QString message = apply();
        if (!message.isEmpty() && inform_) {
            inform_(message);
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The first failing check wins: an empty new password, then a mismatch with the repeat (which
// empties only the repeat field), then a missing or disconnected session. A DbError's own message
// is returned and both fields keep their text. Only a completed change empties them and accepts
// the dialog.
QString ChangePasswordDialog::apply() {
    const QString pw = new_->text();
    if (pw.isEmpty()) {
        return QStringLiteral("Password baru harus diisi !");
    }
    if (pw != confirm_->text()) {
        confirm_->clear();
        return QStringLiteral("Password baru dan ulangannya tidak sama !");
    }
    if (session_ == nullptr || !session_->isConnected()) {
        return QStringLiteral("Belum Login !");
    }
    try {
        session_->changePassword(pw);
    } catch (const db::DbError& e) {
        return e.message();
    }
    new_->clear();
    confirm_->clear();
    accept();
    return QStringLiteral("Password sudah diganti.");
}

// ---- reset grid

ResetGridDialog::ResetGridDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ResetGridDlg"));
    setWindowTitle(QStringLiteral("Reset Grid"));
    button_ = new QPushButton(QStringLiteral("&Reset Grid"), this);
    button_->setObjectName(QStringLiteral("BtnReset"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(button_);
    // The dialog is accepted before the signal is emitted, so it is already closing when any
    // receiver runs.
    connect(button_, &QPushButton::clicked, this, [this] {
        accept();
        emit resetRequested();
    });
    setMinimumWidth(220);
}

// ---- info aplikasi dan banner

std::optional<QVariant> parseTypedDateTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return QVariant();
    }
    // The first format that parses wins. Text with seconds matches the first entry, and a bare
    // date falls through the formats that carry a time. Dashes are accepted only with a two-digit
    // day and month.
    static const char* const formats[] = {
        "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy HH:mm", "d/M/yyyy",
        "dd-MM-yyyy HH:mm",    "dd-MM-yyyy"};
    for (const char* f : formats) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            return QVariant(d);
        }
    }
    return std::nullopt;
}

namespace {
// A null or invalid value shows as an empty edit, which parses back as null. Any other value is
// shown without seconds, in the second accepted format, so posting a loaded value unchanged drops
// its seconds.
QString showDateTime(const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        return {};
    }
    return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
}  // namespace

// Post is not connected here. The owner connects it to postRecord() so that it can show the
// returned message.
InfoGlobalDialog::InfoGlobalDialog(db::Dataset* myInfo, bool mayEdit, QWidget* parent)
    : QDialog(parent), ds_(myInfo), mayEdit_(mayEdit) {
    setObjectName(QStringLiteral("InfoGlobalDlg"));
    setWindowTitle(QStringLiteral("Info Aplikasi dan Banner"));
    myinfo_ = new QLineEdit(this);
    myinfo_->setObjectName(QStringLiteral("MYINFO"));
    myinfo_->setMaxLength(255);
    myinfo_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    tglBanner_ = new QLineEdit(this);
    tglBanner_->setObjectName(QStringLiteral("TGL_BANNER"));
    tglFinish_ = new QLineEdit(this);
    tglFinish_->setObjectName(QStringLiteral("TGL_FINISH"));
    tglAplikasi_ = new QLineEdit(this);
    tglAplikasi_->setObjectName(QStringLiteral("TGL_APLIKASI"));
    for (QLineEdit* e : {tglBanner_, tglFinish_, tglAplikasi_}) {
        e->setPlaceholderText(QStringLiteral("dd/mm/yyyy hh:mm"));
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("INFO BANNER"), myinfo_);
    form->addRow(QStringLiteral("TGL BANNER"), tglBanner_);
    form->addRow(QStringLiteral("TGL FINISH"), tglFinish_);
    form->addRow(QStringLiteral("TGL APLIKASI"), tglAplikasi_);

    edit_ = new QPushButton(QStringLiteral("&Edit"), this);
    edit_->setObjectName(QStringLiteral("BtnEdit"));
    post_ = new QPushButton(QStringLiteral("&Post"), this);
    post_->setObjectName(QStringLiteral("BtnPost"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(edit_);
    row->addWidget(post_);
    row->addStretch();
    row->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(row);

    connect(edit_, &QPushButton::clicked, this, &InfoGlobalDialog::startEdit);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    load();
    setEditing(false);
}

// The argument is upper-cased, so a column name in any case finds the edit named after that
// column. An unknown name gives null.
QLineEdit* InfoGlobalDialog::editor(const QString& field) const {
    return findChild<QLineEdit*>(field.toUpper());
}

void InfoGlobalDialog::load() {
    if (ds_ == nullptr || !ds_->isActive()) {
        return;
    }
    myinfo_->setText(ds_->value(QStringLiteral("MYINFO")).toString());
    tglBanner_->setText(showDateTime(ds_->value(QStringLiteral("TGL_BANNER"))));
    tglFinish_->setText(showDateTime(ds_->value(QStringLiteral("TGL_FINISH"))));
    tglAplikasi_->setText(showDateTime(ds_->value(QStringLiteral("TGL_APLIKASI"))));
}

void InfoGlobalDialog::setEditing(bool on) {
    for (QLineEdit* e : {myinfo_, tglBanner_, tglFinish_, tglAplikasi_}) {
        e->setReadOnly(!on);
    }
    // Post is enabled only while editing, and postRecord() reads that same enabled state to decide
    // whether there is anything to save.
    edit_->setEnabled(!on && mayEdit_ && ds_ != nullptr && ds_->isActive());
    post_->setEnabled(on);
}

void InfoGlobalDialog::startEdit() {
    if (!mayEdit_ || ds_ == nullptr || !ds_->isActive()) {
        return;
    }
    setEditing(true);
    myinfo_->setFocus();
}

// An empty result means either that there was nothing to post or that the post succeeded. Callers
// show only non-empty text.
QString InfoGlobalDialog::postRecord() {
    if (ds_ == nullptr || !ds_->isActive() || !post_->isEnabled()) {
        return {};
    }
    struct Typed {
        const char* field;
        const char* label;
        QLineEdit* edit;
    };
    const Typed dates[] = {{"TGL_BANNER", "TGL BANNER", tglBanner_},
                           {"TGL_FINISH", "TGL FINISH", tglFinish_},
                           {"TGL_APLIKASI", "TGL APLIKASI", tglAplikasi_}};
    // All three dates are parsed before the dataset is touched, so a bad date leaves the record
    // unchanged. The first bad field gets focus, and its label and typed text make up the message.
    QVariant values[3];
    for (int i = 0; i < 3; ++i) {
        const auto v = parseTypedDateTime(dates[i].edit->text());
        if (!v) {
            dates[i].edit->setFocus();
            return QStringLiteral("%1 tidak valid : %2")
                .arg(QString::fromLatin1(dates[i].label), dates[i].edit->text());
        }
        values[i] = *v;
    }
    try {
        // An empty dataset gets its first and only record on the first post.
        if (ds_->isEmpty()) {
            ds_->append();
        }
        const QString text = myinfo_->text();
        ds_->setValue(QStringLiteral("MYINFO"), text.isEmpty() ? QVariant() : QVariant(text));
        for (int i = 0; i < 3; ++i) {
            ds_->setValue(QString::fromLatin1(dates[i].field), values[i]);
        }
        ds_->post();
    } catch (const std::runtime_error& e) {
        if (ds_->state() == db::DatasetState::Edit || ds_->state() == db::DatasetState::Insert) {
            ds_->cancel();
        }
        return QString::fromUtf8(e.what());
    }
    // Reloading shows the values as now stored, with dates reformatted, and then leaves editing
    // mode.
    load();
    setEditing(false);
    return {};
}

// ---- about

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("About"));
    auto* name = new QLabel(QStringLiteral("KALIMBO"), this);
    QFont f = name->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    auto* what =
        new QLabel(QStringLiteral("Aplikasi Dept Dyeing dan Gudang Warna\nPT. TORAVELA"), this);
    what->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(what);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    setMinimumWidth(320);
}

}  // namespace app
