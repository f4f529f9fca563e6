#pragma once

#include "db/dataset.h"
#include "documents/documentdefinition.h"
#include "documents/period.h"
#include "documents/prompter.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class TDMFrm;

namespace documents {

// The browse page of a document window without its widgets: period, access hours, the browse
// query with its order clause, footers, banner texts and search mode.
class BrowseController : public QObject {
    Q_OBJECT
public:
    BrowseController(const DocumentDefinition& definition, TDMFrm& dm, Prompter& prompter,
                     QObject* parent = nullptr);

    db::Dataset& browse() { return browse_; }
    const db::Dataset& browse() const { return browse_; }
    void setTransactionCode(const QString& code) { code_ = code; }

    QDate startDate() const { return start_; }
    QDate endDate() const { return end_; }
    // A new start date moves the end date to the last day of its month.
    void setStartDate(const QDate& date);
    void setEndDate(const QDate& date) { end_ = date; }
    // The end date as the clerk picked it: with the definition's endBeforeStartReset, a date
    // before the start date becomes the start date after that message (false then).
    bool pickEndDate(const QDate& date);

    // Reads the input hours; tests give a reading of their own.
    void setAccessReader(std::function<AccessReading()> reader) { reader_ = std::move(reader); }

    // "Oke": true when the list was opened.
    bool run();
    // Title click: orders by the column when it is a plain data column, and browses again.
    bool orderBy(const QString& field);
    QString orderClause() const { return order_.text().trimmed(); }

    // "Mode Cari" and "&Oke".
    void toggleSearch();
    bool inSearch() const { return browse_.state() == db::DatasetState::Search; }
    bool setCriterion(const QString& field, const QString& text);
    bool runSearch();

    QString banner() const { return banner_; }
    // Banner while scrolling.
    void updateScrollBanner();
    QString footer(const QString& field) const { return footers_.value(field.toUpper()); }
    // The figures under the grid, in the order of the definition ("-" before the first browse).
    QStringList totals() const { return totals_; }
    // The label under the grid (the definition's browseSummary), "" before the first browse.
    QString summary() const { return summary_; }
    double sum(const QString& field) const { return sums_.value(field.toUpper()); }

signals:
    void bannerChanged(const QString& text);
    void footersChanged();

private:
    AccessReading readAccessHours();
    void afterOpen();
    void readTotals();
    void setBanner(const QString& text);

    const DocumentDefinition& def_;
    TDMFrm& dm_;
    Prompter& prompter_;
    db::Dataset browse_;
    QString code_;
    QDate start_, end_;
    db::SqlFragment order_;
    std::function<AccessReading()> reader_;
    QString banner_;
    QHash<QString, QString> footers_;
    QHash<QString, double> sums_;
    QStringList totals_;
    QString summary_;
};

}  // namespace documents
