#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QLineEdit;
class QLabel;
class QPushButton;

namespace db {
class Dataset;
class Session;
}  // namespace db

namespace app {

struct LogonInput {
    QString user;
    QString password;
    QString alias;
};

// User name, password and database alias (a PostgreSQL service name).
class LogonDialog : public QDialog {
    Q_OBJECT
public:
    explicit LogonDialog(const QString& user, const QString& alias, QWidget* parent = nullptr);
    // The typed values; the password field is emptied as it is read.
    LogonInput take();

    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* aliasEdit() const { return alias_; }

private:
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* alias_;
};

// The new password twice; sent through the session as a verifier, never in clear.
class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    ChangePasswordDialog(db::Session* session, std::function<void(const QString&)> inform,
                         QWidget* parent = nullptr);

    QLineEdit* newEdit() const { return new_; }
    QLineEdit* confirmEdit() const { return confirm_; }
    // Checks and sends; returns the message to show (empty when nothing to say).
    QString apply();

private:
    db::Session* session_;
    std::function<void(const QString&)> inform_;
    QLineEdit* new_;
    QLineEdit* confirm_;
};

// "Reset Grid": one button that puts the grid settings back to their defaults.
class ResetGridDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResetGridDialog(QWidget* parent = nullptr);

signals:
    void resetRequested();

private:
    QPushButton* button_;
};

// "Info Aplikasi dan Banner": one record of the banner and release data, edit and post.
class InfoGlobalDialog : public QDialog {
    Q_OBJECT
public:
    InfoGlobalDialog(db::Dataset* myInfo, bool mayEdit, QWidget* parent = nullptr);

    QLineEdit* editor(const QString& field) const;
    QPushButton* editButton() const { return edit_; }
    QPushButton* postButton() const { return post_; }

    // Starts editing the record.
    void startEdit();
    // Saves the typed values; returns the message to show when refused (empty on success).
    QString postRecord();

private:
    void load();
    void setEditing(bool on);

    db::Dataset* ds_;
    bool mayEdit_;
    QLineEdit* myinfo_;
    QLineEdit* tglBanner_;
    QLineEdit* tglFinish_;
    QLineEdit* tglAplikasi_;
    QPushButton* edit_;
    QPushButton* post_;
};

// Parses a typed date-time ("dd/mm/yyyy", "dd/mm/yyyy hh:mm", also with "-"); empty = null.
std::optional<QVariant> parseTypedDateTime(const QString& text);

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace app
