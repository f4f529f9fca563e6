/*
 * Defines three warehouse movement views as WipDefinition data, plus the TInfoMutasiGWFrm window
 * that embeds two of them. Each definition starts from warehouseBase and then sets its read query,
 * fill commands, key and figure columns, and summed figures. mutasi2Fill builds the fill SQL for
 * the standalone second window in its two groupings. TInfoMutasiGWFrm shows the per-construction
 * view on its first page and the per-colour view on its second, beside a history grid. The history
 * grid rereads the movements of the per-colour view's current row whenever that row moves or its
 * rows reset.
 */
#include "reports/mutasigw.h"

#include "core/dispatch.h"
#include "core/dmfrm.h"
#include "format/number.h"
#include "ui/datagrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// One number pattern shared by every figure column here and by the history footers.
const QString kPattern = QStringLiteral("#,##0.##;(#,##0.##);-");

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Builds a figure column with kPattern. group defaults to empty, as for the single AWAL, AKHIR and
// FISIK columns of the detail view.
WipFigure figure(const char* field, const char* title, const char* group = "") {
    return {s(field), s(title), s(group), kPattern};
}

QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list) {
        out << s(n);
    }
    return out;
}

// Settings shared by all three definitions; each one copies this and overrides what differs.
WipDefinition warehouseBase() {
    WipDefinition d;
    d.station = QStringLiteral("30");
    d.signatureCode = QStringLiteral("30");
    d.checkPeriod = true;
    d.refuseReversedEnd = true;
    d.hideAtStart = false;
    d.hideCaption = QStringLiteral("Yang ada stoknya saja");
    d.exportAsks = true;
    d.cardItem = QStringLiteral("KD_ITEM");
    d.cardOpeningKg = QStringLiteral("AWAL1");
    d.cardOpeningPieces = QStringLiteral("AWAL2");
    return d;
}

// The four key columns shared by the per-construction detail view and the second window.
ui::GridColumns warehouseKeys() {
    return {ui::GridColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 12, true),
            ui::GridColumn(QStringLiteral("KD_SUB_KEL"), QStringLiteral("JENIS BENANG"), 12, true),
            ui::GridColumn(QStringLiteral("NAMA_ITEM"), QStringLiteral("KETERANGAN ITEM PATAL"), 36,
                           true),
            ui::GridColumn(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 16, true)};
}

