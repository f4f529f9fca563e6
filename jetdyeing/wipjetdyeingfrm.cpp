/*
 * Builds the jet-dyeing WIP window on a reports::WipController. wipJetDyeingDefinition supplies
 * the server fill call, the read that reshapes and groups the work table and adds kilogram
 * columns, and the grid figures; wipJetDyeingColumns and wipJetDyeingReport turn the same groups
 * into printed columns and a folio report. kGroups is the one list of the seven column groups that
 * grid, print and the kilogram sort refusal all follow. In the window, open sets the dates and
 * loads saved print designs, OK refreshes and copies the footers into the grid, the checkbox hides
 * rows, and Print uses the design of the chosen format.
 */
#include "jetdyeing/wipjetdyeingfrm.h"

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "documents/outputcontroller.h"
#include "format/datetime.h"
#include "format/number.h"
#include "report/designdialog.h"
#include "report/listreport.h"
#include "report/output.h"
#include "ui/datagrid.h"
#include "ui/spinbox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jetdyeing {

namespace {

using namespace documents::kit;

const QString kFigure = QStringLiteral("0.0,0;(0.0,0);-");
// Settings key prefix for saved print designs: "Mtr" or "Kg" is appended, giving one design per
// report format, stored under the window class's section.
const QString kDesignKey = QStringLiteral("ListDesign");

// Pieces, metres and the kilogram column of each group of the window, in order.
struct Group {
    const char* caption;  // grid group
    const char* printed;  // printed group
    const char* pieces;
    const char* meters;
    const char* kg;
};
// The order of these groups is the column order in the grid, in both printed formats and in the
// read's kilogram list.
constexpr Group kGroups[] = {
    {"STOK AWAL", "STOK AWAL", "QTY_AWL", "QTY_AWL2", "KG_AWL"},
    {"PEMASUKAN", "MASUK", "QTY1", "QTY2", "KG1"},
    {"RE PROSES", "RE PROSES", "QTY3", "QTY4", "KG2"},
    {"PENGELUARAN", "KELUAR", "QTY5", "QTY6", "KG3"},
    {"KOREKSI MASUK", "KOREKSI (IN)", "QTY7", "QTY8", "KG4"},
    {"KOREKSI KELUAR", "KOREKSI (OUT)", "QTY9", "QTY10", "KG5"},
    {"STOK AKHIR", "STOK AKHIR", "QTY_AKHIR", "QTY_AKHIR2", "KG_AKHIR"},
};

}  // namespace

// The branches are tried in order, so a construction '230' counted in pieces still takes the first
// branch. Examples: 40 pieces with rasio2 0.5 gives 40 / 20 * 0.5 = 1; 100 in a METER row with
// rasio2 0.5 gives 50. A row that matches no branch gets null. The names are lower-cased and read
// from the outer alias l.
QString jetDyeingKgSql(const QString& pieces, const QString& meters) {
    return QStringLiteral(
               "case when l.satuan = 'POTONG' then l.%1 / 20 * l.rasio2 "
               "when l.kd_konstruksi = '230' then l.%2 / 2.12 / 20 * l.rasio2 "
               "when l.satuan = 'METER' then l.%2 * l.rasio2 end")
        .arg(pieces.toLower(), meters.toLower());
}

QStringList wipJetDyeingKgFields() {
    QStringList kg;
    for (const Group& g : kGroups) {
        kg << QString::fromLatin1(g.kg);
    }
    return kg;
}

