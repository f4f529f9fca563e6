#pragma once

// The work-in-process information windows without their widgets: the period, the view and its
// grouping, the fill of the work table, the read with row hiding and ordering, the closing
// balances, the footers, search mode and the stock card request of a row.

#include "db/dataset.h"
#include "documents/period.h"
#include "documents/prompter.h"
#include "report/engine.h"
#include "report/listreport.h"
#include "ui/gridcolumn.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDMFrm;

namespace reports {

// A figure the window adds up from stored columns of its row (closing balances).
struct WipSum {
    QString field;  // "AKHIR"
    QStringList plus;
    QStringList minus;
};

// "Yang ada transaksinya saja": a row is hidden when every tested figure is 0 (null counts as
// 0). With `truncate` each figure is first cut toward zero to a whole number.
struct WipHideRule {
    QStringList fields;  // stored columns of the read or the view's sums
    bool truncate = false;
};

// The statement that fills the work table for a period; :vsysdate and :vsysdate2 are bound to
// the two dates, the other bind variables to `params`.
struct WipFill {
    QString sql;
    QList<QPair<QString, db::Param>> params;
};

// A numeric column: stored in the work table or one of the view's sums.
struct WipFigure {
    QString field;
    QString title;  // "~" breaks the title
    QString group;  // group caption over the column
    QString pattern;
};

// How a print is signed.
enum class WipSignatures {
    None,
    // Softcone and drying months: town and date; "Mengetahui," the production manager of the
    // site, "Dibuat Oleh," the printing user's full name.
    Production,
    // Dyeing day: the company and document code on every page; two blocks signed by hand.
    DyeingDaily,
    // Dyeing month: as the day, with town and date, the signatures of the signature dataset
    // and who printed when at the foot of every page.
    DyeingMonthly,
};

// One printed report of a view ("Print Bulanan").
struct WipPrint {
    QString title;
    bool landscape = true;
    report::PageSetup page = report::PageSetup::a4(true);
    QList<report::ListColumn> columns;  // fields of the view (stored or sums)
    WipSignatures signatures = WipSignatures::None;
};

// Site data of the prints that the company record does not hold, from the installation file:
// the town ([Perusahaan] KOTA; without it the last part of the address), the production
// manager who signs the monthly lists ([Laporan] ManagerProduksi; without it a line to sign
// by hand) and the full names printed for logins ([NamaPencetak] login=name).
struct WipSiteData {
    QString town;
    QString manager;
    std::function<QString(const QString&)> fullName;
};
WipSiteData wipSiteData(const QString& installFile, const QString& address);
// "Kota, 30 November 2026" (without a town only the date).
QString wipPlaceDate(const QString& town, const QDate& day);
WipSiteData wipSiteData(TDMFrm& dm);

// The signature dataset: the transaction-type row of a report code ('L01'..'L03' for the
// stations' WIP, '30' for the warehouse). Missing fields (or row) are empty.
struct WipSignatureRow {
    QString docIso, div1, div2, ttd2, jab1, jab2;
};
WipSignatureRow wipSignatureRow(TDMFrm& dm, const QString& code);
// The signature code of a station's reports.
QString wipSignatureCode(const QString& station);

struct WipView {
    QString name;    // "Dalam Proses"
    QString header;  // header text while the view is chosen
    // The read of the work table, "select * from ivarto_db3.vmutasisoft0".
    QString read;
    // One fill per grouping; `groupings` names them ("PER KONSTRUKSI", ...), empty for one.
    std::vector<WipFill> fills;
    QStringList groupings;
    ui::GridColumns keys;            // leading text columns
    std::vector<WipFigure> figures;  // numeric columns as shown, sums included
    std::vector<WipSum> sums;
    WipHideRule hide;
    QString exportTitle;
    std::optional<WipPrint> monthly;
    // "Print Harian" as a list over the result, where the view has one of its own.
    std::optional<WipPrint> dailyList;
    // Every column of the read, for "Urut menurut :"; empty: the keys and stored figures.
    QStringList columns;
    // The kind of place the rows count, for the stock card of a row (empty: every place).
    QString cardPlaceKind;
    // The daily print: per day of the period and item, the opening, the ins, the outs and the
    // closing of the first sum.
    bool daily = false;
};

// What the stock card needs from a row (the caller's period and opening balance).
struct StockCardRequest {
    QString rightsKey;
    QString item;
    QString location;
    QString colour;  // colour card only
    double openingKg = 0;
    double openingPieces = 0;
    QDate start;
    QDate end;
    bool colourCard = false;
    // Only the lines of this kind of place ('LOKASI'): the card of a row of the stations' stock
    // of results, whose opening counts those places alone. Empty: every place of the location.
    QString placeKind;
};

struct WipDefinition {
    QString windowClass;    // "TInfoWIPCelupFrm"
    QString station;        // '10', '21', '22'
    QString signatureCode;  // 'L01'..: vtransaksi row of the signatures
    std::vector<WipView> views;
    bool accessHours = false;  // the input hours hold back a refresh
    bool checkPeriod = false;  // a reversed period is refused
    bool hideAtStart = true;   // "Yang ada transaksinya saja" checked at start
    bool saveLayout = true;    // grid layouts kept per window
    bool design = false;       // "Design" shown (with the design right)
    bool exportHtml = false;   // HTML instead of SYLK
    int exportView = -1;       // the view whose grid "Export" writes; -1 the shown one
    // The mutation windows' export: HTML titled with the header and the period, then the
    // question whether to look at it.
    bool exportAsks = false;
    QString hideCaption = QStringLiteral("Yang ada transaksinya saja");
    // A "Tgl. Akhir" before "Tgl. Awal" is refused as soon as it is chosen.
    bool refuseReversedEnd = false;
    // A page of a window of several pages: no header panel and no "Close" of its own.
    bool embedded = false;
    // Shows "Urut menurut :" with this text; "Refresh" orders by it.
    QString orderText;
    // The grouping whose rows open the colour card, with the colour's field.
    int colourCardGrouping = -1;
    QString cardColour;
    // Stock card of a row: the item's and opening's fields; empty item field: no card.
    QString cardItem;
    QString cardOpeningKg;
    QString cardOpeningPieces;
    // Header text at opening: the caption and this suffix (" - LAPORAN ...").
    QString headerSuffix;
};

// Keeps the rows a hide rule lets through: the SQL condition over the read's columns.
QString wipKeepCondition(const WipView& view);
// The same test on figures already read (tests, the daily print).
bool wipRowHidden(const WipView& view, const std::function<double(const QString&)>& value);
// A sum of one row from its stored figures (null as 0).
double wipSum(const WipSum& sum, const std::function<double(const QString&)>& value);

class WipController : public QObject {
    Q_OBJECT
public:
    WipController(WipDefinition definition, TDMFrm& dm, documents::Prompter* prompter,
                  QObject* parent = nullptr);
    void setPrompter(documents::Prompter* prompter) { prompter_ = prompter; }
    ~WipController() override;

