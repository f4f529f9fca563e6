#pragma once

// A work-in-process information window without its widgets: a server procedure fills a work
// table for the period, the window reads it, computes columns, hides rows without movement on
// request, writes the column sums into the footers, exports and prints. The jet-dyeing WIP
// window states itself with it; nothing in here is particular to jet dyeing.

#include "db/dataset.h"
#include "documents/prompter.h"
#include "report/rowsource.h"
#include "ui/gridcolumn.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class TDMFrm;

namespace jetdyeing {

struct WipInfoDefinition {
    QString windowClass;  // settings sections
    // Fills the work table: :vsysdate and :vsysdate2 are the two dates as the pickers hold them.
    QString fillSql;
    // The read of the work table (read-only), and one row of sums over the whole work table.
    QString listSql;
    QString totalsSql;
    std::vector<db::FieldDef> fields;  // the list's fields, computed ones included
    ui::GridColumns columns;
    QString pattern;  // figures and footers
    // Footers from the totals statement, and footers summed over the list's rows (computed
    // columns).
    QStringList totalFooters;
    QStringList rowFooters;
    // "Yang ada transaksinya saja": a row is hidden when each of these, cut toward zero to a
    // whole number, is 0 (null counts as 0).
    QStringList movementFields;
    QString exportTitle;
};

class WipInfoController : public QObject {
    Q_OBJECT
public:
    WipInfoController(WipInfoDefinition definition, TDMFrm& dm, documents::Prompter& prompter,
                      QObject* parent = nullptr);

    const WipInfoDefinition& definition() const { return def_; }
    void setPrompter(documents::Prompter& prompter) { prompter_ = &prompter; }
    db::Dataset& list() { return list_; }
    const db::Dataset& list() const { return list_; }

    QDate startDate() const { return start_; }
    QDate endDate() const { return end_; }
    // A new start date moves the end date to the last day of its month.
    void setStartDate(const QDate& date);
    void setEndDate(const QDate& date) { end_ = date; }
    QString startText() const;
    QString endText() const;

    // "OK": fill, read, totals and footers; false (message shown) when the server refused.
    // A failed fill or read leaves the list as it was.
    bool refresh();
    // A title click: a computed column is refused with its message, any other refreshes (the
    // order stays the list's own).
    bool titleClick(const QString& field);

    // The row filter: which rows it hides. The footers stay as they are.
    void setOnlyMoving(bool on) { onlyMoving_ = on; }
    bool onlyMoving() const { return onlyMoving_; }
    bool rowHidden(int row) const;
    // Rows the filter lets through, for printing.
    std::vector<int> shownRows() const;

    QString footer(const QString& field) const { return footers_.value(field.toUpper()); }
    double total(const QString& field) const { return totals_.value(field.toUpper()); }
    // "Record ke n dari m Records" while scrolling.
    QString scrollBanner() const;

    // "&Export": SYLK to "<header> <start> sd <end>.xlK"; false when cancelled or failed.
    bool exportGrid(const QString& headerText, const ui::GridColumns& columns);

signals:
    void footersChanged();

private:
    void writeFooters();

    WipInfoDefinition def_;
    TDMFrm& dm_;
    documents::Prompter* prompter_;
    db::Dataset list_;
    db::Dataset totalsList_;
    QDate start_, end_;
    bool onlyMoving_ = false;
    QHash<QString, double> totals_;
    QHash<QString, QString> footers_;
};

// The rows of a list the filter lets through, as a report pipeline.
class ShownRowsSource : public report::RowSource {
public:
    explicit ShownRowsSource(const WipInfoController& wip) : wip_(wip), rows_(wip.shownRows()) {}
    int rowCount() const override { return int(rows_.size()); }
    QVariant value(int row, const QString& field) const override;

private:
    const WipInfoController& wip_;
    std::vector<int> rows_;
};

}  // namespace jetdyeing
