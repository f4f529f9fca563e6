/*
 * Runs the stock reports described by a WipDefinition. A WipController owns one read-only dataset
 * per view. It fills the session's work table through the current grouping's SQL, reads the table
 * back, and derives totals, footers, exports, stock-card requests and printed reports from the
 * open result. Figures that a view defines as a WipSum are computed on the client as calculated
 * fields, and sqlOf rebuilds them as SQL for the hide-empty filter. Exports, prints and
 * cardRequest check that the current result is active. Most user-facing failures go through
 * documents::guarded and the prompter.
 */
#include "reports/wip.h"

#include "core/dmfrm.h"
#include "core/settings.h"
#include "db/error.h"
#include "db/session.h"
#include "documents/outputcontroller.h"
#include "format/datetime.h"
#include "format/exporttable.h"
#include "format/number.h"
#include "report/rowsource.h"
#include "reports/orderlist.h"

#include <QSet>

#include <cmath>
#include <map>

namespace reports {

namespace {

const QString kPickerPattern = QStringLiteral("dd mmm yyyy");

// Finds the WipSum for a field, ignoring case; nullptr means the figure is a plain stored column.
const WipSum* sumOf(const WipView& view, const QString& field) {
    for (const WipSum& s : view.sums) {
        if (s.field.compare(field, Qt::CaseInsensitive) == 0) {
            return &s;
        }
    }
    return nullptr;
}

// Qualifies the field with the w alias that read's outer select uses, and turns null into zero.
QString coalesced(const QString& field) {
    return QStringLiteral("coalesce(w.") + field.toLower() + QStringLiteral(", 0)");
}

// A stored column comes back as itself; a sum comes back with its plus terms added and its minus
// terms subtracted. For example, plus {A, B} and minus {C} give "(coalesce(w.a, 0) + coalesce(w.b,
// 0) - coalesce(w.c, 0))".
QString sqlOf(const WipView& view, const QString& field) {
    const WipSum* s = sumOf(view, field);
    if (!s) {
        return coalesced(field);
    }
    QStringList parts;
    for (const QString& p : s->plus) {
        // The first plus term gets no leading operator. With no plus terms at all, the text starts
        // with " - ", which negates the first minus term.
        parts << (parts.isEmpty() ? QString() : QStringLiteral(" + ")) + coalesced(p);
    }
    for (const QString& m : s->minus) {
        parts << QStringLiteral(" - ") + coalesced(m);
    }
    return QStringLiteral("(") + parts.join(QString()) + QStringLiteral(")");
}

// Missing or null values count as zero, matching coalesce on the SQL side.
double number(const QVariant& v) {
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

}  // namespace

// Client-side counterpart of sqlOf's sum. value supplies each named field, so the same WipSum
// serves the calculated grid fields, the hidden-row test and the daily rows.
double wipSum(const WipSum& sum, const std::function<double(const QString&)>& value) {
    double total = 0;
    for (const QString& p : sum.plus) {
        total += value(p);
    }
    for (const QString& m : sum.minus) {
        total -= value(m);
    }
    return total;
}

// A row is kept when any listed field is non-zero. With truncate, only the integer part counts, so
// 0.4 counts as empty. An empty field list yields "true", which keeps every row.
QString wipKeepCondition(const WipView& view) {
    QStringList tests;
    for (const QString& f : view.hide.fields) {
        const QString e = sqlOf(view, f);
        tests << (view.hide.truncate ? QStringLiteral("trunc(") + e + QStringLiteral(") <> 0")
                                     : e + QStringLiteral(" <> 0"));
    }
    return tests.isEmpty() ? QStringLiteral("true") : tests.join(QStringLiteral(" or "));
}

// Applies the same rule to rows already fetched: a row is hidden only when every listed field, or
// its sum, is zero, after truncation when truncate is set.
bool wipRowHidden(const WipView& view, const std::function<double(const QString&)>& value) {
    for (const QString& f : view.hide.fields) {
        const WipSum* s = sumOf(view, f);
        const double v = s ? wipSum(*s, value) : value(f);
        if ((view.hide.truncate ? std::trunc(v) : v) != 0) {
            return false;
        }
    }
    return true;
}

// The town defaults to the last comma-separated part of the address, so "Street 1, Town" gives
// "Town", unless the install file sets KOTA in the company section. fullName captures a copy of
// the ini and looks the login up under NamaPencetak. It falls back to the login itself when the
// entry is absent or blank.
WipSiteData wipSiteData(const QString& installFile, const QString& address) {
    const core::IniFile ini(installFile);
    WipSiteData site;
    QString town = address.section(QLatin1Char(','), -1).trimmed();
    site.town = ini.readString(core::kCompanySection, QStringLiteral("KOTA"), town).trimmed();
    site.manager = ini.readString(QStringLiteral("Laporan"), QStringLiteral("ManagerProduksi"),
                                  QStringLiteral("[ ......................... ]"));
    site.fullName = [ini](const QString& login) {
        const auto name = ini.value(QStringLiteral("NamaPencetak"), login);
        return name && !name->trimmed().isEmpty() ? name->trimmed() : login;
    };
    return site;
}

// Without a town, only the date is printed, so no dangling comma appears.
QString wipPlaceDate(const QString& town, const QDate& day) {
    const QString date = format::formatDate(day, QStringLiteral("dd mmmm yyyy"));
    return town.isEmpty() ? date : town + QStringLiteral(", ") + date;
}

// Uses the last non-empty address line: alamat3, then alamat2, then alamat1.
WipSiteData wipSiteData(TDMFrm& dm) {
    const core::CompanyRecord& c = dm.company();
    return wipSiteData(
        dm.settingsLocation().installFile,
        !c.alamat3.isEmpty() ? c.alamat3 : (!c.alamat2.isEmpty() ? c.alamat2 : c.alamat1));
}

// Reads the transaction's signature row. A missing row or a missing column leaves that field empty
// instead of failing.
WipSignatureRow wipSignatureRow(TDMFrm& dm, const QString& code) {
    db::Params p;
    p.set(QStringLiteral("kd_transaksi"), code);
    const db::Result r = dm.OS->connection().exec(
        QStringLiteral(
            "select a.* from ivarto_db3.vtransaksi a where a.kd_transaksi=:kd_transaksi"),
        p);
    auto field = [&](const char* name) {
        const int column = r.columnIndex(QString::fromLatin1(name));
        return r.rowCount() == 0 || column < 0 ? QString() : r.text(0, column);
    };
    return {field("doc_iso"), field("div1"), field("div2"),
            field("ttd2"),    field("jab1"), field("jab2")};
}

// Stations 10, 21 and 22 have their own codes; any other station is used unchanged as its code.
QString wipSignatureCode(const QString& station) {
    if (station == QLatin1String("10")) {
        return QStringLiteral("L01");
    }
    if (station == QLatin1String("21")) {
        return QStringLiteral("L02");
    }
    if (station == QLatin1String("22")) {
        return QStringLiteral("L03");
    }
    return station;
}

WipController::WipController(WipDefinition definition, TDMFrm& dm, documents::Prompter* prompter,
                             QObject* parent)
    : QObject(parent), def_(std::move(definition)), dm_(dm), prompter_(prompter) {
    // Both ends of the period start at today.
    hide_ = def_.hideAtStart;
    start_ = QDate::currentDate();
    end_ = start_;
    for (const WipView& v : def_.views) {
        auto ds = std::make_unique<db::Dataset>();
        ds->setObjectName(QStringLiteral("QWip"));
        // The connection is attached only if the session is already connected when the controller
        // is built.
        if (dm_.OS->isConnected()) {
            ds->setConnection(&dm_.OS->connection());
        }
        ds->setReadOnly(true);
        // Keys become stored data fields. Each figure becomes either a stored field or, when a
        // WipSum names it, a calculated number summing other fields of the same row.
        for (const ui::GridColumn& k : v.keys) {
            ds->addField(db::FieldDef::data(k.field, k.title));
        }
        for (const WipFigure& f : v.figures) {
            db::FieldDef def;
            if (const WipSum* s = sumOf(v, f.field)) {
                // The sum is captured by value, so the closure holds its own terms.
                const WipSum sum = *s;
                def = db::FieldDef::calculated(
                    f.field, f.title, db::ColumnType::Number, [sum](const db::Dataset& d, int row) {
                        return QVariant(
                            wipSum(sum, [&](const QString& n) { return number(d.value(row, n)); }));
                    });
            } else {
                def = db::FieldDef::data(f.field, f.title);
            }
            def.displayPattern = f.pattern;
            ds->addField(def);
        }
        results_.push_back(std::move(ds));
    }
}

WipController::~WipController() = default;

// Out-of-range indexes are ignored. A view without groupings resets grouping_ to 0, the same value
// setGrouping forces for such views.
void WipController::setView(int index) {
    if (index < 0 || index >= viewCount()) {
        return;
    }
    view_ = index;
    if (view().groupings.isEmpty()) {
        grouping_ = 0;
    }
}

void WipController::setGrouping(int index) {
    const int n = int(view().fills.size());
    // The index is clamped against fills because fill indexes fills with grouping_; for example,
    // three fills and index 7 give 2.
    grouping_ = view().groupings.isEmpty() ? 0 : std::clamp(index, 0, n - 1);
}

QString WipController::headerText() const {
    // The view's own header takes priority; otherwise caption_ followed by the definition's suffix
    // is used.
    return view().header.isEmpty() ? caption_ + def_.headerSuffix : view().header;
}

void WipController::setStartDate(const QDate& date) {
    start_ = date;
    end_ = documents::endOfMonth(date);
}

QString WipController::periodText() const {
    return format::formatDate(start_, kPickerPattern) + QStringLiteral(" s/d ") +
           format::formatDate(end_, kPickerPattern);
}

documents::AccessReading WipController::readAccessHours() {
    // When reader_ is set, it supplies the reading instead of the queries.
    if (reader_) {
        return reader_();
    }
    auto first = [](db::Dataset& ds, const char* field) {
        const QVariant v =
            ds.isActive() && !ds.isEmpty() ? ds.value(0, QString::fromLatin1(field)) : QVariant();
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    };
    // Both queries are reopened so the hours are current. A closed or empty query yields an empty
    // string for its field.
    dm_.QUserTime->close();
    dm_.QUserTime->open();
    dm_.QHak_jam->close();
    dm_.QHak_jam->open();
    return {first(*dm_.QUserTime, "VJAM"), first(*dm_.QHak_jam, "JAM1"),
            first(*dm_.QHak_jam, "JAM2")};
}

void WipController::fill(const QDate& start, const QDate& end) {
    const WipFill& f = view().fills.at(std::size_t(grouping_));
    db::Params params;
    // The period ends are passed at midnight as vsysdate and vsysdate2, followed by the grouping's
    // own parameters. The fill only writes on the server; read fetches the result afterwards.
    params.set(QStringLiteral("vsysdate"), QDateTime(start, QTime(0, 0)), db::ParamType::Date);
    params.set(QStringLiteral("vsysdate2"), QDateTime(end, QTime(0, 0)), db::ParamType::Date);
    for (const auto& [name, value] : f.params) {
        params.set(name, value.value, value.type);
    }
    dm_.OS->connection().exec(f.sql, params);
}

void WipController::read() {
    db::Dataset& ds = result();
    // An active search is cancelled before the dataset is closed.
    if (inSearch()) {
        ds.cancelSearch();
    }
    ds.close();
    // The view's SQL is wrapped as w so that the w.-qualified terms of wipKeepCondition apply.
    // :vorder is replaced with the current order_ clause, and the totals are recomputed so the
    // footers match the rows just read.
    QString sql = QStringLiteral("select * from (\n") + view().read + QStringLiteral("\n) w");
    if (hide_) {
        sql += QStringLiteral("\nwhere ") + wipKeepCondition(view());
    }
    ds.setSql(sql + QStringLiteral("\n:vorder"));
    ds.setSubstitution(QStringLiteral("vorder"), order_);
    ds.open();
    computeTotals();
}

bool WipController::refresh() {
    return documents::guarded(*prompter_, [&] {
        if (def_.accessHours) {
            // A refusal closes the result and recomputes the totals before raising the message, so
            // the grid does not keep showing earlier figures.
            if (const auto refusal = documents::accessHoursRefusal(readAccessHours())) {
                result().close();
                computeTotals();
                throw db::CheckFailed(*refusal);
            }
        }
        // The period check runs before any fill reaches the server.
        if (def_.checkPeriod) {
            if (const auto reversed = documents::periodRefusal(start_, end_)) {
                throw db::CheckFailed(*reversed);
            }
        }
        fill(start_, end_);
        read();
    });
}

bool WipController::setHideEmpty(bool on) {
    // The flag is stored even when nothing is open, so the next refresh applies it. Only an open
    // result is read again.
    hide_ = on;
    if (!result().isActive()) {
        return true;
    }
    return documents::guarded(*prompter_, [&] { read(); });
}

bool WipController::orderBy(const QString& field) {
    const db::Dataset& ds = result();
    const int index = ds.fieldIndex(field);
    // Only stored data fields that the open result actually returns can be ordered by. Calculated
    // sums are refused with a warning, because the order is placed in the SQL text the server
    // runs.
    const bool stored = index >= 0 && ds.fields()[std::size_t(index)].kind == db::FieldKind::Data &&
                        ds.fieldNames().contains(field, Qt::CaseInsensitive);
    if (!stored) {
        prompter_->warn(QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") + field +
                        QStringLiteral(" !"));
        return false;
    }
    order_ = db::SqlFragment::orderBy(field.toLower(), ds.fieldNames());
    return refresh();
}

QStringList WipController::orderColumns() const {
    // An explicit column list takes priority; otherwise the keys and stored figures are used, and
    // sums are left out because the server has no column for them.
    if (!view().columns.isEmpty()) {
        return view().columns;
    }
    QStringList names;
    for (const ui::GridColumn& k : view().keys) {
        names << k.field;
    }
    for (const WipFigure& f : view().figures) {
        if (!sumOf(view(), f.field)) {
            names << f.field;
        }
    }
    return names;
}

bool WipController::refreshOrderedBy(const QString& text) {
    // A bad order text throws inside guarded, which reports it, and refresh is not run. Valid text
    // replaces order_ before the refresh runs.
    const bool valid =
        documents::guarded(*prompter_, [&] { order_ = orderListClause(text, orderColumns()); });
    return valid && refresh();
}

void WipController::toggleSearch() {
    documents::guarded(*prompter_, [&] {
        db::Dataset& ds = result();
        // The criteria are cleared on every toggle; search mode is entered only when it is not
        // already active.
        ds.clearCriteria();
        if (!inSearch()) {
            ds.enterSearch();
        }
    });
}

bool WipController::setCriterion(const QString& field, const QString& text) {
    return documents::guarded(*prompter_, [&] { result().setCriterion(field, text); });
}

bool WipController::runSearch() {
    // Returns false without any message when not in search mode. After a search, the totals follow
    // the filtered rows.
    if (!inSearch()) {
        return false;
    }
    return documents::guarded(*prompter_, [&] {
        result().executeSearch();
        computeTotals();
    });
}

// Totals are keyed by the upper-cased field. A figure missing from the result totals 0, and a
// closed result gets empty footers instead of a formatted 0.
void WipController::computeTotals() {
    totals_.clear();
    footers_.clear();
    const db::Dataset& ds = result();
    const int rows = ds.isActive() ? ds.rowCount() : 0;
    for (const WipFigure& f : view().figures) {
        double total = 0;
        const int column = ds.fieldIndex(f.field);
        for (int r = 0; r < rows && column >= 0; ++r) {
            total += number(ds.value(r, column));
        }
        totals_.insert(f.field.toUpper(), total);
        footers_.insert(f.field.toUpper(),
                        ds.isActive() ? format::formatNumber(total, f.pattern) : QString());
    }
    emit footersChanged();
}

std::optional<StockCardRequest> WipController::cardRequest(const QString& rightsKey) const {
    const db::Dataset& ds = result();
    // No request is made without a card item, an open result with a current row, or while a search
    // is active.
    if (def_.cardItem.isEmpty() || !ds.isActive() || ds.currentRow() < 0 ||
        ds.state() == db::DatasetState::Search) {
        return std::nullopt;
    }
    StockCardRequest r;
    r.rightsKey = rightsKey;
    r.item = ds.value(def_.cardItem).toString();
    r.location = def_.station;
    r.openingKg = number(ds.value(def_.cardOpeningKg));
    r.openingPieces = number(ds.value(def_.cardOpeningPieces));
    // The colour card applies only to the grouping named by colourCardGrouping; a negative value
    // turns it off.
    if (def_.colourCardGrouping >= 0 && grouping_ == def_.colourCardGrouping) {
        r.colourCard = true;
        r.colour = ds.value(def_.cardColour).toString();
    }
    r.start = start_;
    r.end = end_;
    r.placeKind = view().cardPlaceKind;
    return r;
}

// Rebuilds the period day by day from the view's first sum, taken as the closing balance. Its
// first plus term is the opening, the remaining plus terms are the incoming amounts, and the minus
// terms are the outgoing ones. For example, closing = A + B + C - D gives opening A, in B + C and
// out D.
std::vector<WipController::DailyRow> WipController::dailyRows() {
    std::vector<DailyRow> rows;
    const WipView& v = view();
    if (v.sums.empty()) {
        return rows;
    }
    const WipSum& closing = v.sums.front();
    const QString opening = closing.plus.value(0);
    // The day fills replace the session's work table; they run in a transaction that is rolled
    // back, so that the period's fill the window shows is there again however the print ends
    // ("Batal", a server error or done).
    db::Transaction restore(dm_.OS->connection());
    db::Dataset day;
    day.setConnection(&dm_.OS->connection());
    // Rows are ordered by the first key, the item code, so each day lists its items in code order.
    day.setSql(QStringLiteral("select * from (\n") + v.read + QStringLiteral("\n) w\norder by w.") +
               v.keys.value(0).field.toLower());
    // Each day runs a fill for that single day and then reads it again. Rows that the hide rule
    // marks empty are skipped whether or not hide_ is on.
    for (QDate d = start_; d <= end_; d = d.addDays(1)) {
        fill(d, d);
        day.close();
        day.open();
        for (int r = 0; r < day.rowCount(); ++r) {
            auto value = [&](const QString& f) { return number(day.value(r, f)); };
            if (wipRowHidden(v, value)) {
                continue;
            }
            DailyRow row;
            row.day = d;
            row.item = day.value(r, v.keys.value(0).field).toString();
            row.name = day.value(r, v.keys.value(1).field).toString();
            row.opening = value(opening);
            for (const QString& p : closing.plus.mid(1)) {
                row.in += value(p);
            }
            for (const QString& m : closing.minus) {
                row.out += value(m);
            }
            // The closing is recomputed from its parts rather than read from the server's column.
            row.closing = row.opening + row.in - row.out;
            rows.push_back(row);
        }
    }
    day.close();
    restore.rollback();
    return rows;
}

bool WipController::exportGrid(const ui::GridColumns& columns, int viewIndex) {
    // A negative viewIndex exports the current view.
    const int index = viewIndex < 0 ? view_ : viewIndex;
    const db::Dataset& ds = *results_.at(std::size_t(index));
    if (!ds.isActive()) {
        prompter_->warn(documents::kNotOpen);
        return false;
    }
    const WipView& v = def_.views.at(std::size_t(index));
    const QString period = format::formatDate(start_, kPickerPattern) + QStringLiteral(" sd ") +
                           format::formatDate(end_, kPickerPattern);
    format::ExportOptions options;
    if (def_.exportAsks) {
        // With exportAsks, the HTML export with a follow-up question is used instead, and the
        // format, title and footers below are not applied.
        return exportWithQuestion(ds, columns, period);
    }
    options.format = def_.exportHtml ? format::ExportFormat::Html : format::ExportFormat::Sylk;
    const QString filter = def_.exportHtml ? QStringLiteral("HTML files (*.html)")
                                           : QStringLiteral("Excel files (*.XLK)");
    const QString suffix = def_.exportHtml ? QStringLiteral("html") : QStringLiteral("XLK");
    const QString file = prompter_->askSaveFileName(
        headerText() + QStringLiteral(" ") + period +
            (def_.exportHtml ? QStringLiteral(".html") : QStringLiteral(".xlK")),
        {filter}, filter, suffix);
    if (file.isEmpty()) {
        return false;
    }
    format::ExportTable table = documents::exportTableOf(ds, columns);
    // Footer cells carry totals only for the shown view, because totals_ and footers_ belong to
    // the current view. Other views get empty footer cells, and columns absent from the dataset
    // get no footer cell at all.
    const bool shown = index == view_;
    for (const ui::GridColumn& col : columns) {
        if (ds.fieldIndex(col.field) < 0) {
            continue;
        }
        const QString text = shown ? footer(col.field) : QString();
        table.footers.push_back(text.isEmpty()
                                    ? format::ExportCell::empty()
                                    : format::ExportCell::ofNumber(total(col.field), text));
    }
    table.title = v.exportTitle;
    options.exportTitle = !v.exportTitle.isEmpty();
    // options.exportTitle is set only when the view has an export title.
    if (!format::writeExport(file, table, options)) {
        prompter_->warn(documents::kSaveFailed);
        return false;
    }
    prompter_->inform(documents::kSaveDone);
    return true;
}

// Writes HTML titled with the header and period. After a successful save, a yes answer opens the
// file, and a failed open shows the no-viewer message.
bool WipController::exportWithQuestion(const db::Dataset& ds, const ui::GridColumns& columns,
                                       const QString& period) {
    const QString file = prompter_->askSaveFileName(
        headerText() + QStringLiteral(" ") + period + QStringLiteral(".html"),
        {QStringLiteral("HTML files (*.html)")}, QStringLiteral("HTML files (*.html)"),
        QStringLiteral("html"));
    if (file.isEmpty()) {
        return false;
    }
    format::ExportTable table = documents::exportTableOf(ds, columns);
    table.title = format::exportTitleMarkup(headerText(), period);
    format::ExportOptions options;
    options.format = format::ExportFormat::Html;
    if (!format::writeExport(file, table, options)) {
        prompter_->warn(documents::kExportFailed);
        return false;
    }
    if (prompter_->askYesNo(documents::kExportDone) && !prompter_->openFile(file)) {
        prompter_->inform(documents::noViewerMessage(file));
    }
    return true;
}

// Builds the page frame shared by the printed lists. The print stamp comes from reopening QTime
// and stays empty when the query returns no row.
report::ListReportSpec WipController::reportFrame(const QString& title,
                                                  const report::PageSetup& page) {
    report::ListReportSpec spec;
    spec.page = page;
    spec.title = title;
    spec.period = periodText();
    const core::CompanyRecord& c = dm_.company();
    spec.company = {c.perusahaan, c.alamat1, c.telepon1};
    dm_.QTime->close();
    dm_.QTime->open();
    if (!dm_.QTime->isEmpty()) {
        spec.printStamp = dm_.QTime->value(0, QStringLiteral("VUSER_CETAK")).toString();
    }
    spec.sumCaption = QStringLiteral("TOTAL");
    return spec;
}

// None leaves the spec unsigned. Production signs with the manager and the login's full name. The
// other kinds read the signature row for def_.signatureCode and move the company name into the
// page header.
void WipController::sign(report::ListReportSpec& spec, WipSignatures kind) {
    if (kind == WipSignatures::None) {
        return;
    }
    const core::CompanyRecord& c = dm_.company();
    const WipSiteData site = wipSiteData(dm_);
    const QString login = dm_.OS->userName();
    const QString byHand = QStringLiteral("[ ......................... ]");
    spec.signatureEmphasis = true;
    if (kind == WipSignatures::Production) {
        spec.placeDate = wipPlaceDate(site.town, end_);
        spec.signatures = {
            {QStringLiteral("Mengetahui,"), site.manager, QStringLiteral("Manager Produksi")},
            {QStringLiteral("Dibuat Oleh,"), site.fullName(login),
             QStringLiteral("Admin MIS Dyeing")}};
        return;
    }
    const WipSignatureRow row = wipSignatureRow(dm_, def_.signatureCode);
    // The company heads every page: not again in the title.
    spec.company.clear();
    spec.pageHeaderLeft = c.perusahaan;
    spec.pageHeaderRight = QStringLiteral("No. Doc : ") + row.docIso;
    // DyeingDaily gets blank hand-signature lines and no place and date. The remaining kind takes
    // both signatories from the row, puts the login in the second, and repeats the print stamp in
    // the footer.
    if (kind == WipSignatures::DyeingDaily) {
        spec.signatures = {
            {QStringLiteral("Mengetahui,"), byHand, QStringLiteral("Sub Dept Head Dyeing")},
            {QStringLiteral("Dibuat Oleh,"), byHand, QStringLiteral("Adm Dyeing")}};
        return;
    }
    spec.placeDate = wipPlaceDate(site.town, end_);
    spec.signatures = {{row.div2, row.ttd2, row.jab2}, {row.div1, login, row.jab1}};
    spec.footerStamp = spec.printStamp;
}

std::optional<report::RenderedReport> WipController::monthlyReport() {
    std::optional<report::RenderedReport> out;
    documents::guarded(*prompter_, [&] {
        // Requires a monthly print for the view and an open result; both cases report the same
        // not-open message.
        if (!view().monthly || !result().isActive()) {
            throw db::CheckFailed(documents::kNotOpen);
        }
        const WipPrint& p = *view().monthly;
        report::ListReportSpec spec = reportFrame(p.title, p.page);
        spec.columns = monthlyColumns(view_);
        sign(spec, p.signatures);
        documents::DatasetSource rows(&result());
        spec.rows = &rows;
        out = report::Engine().layout(report::buildListReport(spec), &rows);
    });
    return out;
}

// Columns designed for the view through setMonthlyColumns take priority over the definition's. A
// view without a monthly print gets no columns.
QList<report::ListColumn> WipController::monthlyColumns(int view) const {
    if (const auto it = designedColumns_.constFind(view); it != designedColumns_.constEnd())
        return *it;
    const WipView& v = def_.views.at(std::size_t(view));
    return v.monthly ? v.monthly->columns : QList<report::ListColumn>{};
}

void WipController::setMonthlyColumns(int view, QList<report::ListColumn> columns) {
    designedColumns_.insert(view, std::move(columns));
}

std::optional<report::RenderedReport> WipController::dailyReport() {
    std::optional<report::RenderedReport> out;
    documents::guarded(*prompter_, [&] {
        // A dailyList print lists the open result as it stands, dated at the period end. Otherwise
        // the daily print is built from dailyRows over the whole period.
        if (view().dailyList) {
            if (!result().isActive()) {
                throw db::CheckFailed(documents::kNotOpen);
            }
            const WipPrint& p = *view().dailyList;
            report::ListReportSpec spec = reportFrame(p.title, p.page);
            spec.period = format::formatDate(end_, QStringLiteral("dd mmmm yyyy"));
            spec.columns = p.columns;
            sign(spec, p.signatures);
            documents::DatasetSource source(&result());
            spec.rows = &source;
            out = report::Engine().layout(report::buildListReport(spec), &source);
            return;
        }
        if (!view().daily || view().sums.empty()) {
            throw db::CheckFailed(documents::kNotOpen);
        }
        const std::vector<DailyRow> rows = dailyRows();
        report::TableSource source({QStringLiteral("TGL"), QStringLiteral("KD_ITEM"),
                                    QStringLiteral("NAMA_ITEM"), QStringLiteral("AWAL"),
                                    QStringLiteral("MASUK"), QStringLiteral("KELUAR"),
                                    QStringLiteral("AKHIR")});
        for (const DailyRow& r : rows) {
            source.addRow(
                {QDateTime(r.day, QTime(0, 0)), r.item, r.name, r.opening, r.in, r.out, r.closing});
        }
        // The first figure's pattern formats all four amount columns; the fallback pattern is used
        // only when the view has no figures.
        const QString kg = view().figures.empty() ? QStringLiteral("#,0.0000;-#,0.0000;-")
                                                  : view().figures.front().pattern;
        report::ListReportSpec spec =
            reportFrame(headerText() + QStringLiteral(" - HARIAN"), report::PageSetup::a4());
        spec.columns = {
            report::listColumn(QStringLiteral("TGL"), QStringLiteral("TANGGAL"), 20,
                               report::Align::Left, QStringLiteral("dd mmm yyyy")),
            report::listColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 18),
            report::listColumn(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 55),
            report::listColumn(QStringLiteral("AWAL"), QStringLiteral("AWAL (Kg)"), 22,
                               report::Align::Right, kg),
            report::listColumn(QStringLiteral("MASUK"), QStringLiteral("MASUK (Kg)"), 22,
                               report::Align::Right, kg, true),
            report::listColumn(QStringLiteral("KELUAR"), QStringLiteral("KELUAR (Kg)"), 22,
                               report::Align::Right, kg, true),
            report::listColumn(QStringLiteral("AKHIR"), QStringLiteral("AKHIR (Kg)"), 22,
                               report::Align::Right, kg),
        };
        spec.rows = &source;
        out = report::Engine().layout(report::buildListReport(spec), &source);
    });
    return out;
}

}  // namespace reports