    const WipDefinition& definition() const { return def_; }
    int viewCount() const { return int(def_.views.size()); }
    const WipView& view() const { return def_.views.at(std::size_t(view_)); }
    int viewIndex() const { return view_; }
    // Choosing a view; a view without groupings goes back to the first grouping.
    void setView(int index);
    int grouping() const { return grouping_; }
    void setGrouping(int index);
    QString headerText() const;
    void setCaption(const QString& caption) { caption_ = caption; }
    QString caption() const { return caption_; }

    // The result of view i (each view keeps its own until its next refresh).
    db::Dataset& result(int index) { return *results_.at(std::size_t(index)); }
    db::Dataset& result() { return result(view_); }

    QDate startDate() const { return start_; }
    QDate endDate() const { return end_; }
    // A new start date moves the end date to the end of its month.
    void setStartDate(const QDate& date);
    void setEndDate(const QDate& date) { end_ = date; }

    // Reads the input hours; tests give a reading of their own.
    void setAccessReader(std::function<documents::AccessReading()> reader) {
        reader_ = std::move(reader);
    }

    bool hideEmpty() const { return hide_; }
    // Switches the row hiding; an open result is read again (without a new fill).
    bool setHideEmpty(bool on);

    // "Refresh": checks, fill, read, totals. False (message shown) when refused or failed.
    bool refresh();
    // Title click: orders by a stored column of the result and refreshes; a computed column is
    // refused with "Maaf, tidak bisa Urut menurut kolom <field> !".
    bool orderBy(const QString& field);
    QString orderClause() const { return order_.text().trimmed(); }
    // "Refresh" of the windows with "Urut menurut :": the text becomes the ordering when every
    // word of it is a column of the result (with ASC or DESC); otherwise the refusal names the
    // word and nothing is asked of the server.
    bool refreshOrderedBy(const QString& text);
    QStringList orderColumns() const;

    void toggleSearch();
    bool inSearch() const { return result().state() == db::DatasetState::Search; }
    bool setCriterion(const QString& field, const QString& text);
    bool runSearch();

    double total(const QString& field) const { return totals_.value(field.toUpper()); }
    QString footer(const QString& field) const { return footers_.value(field.toUpper()); }

    // The stock card of the current row; nullopt when the window has none or no row.
    std::optional<StockCardRequest> cardRequest(const QString& rightsKey) const;

    // Daily figures of the shown view over the period: one fill per day. The view's own
    // result is filled again for the whole period afterwards.
    struct DailyRow {
        QDate day;
        QString item;
        QString name;
        double opening = 0, in = 0, out = 0, closing = 0;
    };
    std::vector<DailyRow> dailyRows();

    QString periodText() const;  // "dd mmm yyyy s/d dd mmm yyyy"

    // "Export": the grid of the shown view (or of `view`) with its footers and title, as SYLK
    // to a ".xlK" file (HTML for the windows that say so). False when cancelled or failed.
    bool exportGrid(const ui::GridColumns& columns, int view = -1);
    // "Print Bulanan" and "Print Harian" of the shown view; nullopt (message shown) when the
    // view has no such print or its result is not open.
    std::optional<report::RenderedReport> monthlyReport();
    std::optional<report::RenderedReport> dailyReport();
    // The columns "Print Bulanan" of a view prints: its own, or the window's saved design.
    QList<report::ListColumn> monthlyColumns(int view) const;
    void setMonthlyColumns(int view, QList<report::ListColumn> columns);

signals:
    void footersChanged();

private:
    const db::Dataset& result() const { return *results_.at(std::size_t(view_)); }
    void fill(const QDate& start, const QDate& end);
    void read();
    void computeTotals();
    bool exportWithQuestion(const db::Dataset& ds, const ui::GridColumns& columns,
                            const QString& period);
    report::ListReportSpec reportFrame(const QString& title, const report::PageSetup& page);
    void sign(report::ListReportSpec& spec, WipSignatures kind);
    documents::AccessReading readAccessHours();

    WipDefinition def_;
    TDMFrm& dm_;
    documents::Prompter* prompter_;
    std::vector<std::unique_ptr<db::Dataset>> results_;
    int view_ = 0;
    int grouping_ = 0;
    QString caption_;
    QDate start_, end_;
    bool hide_ = true;
    db::SqlFragment order_;
    std::function<documents::AccessReading()> reader_;
    QHash<QString, double> totals_;
    QHash<QString, QString> footers_;
    QHash<int, QList<report::ListColumn>> designedColumns_;
};

}  // namespace reports
