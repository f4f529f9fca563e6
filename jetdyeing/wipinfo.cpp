/*
 * Drives a work-in-process window that has no widgets of its own: refresh runs the fill statement
 * for the period, reopens the read-only list and rebuilds the footers, and the row filter, banner,
 * export and ShownRowsSource then read that list. Footer values are kept in totals_ and footers_
 * under upper-cased field names and change only in writeFooters, so toggling the filter leaves
 * them as they are.
 */
#include "jetdyeing/wipinfo.h"

#include "core/dmfrm.h"
#include "db/error.h"
#include "documents/outputcontroller.h"
#include "format/datetime.h"
#include "format/exporttable.h"
#include "format/number.h"

#include <cmath>

namespace jetdyeing {

namespace {

const QString kPickerPattern = QStringLiteral("dd mmm yyyy");

// An invalid or null value counts as 0, so empty cells add nothing to sums and never count as
// movement.
double numberAt(const db::Dataset& ds, int row, const QString& field) {
    const QVariant v = ds.value(row, field);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

}  // namespace

WipInfoController::WipInfoController(WipInfoDefinition definition, TDMFrm& dm,
                                     documents::Prompter& prompter, QObject* parent)
    : QObject(parent), def_(std::move(definition)), dm_(dm), prompter_(&prompter) {
    db::Connection* connection = dm_.OS->isConnected() ? &dm_.OS->connection() : nullptr;
    list_.setConnection(connection);
    list_.setObjectName(QStringLiteral("QWIP"));
    list_.setSql(def_.listSql);
    for (const db::FieldDef& f : def_.fields) {
        list_.addField(f);
    }
    list_.setReadOnly(true);
    totalsList_.setConnection(connection);
    totalsList_.setObjectName(QStringLiteral("QTotal"));
    totalsList_.setSql(def_.totalsSql);
    totalsList_.setReadOnly(true);
    start_ = QDate::currentDate();
    end_ = start_;
}

void WipInfoController::setStartDate(const QDate& date) {
    start_ = date;
    // Example: a start on day 10 of a 30-day month moves the end to day 30 of that same month.
    end_ = QDate(date.year(), date.month(), date.daysInMonth());
}

QString WipInfoController::startText() const {
    return format::formatDateTime(QDateTime(start_, QTime(0, 0)), kPickerPattern);
}

QString WipInfoController::endText() const {
    return format::formatDateTime(QDateTime(end_, QTime(0, 0)), kPickerPattern);
}

// guarded shows any failure through the prompter and returns false; the footers are rebuilt only
// after both the fill and the reopen have succeeded.
bool WipInfoController::refresh() {
    return documents::guarded(*prompter_, [&] {
        // The period goes to the server as the pickers hold it, in whatever order.
        db::Connection& c = *list_.connection();
        c.run(def_.fillSql, {{"vsysdate", {QDateTime(start_, QTime(0, 0)), db::ParamType::Date}},
                             {"vsysdate2", {QDateTime(end_, QTime(0, 0)), db::ParamType::Date}}});
        list_.close();
        list_.open();
        writeFooters();
    });
}

void WipInfoController::writeFooters() {
    totals_.clear();
    footers_.clear();
    // The totals statement is reopened each time so that its single row follows the new fill; an
    // empty result gives 0 for every total footer.
    if (!def_.totalsSql.isEmpty()) {
        totalsList_.close();
        totalsList_.open();
        for (const QString& f : def_.totalFooters) {
            totals_.insert(f.toUpper(), totalsList_.isEmpty() ? 0.0 : numberAt(totalsList_, 0, f));
        }
    }
    // Row footers sum every row, including rows the filter hides. They are inserted after the
    // total footers, so a field named in both lists keeps its row sum.
    for (const QString& f : def_.rowFooters) {
        double sum = 0;
        for (int r = 0; r < list_.rowCount(); ++r) {
            sum += numberAt(list_, r, f);
        }
        totals_.insert(f.toUpper(), sum);
    }
    for (auto it = totals_.cbegin(); it != totals_.cend(); ++it) {
        footers_.insert(it.key(), format::formatNumber(it.value(), def_.pattern));
    }
    emit footersChanged();
}

bool WipInfoController::titleClick(const QString& field) {
    const int index = list_.fieldIndex(field);
    // Only a field that is present in the list and is not of Data kind is refused; an unknown name
    // still leads to a refresh.
    if (index >= 0 && list_.fields()[std::size_t(index)].kind != db::FieldKind::Data) {
        prompter_->inform(QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") + field +
                          QStringLiteral(" !"));
        return false;
    }
    return refresh();
}

bool WipInfoController::rowHidden(int row) const {
    if (!onlyMoving_) {
        return false;
    }
    for (const QString& f : def_.movementFields) {
        // Fractions do not count as movement: 0.4 and -0.9 both cut to 0, while 1.2 keeps the row
        // shown. With no movement fields, every row is hidden while the filter is on.
        if (std::trunc(numberAt(list_, row, f)) != 0) {
            return false;
        }
    }
    return true;
}

std::vector<int> WipInfoController::shownRows() const {
    std::vector<int> rows;
    for (int r = 0; list_.isActive() && r < list_.rowCount(); ++r) {
        if (!rowHidden(r)) {
            rows.push_back(r);
        }
    }
    return rows;
}

QString WipInfoController::scrollBanner() const {
    if (!list_.isActive() || list_.currentRow() < 0) {
        return {};
    }
    return QStringLiteral("Record ke ") + QString::number(list_.currentRow() + 1) +
           QStringLiteral(" dari ") +
           format::formatNumber(list_.rowCount(), QStringLiteral("#,#")) +
           QStringLiteral(" Records");
}

bool WipInfoController::exportGrid(const QString& headerText, const ui::GridColumns& columns) {
    if (!list_.isActive()) {
        prompter_->inform(documents::kNotOpen);
        return false;
    }
    const QString file =
        prompter_->askSaveFileName(headerText + QStringLiteral(" ") + startText() +
                                       QStringLiteral(" sd ") + endText() + QStringLiteral(".xlK"),
                                   {QStringLiteral("Excel files (*.XLK)")},
                                   QStringLiteral("Excel files (*.XLK)"), QStringLiteral("XLK"));
    if (file.isEmpty()) {
        return false;
    }
    // The table first holds every list row in list order, so the shown-row indices can pick rows
    // out of it directly.
    format::ExportTable table = documents::exportTableOf(list_, columns);
    // Rows the filter hides are not exported either.
    std::vector<std::vector<format::ExportCell>> shown;
    const std::vector<int> rows = shownRows();
    for (int r : rows) {
        shown.push_back(table.rows[std::size_t(r)]);
    }
    table.rows = std::move(shown);
    // One footer cell is added for each grid column that exists in the list; other columns get no
    // cell, and a field without footer text gets an empty cell.
    for (const ui::GridColumn& col : columns) {
        if (list_.fieldIndex(col.field) < 0) {
            continue;
        }
        const QString text = footer(col.field);
        table.footers.push_back(text.isEmpty()
                                    ? format::ExportCell::empty()
                                    : format::ExportCell::ofNumber(total(col.field), text));
    }
    table.title = def_.exportTitle;
    format::ExportOptions options =
        format::exportOptionsFor(def_.windowClass).value_or(format::ExportOptions{});
    // Options saved for the window class are kept, but the format is always set to SYLK.
    options.format = format::ExportFormat::Sylk;
    if (!format::writeExport(file, table, options)) {
        prompter_->inform(documents::kSaveFailed);
        return false;
    }
    prompter_->inform(documents::kSaveDone);
    return true;
}

// row counts among the shown rows, not the list's rows: if the filter leaves list rows 2 and 5,
// row 1 reads list row 5. The set of rows is fixed when the source is built, and an unknown field
// gives an invalid value.
QVariant ShownRowsSource::value(int row, const QString& field) const {
    const db::Dataset& list = wip_.list();
    const int f = list.fieldIndex(field);
    return f < 0 ? QVariant() : list.value(rows_[std::size_t(row)], f);
}

}  // namespace jetdyeing
