#include "jetdyeing/wipjetdyeingfrm.h"

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "documents/definitionkit.h"
#include "documents/entrycontroller.h"
#include "format/datetime.h"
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
const QString kDesignKey = QStringLiteral("ListDesign");

// Pieces, metres and the kilogram column of each group of the window, in order.
struct Group {
    const char* caption;  // grid group
    const char* printed;  // printed group
    const char* pieces;
    const char* meters;
    const char* kg;
};
constexpr Group kGroups[] = {
    {"STOK AWAL", "STOK AWAL", "QTY_AWL", "QTY_AWL2", "KG_AWL"},
    {"PEMASUKAN", "MASUK", "QTY1", "QTY2", "KG1"},
    {"RE PROSES", "RE PROSES", "QTY3", "QTY4", "KG2"},
    {"PENGELUARAN", "KELUAR", "QTY5", "QTY6", "KG3"},
    {"KOREKSI MASUK", "KOREKSI (IN)", "QTY7", "QTY8", "KG4"},
    {"KOREKSI KELUAR", "KOREKSI (OUT)", "QTY9", "QTY10", "KG5"},
    {"STOK AKHIR", "STOK AKHIR", "QTY_AKHIR", "QTY_AKHIR2", "KG_AKHIR"},
};

double numberAt(const db::Dataset& ds, int row, const char* field) {
    const QVariant v = ds.value(row, QString::fromLatin1(field));
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// The kilogram column of a pair of pieces and metres.
db::FieldDef kgField(const char* name, const char* pieces, const char* meters) {
    return calculated(name, "Kg", kFigure, [pieces, meters](const db::Dataset& ds, int row) {
        const std::optional<double> kg = jetDyeingKg(
            ds.value(row, QStringLiteral("SATUAN")).toString(),
            ds.value(row, QStringLiteral("KD_KONSTRUKSI")).toString(), numberAt(ds, row, meters),
            numberAt(ds, row, pieces), numberAt(ds, row, "RASIO2"));
        return kg ? QVariant(*kg) : QVariant();
    });
}

}  // namespace

std::optional<double> jetDyeingKg(const QString& satuan, const QString& konstruksi, double meters,
                                  double pieces, double ratio) {
    std::optional<double> kg;
    if (satuan == QLatin1String("METER") && konstruksi != QLatin1String("230")) {
        kg = meters * ratio;
    }
    if (konstruksi == QLatin1String("230")) {
        kg = meters / 2.12 / 20 * ratio;
    }
    if (satuan == QLatin1String("POTONG")) {
        kg = pieces / 20 * ratio;
    }
    return kg;
}

WipInfoDefinition wipJetDyeingDefinition() {
    WipInfoDefinition d;
    d.windowClass = QStringLiteral("TWIP_JETDYEINGFRM");
    d.fillSql = QStringLiteral("select ivarto_db3.proc_wip_jetdyeing(:vsysdate, :vsysdate2)");
    // Rows of one construction with the same figures are one row with their receipts summed;
    // the closing stock leaves re-processing out.
    d.listSql = QStringLiteral(R"(select kd_konstruksi, nama_konstruksi, qty_awl, qty_awl2,
       sum(qty1) as qty1, sum(qty2) as qty2, qty3, qty4, qty5, qty6, qty7, qty8, qty9, qty10,
       qty11, qty12, qty13, qty14, qty15,
       qty_awl+((qty1+qty7)-(qty5+qty9)) as qty_akhir,
       qty_awl2+((qty2+qty8)-(qty6+qty10)) as qty_akhir2,
       rasio2, satuan
from ivarto_db3.wip_jetdyeing
group by kd_konstruksi, nama_konstruksi,
         (qty_awl, qty_awl2, qty3, qty4, qty5, qty6, qty7, qty8, qty9, qty10, qty11, qty12,
          qty13, qty14, qty15, qty_awl+((qty1+qty7)-(qty5+qty9)),
          qty_awl2+((qty2+qty8)-(qty6+qty10)), rasio2, satuan)
order by nama_konstruksi)");
    d.totalsSql = QStringLiteral(R"(select sum(qty_awl) as qty_awl, sum(qty_awl2) as qty_awl2,
       sum(qty1) as qty1, sum(qty2) as qty2, sum(qty3) as qty3, sum(qty4) as qty4,
       sum(qty5) as qty5, sum(qty6) as qty6, sum(qty7) as qty7, sum(qty8) as qty8,
       sum(qty9) as qty9, sum(qty10) as qty10,
       sum(qty_awl+((qty1+qty7)-(qty5+qty9))) as qty_akhir,
       sum(qty_awl2+((qty2+qty8)-(qty6+qty10))) as qty_akhir2
from ivarto_db3.wip_jetdyeing a)");
    d.pattern = kFigure;
    d.exportTitle = QStringLiteral("WIP JET DYEING");

    d.fields = {field("KD_KONSTRUKSI", "KODE"), field("NAMA_KONSTRUKSI", "KONSTRUKSI")};
    d.columns = {column("KD_KONSTRUKSI", "KODE", 8), column("NAMA_KONSTRUKSI", "KONSTRUKSI", 28)};
    for (const Group& g : kGroups) {
        d.fields.push_back(field(g.pieces, "Ptg", kFigure));
        d.fields.push_back(field(g.meters, "Mtr", kFigure));
        d.fields.push_back(kgField(g.kg, g.pieces, g.meters));
        d.columns << column(g.pieces, "Ptg", 9, true, g.caption)
                  << column(g.meters, "Mtr", 10, true, g.caption)
                  << column(g.kg, "Kg", 10, true, g.caption);
        d.totalFooters << QString::fromLatin1(g.pieces) << QString::fromLatin1(g.meters);
        d.rowFooters << QString::fromLatin1(g.kg);
    }
    // Read but not shown; the kilograms of QTY11/QTY12 are not shown either.
    for (const char* f : {"QTY11", "QTY12", "QTY13", "QTY14", "QTY15", "RASIO2", "SATUAN"}) {
        d.fields.push_back(hidden(f));
    }
    d.fields.push_back(kgField("KG6", "QTY11", "QTY12"));
    d.fields.back().visible = false;
    d.movementFields = {"QTY1",  "QTY2",    "QTY3",     "QTY4",      "QTY5",      "QTY6",  "QTY7",
                        "QTY8",  "QTY9",    "QTY10",    "QTY11",     "QTY12",     "QTY13", "QTY14",
                        "QTY15", "QTY_AWL", "QTY_AWL2", "QTY_AKHIR", "QTY_AKHIR2"};
    return d;
}