// Closing stock example: opening 10, receipts 5, incoming correction 1, issues 4 and outgoing
// correction 2 give 10 + (5 + 1) - (4 + 2) = 10, whatever qty3 holds.
reports::WipDefinition wipJetDyeingDefinition() {
    // Rows of one construction with the same figures are one row with their receipts summed;
    // the closing stock leaves re-processing out.
    QString read = QStringLiteral(R"(select l.*%1
from (select kd_konstruksi, nama_konstruksi, qty_awl, qty_awl2,
             sum(qty1) as qty1, sum(qty2) as qty2, qty3, qty4, qty5, qty6, qty7, qty8, qty9,
             qty10, qty11, qty12, qty13, qty14, qty15,
             qty_awl+((qty1+qty7)-(qty5+qty9)) as qty_akhir,
             qty_awl2+((qty2+qty8)-(qty6+qty10)) as qty_akhir2,
             rasio2, satuan
      from (%2) t
      group by kd_konstruksi, nama_konstruksi,
               (qty_awl, qty_awl2, qty3, qty4, qty5, qty6, qty7, qty8, qty9, qty10, qty11,
                qty12, qty13, qty14, qty15, qty_awl+((qty1+qty7)-(qty5+qty9)),
                qty_awl2+((qty2+qty8)-(qty6+qty10)), rasio2, satuan)) l
order by l.nama_konstruksi)");
    // Adds one aliased kilogram column per group after l.*, so that this text fills %1 of the
    // read.
    QString kg;
    for (const Group& g : kGroups) {
        kg += QStringLiteral(",\n       ") +
              jetDyeingKgSql(QString::fromLatin1(g.pieces), QString::fromLatin1(g.meters)) +
              QStringLiteral(" as ") + QString::fromLatin1(g.kg).toLower();
    }
    // QTY11/QTY12 give a kilogram figure that is not shown.
    kg +=
        QStringLiteral(",\n       ") + jetDyeingKgSql("QTY11", "QTY12") + QStringLiteral(" as kg6");

    reports::WipView view;
    view.name = QStringLiteral("WIP Jet Dyeing");
    // The work table holds rolls in its odd figures and the quantity in the construction's unit
    // in its even ones; a construction counted in pieces shows that quantity as pieces.
    QString table = QStringLiteral("select kd_konstruksi, nama_konstruksi");
    // For a POTONG row the odd column takes the even column's quantity and the even column becomes
    // 0; other units pass through unchanged. Example: qty1 = 3 and qty2 = 60 become qty1 = 60 and
    // qty2 = 0, which is why the POTONG kilogram branch reads the pieces column.
    for (const auto& [odd, even] :
         {std::pair{"qty_awl", "qty_awl2"}, std::pair{"qty1", "qty2"}, std::pair{"qty3", "qty4"},
          std::pair{"qty5", "qty6"}, std::pair{"qty7", "qty8"}, std::pair{"qty9", "qty10"},
          std::pair{"qty11", "qty12"}}) {
        table += QStringLiteral(
                     ",\n             case when satuan = 'POTONG' then %2 else %1 end as %1, "
                     "case when satuan = 'POTONG' then 0 else %2 end as %2")
                     .arg(QLatin1String(odd), QLatin1String(even));
    }
    table += QStringLiteral(
        ",\n             qty13, qty14, qty15, rasio2, satuan from ivarto_db3.wip_jetdyeing");
    // A single arg call fills %1 with the kilogram list and %2 with the reshaped work-table
    // select.
    view.read = read.arg(kg, table);
    view.fills = {
        {QStringLiteral("select ivarto_db3.proc_wip_jetdyeing(:vsysdate, :vsysdate2)"), {}}};
    view.keys = {column("KD_KONSTRUKSI", "KODE", 8), column("NAMA_KONSTRUKSI", "KONSTRUKSI", 28)};
    // Each group gets three grid figures, pieces, metres and kilograms, under its caption, making
    // 21 in all.
    for (const Group& g : kGroups) {
        const QString group = QString::fromLatin1(g.caption);
        view.figures.push_back({QString::fromLatin1(g.pieces), "Ptg", group, kFigure});
        view.figures.push_back({QString::fromLatin1(g.meters), "Mtr", group, kFigure});
        view.figures.push_back({QString::fromLatin1(g.kg), "Kg", group, kFigure});
    }
    // These are the quantity columns the hide setting checks, including QTY11 to QTY15, which the
    // grid does not show; no kilogram column is listed.
    view.hide.fields = {"QTY1",  "QTY2",    "QTY3",     "QTY4",      "QTY5",      "QTY6",  "QTY7",
                        "QTY8",  "QTY9",    "QTY10",    "QTY11",     "QTY12",     "QTY13", "QTY14",
                        "QTY15", "QTY_AWL", "QTY_AWL2", "QTY_AKHIR", "QTY_AKHIR2"};
    view.hide.truncate = true;
    view.exportTitle = QStringLiteral("WIP JET DYEING");

    reports::WipDefinition d;
    d.windowClass = QStringLiteral("TWIP_JETDYEINGFRM");
    d.station = QStringLiteral("22");
    d.signatureCode = QStringLiteral("22");
    d.views = {view};
    d.hideAtStart = false;
    d.saveLayout = false;
    return d;
}

