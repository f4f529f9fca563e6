/*
 * Builds and drives the department report windows: a dated, tabbed set of read-only grids over one
 * LapReport, whose datasets the report fills. OK and a click on a column title both ask the report
 * to refill the current tab for the chosen period. The window then redraws every tab's footers and
 * the current tab's banner from what the report computed. Export reads the current tab's dataset,
 * or dataset 0 for the production kind, and writes a file. Print and Design render from the
 * report's datasets and the two date editors, then hand the result to the preview. OK, title
 * clicks, Print and Design run their work through run() and the window's current prompter.
 */
#include "reports/lapwindows.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "core/rightswindow.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/outputcontroller.h"
#include "documents/period.h"
#include "format/exporttable.h"
#include "report/listreport.h"
#include "report/output.h"
#include "report/rowsource.h"
#include "reports/listdesigns.h"
#include "ui/datagrid.h"

namespace reports {

namespace {

// Drops only the first '&', so "&Laporan" gives "Laporan" and "A&&B" gives "A&B". A caption
// without '&' comes back unchanged.
QString withoutFirstAmpersand(QString caption) {
    const int i = caption.indexOf(QLatin1Char('&'));
    if (i >= 0)
        caption.remove(i, 1);
    return caption;
}

// The date part of the session's server time, or today's date without a session.
QDate serverToday() {
    // The local date below is used without DMFrm or a connection, and also when the query throws
    // db::DbError or returns no row.
    if (DMFrm && DMFrm->OS->isConnected()) {
        try {
            // Closing before opening makes every call fetch the server time again instead of
            // keeping the row from an earlier open.
            DMFrm->QTime->close();
            DMFrm->QTime->open();
            if (!DMFrm->QTime->isEmpty())
                return DMFrm->QTime->value(0, QStringLiteral("JAM")).toDateTime().date();
        } catch (const db::DbError&) {
        }
    }
    return QDate::currentDate();
}

}  // namespace

// Builds every widget up front from the report's definition: the header and banner labels, the
// date band, one grid per definition tab, and a button row whose print buttons depend on kind.
// prompter_ is initialised from ownPrompter_, which relies on ownPrompter_ being declared earlier
// in the class.
TLapFrm::TLapFrm(LapKind kind, const QString& caption, QWidget* parent)
    : QWidget(parent),
      report_(new LapReport(kind, core::sessionConnection(), this)),
      header_(withoutFirstAmpersand(caption)),
      ownPrompter_(std::make_unique<documents::DialogPrompter>(this)),
      prompter_(ownPrompter_.get()) {
    const LapDefinition& def = report_->definition();
    // mid(1) drops the first character of the definition's window class, so "TAbc" becomes "Abc".
    // BtnDesignClick uses this name as the start of the saved design key.
    setObjectName(def.windowClass.mid(1));
    setWindowTitle(header_.toUpper());
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(header_, this);
    QFont hf = header->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 4);
    header->setFont(hf);
    layout->addWidget(header);
    LBanner = new QLabel(this);
    LBanner->setObjectName(QStringLiteral("LBanner"));
    layout->addWidget(LBanner);