// "Info Mutasi Stok 2": the window's own fill over the warehouse's movements from 2017 on
// (`gerak_gw_2017`: the monthly and daily sums near the start of that stretch, the batches'
// stock less what moved since nearer its end). A colour is listed when it moved from 2017 to the
// period's end. The sums hold the warehouse (location 30) alone, the only place the window asks.
QString mutasi2Fill(bool perColour) {
    // perColour switches four parts together: this colour expression, the join type, the extra
    // colour-table join, and the colour grouping with its having clause. Without a colour the
    // warna column is the constant 'ALL'; with one it is the colour table's name, or else the
    // movement's own colour code.
    const QString colour =
        perColour ? QStringLiteral("coalesce(c.warna, k.kd_warna)") : QStringLiteral("'ALL'");
    // Rows dated before dari, the start day, make the openings awal1/awal2, and rows from dari on
    // make masuk1/2 and keluar1/2. Every figure is divided by :vrasio, and the other figure
    // columns are written as 0. The range passed to gerak_gw_2017 ends one day after the end
    // date's midnight: an end of 31 March reaches 1 April 00:00, so the whole end day counts.
    // Without colour, the left join keeps every item of the kind and coalesce turns missing
    // movement into 0. The subquery is empty unless :kd_jns_item is '30'.
    return QStringLiteral(
               "insert into ivarto_db3.vinfomutasigw\n"
               " (kd_item, kd_jns_item, nama_item, kd_satuan, satuan, awal1, awal2, masuk1, "
               "masuk2,\n"
               "  masuk3, masuk4, masuk5, keluar1, keluar2, keluar3, keluar4, keluar5, keluar6,\n"
               "  keluar7, kd_sub_kel, warna, no_batch)\n"
               "select a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan,\n"
               " coalesce(sum(k.qty_in - k.qty_out) filter (where k.tgl < k.dari), 0) / :vrasio,\n"
               " coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.tgl < k.dari), 0) / "
               ":vrasio,\n"
               " coalesce(sum(k.qty_in) filter (where k.tgl >= k.dari), 0) / :vrasio,\n"
               " coalesce(sum(k.qty_in2) filter (where k.tgl >= k.dari), 0) / :vrasio,\n"
               " 0, 0, 0,\n"
               " coalesce(sum(k.qty_out) filter (where k.tgl >= k.dari), 0) / :vrasio,\n"
               " coalesce(sum(k.qty_out2) filter (where k.tgl >= k.dari), 0) / :vrasio,\n"
               " 0, 0, 0, 0, 0, a.kd_sub_kel, ") +
           colour +
           QStringLiteral(
               ", 'ALL'\n"
               "from ivarto_db3.vitemall a\n") +
           (perColour ? QStringLiteral("join ") : QStringLiteral("left join ")) +
           QStringLiteral(
               "(select g.kd_item, g.kd_warna, g.tgl, g.qty_in, g.qty_out, g.qty_in2, g.qty_out2,\n"
               "        g.ada, date_trunc('day', cast(:vsysdate as timestamp)) as dari\n"
               "   from ivarto_db3.gerak_gw_2017(date_trunc('day', cast(:vsysdate as timestamp)),\n"
               "                                 date_trunc('day', cast(:vsysdate2 as timestamp))\n"
               "                                 + interval '1 day') g\n"
               "  where cast(:kd_jns_item as text) = '30') k\n"
               "  on k.kd_item = a.kd_item\n") +
           (perColour
                ? QStringLiteral(
                      "left join ivarto_db3.vi_warna_baru_2017 c on c.kd_warna = k.kd_warna\n")
                : QString()) +
           QStringLiteral(
               "where a.kd_jns_item = :kd_jns_item\n"
               "group by a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan,\n"
               "         a.kd_sub_kel") +
           (perColour ? QStringLiteral(", ") + colour + QStringLiteral("\nhaving bool_or(k.ada)")
                      : QString());
}

}  // namespace