QList<report::ListColumn> wipJetDyeingColumns(bool perKg) {
    QList<report::ListColumn> columns{printed("KD_KONSTRUKSI", "KODE", 16),
                                      printed("NAMA_KONSTRUKSI", "KONSTRUKSI", perKg ? 50 : 46)};
    for (const Group& g : kGroups) {
        const QString group = QString::fromLatin1(g.printed);
        if (perKg) {
            const QString title = QLatin1String(g.kg) == QLatin1String("KG4")   ? "KOREKSI Masuk"
                                  : QLatin1String(g.kg) == QLatin1String("KG5") ? "KOREKSI Keluar"
                                                                                : group;
            columns << report::listColumn(QString::fromLatin1(g.kg), title, 19,
                                          report::Align::Right, kFigure, true);
        } else {
            columns << report::listColumn(QString::fromLatin1(g.pieces), group + " Ptg", 17,
                                          report::Align::Right, kFigure, true)
                    << report::listColumn(QString::fromLatin1(g.meters), group + " Mtr", 19,
                                          report::Align::Right, kFigure, true);
        }
    }
    return columns;
}

report::RenderedReport wipJetDyeingReport(const WipInfoController& wip, TDMFrm& dm, bool perKg,
                                          const QList<report::ListColumn>& columns) {
    report::ListReportSpec spec;
    // Folio: 215.9 mm by 330.2 mm.
    spec.page = report::PageSetup::a4().withMargins(6.35);
    spec.page.widthMm = perKg ? 215.9 : 330.2;
    spec.page.heightMm = perKg ? 330.2 : 215.9;
    spec.title = perKg ? QStringLiteral("LAPORAN WIP JET DYEING PER KILO GRAM")
                       : QStringLiteral("LAPORAN WIP JET DYEING");
    spec.period =
        QStringLiteral("Periode :  ") + wip.startText() + QStringLiteral(" s/d ") + wip.endText();
    spec.company = {QStringLiteral("PT. LUNARESTA"), QStringLiteral("Textile Industry")};
    dm.QDateTime->close();
    dm.QDateTime->open();
    spec.printStamp = documents::textOf(*dm.QDateTime, QStringLiteral("VUSER_CETAK"));
    spec.numberTitle.clear();
    spec.sumCaption = QStringLiteral("TOTAL");
    spec.columns = columns;
    const ShownRowsSource rows(wip);
    spec.rows = &rows;
    // The company's town and signatory are site data the installation does not hold: the
    // left block is signed by hand.
    spec.signatures = {
        {QStringLiteral("Mengetahui"), QStringLiteral("(..........................)"),
         QStringLiteral("Sub Dept Head Dyeing")},
        {QStringLiteral("Administrasi"), dm.OS->userName(), QStringLiteral("Adm Dyeing")}};
    const report::ReportDef def = report::buildListReport(spec);
    return report::Engine().layout(def, &rows);
}