    auto* band = new QHBoxLayout;
    auto* spasi = new QPushButton(QStringLiteral("Spasi (%)"), this);
    vTglAwal = new QDateEdit(this);
    vTglAkhir = new QDateEdit(this);
    for (QDateEdit* d : {vTglAwal, vTglAkhir}) {
        d->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
        d->setCalendarPopup(true);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    band->addWidget(spasi);
    band->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), this));
    band->addWidget(vTglAwal);
    band->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), this));
    band->addWidget(vTglAkhir);
    band->addWidget(ok);
    band->addStretch();
    layout->addLayout(band);

    tabs_ = new QTabWidget(this);
    // Grid i, dataset i and tab i share one index. grids_ is filled in tab order, and showFooters,
    // BtnExportClick and BtnDesignClick rely on that when they index grids_ by tab.
    for (int i = 0; i < static_cast<int>(def.tabs.size()); ++i) {
        const LapTab& t = def.tabs[i];
        auto* grid = new ui::DataGrid(tabs_);
        // Names count from 1: the first tab's grid is "wwDBGrid1".
        grid->setObjectName(QStringLiteral("wwDBGrid%1").arg(i + 1));
        grid->setDataset(report_->dataset(i));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setTitleLines(3);
        grid->setColumns(t.columns);
        tabs_->addTab(grid, t.caption);
        grids_.push_back(grid);
        connect(grid, &ui::DataGrid::titleClicked, this, &TLapFrm::TitleButtonClick);
        // Row moves and resets on any tab's dataset refresh the banner. showBanner always reads
        // the current tab, so a signal from a hidden tab just redraws the current one.
        connect(report_->dataset(i), &db::Dataset::currentRowChanged, this, &TLapFrm::showBanner);
        connect(report_->dataset(i), &db::Dataset::rowsReset, this, &TLapFrm::showBanner);
    }
    layout->addWidget(tabs_, 1);

    auto* buttons = new QHBoxLayout;
    auto* exportButton = new QPushButton(QStringLiteral("Export"), this);
    buttons->addStretch();
    buttons->addWidget(exportButton);
    // Only these two kinds get Print. Produksi alone adds Print2, which passes 1 so that
    // renderPrint chooses the table print instead of the production print.
    if (kind == LapKind::Produksi || kind == LapKind::KeluarGW) {
        auto* print = new QPushButton(QStringLiteral("Print"), this);
        buttons->addWidget(print);
        connect(print, &QPushButton::clicked, this, [this] { BtnPrintClick(0); });
        if (kind == LapKind::Produksi) {
            auto* print2 = new QPushButton(QStringLiteral("Print2"), this);
            buttons->addWidget(print2);
            connect(print2, &QPushButton::clicked, this, [this] { BtnPrintClick(1); });
        }
    }
    BtnDesign = new QPushButton(QStringLiteral("Design"), this);
    // Hidden unless the session grants the design right; with no DMFrm the button stays hidden.
    BtnDesign->setVisible(DMFrm && DMFrm->designRight);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    buttons->addWidget(BtnDesign);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // Picking a start date moves the end to that month's end; the end can still be edited
    // afterwards.
    connect(vTglAwal, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { vTglAkhir->setDate(documents::endOfMonth(d)); });
    connect(ok, &QPushButton::clicked, this, &TLapFrm::BtnOkClick);
    connect(exportButton, &QPushButton::clicked, this, &TLapFrm::BtnExportClick);
    connect(BtnDesign, &QPushButton::clicked, this, &TLapFrm::BtnDesignClick);
    connect(close, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    // The font dialog changes only the first grid, and front() assumes the definition has at least
    // one tab. Without DMFrm the button does nothing.
    connect(spasi, &QPushButton::clicked, this, [this] {
        if (!DMFrm)
            return;
        QFont font = grids_.front()->font();
        if (DMFrm->askGridFont(this, font))
            grids_.front()->setFont(font);
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &TLapFrm::showBanner);
    resize(1100, 620);
}

// A null argument restores the window's own dialog prompter, so prompter_ is never null.
void TLapFrm::setPrompter(documents::Prompter* prompter) {
    prompter_ = prompter ? prompter : ownPrompter_.get();
}

// Returns -1 only when the tab widget has no pages.
int TLapFrm::tab() const {
    return tabs_->currentIndex();
}

// Passes on the result of documents::guarded; the callers in this file ignore it.
bool TLapFrm::run(const std::function<void()>& command) {
    return documents::guarded(*prompter_, command);
}

// Dates are set on the first show only, so hiding and showing the window again keeps the user's
// period. Start is set before end, so the start's dateChanged handler may move the end to the
// month's end. The second call then sets it to today, giving a period of today alone.
void TLapFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    const QDate today = serverToday();
    vTglAwal->setDate(today);
    vTglAkhir->setDate(today);
}

// Only the first grid's layout is saved, under the upper-case window title with "2" appended.
// Without DMFrm nothing is saved, and the event is always accepted.
void TLapFrm::closeEvent(QCloseEvent* event) {
    if (DMFrm)
        grids_.front()->saveLayout(DMFrm->layoutFilePath(), windowTitle() + QStringLiteral("2"));
    event->accept();
}

// Every tab's footers are cleared and refilled from the report, not only the current tab's. A tab
// with no footers gets its footer row hidden.
void TLapFrm::showFooters() {
    const LapDefinition& def = report_->definition();
    for (int i = 0; i < static_cast<int>(def.tabs.size()); ++i) {
        ui::DataGrid* g = grids_[i];
        g->clearFooters();
        const QHash<QString, QString>& f = report_->footers(i);
        for (auto it = f.begin(); it != f.end(); ++it) g->setFooter(it.key(), it.value());
        g->setFootersVisible(!f.isEmpty());
    }
}

void TLapFrm::showBanner() {
    LBanner->setText(report_->banner(tab()));
}

// The tab is read before running so the refill targets the tab that was current at the click.
// Updates stay off while the report reruns, so the window does not repaint mid-fill. Footers and
// banner are refreshed afterwards whether or not the command succeeded.
void TLapFrm::BtnOkClick() {
    const int t = tab();
    setUpdatesEnabled(false);
    run([&] { report_->run(t, vTglAwal->date(), vTglAkhir->date()); });
    setUpdatesEnabled(true);
    showFooters();
    showBanner();
}

// Same sequence as BtnOkClick, but the report reorders the current tab by the clicked field, using
// the period from the date editors.
void TLapFrm::TitleButtonClick(const QString& field) {
    const int t = tab();
    setUpdatesEnabled(false);
    run([&] { report_->orderBy(t, field, vTglAwal->date(), vTglAkhir->date()); });
    setUpdatesEnabled(true);
    showFooters();
    showBanner();
}