// The per-construction view embedded on the first page of TInfoMutasiGWFrm. Its fill calls a
// stored procedure with ratio 1 and item kind "30".
WipDefinition mutasiGwDetailDefinition() {
    WipDefinition d = warehouseBase();
    d.windowClass = QStringLiteral("TInfoMutasiGWFrm");
    d.embedded = true;
    d.design = true;
    d.orderText = QStringLiteral("nama_item, warna, no_batch");
    WipView v;
    v.name = QStringLiteral("Mutasi Per Konstruksi");
    v.read = QStringLiteral("select * from ivarto_db3.vinfomutasigw1_detail");
    v.fills = {{QStringLiteral("select ivarto_db3.proc_mutasigw_benang_info1_23(:vsysdate, "
                               ":vsysdate2, :vrasio, :vkd_jns_item)"),
                {{QStringLiteral("vrasio"), db::Param(1, db::ParamType::Number)},
                 {QStringLiteral("vkd_jns_item"), db::Param(QStringLiteral("30"))}}}};
    v.keys = warehouseKeys();
    v.figures = {figure("AWAL1", "AWAL"),
                 figure("MASUK1", "Pencelupan", "MASUK"),
                 figure("MASUK2", "Gudang~Benang Grey", "MASUK"),
                 figure("MASUK3", "Retur~dari Produksi", "MASUK"),
                 figure("MASUK6", "Jasa Kelos", "MASUK"),
                 figure("MASUK7", "Retur~dari Mitra", "MASUK"),
                 figure("MASUK4", "Koreksi", "MASUK"),
                 figure("KELUAR1", "Persiapan", "KELUAR"),
                 figure("KELUAR2", "Tenun", "KELUAR"),
                 figure("KELUAR3", "Jahit dan~Finishing", "KELUAR"),
                 figure("KELUAR4", "Retur~ke Pencelupan", "KELUAR"),
                 figure("KELUAR5", "Pengganti~Retur Produksi", "KELUAR"),
                 figure("KELUAR9", "Jasa Kelos", "KELUAR"),
                 figure("KELUAR8", "Kemitraan", "KELUAR"),
                 figure("KELUAR6", "Koreksi", "KELUAR"),
                 figure("AKHIR", "AKHIR"),
                 figure("KELUAR7", "Kirim", "DOUBLING"),
                 figure("MASUK5", "Terima", "DOUBLING"),
                 figure("SISADOUBLING", "Sisa", "DOUBLING"),
                 figure("FISIK", "FISIK")};
    // in and out hold the book movements. MASUK5 and KELUAR7 are in neither list and join only the
    // FISIK sum.
    const QStringList in =
        names({"AWAL1", "MASUK1", "MASUK2", "MASUK3", "MASUK4", "MASUK6", "MASUK7"});
    // Taking each entry below as field = first list less second list: AWAL1 100, MASUK1 50 and
    // KELUAR1 30 give AKHIR 120. KELUAR7 20 and MASUK5 5 then give SISADOUBLING 15 and FISIK 120 +
    // 5 − 20 = 105, which is AKHIR less SISADOUBLING.
    const QStringList out = names(
        {"KELUAR1", "KELUAR2", "KELUAR3", "KELUAR4", "KELUAR5", "KELUAR6", "KELUAR8", "KELUAR9"});
    // The doubling columns stay out of the book balance; what is out for doubling is not in
    // the warehouse.
    v.sums = {
        {QStringLiteral("AKHIR"), in, out},
        {QStringLiteral("SISADOUBLING"), {QStringLiteral("KELUAR7")}, {QStringLiteral("MASUK5")}},
        {QStringLiteral("FISIK"), in + QStringList{QStringLiteral("MASUK5")},
         out + QStringList{QStringLiteral("KELUAR7")}}};
    // Every figure field goes into the hide list, including the summed AKHIR, SISADOUBLING and
    // FISIK.
    for (const WipFigure& f : v.figures) {
        v.hide.fields << f.field;
    }
    // The read view's fields. AKHIR, SISADOUBLING and FISIK are not among them; they come from
    // v.sums.
    v.columns = names({"KD_ITEM", "KD_JNS_ITEM", "NAMA_ITEM", "KD_SATUAN", "SATUAN",  "KD_SUB_KEL",
                       "WARNA",   "NO_BATCH",    "AWAL1",     "AWAL2",     "MASUK1",  "MASUK2",
                       "MASUK3",  "MASUK4",      "MASUK5",    "MASUK6",    "MASUK7",  "KELUAR1",
                       "KELUAR2", "KELUAR3",     "KELUAR4",   "KELUAR5",   "KELUAR6", "KELUAR7",
                       "KELUAR8", "KELUAR9"});
    d.views = {v};
    return d;
}

