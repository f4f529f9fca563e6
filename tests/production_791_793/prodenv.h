#pragma once

#include "core/dmfrm.h"
#include "db/connection.h"
#include "documents/prompter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <optional>

namespace prodenv {

// Records every message; questions are answered from a queue (a missing answer fails).
class ScriptedPrompter : public documents::Prompter {
public:
    void inform(const QString& message) override { messages.push_back(message); }
    bool askYesNo(const QString& question) override;
    bool askOkCancel(const QString& question) override { return askYesNo(question); }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override;
    QString askSaveFileName(const QString&, const QStringList&, const QString&) override {
        return {};
    }
    void openFile(const QString&) override {}

    QStringList messages;
    QStringList questions;
    std::deque<bool> answers;
    std::deque<QString> texts;
};

// Connection string of the migrated demo database; fails the test when it is missing.
QString conninfo();
db::Connection& admin();

// A session module logged on as a demo clerk, settings in a temporary directory.
class Session {
public:
    explicit Session(const QString& user = QStringLiteral("budi"));
    ~Session();
    TDMFrm& dm() { return *dm_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TDMFrm> dm_;
};

// A five-digit number of this test process, so parallel runs use codes of their own.
QString uniqueNumber(int salt);

// Runs statements as the maintenance account with the document guards off (test data only).
void unguarded(const std::function<void(db::Connection&)>& fn);

// Deletes the documents of a code dated within one day and their ledger rows.
void deleteDocuments(const QString& code, const QDate& day);

// Index of the first row whose field holds value, -1 when none.
int rowOf(const db::Dataset* ds, const QString& field, const QString& value);

}  // namespace prodenv