// With perKg the result is the two key columns plus one kilogram column per group, 9 in all, with
// KG4 and KG5 given their own titles. Otherwise each group gets two columns, 16 in all, and the
// name column is 4 narrower.
QList<report::ListColumn> wipJetDyeingColumns(bool perKg) {
    QList<report::ListColumn> columns{printed("KD_KONSTRUKSI", "KODE", 16),
                                      printed("NAMA_KONSTRUKSI", "KONSTRUKSI", perKg ? 50 : 46)};
    for (const Group& g : kGroups) {
        const QString group = QString::fromLatin1(g.printed);
        if (perKg) {
            const QString kg = QString::fromLatin1(g.kg);
            const QString title = kg == QLatin1String("KG4")   ? QStringLiteral("KOREKSI Masuk")
                                  : kg == QLatin1String("KG5") ? QStringLiteral("KOREKSI Keluar")
                                                               : group;
            columns << report::listColumn(kg, title, 19, report::Align::Right, kFigure, true);
        } else {
            columns << report::listColumn(QString::fromLatin1(g.pieces), group + " Ptg", 17,
                                          report::Align::Right, kFigure, true)
                    << report::listColumn(QString::fromLatin1(g.meters), group + " Mtr", 19,
                                          report::Align::Right, kFigure, true);
        }
    }
    return columns;
}

// Width and height swap with the format: the per-kilogram report prints folio portrait and the
// other prints folio landscape.
report::RenderedReport wipJetDyeingReport(const reports::WipController& wip, TDMFrm& dm, bool perKg,
                                          const QList<report::ListColumn>& columns) {
    report::ListReportSpec spec;
    // Folio: 215.9 mm by 330.2 mm.
    spec.page = report::PageSetup::a4().withMargins(6.35);
    spec.page.widthMm = perKg ? 215.9 : 330.2;
    spec.page.heightMm = perKg ? 330.2 : 215.9;
    spec.title = perKg ? QStringLiteral("LAPORAN WIP JET DYEING PER KILO GRAM")
                       : QStringLiteral("LAPORAN WIP JET DYEING");
    spec.period = QStringLiteral("Periode :  ") + wip.periodText();
    spec.company = {QStringLiteral("PT. LUNARESTA"), QStringLiteral("Textile Industry")};
    // The dataset is reopened so the print stamp is read again each time a report is built.
    dm.QDateTime->close();
    dm.QDateTime->open();
    spec.printStamp = documents::textOf(*dm.QDateTime, QStringLiteral("VUSER_CETAK"));
    spec.numberTitle.clear();
    spec.sumCaption = QStringLiteral("TOTAL");
    spec.columns = columns;
    const db::Dataset& list = const_cast<reports::WipController&>(wip).result();
    const documents::DatasetSource rows(list.isActive() ? &list : nullptr);
    spec.rows = &rows;
    // The company's town and signatory are site data the installation does not hold: the
    // left block is signed by hand.
    spec.signatures = {
        {QStringLiteral("Mengetahui"), QStringLiteral("(..........................)"),
         QStringLiteral("Sub Dept Head Dyeing")},
        {QStringLiteral("Administrasi"), dm.OS->userName(), QStringLiteral("Adm Dyeing")}};
    // The rows source is a local object, so the report is laid out here, while it still exists,
    // rather than returned as a definition.
    const report::ReportDef def = report::buildListReport(spec);
    return report::Engine().layout(def, &rows);
}

// ---- window --------------------------------------------------------------------------------

