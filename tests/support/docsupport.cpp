/*
 * Helpers for document tests: a prompter that replays queued answers and records what was asked, a
 * search for number labels, one shared administrator connection, and a Session that logs a user on
 * with a temporary program directory.
 */
#include "tests/support/docsupport.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace testenv {

// Answers are used in queue order; an unplanned question fails the test and answers no.
bool ScriptedPrompter::askYesNo(const QString& question) {
    questions.push_back(question);
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << question.toStdString();
        return false;
    }
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

bool ScriptedPrompter::askOkCancel(const QString& question) {
    return askYesNo(question);
}

// Records "title|label|initial"; with no queued text it returns nothing, as a cancel.
std::optional<QString> ScriptedPrompter::askText(const QString& title, const QString& label,
                                                 const QString& initial) {
    textPrompts.push_back(title + QLatin1Char('|') + label + QLatin1Char('|') + initial);
    if (texts.empty()) {
        return std::nullopt;
    }
    return texts.takeFirst();
}

// With no queued name the empty result acts as a cancelled dialog.
QString ScriptedPrompter::askSaveFileName(const QString& proposed, const QStringList& filters,
                                          const QString& selected, const QString& defaultSuffix) {
    lastProposed = proposed;
    lastFilters = filters;
    lastSelected = selected;
    lastSuffix = defaultSuffix;
    if (fileNames.empty()) {
        return {};
    }
    QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

// Matches labels reading the code, a dash, then anything.
QStringList numberLabelTexts(const QWidget& window, const QString& code) {
    QStringList out;
    for (const QLabel* l : window.findChildren<QLabel*>()) {
        if (l->text().startsWith(code + QLatin1Char('-'))) {
            out << l->text();
        }
    }
    return out;
}

// Opened on the first call and kept for the whole process.
db::Connection& admin() {
    static std::unique_ptr<db::Connection> connection = db::Connection::open(conninfo());
    return *connection;
}

Session::Session(const QString& user) {
    TDMFrm::Options options;
    options.programDirectory = dir_.path();
    options.title = QStringLiteral("KALIMBO");
    options.fallbackDirectory = dir_.path();
    dm_ = std::make_unique<TDMFrm>(options);
    // Every user logs on with their name as password.
    dm_->logonWith(conninfo(), user, user);
}

// Resetting dm_ here ends the logged-on module before the temporary directory goes.
Session::~Session() {
    dm_.reset();
}

}  // namespace testenv
