/*
 * The stock card lists one item's movement lines at one location over a period.
 * KartuStokController owns two read-only datasets, the item record and the lines; the lines' SQL
 * is rebuilt from each request, and the running balance starts from the opening amounts the
 * request carries. refresh reopens both datasets and sums the in and out columns, and the mutation
 * and closing getters are derived from those sums. TKartuStokBBFrm builds the window around one
 * controller: open stores the request, restores the saved grid layout and refreshes, and Print is
 * enabled only after a refresh succeeds. Printing lays the lines out as a list report with the
 * item, its ratio, the opening and a balance chart under the title, and only the colour card has
 * an HTML export.
 */
#include "reports/kartustok.h"

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "core/rights.h"
#include "db/error.h"
#include "documents/outputcontroller.h"
#include "documents/period.h"
#include "format/datetime.h"
#include "format/exporttable.h"
#include "format/number.h"
#include "report/listreport.h"
#include "report/output.h"
#include "ui/barcodelabel.h"
#include "ui/datagrid.h"
#include "ui/spinbox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace reports {

// Three sections separated by semicolons: positive, negative in parentheses, and zero as a single
// space, so zero quantities show as blank cells instead of "0".
const QString KartuStokController::kPattern = QStringLiteral("#,##0.######;(#,##0.######); ");