// The per-colour view on the second page. It is hidden at start and has no item card, since
// cardItem is cleared. Its read sums the temporary table per item, construction and colour, adding
// awal_thn and awal_tgl into AWAL.
WipDefinition mutasiGwColourDefinition() {
    WipDefinition d = warehouseBase();
    d.windowClass = QStringLiteral("TInfoMutasiGWFrm");
    d.embedded = true;
    d.design = true;
    d.hideAtStart = true;
    d.cardItem.clear();
    WipView v;
    v.name = QStringLiteral("Mutasi Per Warna");
    v.read = QStringLiteral(
        "select a.* from (select t.kd_item, t.no_benang, t.kd_warna, y.warna,\n"
        " (sum(t.awal_thn) + sum(t.awal_tgl)) as awal, sum(t.qty_in) as qty_in,\n"
        " sum(t.qty_out) as qty_out\n"
        " from ivarto_db3.temp_mutasi_gw t\n"
        " left join ivarto_db3.warna_baru y on t.kd_warna = y.kd_warna\n"
        " group by t.kd_item, t.no_benang, t.kd_warna, y.warna) a");
    // The fill takes only the period parameters :vsysdate and :vsysdate2; no extra parameters are
    // bound here.
    v.fills = {
        {QStringLiteral("select ivarto_db3.proc_temp_mutasi_gw(:vsysdate, :vsysdate2)"), {}}};
    v.keys = {ui::GridColumn(QStringLiteral("NO_BENANG"), QStringLiteral("KONSTRUKSI"), 36, true),
              ui::GridColumn(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 16, true)};
    v.figures = {figure("AWAL", "AWAL"), figure("QTY_IN", "MASUK"), figure("QTY_OUT", "KELUAR"),
                 figure("CQTY_AKHIR", "AKHIR")};
    // AWAL 40, QTY_IN 10 and QTY_OUT 15 give CQTY_AKHIR 35, again a figure outside v.columns.
    v.sums = {{QStringLiteral("CQTY_AKHIR"), names({"AWAL", "QTY_IN"}), names({"QTY_OUT"})}};
    v.hide.fields = names({"AWAL", "QTY_IN", "QTY_OUT", "CQTY_AKHIR"});
    v.columns = names({"KD_ITEM", "NO_BENANG", "KD_WARNA", "WARNA", "AWAL", "QTY_IN", "QTY_OUT"});
    d.views = {v};
    return d;
}

// The standalone second window, with its own window class and one view offering two groupings.
WipDefinition mutasiGw2Definition() {
    WipDefinition d = warehouseBase();
    d.windowClass = QStringLiteral("TInfoMutasiGW2Frm");
    d.orderText = QStringLiteral("nama_item, warna, no_batch");
    // colourCardGrouping holds 1, the index of "PER WARNA" in v.groupings below.
    d.colourCardGrouping = 1;
    d.cardColour = QStringLiteral("WARNA");
    WipView v;
    v.name = QStringLiteral("Mutasi");
    v.read = QStringLiteral("select * from ivarto_db3.vinfomutasigw");
    v.groupings = {QStringLiteral("PER KONSTRUKSI"), QStringLiteral("PER WARNA")};
    // Fills are pushed in the same order as v.groupings: the per-construction text first, then the
    // per-colour one. Both bind item kind "30" and ratio 1.
    for (bool perColour : {false, true}) {
        v.fills.push_back({mutasi2Fill(perColour),
                           {{QStringLiteral("kd_jns_item"), db::Param(QStringLiteral("30"))},
                            {QStringLiteral("vrasio"), db::Param(1, db::ParamType::Number)}}});
    }
    v.keys = warehouseKeys();
    v.figures = {figure("AWAL1", "Kg", "AWAL"),     figure("AWAL2", "Pcs", "AWAL"),
                 figure("MASUK1", "Kg", "MASUK"),   figure("MASUK2", "Pcs", "MASUK"),
                 figure("KELUAR1", "Kg", "KELUAR"), figure("KELUAR2", "Pcs", "KELUAR"),
                 figure("AKHIR", "Kg", "AKHIR"),    figure("AKHIR2", "Pcs", "AKHIR")};
    // Kg and piece balances are summed separately: AWAL1 10, MASUK1 5 and KELUAR1 3 give AKHIR 12.
    v.sums = {{QStringLiteral("AKHIR"), names({"AWAL1", "MASUK1"}), names({"KELUAR1"})},
              {QStringLiteral("AKHIR2"), names({"AWAL2", "MASUK2"}), names({"KELUAR2"})}};
    for (const WipFigure& f : v.figures) {
        v.hide.fields << f.field;
    }
    v.columns =
        names({"KD_ITEM", "KD_JNS_ITEM", "NAMA_ITEM", "KD_SATUAN", "SATUAN", "AWAL1", "AWAL2",
               "MASUK1", "MASUK2", "KELUAR1", "KELUAR2", "KD_SUB_KEL", "WARNA", "NO_BATCH"});
    d.views = {v};
    return d;
}