TWIP_JETDYEINGFRM::TWIP_JETDYEINGFRM(TDMFrm& dm, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      dialogs_(this),
      prompter_(&dialogs_),
      wip_(std::make_unique<reports::WipController>(wipJetDyeingDefinition(), dm, prompter_)),
      meterDesign_(wipJetDyeingColumns(false)),
      kgDesign_(wipJetDyeingColumns(true)) {
    // prompter_ points at the window's own dialogs before wip_ is built with it. Both designs
    // start from the default columns; open() may replace them with saved ones.
    setObjectName(QStringLiteral("WIP_JETDYEINGFRM"));
    auto* layout = new QVBoxLayout(this);
    headerPanel_ = new QLabel(this);
    QFont big = headerPanel_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    headerPanel_->setFont(big);
    layout->addWidget(headerPanel_);

    auto* bar = new QHBoxLayout;
    vTglAwal_ = new QDateEdit(this);
    vTglAkhir_ = new QDateEdit(this);
    for (QDateEdit* d : {vTglAwal_, vTglAkhir_}) {
        d->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
        d->setCalendarPopup(true);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    onlyMoving_ = new QCheckBox(QStringLiteral("Yang ada transaksinya saja"), this);
    auto* spasi = new QPushButton(QStringLiteral("Spasi (%)"), this);
    spasi->setFlat(true);
    auto* spin = new ui::SpinBox(100, 400, 100, this);
    bar->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), this));
    bar->addWidget(vTglAwal_);
    bar->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), this));
    bar->addWidget(vTglAkhir_);
    bar->addWidget(ok);
    bar->addWidget(onlyMoving_);
    bar->addStretch(1);
    bar->addWidget(spasi);
    bar->addWidget(spin);
    layout->addLayout(bar);
    banner_ = new QLabel(this);
    layout->addWidget(banner_);

    grid_ = new ui::DataGrid(this);
    grid_->setObjectName(QStringLiteral("wwDBGrid1"));
    grid_->setDataset(&wip_->result());
    const reports::WipView& view = wip_->view();
    // Grid columns are the two keys, then each figure 10 wide under its group caption; this is why
    // the titles use two lines.
    ui::GridColumns columns = view.keys;
    for (const reports::WipFigure& f : view.figures) {
        columns << ui::GridColumn(f.field, f.title, 10, true);
        columns.back().group = f.group;
    }
    grid_->setColumns(columns);
    grid_->setTitleLines(2);
    grid_->setColors(dm_.gridColors());
    layout->addWidget(grid_, 1);

    auto* footer = new QHBoxLayout;
    auto* format = new QGroupBox(QStringLiteral("Format Laporan"), this);
    auto* formatLayout = new QHBoxLayout(format);
    perMeter_ = new QRadioButton(QStringLiteral("Per Potong + Meter"), format);
    perKg_ = new QRadioButton(QStringLiteral("Per KG"), format);
    perMeter_->setChecked(true);
    formatLayout->addWidget(perMeter_);
    formatLayout->addWidget(perKg_);
    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    auto* exportButton = new QPushButton(QStringLiteral("&Export"), this);
    design_ = new QPushButton(QStringLiteral("Design"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    footer->addWidget(format);
    footer->addStretch(1);
    for (QPushButton* b : {print, exportButton, design_, close}) {
        b->setAutoDefault(false);
        footer->addWidget(b);
    }
    layout->addLayout(footer);

    // A new start date moves the controller's end to the last day of that month, and the end
    // picker is set to match it.
    connect(vTglAwal_, &QDateEdit::userDateChanged, this, [this](const QDate& d) {
        wip_->setStartDate(d);
        vTglAkhir_->setDate(wip_->endDate());
    });
    connect(vTglAkhir_, &QDateEdit::userDateChanged, this,
            [this](const QDate& d) { wip_->setEndDate(d); });
    connect(ok, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(onlyMoving_, &QCheckBox::toggled, this, [this](bool on) { setOnlyMoving(on); });
    connect(spin, &QSpinBox::valueChanged, grid_, &ui::DataGrid::setRowHeightPercent);
    connect(spasi, &QPushButton::clicked, this, [this] {
        QFont font = grid_->font();
        if (dm_.askGridFont(this, font)) {
            grid_->setFont(font);
        }
    });
    connect(grid_, &ui::DataGrid::titleClicked, this,
            [this](const QString& field) { titleClick(field); });
    // The banner follows the current row; when the list is closed or has no current row, it keeps
    // its last text.
    connect(&wip_->result(), &db::Dataset::currentRowChanged, this, [this] {
        const db::Dataset& list = wip_->result();
        if (list.isActive() && list.currentRow() >= 0) {
            banner_->setText(QStringLiteral("Record ke ") + QString::number(list.currentRow() + 1) +
                             QStringLiteral(" dari ") +
                             format::formatNumber(list.rowCount(), QStringLiteral("#,#")) +
                             QStringLiteral(" Records"));
        }
    });
    connect(print, &QPushButton::clicked, this, [this] {
        if (const auto r = printReport()) {
            report::preview(*r, this, windowTitle());
        }
    });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { wip_->exportGrid(grid_->columns()); });
    // Edits the design of the format currently selected. It is saved only when the dialog is
    // accepted, as "ListDesignKg" or "ListDesignMtr" under the window class, and open() loads it
    // back.
    connect(design_, &QPushButton::clicked, this, [this] {
        report::ListDesign& design = perKg() ? kgDesign_ : meterDesign_;
        report::ListDesignDialog dialog(design, this);
        if (dialog.exec() == QDialog::Accepted) {
            dm_.settings().writeString(wip_->definition().windowClass,
                                       kDesignKey + (perKg() ? "Kg" : "Mtr"), design.save());
        }
    });
    connect(close, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    resize(1100, 600);
}

TWIP_JETDYEINGFRM::~TWIP_JETDYEINGFRM() {
    // grid_ is a child widget, so the QWidget base destructor deletes it only after wip_ and its
    // result dataset are gone. Detaching it here keeps the grid from reaching a destroyed dataset.
    grid_->setDataset(nullptr);
}

void TWIP_JETDYEINGFRM::setPrompter(documents::Prompter* prompter) {
    // A null prompter falls back to the window's own dialogs, and the controller always receives
    // the same prompter as the window.
    prompter_ = prompter ? prompter : &dialogs_;
    wip_->setPrompter(prompter_);
}

void TWIP_JETDYEINGFRM::open(const QString& rightsKey, const QString& caption) {
    Q_UNUSED(rightsKey);
    QString text = caption;
    // Removes the first ampersand: "&WIP" becomes "WIP". With no ampersand, indexOf gives -1 and
    // the count is 0, so nothing is removed.
    text.remove(text.indexOf(QLatin1Char('&')), text.contains(QLatin1Char('&')) ? 1 : 0);
    headerPanel_->setText(text);
    setWindowTitle(text.toUpper());
    wip_->setCaption(text);
    // The Design button is shown only when the data module grants the design right.
    design_->setVisible(dm_.designRight);
    const QString cls = wip_->definition().windowClass;
    if (const auto saved = dm_.settings().value(cls, kDesignKey + "Mtr")) {
        meterDesign_.load(*saved);
    }
    if (const auto saved = dm_.settings().value(cls, kDesignKey + "Kg")) {
        kgDesign_.load(*saved);
    }
    // Both dates on the server's day.
    QDate today = QDate::currentDate();
    // The server's time replaces the local day when it can be read; a failure is shown through the
    // prompter and the local day is kept.
    documents::guarded(*prompter_, [&] {
        dm_.QTime->close();
        dm_.QTime->open();
        if (!dm_.QTime->isEmpty()) {
            today = dm_.QTime->value(QStringLiteral("JAM")).toDateTime().date();
        }
    });
    // The pickers and the controller are set separately. Both dates land on the same day, not on
    // the month's end that a start-date change would give.
    vTglAwal_->setDate(today);
    vTglAkhir_->setDate(today);
    wip_->setStartDate(today);
    wip_->setEndDate(today);
}

void TWIP_JETDYEINGFRM::BtnOkClick() {
    // Footers are copied only after a successful refresh, so a failed OK leaves the previous
    // footers in place; the grid reloads either way.
    if (wip_->refresh()) {
        writeFooters();
    }
    grid_->reload();
}

void TWIP_JETDYEINGFRM::titleClick(const QString& field) {
    // The kilogram columns are computed in the read, so they are refused as sort columns; the
    // names are compared without regard to case.
    if (wipJetDyeingKgFields().contains(field, Qt::CaseInsensitive)) {
        prompter_->inform(QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") + field +
                          QStringLiteral(" !"));
        return;
    }
    // The order stays by construction name: the click refreshes.
    BtnOkClick();
}

void TWIP_JETDYEINGFRM::setOnlyMoving(bool on) {
    // A call that disagrees with the checkbox only flips it. toggled then calls back with the
    // matching value, and that second call does the work, so the grid reloads only once.
    if (onlyMoving_->isChecked() != on) {
        onlyMoving_->setChecked(on);  // comes back here through toggled
        return;
    }
    // The rows go, the footers stay as the last "OK" wrote them.
    wip_->setHideEmpty(on);
    grid_->reload();
}

void TWIP_JETDYEINGFRM::writeFooters() {
    grid_->clearFooters();
    for (const reports::WipFigure& f : wip_->view().figures) {
        grid_->setFooter(f.field, wip_->footer(f.field));
    }
    grid_->setFootersVisible(true);
}

bool TWIP_JETDYEINGFRM::perKg() const {
    return perKg_->isChecked();
}

std::optional<report::RenderedReport> TWIP_JETDYEINGFRM::printReport() {
    std::optional<report::RenderedReport> r;
    // A failure while building the report is shown by guarded and leaves r empty, so Print opens
    // no preview.
    documents::guarded(*prompter_, [&] {
        r = wipJetDyeingReport(*wip_, dm_, perKg(), (perKg() ? kgDesign_ : meterDesign_).columns());
    });
    return r;
}

void TWIP_JETDYEINGFRM::closeEvent(QCloseEvent* event) {
    // The grid's font, in the section of the window caption and "2".
    dm_.ProcWtiteIni(QString(), windowTitle() + QStringLiteral("2"), grid_);
    event->accept();
}

void openWipJetDyeing(const QString& rightsKey, const QString& caption) {
    // The window gets the global data module and no parent. open() runs before it is shown, so the
    // caption, the design button and the dates are in place when the window appears.
    auto* window = new TWIP_JETDYEINGFRM(*DMFrm);
    window->open(rightsKey, caption);
    core::showChild(window);
}

}  // namespace jetdyeing
