#pragma once

// The "Design" of the stock information windows and department reports: the list designer over
// a window's printed columns, the design kept per window in the settings file, and the plain
// list print that follows it.

#include <QList>
#include <QString>

#include <functional>

#include "report/engine.h"
#include "report/listdesign.h"
#include "report/listreport.h"
#include "ui/gridcolumn.h"

class QWidget;
class TDMFrm;

namespace db {
class Dataset;
}
namespace documents {
class Prompter;
}

namespace reports {

// The printed columns of a grid: its columns that the dataset has, text left-aligned and figures
// (fields with a display pattern) right-aligned and narrower.
QList<report::ListColumn> gridListColumns(const db::Dataset& dataset,
                                          const ui::GridColumns& columns);

// Edits a design in place; true when the user accepted. The windows' default is the dialog;
// tests give an editor of their own.
using ListDesignEditor = std::function<bool(report::ListDesign& design, QWidget* parent)>;
bool editListDesignInDialog(report::ListDesign& design, QWidget* parent);

// One window's list design, read from the settings file at construction (a damaged or missing
// entry leaves the defaults) and written back after each accepted edit.
class SavedListDesign {
public:
    SavedListDesign(TDMFrm* dm, QString section, QList<report::ListColumn> defaults);

    const QList<report::ListColumn>& columns() const { return design_.columns(); }
    report::ListDesign& design() { return design_; }
    // Runs the editor; on acceptance the design is kept (a failed write is told through the
    // prompter: the design then holds for this window only). False when cancelled.
    bool edit(const ListDesignEditor& editor, QWidget* parent, documents::Prompter& prompter);

private:
    TDMFrm* dm_;
    QString section_;
    report::ListDesign design_;
};

// The designed list over a dataset, titled "MUTASI STOK " + the session's item kind with the
// period "<start> SD <end>" and the print stamp.
report::RenderedReport renderDesignedList(TDMFrm* dm, const db::Dataset& dataset,
                                          const QList<report::ListColumn>& columns,
                                          const QString& startText, const QString& endText);

}  // namespace reports