// Builds both pages at once; the history panel sits beside the per-colour view in a splitter.
// history_ gets a connection only if dm_.OS reports one at construction. Its SQL and fields are
// set once here, and readHistory only changes its parameters.
TInfoMutasiGWFrm::TInfoMutasiGWFrm(TDMFrm& dm, QWidget* parent)
    : QWidget(parent), dm_(dm), dialogs_(this), prompter_(&dialogs_) {
    setObjectName(QStringLiteral("TInfoMutasiGWFrm"));
    auto* layout = new QVBoxLayout(this);
    header_ = new QLabel(this);
    QFont big = header_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    header_->setFont(big);
    layout->addWidget(header_);
    pages_ = new QTabWidget(this);
    detail_ = new WipWindow(mutasiGwDetailDefinition(), dm_, pages_);
    pages_->addTab(detail_, QStringLiteral("Mutasi Per Konstruksi"));

    auto* second = new QWidget(pages_);
    auto* secondLayout = new QVBoxLayout(second);
    secondLayout->setContentsMargins(0, 0, 0, 0);
    showHistory_ = new QCheckBox(QStringLiteral("Tampilkan riwayat mutasi"), second);
    secondLayout->addWidget(showHistory_);
    auto* split = new QSplitter(second);
    colour_ = new WipWindow(mutasiGwColourDefinition(), dm_, split);
    historyPanel_ = new QWidget(split);
    auto* historyLayout = new QVBoxLayout(historyPanel_);
    historyLabel_ = new QLabel(historyPanel_);
    historyGrid_ = new ui::DataGrid(historyPanel_);
    historyLayout->addWidget(historyLabel_);
    historyLayout->addWidget(historyGrid_, 1);
    split->addWidget(colour_);
    split->addWidget(historyPanel_);
    // The per-colour view gets three parts of the splitter's extra width to the history panel's
    // two.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // Starts hidden and is shown only through the check box's toggled signal.
    historyPanel_->hide();
    secondLayout->addWidget(split, 1);
    pages_->addTab(second, QStringLiteral("Mutasi Per Warna"));
    layout->addWidget(pages_, 1);

    history_.setReadOnly(true);
    if (dm_.OS->isConnected()) {
        history_.setConnection(&dm_.OS->connection());
    }
    // Movements of the current item and colour, ordered by date then note number. Rows whose
    // keterangan contains 'SALDO AWAL' are left out.
    history_.setSql(
        QStringLiteral("select * from ivarto_db3.temp_mutasi_gw t where t.kd_item=:pkd_item and "
                       "t.kd_warna=:pkd_warna and t.keterangan not like '%SALDO AWAL%' order by "
                       "t.tgl, t.no_nota"));
    // TGL gets a date pattern, the quantities kPattern's text, and the other fields no pattern.
    for (auto [field, title, pattern] :
         {std::tuple{"TGL", "WAKTU", "dd mmm yyyy hh:mm"}, std::tuple{"NO_NOTA", "NO NOTA", ""},
          std::tuple{"QTY_IN", "MASUK", "#,##0.##;(#,##0.##);-"},
          std::tuple{"QTY_OUT", "KELUAR", "#,##0.##;(#,##0.##);-"},
          std::tuple{"KETERANGAN", "KETERANGAN", ""}}) {
        db::FieldDef f = db::FieldDef::data(s(field), s(title));
        f.displayPattern = s(pattern);
        history_.addField(f);
    }
    historyGrid_->setDataset(&history_);
    historyGrid_->setColumns(
        {{QStringLiteral("TGL"), QStringLiteral("WAKTU"), 17, true},
         {QStringLiteral("NO_NOTA"), QStringLiteral("NO NOTA"), 16, true},
         {QStringLiteral("QTY_IN"), QStringLiteral("MASUK"), 10, true},
         {QStringLiteral("QTY_OUT"), QStringLiteral("KELUAR"), 10, true},
         {QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), 24, true}});

    auto* bottom = new QHBoxLayout;
    auto* BtnClose = new QPushButton(QStringLiteral("Close"), this);
    bottom->addStretch(1);
    bottom->addWidget(BtnClose);
    layout->addLayout(bottom);
    connect(BtnClose, &QPushButton::clicked, this, [this] { core::closeChild(this); });
    connect(showHistory_, &QCheckBox::toggled, historyPanel_, &QWidget::setVisible);
    // Each time the second page (index 1) is opened, its start date is reset from the first page.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) {
            showColourPage();
        }
    });
    // The history follows the current per-colour row whether it shows or not.
    db::Dataset& rows = colour_->controller().result();
    // Each reread goes through guarded with the current prompter, so errors are reported there
    // instead of leaving the signal.
    connect(&rows, &db::Dataset::currentRowChanged, this,
            [this] { documents::guarded(*prompter_, [this] { readHistory(); }); });
    connect(&rows, &db::Dataset::rowsReset, this,
            [this] { documents::guarded(*prompter_, [this] { readHistory(); }); });
    resize(1200, 650);
}

