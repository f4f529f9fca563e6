#pragma once

#include "documents/entrycontroller.h"
#include "tests/support/docsupport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace jdenv {

using testenv::admin;
using testenv::ScriptedPrompter;
using testenv::Session;

// Constructions of this test alone ("M" metres, ratio 0.15; "P" pieces, ratio 2; "X" without a
// unit), with order numbers of their own, removed again with every document that names them.
class Fixture {
public:
    explicit Fixture(int salt);
    ~Fixture();
    QString metre, piece, noUnit;  // construction codes
    QString order1, order2;        // order numbers
    QDate day;                     // the test's own day, in the past and after the lock date
    void drop();
};

// One line as a clerk enters it: the construction (and for the balance lists the order and
// colour of the row picked), the quantity and for 810 and 813 the order number typed.
struct Line {
    QString konstruksi;
    QString order;
    double qty = 0;
    QString colour;
};

// A document window's controller of a code, as the opener prepares it.
class Window {
public:
    Window(TDMFrm& dm, const QString& code);
    documents::EntryController& entry() { return *entry_; }
    ScriptedPrompter prompter;
    documents::DocumentDefinition def;

    // "Baru" and the header fields; false with the refusal in prompter.messages.
    bool start(const QDateTime& tgl, const QString& extra = {});
    // Adds and saves a line, picking the list row of the construction (and order, colour).
    bool addLine(const Line& line);
    // Ticks "Posting" and saves; the number given, empty when refused.
    QString post();
    // The quantity the construction list offers for the row, nullopt when not listed.
    std::optional<double> listed(const Line& row);
    QString messages() const { return prompter.messages.join(QStringLiteral(" | ")); }

private:
    int rowOf(const Line& row);
    std::unique_ptr<documents::EntryController> entry_;
    QString code_;
};

}  // namespace jdenv
