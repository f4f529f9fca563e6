#pragma once

// What the document-window tests share: scripted answers to the window's questions, the
// maintenance connection and a session module logged on as a demo user.

#include "core/dmfrm.h"
#include "db/connection.h"
#include "documents/prompter.h"
#include "tests/support/testenv.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <memory>
#include <optional>

namespace testenv {

// Answers given in order; every message and question is recorded.
class ScriptedPrompter : public documents::Prompter {
public:
    void inform(const QString& message) override { messages.push_back(message); }
    bool askYesNo(const QString& question) override;
    bool askOkCancel(const QString& question) override;
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const QString& initial) override;
    QString askSaveFileName(const QString& proposed, const QStringList& filters,
                            const QString& selected, const QString& defaultSuffix) override;
    bool openFile(const QString& path) override {
        opened.push_back(path);
        return canOpen;
    }

    QStringList messages;
    QStringList questions;
    std::deque<bool> answers;
    QStringList texts;  // answers of the input box; none left: cancelled
    QStringList textPrompts;
    std::deque<QString> fileNames;
    QString lastProposed;
    QStringList lastFilters;
    QString lastSelected;
    QString lastSuffix;
    QStringList opened;
    bool canOpen = true;  // a program is associated with the file's type
};

// Texts of the window's labels that show a document number of `code` (as "792-...").
QStringList numberLabelTexts(const QWidget& window, const QString& code);

// The maintenance account.
db::Connection& admin();

// A session module logged on as a demo clerk, with its settings in a temporary directory.
class Session {
public:
    explicit Session(const QString& user = QStringLiteral("budi"));
    ~Session();
    TDMFrm& dm() { return *dm_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TDMFrm> dm_;
};

}  // namespace testenv