namespace {

// Two sections only and no forced zero digit, used for the printed quantities, balances and
// opening line.
const QString kPrintPattern = QStringLiteral("#,##.##;(#,##.##)");

// An invalid or null value counts as 0, so blank quantities add nothing to the sums and give a
// zero balance point in the series.
double number(const QVariant& v) {
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// Reads only row 0. A closed or empty dataset, a missing row or a null value all give an empty
// string, so a missing item leaves its labels blank.
QString textOf(const db::Dataset& ds, const char* field) {
    if (!ds.isActive() || ds.isEmpty()) {
        return {};
    }
    const QVariant v = ds.value(0, QString::fromLatin1(field));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// The lines in the order they happened, each with the balance after it: the opening handed
// over plus everything in less everything out up to and including the line.
QString linesSql(bool colour, bool warehouse, bool onePlaceKind) {
    // The window sum runs over the same key as the final order by, with "rows unbounded
    // preceding", so each line's balance is the opening plus the net of itself and every earlier
    // line, even when lines tie on the key. Example: opening 10 kg, then in 5, then out 3 gives 15
    // and then 12.
    QString sql = QStringLiteral(
        "select k.*,\n"
        "       :saldo_kg::numeric + sum(coalesce(k.qty_in, 0) - coalesce(k.qty_out, 0)) over w\n"
        "           as saldo_kg,\n"
        "       :saldo_pcs::numeric + sum(coalesce(k.qty_in2, 0) - coalesce(k.qty_out2, 0)) over "
        "w\n"
        "           as saldo_pcs\n");
    // The colour card reads a different view; the filters below are the same for both.
    sql += colour ? QStringLiteral("from ivarto_db3.vkartu_stok4_warna k\n")
                  : QStringLiteral("from ivarto_db3.vkartu_stok4 k\n");
    sql += QStringLiteral(
        "where k.kd_item = :kd_item and k.kd_lokasi = :jns_lokasi\n"
        "  and k.tgl >= :pawal and k.tgl <= :pakhir\n");
    // pjns is bound in refresh under the same condition, so the SQL text and its parameters stay
    // matched.
    if (onePlaceKind) {
        sql += QStringLiteral("  and k.jns_lokasi = :pjns\n");
    }
    // Only the location "30" case restricts to one fixed sub-location. The colour filter is nested
    // inside it, so a colour card at any other location is not filtered by colour, and refresh
    // binds pwarna under exactly this combined condition.
    if (warehouse) {
        sql += QStringLiteral("  and k.kd_sub_lokasi = '30-00000'\n");
        if (colour) {
            sql += QStringLiteral("  and k.warna = :pwarna\n");
        }
    }
    // The window order and the output order must stay identical; otherwise the balance would run
    // in a different sequence from the rows shown. Putting qty_in desc before qty_out places ins
    // ahead of outs within one note and transaction.
    sql += QStringLiteral(
        "window w as (order by k.tgl, k.no_nota, k.kd_transaksi, k.qty_in desc, k.qty_out\n"
        "             rows unbounded preceding)\n"
        "order by k.tgl, k.no_nota, k.kd_transaksi, k.qty_in desc, k.qty_out");
    return sql;
}

}  // namespace

// Both datasets get the connection only when OS reports a connection; otherwise they are left
// without one.
KartuStokController::KartuStokController(TDMFrm& dm, documents::Prompter* prompter, bool colourCard)
    : dm_(dm), prompter_(prompter), colour_(colourCard) {
    if (dm_.OS->isConnected()) {
        item_.setConnection(&dm_.OS->connection());
        lines_.setConnection(&dm_.OS->connection());
    }
    item_.setReadOnly(true);
    lines_.setReadOnly(true);
    item_.setSql(QStringLiteral("select * from ivarto_db3.vitemall where kd_item=:kd_item"));
    // Declares a display field on the lines with its grid title and an optional display pattern.
    auto add = [this](const char* field, const char* title, const QString& pattern = {}) {
        db::FieldDef f = db::FieldDef::data(QString::fromLatin1(field), QString::fromLatin1(title));
        f.displayPattern = pattern;
        lines_.addField(f);
    };
    add("NO_NOTA", "NO NOTA");
    // The plain card shows the movement's time, while the colour card shows only the date and gets
    // the time through TGL_INSERT below.
    add("TGL", "TGL",
        colour_ ? QStringLiteral("dd mmm yyyy") : QStringLiteral("dd mmm yyyy hh:mm"));
    add("NAMA_TRANSAKSI", "TRANSAKSI");
    add("KD_SUB_LOKASI", "Asal");
    add("KD_SUB_LOKASI2", "Tujuan");
    add("QTY_IN", "Kg", kPattern);
    add("QTY_IN2", "Pcs", kPattern);
    add("QTY_OUT", "Kg", kPattern);
    add("QTY_OUT2", "Pcs", kPattern);
    add("SALDO_KG", "Kg", kPattern);
    add("SALDO_PCS", "Pcs", kPattern);
    // Only the colour card has the colour and the insert user and time fields.
    if (colour_) {
        add("KD_WARNA", "KODE");
        add("WARNA", "");
        add("OPR_INSERT", "USER");
        add("TGL_INSERT", "TANGGAL", QStringLiteral("dd mmm yyyy hh:mm"));
    }
}

// Everything runs inside documents::guarded, and its result is returned. The lines are closed
// before their SQL is replaced, because the SQL text depends on this request's location, colour
// and place kind.
bool KartuStokController::refresh() {
    return documents::guarded(*prompter_, [&] {
        item_.close();
        item_.setParam(QStringLiteral("kd_item"), request_.item);
        item_.open();
        lines_.close();
        lines_.setSql(linesSql(colour_, request_.location == QStringLiteral("30"),
                               !request_.placeKind.isEmpty()));
        if (!request_.placeKind.isEmpty()) {
            lines_.setParam(QStringLiteral("pjns"), request_.placeKind);
        }
        lines_.setParam(QStringLiteral("kd_item"), request_.item);
        lines_.setParam(QStringLiteral("jns_lokasi"), request_.location);
        if (colour_ && request_.location == QStringLiteral("30")) {
            lines_.setParam(QStringLiteral("pwarna"), request_.colour);
        }
        // The period's bounds are widened by periodStart and periodEnd and bound as dates,
        // matching the ">=" and "<=" on k.tgl.
        lines_.setParam(QStringLiteral("pawal"), documents::periodStart(request_.start),
                        db::ParamType::Date);
        lines_.setParam(QStringLiteral("pakhir"), documents::periodEnd(request_.end),
                        db::ParamType::Date);
        // The opening amounts are cast to numeric in the SQL and seed every line's running
        // balance.
        lines_.setParam(QStringLiteral("saldo_kg"), request_.openingKg, db::ParamType::Number);
        lines_.setParam(QStringLiteral("saldo_pcs"), request_.openingPieces, db::ParamType::Number);
        lines_.open();
        // The sums are reset first, so a second refresh replaces the totals instead of adding to
        // them.
        inKg_ = inPieces_ = outKg_ = outPieces_ = 0;
        // The column indexes are looked up once and reused in the loop. Nulls count as zero, so
        // in-kg values of 5, null and 2 give inKg_ = 7.
        const int in = lines_.fieldIndex(QStringLiteral("QTY_IN"));
        const int in2 = lines_.fieldIndex(QStringLiteral("QTY_IN2"));
        const int out = lines_.fieldIndex(QStringLiteral("QTY_OUT"));
        const int out2 = lines_.fieldIndex(QStringLiteral("QTY_OUT2"));
        for (int r = 0; r < lines_.rowCount(); ++r) {
            inKg_ += number(lines_.value(r, in));
            inPieces_ += number(lines_.value(r, in2));
            outKg_ += number(lines_.value(r, out));
            outPieces_ += number(lines_.value(r, out2));
        }
        // This is set only after the open and the sums above have run.
        refreshed_ = true;
    });
}

// Period and opening are filled even when the lines are not open, giving a series with no steps.
// Otherwise every line adds one step of its date and kg balance, and pieces are not charted.
StockSeries KartuStokController::series() const {
    StockSeries s;
    s.start = documents::periodStart(request_.start);
    s.end = documents::periodEnd(request_.end);
    s.opening = request_.openingKg;
    if (!lines_.isActive()) {
        return s;
    }
    const int tgl = lines_.fieldIndex(QStringLiteral("TGL"));
    const int saldo = lines_.fieldIndex(QStringLiteral("SALDO_KG"));
    for (int r = 0; r < lines_.rowCount(); ++r) {
        s.steps.push_back({lines_.value(r, tgl).toDateTime(), number(lines_.value(r, saldo))});
    }
    return s;
}

// Right-aligned columns whose title contains a space are split below into a group caption and a
// short title.
QList<report::ListColumn> KartuStokController::defaultPrintColumns() {
    using report::Align;
    QList<report::ListColumn> columns = {
        report::listColumn(QStringLiteral("NO_NOTA"), QStringLiteral("NOTA"), 32),
        report::listColumn(QStringLiteral("TGL"), QStringLiteral("TANGGAL"), 30, Align::Left,
                           QStringLiteral("dd mmm yyyy hh:mm")),
        report::listColumn(QStringLiteral("NAMA_TRANSAKSI"), QStringLiteral("TRANSAKSI"), 60),
        report::listColumn(QStringLiteral("QTY_IN"), QStringLiteral("MASUK Kg"), 22, Align::Right,
                           kPattern, true, kPrintPattern),
        report::listColumn(QStringLiteral("QTY_IN2"), QStringLiteral("MASUK Pcs"), 20, Align::Right,
                           kPattern, true, kPrintPattern),
        report::listColumn(QStringLiteral("QTY_OUT"), QStringLiteral("KELUAR Kg"), 22, Align::Right,
                           kPattern, true, kPrintPattern),
        report::listColumn(QStringLiteral("QTY_OUT2"), QStringLiteral("KELUAR Pcs"), 20,
                           Align::Right, kPattern, true, kPrintPattern),
        report::listColumn(QStringLiteral("SALDO_KG"), QStringLiteral("SALDO Kg"), 24, Align::Right,
                           kPrintPattern),
        report::listColumn(QStringLiteral("SALDO_PCS"), QStringLiteral("SALDO Pcs"), 22,
                           Align::Right, kPrintPattern),
    };
    // Example: "MASUK Kg" becomes group "MASUK" with title "Kg". "NOTA" has no space and "TANGGAL"
    // is left-aligned, so both keep their titles. space > 0 stops a leading space from making an
    // empty group.
    for (report::ListColumn& column : columns) {
        // "MASUK Kg": the pair under the caption "MASUK".
        const int space = column.title.indexOf(QLatin1Char(' '));
        if (space > 0 && column.align == Align::Right) {
            column.group = column.title.left(space);
            column.title = column.title.mid(space + 1);
        }
    }
    return columns;
}

report::RenderedReport KartuStokController::printReport() {
    report::ListReportSpec spec;
    spec.page = report::PageSetup::a4(true);
    spec.title = QStringLiteral("KARTU STOK");
    spec.period = format::formatDate(request_.start, QStringLiteral("dd mmm yyyy")) +
                  QStringLiteral(" s/d ") +
                  format::formatDate(request_.end, QStringLiteral("dd mmm yyyy"));
    const core::CompanyRecord& c = dm_.company();
    spec.company = {c.perusahaan, c.alamat1, c.telepon1};
    // QTime is reopened on every print, so the stamp under the report is read fresh each time.
    dm_.QTime->close();
    dm_.QTime->open();
    spec.printStamp = textOf(*dm_.QTime, "VUSER_CETAK");
    spec.sumCaption = QStringLiteral("Total");
    spec.numberRestartsPerPage = false;
    // A design saved through the window replaces the default columns; setPrintColumns is called
    // from the constructor and after a successful design edit.
    spec.columns = printColumns_ ? *printColumns_ : defaultPrintColumns();
    // Signed as the station's (or the warehouse's) reports: town and date, the head from the
    // signature dataset, the printing user.
    const WipSignatureRow ttd = wipSignatureRow(dm_, wipSignatureCode(request_.location));
    spec.placeDate = wipPlaceDate(wipSiteData(dm_).town, request_.end);
    spec.signatureEmphasis = true;
    // The second signature shows the logged-in user's name instead of a stored name, under the
    // first jab1 title.
    spec.signatures = {{ttd.div2, ttd.ttd2, ttd.jab2}, {ttd.div1, dm_.OS->userName(), ttd.jab1}};
    // rows wraps the lines dataset and lives on this stack frame; spec and def point at it, so the
    // layout at the end must run before this method returns.
    documents::DatasetSource rows(&lines_);
    spec.rows = &rows;
    report::ReportDef def = report::buildListReport(spec);

    // Under the title: the item, its ratio, the opening and the balance chart.
    const double width = spec.page.printableWidthMm();
    double top = def.title.heightMm + 1;
    const report::FontSpec font;
    auto line = [&](const QString& label, const QString& value) {
        report::Element l;
        l.rectMm = QRectF(0, top, 30, 4.5);
        l.text = label;
        l.font = font;
        def.title.add(l);
        report::Element v;
        v.rectMm = QRectF(31, top, width - 31, 4.5);
        v.text = value;
        v.font = font.withBold();
        def.title.add(v);
        top += 4.5;
    };
    line(QStringLiteral("Nama Barang"), textOf(item_, "NAMA_ITEM"));
    line(QStringLiteral("Rasio Kg/Pcs"), textOf(item_, "RASIO2"));
    line(QStringLiteral("Stok Awal"),
         format::formatNumber(request_.openingKg, kPrintPattern) + QStringLiteral(" Kg   ") +
             format::formatNumber(request_.openingPieces, kPrintPattern) + QStringLiteral(" Pcs"));
    report::Element chart;
    chart.kind = report::Element::Kind::Image;
    chart.rectMm = QRectF(0, top + 1, 150, 45);
    // 1500 by 450 pixels keeps the 150 by 45 mm box's 10:3 shape.
    chart.image = stockSeriesImage(series(), QSize(1500, 450));
    def.title.add(chart);
    def.title.heightMm = top + 48;
    return report::Engine().layout(def, &rows);
}

// An empty file name means the save dialog was cancelled, and false is returned. A failed write
// warns and returns false. After a successful write the method returns true whether or not the
// user opens the file, and it only informs if no viewer opens it.
bool KartuStokController::exportGrid(const ui::GridColumns& columns, const QString& headerText) {
    const QString name = textOf(item_, "NAMA_ITEM");
    const QString file = prompter_->askSaveFileName(
        headerText + QStringLiteral(" ") + name + QStringLiteral(".html"),
        {QStringLiteral("HTML files (*.html)")}, QStringLiteral("HTML files (*.html)"),
        QStringLiteral("html"));
    if (file.isEmpty()) {
        return false;
    }
    format::ExportTable table = documents::exportTableOf(lines_, columns);
    table.title = format::exportTitleMarkup(headerText, name);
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

namespace {

// With auto-default off, none of the window's buttons becomes a default button that Enter would
// press.
QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// dialogs_ is declared before prompter_ and controller_, so it is built before its address is
// handed to both.
TKartuStokBBFrm::TKartuStokBBFrm(TDMFrm& dm, bool colourCard, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      dialogs_(this),
      prompter_(&dialogs_),
      controller_(dm, &dialogs_, colourCard) {
    // section() is derived from the window title, so the two titles keep the two cards' saved
    // layouts apart.
    setObjectName(colourCard ? QStringLiteral("KartuStokBBWarnaFrm")
                             : QStringLiteral("KartuStokBBFrm"));
    setWindowTitle(colourCard ? QStringLiteral("Master Barang Gudang Warna")
                              : QStringLiteral("Master Barang"));
    auto* layout = new QVBoxLayout(this);
    header_ = new QLabel(QStringLiteral("KARTU STOK"), this);
    QFont big = header_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    header_->setFont(big);
    layout->addWidget(header_);

    auto* itemPanel = new QGridLayout;
    barcode_ = new ui::BarcodeLabel(this);
    barcode_->setShowText(true);
    nama_ = new QLabel(this);
    satuan_ = new QLabel(this);
    rasio_ = new QLabel(this);
    fixed_ = new QCheckBox(QStringLiteral("Fixed (Stok Fisik Cocok)"), this);
    // Shows the item's mark; the card changes nothing.
    fixed_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Together with the mouse attribute, this keeps the keyboard from toggling the box as well.
    fixed_->setFocusPolicy(Qt::NoFocus);
    itemPanel->addWidget(barcode_, 0, 0, 4, 1);
    itemPanel->addWidget(new QLabel(QStringLiteral("Nama Barang"), this), 0, 1);
    itemPanel->addWidget(nama_, 0, 2);
    itemPanel->addWidget(new QLabel(QStringLiteral("Satuan"), this), 1, 1);
    itemPanel->addWidget(satuan_, 1, 2);
    itemPanel->addWidget(new QLabel(QStringLiteral("Rasio Per PCS"), this), 2, 1);
    itemPanel->addWidget(rasio_, 2, 2);
    itemPanel->addWidget(fixed_, 3, 1, 1, 2);
    itemPanel->setColumnStretch(2, 1);
    layout->addLayout(itemPanel);

    auto* band = new QHBoxLayout;
    awal_ = new QLabel(this);
    auto* spasi = button(QStringLiteral("Spasi (%)"), this);
    spasi->setFlat(true);
    spin_ = new ui::SpinBox(100, 400, 50, this);
    auto* BtnRefresh = button(QStringLiteral("Refresh"), this);
    band->addWidget(new QLabel(QStringLiteral("Stok Awal"), this));
    band->addWidget(awal_);
    band->addStretch(1);
    band->addWidget(spasi);
    band->addWidget(spin_);
    band->addWidget(BtnRefresh);
    layout->addLayout(band);

    auto* split = new QSplitter(this);
    grid_ = new ui::DataGrid(split);
    grid_->setObjectName(QStringLiteral("wwDBGrid1"));
    grid_->setDataset(&controller_.lines());
    // The grouping below picks columns by position, 3 to 10, so inserting or reordering entries
    // here shifts the groups.
    ui::GridColumns columns = {
        {QStringLiteral("NO_NOTA"), QStringLiteral("NO NOTA"), 16, true},
        {QStringLiteral("TGL"), QStringLiteral("TGL"), 17, true},
        {QStringLiteral("NAMA_TRANSAKSI"), QStringLiteral("TRANSAKSI"), 24, true},
        {QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("Asal"), 9, true},
        {QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("Tujuan"), 9, true},
        {QStringLiteral("QTY_IN"), QStringLiteral("Kg"), 11, true},
        {QStringLiteral("QTY_IN2"), QStringLiteral("Pcs"), 8, true},
        {QStringLiteral("QTY_OUT"), QStringLiteral("Kg"), 11, true},
        {QStringLiteral("QTY_OUT2"), QStringLiteral("Pcs"), 8, true},
        {QStringLiteral("SALDO_KG"), QStringLiteral("Kg"), 11, true},
        {QStringLiteral("SALDO_PCS"), QStringLiteral("Pcs"), 8, true}};
    columns[3].group = columns[4].group = QStringLiteral("LOKASI");
    columns[5].group = columns[6].group = QStringLiteral("MASUK");
    columns[7].group = columns[8].group = QStringLiteral("KELUAR");
    columns[9].group = columns[10].group = QStringLiteral("SALDO");
    // The colour columns are appended after the balances, in two more two-column groups, with a
    // single-space title under "WARNA".
    if (colourCard) {
        ui::GridColumn kode(QStringLiteral("KD_WARNA"), QStringLiteral("KODE"), 7, true);
        ui::GridColumn warna(QStringLiteral("WARNA"), QStringLiteral(" "), 16, true);
        kode.group = warna.group = QStringLiteral("WARNA");
        ui::GridColumn user(QStringLiteral("OPR_INSERT"), QStringLiteral("USER"), 10, true);
        ui::GridColumn tgl(QStringLiteral("TGL_INSERT"), QStringLiteral("TANGGAL"), 17, true);
        user.group = tgl.group = QStringLiteral("INSERT");
        columns << kode << warna << user << tgl;
    }
    grid_->setColumns(columns);
    // Two title lines leave room for the group caption above each column title.
    grid_->setTitleLines(2);
    grid_->setTitleColors(palette().color(QPalette::Highlight), Qt::white);
    chart_ = new StockChart(split);
    split->addWidget(grid_);
    split->addWidget(chart_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto* footer = new QHBoxLayout;
    mutasi_ = new QLabel(this);
    akhir_ = new QLabel(this);
    BtnPrint_ = button(QStringLiteral("Print"), this);
    // Print stays off until a refresh succeeds, because printing needs the item and lines open.
    BtnPrint_->setEnabled(false);
    BtnDesign_ = button(QStringLiteral("Design"), this);
    // The Design button is shown only when dm_.designRight is set.
    BtnDesign_->setVisible(dm_.designRight);
    // The card prints its columns as last designed.
    controller_.setPrintColumns(
        SavedListDesign(&dm_, designSection(), KartuStokController::defaultPrintColumns())
            .columns());
    auto* BtnClose = button(QStringLiteral("Close"), this);
    footer->addWidget(new QLabel(QStringLiteral("Mutasi"), this));
    footer->addWidget(mutasi_);
    footer->addSpacing(20);
    footer->addWidget(new QLabel(QStringLiteral("Akhir"), this));
    footer->addWidget(akhir_);
    footer->addStretch(1);
    footer->addWidget(BtnPrint_);
    footer->addWidget(BtnDesign_);
    if (colourCard) {
        auto* BtnExport = button(QStringLiteral("Export"), this);
        footer->addWidget(BtnExport);
        connect(BtnExport, &QPushButton::clicked, this, [this] { BtnExportClick(); });
    }
    footer->addWidget(BtnClose);
    layout->addLayout(footer);

    connect(BtnRefresh, &QPushButton::clicked, this, [this] { BtnRefreshClick(); });
    connect(BtnPrint_, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnDesign_, &QPushButton::clicked, this, [this] { BtnDesignClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    // open later sets the spin from the grid's restored row height, and that goes back into the
    // grid through this connection.
    connect(spin_, &QSpinBox::valueChanged, grid_, &ui::DataGrid::setRowHeightPercent);
    // Despite its caption, this button offers a font dialog, and the grid font changes only when
    // askGridFont returns true.
    connect(spasi, &QPushButton::clicked, this, [this] {
        QFont font = grid_->font();
        if (dm_.askGridFont(this, font)) {
            grid_->setFont(font);
        }
    });
    resize(1100, 600);
}

// The controller that owns the lines dataset is a member and is destroyed before QWidget deletes
// the child grid, so the grid is detached here first.
TKartuStokBBFrm::~TKartuStokBBFrm() {
    grid_->setDataset(nullptr);
}

void TKartuStokBBFrm::setPrompter(documents::Prompter* prompter) {
    // Null falls back to the window's own dialogs. The controller always gets the same prompter,
    // so both report through one place.
    prompter_ = prompter ? prompter : &dialogs_;
    controller_.setPrompter(prompter_);
}

QString TKartuStokBBFrm::headerText() const {
    return header_->text();
}

QString TKartuStokBBFrm::section() const {
    return windowTitle() + QStringLiteral("1");
}

// The request is stored before anything reads it. The layout file and then the ini are applied
// before the spin is synced to the resulting row height, and the refresh runs last.
void TKartuStokBBFrm::open(const StockCardRequest& request) {
    controller_.setRequest(request);
    grid_->restoreLayout(dm_.layoutFilePath(), section());
    dm_.ProcReadIni(QString(), section(), grid_);
    spin_->setValue(grid_->rowHeightPercent());
    awal_->setText(format::formatNumber(request.openingKg, KartuStokController::kPattern) +
                   QStringLiteral(" Kg   ") +
                   format::formatNumber(request.openingPieces, KartuStokController::kPattern) +
                   QStringLiteral(" Pcs"));
    BtnRefreshClick();
}

// On failure the grid, labels, chart and Print button keep their previous state.
void TKartuStokBBFrm::BtnRefreshClick() {
    if (!controller_.refresh()) {
        return;
    }
    grid_->reload();
    showFigures();
    BtnPrint_->setEnabled(true);
}

// Example: opening 10 kg with ins of 5 and outs of 3 shows a mutation of 2 and a closing of 12,
// the same as the last line's running balance.
void TKartuStokBBFrm::showFigures() {
    db::Dataset& item = controller_.item();
    barcode_->setText(controller_.request().item);
    nama_->setText(textOf(item, "NAMA_ITEM"));
    satuan_->setText(textOf(item, "SATUAN"));
    rasio_->setText(textOf(item, "RASIO2"));
    // The box is ticked only when ISFIXED reads exactly "1"; an empty or missing value leaves it
    // unticked.
    fixed_->setChecked(textOf(item, "ISFIXED") == QStringLiteral("1"));
    const QString& p = KartuStokController::kPattern;
    grid_->setFooter(QStringLiteral("QTY_IN"), format::formatNumber(controller_.inKg(), p));
    grid_->setFooter(QStringLiteral("QTY_IN2"), format::formatNumber(controller_.inPieces(), p));
    grid_->setFooter(QStringLiteral("QTY_OUT"), format::formatNumber(controller_.outKg(), p));
    grid_->setFooter(QStringLiteral("QTY_OUT2"), format::formatNumber(controller_.outPieces(), p));
    mutasi_->setText(format::formatNumber(controller_.mutationKg(), p) + QStringLiteral(" Kg   ") +
                     format::formatNumber(controller_.mutationPieces(), p) +
                     QStringLiteral(" Pcs"));
    akhir_->setText(format::formatNumber(controller_.closingKg(), p) + QStringLiteral(" Kg   ") +
                    format::formatNumber(controller_.closingPieces(), p) + QStringLiteral(" Pcs"));
    chart_->setSeries(controller_.series());
}

// Any error raised while building or previewing the report goes through the prompter instead of
// leaving this handler.
void TKartuStokBBFrm::BtnPrintClick() {
    documents::guarded(*prompter_,
                       [this] { report::preview(controller_.printReport(), this, headerText()); });
}

// The design keys are fixed strings, separate from the title-based section() used for the grid
// layout.
QString TKartuStokBBFrm::designSection() const {
    return controller_.colourCard() ? QStringLiteral("TKartuStokBBWarnaFrm/Print")
                                    : QStringLiteral("TKartuStokBBFrm/Print");
}

// Only an accepted edit replaces the print columns; a cancel keeps what the controller already
// had.
void TKartuStokBBFrm::BtnDesignClick() {
    SavedListDesign design(&dm_, designSection(), KartuStokController::defaultPrintColumns());
    if (design.edit(designEditor_, this, *prompter_)) {
        controller_.setPrintColumns(design.columns());
    }
}

// The export's bool result is ignored, because the controller has already shown any message.
void TKartuStokBBFrm::BtnExportClick() {
    documents::guarded(*prompter_,
                       [this] { controller_.exportGrid(grid_->columns(), headerText()); });
}

// The grid's layout file and ini entries are written on every close, under the same section that
// open reads.
void TKartuStokBBFrm::closeEvent(QCloseEvent* event) {
    grid_->saveLayout(dm_.layoutFilePath(), section());
    dm_.ProcWtiteIni(QString(), section(), grid_);
    event->accept();
}

namespace {

// The rights under the request's key are set on DMFrm before the card is built, and every call
// builds a new card instead of reusing an open one.
void openCard(const StockCardRequest& request, bool colour) {
    DMFrm->setRights(core::lookupRights(*DMFrm->QMenuUser, request.rightsKey));
    auto* card = colour ? new TKartuStokBBWarnaFrm(*DMFrm) : new TKartuStokBBFrm(*DMFrm);
    card->open(request);
    core::showChild(card);
}

}  // namespace

void openKartuStokBB(const StockCardRequest& request) {
    openCard(request, false);
}

void openKartuStokBBWarna(const StockCardRequest& request) {
    openCard(request, true);
}

}  // namespace reports
