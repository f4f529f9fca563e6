#pragma once

#include "core/dmfrm.h"
#include "db/connection.h"
#include "tests/support/docsupport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <optional>

namespace prodenv {

using testenv::admin;
using testenv::conninfo;
using testenv::ScriptedPrompter;
using testenv::Session;

// A five-digit number of this test process, so parallel runs use codes of their own.
QString uniqueNumber(int salt);

// Runs statements as the maintenance account with the document guards off (test data only).
void unguarded(const std::function<void(db::Connection&)>& fn);

// Deletes the documents of a code dated within one day and their ledger rows.
void deleteDocuments(const QString& code, const QDate& day);

// A yarn group of the test's own and one machine of a station working it.
struct Machine {
    QString location;  // the station: "10", "21", "22"
    QString code;      // KD_SUB_LOKASI
    QString group;     // KD_BENANG, a yarn group made here
    QString spec;      // SPESIFIKASI
    double kps;
    int jml;
};
void addGroupAndMachine(const Machine& m);
// Removes them again (the items of the group first, by the caller).
void dropGroupAndMachine(const QString& machine, const QString& group);

// Index of the first row whose field holds value, -1 when none.
int rowOf(const db::Dataset* ds, const QString& field, const QString& value);

}  // namespace prodenv