void TLapFrm::BtnExportClick() {
    // The production report exports its first grid whichever tab is shown.
    const int t = report_->definition().kind == LapKind::Produksi ? 0 : tab();
    // An unopened dataset stops here with the report's not-open message, before any file name is
    // asked for.
    if (!report_->dataset(t)->isActive()) {
        prompter_->inform(LapReport::notOpenMessage());
        return;
    }
    // The proposed name comes from the report, built from the header and the editors' displayed
    // dates. An empty answer ends the export silently.
    const QString file = prompter_->askSaveFileName(
        report_->exportFileName(t, header_, vTglAwal->text(), vTglAkhir->text()),
        {QStringLiteral("Excel files (*.XLK)")}, QStringLiteral("Excel files (*.XLK)"),
        QStringLiteral("XLK"));
    if (file.isEmpty())
        return;
    // The table takes grid t's columns, so column choices made on the grid carry into the file. It
    // is written in HTML format whatever extension the user gives, and either outcome is reported.
    const format::ExportTable table =
        report_->exportTable(t, grids_[t]->columns(), vTglAwal->text(), vTglAkhir->text());
    format::ExportOptions options;
    options.format = format::ExportFormat::Html;
    prompter_->inform(format::writeExport(file, table, options) ? documents::kSaveDone
                                                                : documents::kSaveFailed);
}

// Company, print stamp and user come from DMFrm. The query is opened only when inactive, so an
// already open one keeps its earlier row. Without DMFrm those fields and the signatory stay
// default, and only the dates are filled.
LapPrintInfo TLapFrm::printInfo() const {
    LapPrintInfo info;
    if (DMFrm) {
        info.company = DMFrm->company().perusahaan;
        if (!DMFrm->QDateTime->isActive())
            DMFrm->QDateTime->open();
        if (!DMFrm->QDateTime->isEmpty()) {
            info.stamp = DMFrm->QDateTime->value(0, QStringLiteral("VUSER_CETAK")).toString();
            info.user = DMFrm->QDateTime->value(0, QStringLiteral("USER")).toString();
        }
        // The department head's name is the site's: a setting of the installation.
        info.signatory =
            core::IniFile(DMFrm->settingsLocation().installFile)
                .readString(QStringLiteral("Laporan"), QStringLiteral("Mengetahui"), QString());
    }
    info.start = vTglAwal->date();
    info.end = vTglAkhir->date();
    info.startText = vTglAwal->text();
    info.endText = vTglAkhir->text();
    return info;
}

// Both prints read dataset 0 whatever tab is shown. Only Produksi with which 0 uses the production
// layout; every other case uses the table layout for the kind.
report::RenderedReport TLapFrm::renderPrint(int which) const {
    const LapKind kind = report_->definition().kind;
    if (kind == LapKind::Produksi && which == 0)
        return renderLapProduksiPrint(*report_->dataset(0), printInfo());
    return renderLapTablePrint(kind, *report_->dataset(0), printInfo());
}

// Dataset 0 must be open, matching what renderPrint reads. Rendering and preview run inside run(),
// so their errors go to the prompter.
void TLapFrm::BtnPrintClick(int which) {
    if (!report_->dataset(0)->isActive()) {
        prompter_->inform(LapReport::notOpenMessage());
        return;
    }
    run([&] { report::preview(renderPrint(which), this, header_); });
}

// The defaults come from the current tab's grid columns, less those whose field the dataset lacks.
// A cancelled edit ends here with nothing printed.
void TLapFrm::BtnDesignClick() {
    const int t = tab();
    const db::Dataset* ds = report_->dataset(t);
    // Kept per window and tab; the next design starts from the last one.
    SavedListDesign design(DMFrm, objectName() + QLatin1Char('/') + tabs_->tabText(t),
                           gridListColumns(*ds, grids_[t]->columns()));
    if (!design.edit(designEditor_, this, *prompter_))
        return;
    run([&] {
        report::preview(
            renderDesignedList(DMFrm, *ds, design.columns(), vTglAwal->text(), vTglAkhir->text()),
            this, header_);
    });
}

// Every call creates a new window of the subclass for the kind and hands it to core::showChild.
void openLapFrm(LapKind kind, const QString& caption) {
    TLapFrm* window = nullptr;
    switch (kind) {
        case LapKind::Produksi:
            window = new TLapProduksiFrm(caption);
            break;
        case LapKind::KeluarGW:
            window = new TLapKeluarGWFrm(caption);
            break;
        case LapKind::MutStokDyeing:
            window = new TLapMutStokDyeingFrm(caption);
            break;
        case LapKind::MutStokGW:
            window = new TLapMutStokGWFrm(caption);
            break;
    }
    core::showChild(window);
}

}  // namespace reports
