#pragma once

// The department reports without widgets: each fills its work table through the server's
// procedure for a period, lists the rows with a figure, and sums the columns into the footers.

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "db/sqlfragment.h"
#include "format/exporttable.h"
#include "report/engine.h"
#include "ui/gridcolumn.h"

class TDMFrm;

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace reports {

// One tab of a report: how it is filled and listed, its grid and footers, its export.
struct LapTab {
    QString caption;
    QString fillSql;               // the procedure call with :vsysdate, :vsysdate2
    QString listSql;               // the work table's rows with a figure, then :porder
    db::SqlFragment defaultOrder;  // the list's own order
    ui::GridColumns columns;
    QStringList sumFields;                   // footers
    QString serverSumSql;                    // sums of the whole work table; empty: the rows listed
    QHash<QString, QString> footerPatterns;  // upper-case field -> pattern
    int dataset = 0;                         // index of the result set the tab shows
    QString exportName;                      // proposed file name before the period
    QString exportTitle;                     // before the period; empty: plain title
    bool markupTitle = false;                // the mutation reports' title with its font sizes
};

enum class LapKind { Produksi, KeluarGW, MutStokDyeing, MutStokGW };

struct LapDefinition {
    LapKind kind;
    QString windowClass;
    std::vector<LapTab> tabs;
    int datasets = 1;
    bool accessHours = false;  // the issue report is closed during input hours
};

const LapDefinition& lapDefinition(LapKind kind);

// The field definitions (patterns, calculated columns) of a report's result set.
void defineLapFields(LapKind kind, db::Dataset& dataset);

// Production report, "BOP Softcone": bales and metres.
double scBale(double qty1);
double scBaleMtr(double noBenang);

class LapReport : public QObject {
    Q_OBJECT
public:
    LapReport(LapKind kind, db::Connection* connection, QObject* parent = nullptr);

    const LapDefinition& definition() const { return def_; }
    db::Dataset* dataset(int tab) const;

    // "OK" on a tab: fills its work table for the period, lists the rows and sums the footers.
    // The issue report first asks accessRefusal (the input hours).
    void run(int tab, const QDate& start, const QDate& end);
    // Title click: a stored column orders the tab's rows and runs again; a calculated one is
    // refused.
    void orderBy(int tab, const QString& column, const QDate& start, const QDate& end);

    // Footer texts of a tab, by upper-case field.
    const QHash<QString, QString>& footers(int tab) const { return footers_[tab]; }
    // "Record ke n dari m Records".
    QString banner(int tab) const;

    // The tab's grid as an export table, with its footers and title.
    format::ExportTable exportTable(int tab, const ui::GridColumns& columns,
                                    const QString& startText, const QString& endText) const;
    QString exportFileName(int tab, const QString& headerText, const QString& startText,
                           const QString& endText) const;

    static QString calculatedRefusal(const QString& field);
    static QString notOpenMessage();

    // The input hours' refusal, asked before anything is filled: the issue report reads the
    // server's clock and hours through the session module; tests put their own.
    std::function<std::optional<QString>()> accessRefusal;

private:
    void fillFooters(int tab);

    const LapDefinition& def_;
    db::Connection* connection_;
    std::vector<db::Dataset*> datasets_;
    std::vector<db::SqlFragment> orders_;
    std::vector<QHash<QString, QString>> footers_;
};

// Prints of the production report ("Print": softcone and dyeing side by side; "Print2") and
// of the issue report ("Print"). signatory is the fixed name under "Mengetahui".
struct LapPrintInfo {
    QString company;
    QString stamp;  // VUSER_CETAK
    QString user;   // the printing login
    QString signatory;
    QDate start;
    QDate end;
    QString startText;
    QString endText;
};
report::RenderedReport renderLapProduksiPrint(const db::Dataset& rows, const LapPrintInfo& info);
report::RenderedReport renderLapTablePrint(LapKind kind, const db::Dataset& rows,
                                           const LapPrintInfo& info);

}  // namespace reports
