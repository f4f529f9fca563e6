#pragma once

#include "core/dmfrm.h"
#include "db/connection.h"
#include "documents/prompter.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace docenv {

// Answers given in order; every message and question is recorded.
class ScriptedPrompter : public documents::Prompter {
public:
    void inform(const QString& message) override { messages.push_back(message); }
    bool askYesNo(const QString& question) override;
    bool askOkCancel(const QString& question) override;
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const QString& initial) override;
    QString askSaveFileName(const QString& proposed, const QStringList& filters,
                            const QString& defaultSuffix) override;
    void openFile(const QString& path) override { opened.push_back(path); }

    QStringList messages;
    QStringList questions;
    std::deque<bool> answers;
    QStringList texts;  // answers of the input box; none left: cancelled
    QStringList textPrompts;
    std::deque<QString> fileNames;
    QString lastProposed;
    QStringList lastFilters;
    QString lastSuffix;
    QStringList opened;
};

// Connection string of the migrated demo database; a failure (not a skip) without it.
QString conninfo();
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

// Yarn group, machine, softcone and dyed items of this test process alone, with stock handed
// into the dyeing process on `stockDate` (a posted 794 of `pieces` pieces, ratio 1.25).
struct DyeingFixture {
    QString group;         // sub_kelompok code
    QString machine;       // '21-9nnnn', kps 250, jml 200
    QString softconeItem;  // '10.9nnnn'
    QString dyedItem;      // '21.9nnnn'
    qlonglong handover = 0;
};
DyeingFixture createDyeingFixture(const QDateTime& stockDate, double pieces);
void dropDyeingFixture(const DyeingFixture& f);

// An unposted 792 document with one line per quantity, inserted by the maintenance account.
struct Line {
    double pieces;
    QString lot;
};
qlonglong insertDyeingDocument(const QDateTime& tgl, const QString& noNota,
                               const std::vector<Line>& lines, const QString& shift = "1",
                               const QString& group = "A");

// Position of the running test in its suite: tests give themselves distinct dates with it, so
// that tests running in parallel processes never meet.
int testIndex();

// Deletes the documents of a code dated in [from, to] (tests use dates of their own).
void deleteDocuments(const QString& code, const QDateTime& from, const QDateTime& to);

}  // namespace docenv
