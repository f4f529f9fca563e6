/*
 * Drives the browse page of a document window: it keeps the period, transaction code and order
 * clause, checks access hours and the period, and then builds and opens the browse query. After
 * each open it derives footer sums, the summary and the banner from the loaded rows, and after a
 * browse (not a search) it reruns the total queries. run is the main path. orderBy sets its order,
 * and the constructor sets the initial query, period and "-" totals. Work that can fail runs
 * inside guarded with the prompter, and run, setCriterion and runSearch return its result.
 * bannerChanged and footersChanged tell the view when these texts are rebuilt.
 */
#include "documents/browsecontroller.h"

#include "core/dmfrm.h"
#include "db/error.h"
#include "db/result.h"
#include "format/number.h"

namespace documents {

namespace {

// Yields an empty text when the dataset is closed, has no rows, or the value is missing or null.
QString textOfFirst(const db::Dataset& ds, const QString& field) {
    const QVariant v = ds.isActive() && !ds.isEmpty() ? ds.value(0, field) : QVariant();
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString countText(int count) {
    return format::formatNumber(count, QStringLiteral("#,#"));
}

}  // namespace

BrowseController::BrowseController(const DocumentDefinition& definition, TDMFrm& dm,
                                   Prompter& prompter, QObject* parent)
    : QObject(parent), def_(definition), dm_(dm), prompter_(prompter) {
    browse_.setObjectName(QStringLiteral("QBrowse"));
    // The connection is attached only if one exists when the controller is built.
    if (dm_.OS->isConnected()) {
        browse_.setConnection(&dm_.OS->connection());
    }
    // Until the first browse the list is the whole view (a search then has no period).
    browse_.setSql(QStringLiteral("select * from ivarto_db3.v") + def_.componentName.toLower());
    for (const db::FieldDef& f : def_.browseFields) {
        browse_.addField(f);
    }
    browse_.setReadOnly(true);
    start_ = QDate::currentDate();
    end_ = start_;
    // One "-" per total definition keeps totals() aligned with browseTotals before the first
    // browse.
    for (int i = 0; i < int(def_.browseTotals.size()); ++i) {
        totals_ << QStringLiteral("-");
    }
    connect(&browse_, &db::Dataset::currentRowChanged, this, [this] { updateScrollBanner(); });
}

void BrowseController::setStartDate(const QDate& date) {
    start_ = date;
    end_ = endOfMonth(date);
}

bool BrowseController::pickEndDate(const QDate& date) {
    // Without the definition's message, a date before the start is accepted here and refused later
    // by periodRefusal in run.
    if (!def_.endBeforeStartReset.isEmpty() && date < start_) {
        end_ = start_;
        prompter_.warn(def_.endBeforeStartReset);
        return false;
    }
    end_ = date;
    return true;
}

AccessReading BrowseController::readAccessHours() {
    // An injected reader replaces the database reads entirely.
    if (reader_) {
        return reader_();
    }
    // The server's clock and the current hours, read afresh at every browse.
    dm_.QUserTime->close();
    // Each close/open pair reruns its query; the texts come from the first row, empty when there
    // is none.
    dm_.QUserTime->open();
    dm_.QHak_jam->close();
    dm_.QHak_jam->open();
    return AccessReading{textOfFirst(*dm_.QUserTime, QStringLiteral("VJAM")),
                         textOfFirst(*dm_.QHak_jam, QStringLiteral("JAM1")),
                         textOfFirst(*dm_.QHak_jam, QStringLiteral("JAM2"))};
}

bool BrowseController::run() {
    return guarded(prompter_, [&] {
        // Only definitions with accessHours are checked; otherwise refusal stays empty.
        const auto refusal = def_.accessHours
                                 ? accessHoursRefusal(readAccessHours(), def_.accessHoursFixedHour)
                                 : std::nullopt;
        if (refusal) {
            // The refused browse leaves no stale rows, footers, summary or banner before the
            // refusal is thrown; the definition's own message, when set, replaces the computed
            // one.
            browse_.close();
            footers_.clear();
            sums_.clear();
            summary_.clear();
            setBanner(QString());
            emit footersChanged();
            throw db::CheckFailed(def_.accessHoursMessage.isEmpty() ? *refusal
                                                                    : def_.accessHoursMessage);
        }
        if (const auto reversed = periodRefusal(start_, end_)) {
            throw db::CheckFailed(*reversed);
        }
        // Search mode is left before closing, so the new query replaces the search.
        if (inSearch()) {
            browse_.cancelSearch();
        }
        browse_.close();
        const QString source = def_.browseSource
                                   ? def_.browseSource(start_)
                                   : QStringLiteral("ivarto_db3.v") + def_.componentName.toLower();
        const QString condition = def_.browseCondition ? def_.browseCondition(code_) : QString();
        // :pawal, :pakhir and :kd_transaksi are binds, while :porder is a substitution whose
        // fragment text (the order clause, possibly empty) is spliced in as SQL.
        browse_.setSql(QStringLiteral("select * from ") + source +
                       QStringLiteral(" where tgl>=:pawal and tgl<=:pakhir and "
                                      "kd_transaksi=:kd_transaksi") +
                       condition + QStringLiteral(" :porder"));
        browse_.setParam(QStringLiteral("pawal"), periodStart(start_), db::ParamType::Date);
        browse_.setParam(QStringLiteral("pakhir"), periodEnd(end_), db::ParamType::Date);
        browse_.setParam(QStringLiteral("kd_transaksi"), code_);
        browse_.setSubstitution(QStringLiteral("porder"), order_);
        browse_.open();
        // afterOpen runs before readTotals, and both only after a successful open; an exception
        // skips them.
        afterOpen();
        readTotals();
    });
}

void BrowseController::readTotals() {
    // Without total definitions, totals_ keeps its "-" placeholders.
    if (def_.browseTotals.empty()) {
        return;
    }
    db::Connection& c = *browse_.connection();
    QStringList shown;
    for (const BrowseTotalDef& t : def_.browseTotals) {
        const db::Result r = c.exec(t.sql, {{"pawal", {periodStart(start_), db::ParamType::Date}},
                                            {"pakhir", {periodStart(end_), db::ParamType::Date}},
                                            {"kd_transaksi", {code_}}});
        const int column = r.columnIndex(t.column);
        // No row, a missing column or a null value is shown as 0 in the pattern, followed by the
        // suffix.
        const QVariant v = r.rowCount() > 0 && column >= 0 ? r.value(0, column) : QVariant();
        shown << format::formatNumber(v.isNull() ? 0.0 : v.toDouble(), t.pattern) + t.suffix;
    }
    totals_ = shown;
    emit footersChanged();
}

void BrowseController::afterOpen() {
    sums_.clear();
    footers_.clear();
    // A closed dataset counts as 0 rows, so every footer sum becomes 0.
    const int rows = browse_.isActive() ? browse_.rowCount() : 0;
    for (const FooterDef& f : def_.browseFooters) {
        double total = 0;
        const int column = browse_.fieldIndex(f.field);
        for (int r = 0; r < rows && column >= 0; ++r) {
            const QVariant v = browse_.value(r, column);
            if (v.isValid() && !v.isNull()) {
                total += v.toDouble();
            }
        }
        // Keys are upper-cased so footer() and sum() find a field in any case.
        sums_.insert(f.field.toUpper(), total);
        footers_.insert(f.field.toUpper(), format::formatNumber(total, f.pattern));
    }
    if (rows > 0) {
        browse_.first();
    }
    // The summary is built after sums_ is filled, because browseSummary receives this controller
    // and can read sum().
    summary_ = def_.browseSummary ? def_.browseSummary(*this) : QString();
    setBanner(QStringLiteral("Data : ") + countText(rows) + QStringLiteral(" Records"));
    emit footersChanged();
}

void BrowseController::setBanner(const QString& text) {
    banner_ = text;
    emit bannerChanged(text);
}

void BrowseController::updateScrollBanner() {
    // No banner while the list is closed, has no current row, or is in search mode; at row index 4
    // of 40 rows it reads "Record ke 5 dari 40 Records".
    if (!browse_.isActive() || browse_.currentRow() < 0 || inSearch()) {
        return;
    }
    setBanner(QStringLiteral("Record ke ") + QString::number(browse_.currentRow() + 1) +
              QStringLiteral(" dari ") + countText(browse_.rowCount()) +
              QStringLiteral(" Records"));
}

bool BrowseController::orderBy(const QString& field) {
    const int index = browse_.fieldIndex(field);
    // Only a column found by index, of Data kind, and present in fieldNames is plain; a calculated
    // column is refused with a message.
    const bool plain = index >= 0 &&
                       browse_.fields()[std::size_t(index)].kind == db::FieldKind::Data &&
                       browse_.fieldNames().contains(field, Qt::CaseInsensitive);
    if (!plain) {
        prompter_.inform(QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") + field +
                         QStringLiteral(" !"));
        return false;
    }
    // The new order takes effect by browsing again, and the result is run's.
    order_ = db::SqlFragment::orderBy(field.toLower(), browse_.fieldNames());
    return run();
}

void BrowseController::toggleSearch() {
    guarded(prompter_, [&] {
        // When already searching, only the criteria are cleared.
        if (inSearch()) {
            browse_.clearCriteria();
            return;
        }
        // The search row starts empty.
        browse_.clearCriteria();
        browse_.enterSearch();
    });
}

bool BrowseController::setCriterion(const QString& field, const QString& text) {
    return guarded(prompter_, [&] { browse_.setCriterion(field, text); });
}

bool BrowseController::runSearch() {
    // Outside search mode nothing runs and the prompter is not involved.
    if (!inSearch()) {
        return false;
    }
    return guarded(prompter_, [&] {
        browse_.executeSearch();
        // Footers, summary and banner are recomputed, but readTotals is not called, so the totals
        // keep the last browse's values.
        afterOpen();
    });
}

}  // namespace documents