// ---- window --------------------------------------------------------------------------------

class TWIP_JETDYEINGFRM::ForwardingPrompter : public documents::Prompter {
public:
    explicit ForwardingPrompter(QWidget* parent) : dialogs_(parent) {}
    void setTarget(Prompter* target) { target_ = target; }
    Prompter& t() { return target_ ? *target_ : dialogs_; }
    void inform(const QString& m) override { t().inform(m); }
    void warn(const QString& m) override { t().warn(m); }
    bool askYesNo(const QString& q) override { return t().askYesNo(q); }
    bool askOkCancel(const QString& q) override { return t().askOkCancel(q); }
    std::optional<QString> askText(const QString& a, const QString& b, const QString& c) override {
        return t().askText(a, b, c);
    }
    QString askSaveFileName(const QString& p, const QStringList& f, const QString& sel,
                            const QString& s) override {
        return t().askSaveFileName(p, f, sel, s);
    }
    bool openFile(const QString& p) override { return t().openFile(p); }

private:
    documents::DialogPrompter dialogs_;
    Prompter* target_ = nullptr;
};

TWIP_JETDYEINGFRM::TWIP_JETDYEINGFRM(TDMFrm& dm, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      prompter_(std::make_unique<ForwardingPrompter>(this)),
      wip_(std::make_unique<WipInfoController>(wipJetDyeingDefinition(), dm, *prompter_)),
      meterDesign_(wipJetDyeingColumns(false)),
      kgDesign_(wipJetDyeingColumns(true)) {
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
    grid_->setDataset(&wip_->list());
    grid_->setColumns(wip_->definition().columns);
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
    connect(grid_, &ui::DataGrid::titleClicked, this, [this](const QString& field) {
        if (wip_->titleClick(field)) {
            grid_->reload();
            applyFilter();
        }
    });
    connect(&wip_->list(), &db::Dataset::currentRowChanged, this,
            [this] { banner_->setText(wip_->scrollBanner()); });
    connect(wip_.get(), &WipInfoController::footersChanged, this, [this] { writeFooters(); });
    connect(print, &QPushButton::clicked, this, [this] {
        if (const auto r = printReport()) {
            report::preview(*r, this, windowTitle());
        }
    });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { wip_->exportGrid(headerPanel_->text(), grid_->columns()); });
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
    grid_->setDataset(nullptr);
}

void TWIP_JETDYEINGFRM::setPrompter(documents::Prompter* prompter) {
    prompter_->setTarget(prompter);
}

void TWIP_JETDYEINGFRM::open(const QString& rightsKey, const QString& caption) {
    Q_UNUSED(rightsKey);
    QString text = caption;
    text.remove(text.indexOf(QLatin1Char('&')), text.contains(QLatin1Char('&')) ? 1 : 0);
    headerPanel_->setText(text);
    setWindowTitle(text.toUpper());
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
    documents::guarded(*prompter_, [&] {
        dm_.QTime->close();
        dm_.QTime->open();
        if (!dm_.QTime->isEmpty()) {
            today = dm_.QTime->value(QStringLiteral("JAM")).toDateTime().date();
        }
    });
    vTglAwal_->setDate(today);
    vTglAkhir_->setDate(today);
    wip_->setStartDate(today);
    wip_->setEndDate(today);
}

void TWIP_JETDYEINGFRM::BtnOkClick() {
    if (wip_->refresh()) {
        grid_->reload();
        applyFilter();
    }
}

void TWIP_JETDYEINGFRM::setOnlyMoving(bool on) {
    if (onlyMoving_->isChecked() != on) {
        onlyMoving_->setChecked(on);  // comes back here through toggled
        return;
    }
    wip_->setOnlyMoving(on);
    applyFilter();
}

void TWIP_JETDYEINGFRM::applyFilter() {
    const int rows = wip_->list().isActive() ? wip_->list().rowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        grid_->setRowHidden(r, wip_->rowHidden(r));
    }
}

void TWIP_JETDYEINGFRM::writeFooters() {
    grid_->clearFooters();
    for (const ui::GridColumn& c : wip_->definition().columns) {
        grid_->setFooter(c.field, wip_->footer(c.field));
    }
    grid_->setFootersVisible(true);
}

bool TWIP_JETDYEINGFRM::perKg() const {
    return perKg_->isChecked();
}

std::optional<report::RenderedReport> TWIP_JETDYEINGFRM::printReport() {
    std::optional<report::RenderedReport> r;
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
    auto* window = new TWIP_JETDYEINGFRM(*DMFrm);
    window->open(rightsKey, caption);
    core::showChild(window);
}

}  // namespace jetdyeing