// Members such as history_ are destroyed before QWidget deletes child widgets. Detaching the grid
// first keeps historyGrid_ from pointing at a destroyed dataset.
TInfoMutasiGWFrm::~TInfoMutasiGWFrm() {
    historyGrid_->setDataset(nullptr);
}

// The window's own prompter_ falls back to dialogs_ on null. Both embedded views get the argument
// unchanged, null included.
void TInfoMutasiGWFrm::setPrompter(documents::Prompter* prompter) {
    prompter_ = prompter ? prompter : &dialogs_;
    detail_->setPrompter(prompter);
    colour_->setPrompter(prompter);
}

// Only the header and the title lose the first '&'. Both views receive the caption as given, along
// with the same rights key and station.
void TInfoMutasiGWFrm::open(const QString& rightsKey, const QString& caption,
                            const QString& station) {
    QString title = caption;
    if (const int amp = title.indexOf(QLatin1Char('&')); amp >= 0) {
        title.remove(amp, 1);
    }
    header_->setText(title);
    setWindowTitle(title.toUpper());
    detail_->open(rightsKey, caption, station);
    colour_->open(rightsKey, caption, station);
}

// Only the first page's layouts are saved on close.
void TInfoMutasiGWFrm::closeEvent(QCloseEvent* event) {
    detail_->saveLayouts();
    event->accept();
}

// A first-page start of 17 March puts the per-colour start at 1 March.
void TInfoMutasiGWFrm::showColourPage() {
    const QDate first = detail_->controller().startDate();
    colour_->setStartDate(QDate(first.year(), first.month(), 1));
}

// Empty while no per-colour row is current.
QString TInfoMutasiGWFrm::historyCaption() const {
    return historyLabel_->text();
}

// history_ is closed first so rows of the previous item never linger. Inactive rows, no current
// row or the search state reload the grid empty and clear the caption.
void TInfoMutasiGWFrm::readHistory() {
    db::Dataset& rows = colour_->controller().result();
    history_.close();
    if (!rows.isActive() || rows.currentRow() < 0 || rows.state() == db::DatasetState::Search) {
        historyGrid_->reload();
        historyLabel_->clear();
        return;
    }
    history_.setParam(QStringLiteral("pkd_item"), rows.value(QStringLiteral("KD_ITEM")));
    history_.setParam(QStringLiteral("pkd_warna"), rows.value(QStringLiteral("KD_WARNA")));
    history_.open();
    // In and out totals are summed over every fetched row and shown as the QTY_IN and QTY_OUT
    // footers, formatted with kPattern.
    double in = 0, out = 0;
    for (int r = 0; r < history_.rowCount(); ++r) {
        in += history_.value(r, QStringLiteral("QTY_IN")).toDouble();
        out += history_.value(r, QStringLiteral("QTY_OUT")).toDouble();
    }
    historyGrid_->reload();
    historyGrid_->setFooter(QStringLiteral("QTY_IN"), format::formatNumber(in, kPattern));
    historyGrid_->setFooter(QStringLiteral("QTY_OUT"), format::formatNumber(out, kPattern));
    // The caption is the construction, then " - ", then the colour name of the current per-colour
    // row.
    historyLabel_->setText(rows.value(QStringLiteral("NO_BENANG")).toString() +
                           QStringLiteral(" - ") + rows.value(QStringLiteral("WARNA")).toString());
}

}  // namespace reports
