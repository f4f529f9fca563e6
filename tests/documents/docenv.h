#pragma once

#include "core/dmfrm.h"
#include "db/connection.h"
#include "tests/support/docsupport.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace docenv {

using testenv::admin;
using testenv::conninfo;
using testenv::ScriptedPrompter;
using testenv::Session;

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
