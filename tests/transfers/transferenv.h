#pragma once

#include "core/dmfrm.h"
#include "db/connection.h"
#include "documents/documentdefinition.h"
#include "documents/entrycontroller.h"
#include "tests/support/docsupport.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace transferenv {

using testenv::admin;
using testenv::ScriptedPrompter;

// Items of this test alone, one per station: softcone '10.', dyed '21.', dried '22.' and a
// number of the process and test.
struct Items {
    QString n;
    QString softcone, dyed, dried;
    QStringList all() const { return {softcone, dyed, dried}; }
};
Items createItems(double ratio);
// Removes the items with every document and ledger row that names them.
void dropItems(const Items& items);

// A day of the running test alone (tests of one binary run in parallel processes).
QDate testDay();

// A document inserted and posted by the maintenance account: header columns beyond the code
// and date in `header`, one map of column values per line.
qlonglong postDocument(const QString& code, const QDateTime& tgl, const QVariantMap& header,
                       const std::vector<QVariantMap>& lines, bool toll = false);

// Kilograms and pieces the stock view holds for an item at a sub-location.
std::pair<double, double> stockAt(const QString& item, const QString& subLocation);

// What an Entry owns before its controller is made.
struct EntryParts {
    explicit EntryParts(const std::function<documents::DocumentDefinition(TDMFrm&)>& define)
        : stated(define(session.dm())) {}
    ScriptedPrompter script;
    testenv::Session session;
    documents::DocumentDefinition stated;
};

// An entry controller on a definition, opened for a code and its station codes, with a
// logged-on session and scripted answers of its own.
class Entry : public EntryParts, public documents::EntryController {
public:
    Entry(const std::function<documents::DocumentDefinition(TDMFrm&)>& define, const QString& code,
          const QStringList& stations);
    QString messages() const { return script.messages.join(QStringLiteral(" | ")); }
    // A new document dated `tgl` with shift, group and division, saved so lines can follow.
    bool start(const QDateTime& tgl);
    // Picks the list row of `item` (and, when given, colour) for the line being entered.
    bool pick(const QString& item, const QString& colour = {});
    // Whether the item list, opened afresh, holds the item.
    bool listed(const QString& item);
    // The list row of an item as a new entry into the item column reads it: kilograms, pieces;
    // -1 when the list does not hold it.
    std::pair<double, double> available(const QString& item, const QString& colour = {});
};

}  // namespace transferenv
