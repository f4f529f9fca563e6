/*
 * Backs the unpost screens without widgets. UnpostRequests wraps one dataset over the request
 * table. filter and orderBy store a condition and an order fragment, and reopen substitutes them
 * into the query. add files a new request row and execute marks the current one, and the mode
 * decides which of insert and edit the dataset refuses. UnpostNota calls a server function for a
 * direct unpost and refreshes its read-only log, while the render functions copy request rows into
 * a table source and lay out A4 or half-A4 reports from shared title and column definitions.
 */
#include "control/unpost.h"

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "master/masterlists.h"
#include "report/reportdef.h"
#include "report/rowsource.h"

namespace control {

namespace {

// Builds a data field with its display label. size stays 0 unless given, and callers leave it out
// for the ticket and time columns.
db::FieldDef field(const char* name, const char* label, int size = 0) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromLatin1(label));
    f.size = size;
    return f;
}

// Display pattern shared by the insert and update time columns of the request list and by the
// log's insert time. The printed reports use their own shorter pattern instead.
const QString kDateTimePattern = QStringLiteral("dd/mm/yyyy hh:nn:ss");

// Stored columns in the order the search runs through them, with the text each is searched as.
struct SearchColumn {
    const char* field;
    const char* searched;
};
// storedColumns reads these field names to decide which columns may be ordered by. filter spells
// out the same searched expressions, in the same order, in its condition text, so the two must
// change together.
const SearchColumn kRequestColumns[] = {
    {"NO_TIKET", "a.no_tiket::text"},
    {"JENIS", "a.jenis"},
    {"NO_NOTA", "a.no_nota"},
    {"KD_TRANSAKSI", "a.kd_transaksi"},
    {"ALASAN", "a.alasan"},
    {"TGL_INSERT", "to_char(a.tgl_insert,'DD/MM/YYYY HH24:MI:SS')"},
    {"OPR_INSERT", "a.opr_insert"},
    {"STATUS", "a.status"},
    {"TGL_UPDATE", "to_char(a.tgl_update,'DD/MM/YYYY HH24:MI:SS')"},
    {"OPR_UPDATE", "a.opr_update"},
    {"PESAN_ADMIN", "a.pesan_admin"},
    {"PESAN_SERVER", "a.pesan_server"},
};

}  // namespace

// The five document kinds offered when filing. filter binds the chosen one through
// master::containsPattern for a like test on a.jenis.
QStringList unpostKinds() {
    return {QStringLiteral("SOFTCONE"), QStringLiteral("CELUP"), QStringLiteral("PENGERING"),
            QStringLiteral("GUDANG WARNA"), QStringLiteral("MAKLON")};
}

QString periodRefusal() {
    return QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !");
}

// --- Requests ---

UnpostRequests::UnpostRequests(db::Connection* connection, Mode mode, QObject* parent)
    : QObject(parent), QMaster(new db::Dataset(connection, this)), mode_(mode) {
    QMaster->setObjectName(QStringLiteral("QMaster"));
    // The query ends in the :myparam placeholder, which reopen replaces with condition_ followed
    // by order_ each time it reopens.
    QMaster->setSql(QStringList{
        QStringLiteral("select a.no_tiket, a.jenis, a.no_nota, a.kd_transaksi, a.alasan, "
                       "a.tgl_insert, a.opr_insert, a.status, a.tgl_update, a.opr_update, "
                       "a.pesan_admin, a.pesan_server"),
        QStringLiteral("from ivarto_db3.permintaan_unpost a :myparam")});
    // Posts go back to the request table keyed by NO_TIKET. New rows take their ticket from the
    // named sequence, which is why add never sets NO_TIKET.
    QMaster->setUpdateTable(QStringLiteral("ivarto_db3.permintaan_unpost"),
                            {QStringLiteral("NO_TIKET")});
    QMaster->setKeySequence(QStringLiteral("NO_TIKET"), QStringLiteral("ivarto_db4.no_tkt_unpost"));
    QMaster->addField(field("NO_TIKET", "Tiket"));
    QMaster->addField(field("JENIS", "Jenis", 20));
    // The number column allows 30 characters when filing and 15 when executing.
    QMaster->addField(field("NO_NOTA", "No. Nota", mode == Mode::Request ? 30 : 15));
    QMaster->addField(field("KD_TRANSAKSI", "KD_TRANSAKSI", 3));
    QMaster->addField(field("ALASAN", "Alasan", 255)).required = true;
    QMaster->addField(field("TGL_INSERT", "Tanggal")).displayPattern = kDateTimePattern;
    QMaster->addField(field("OPR_INSERT", "Operator", 30));
    QMaster->addField(field("STATUS", "Status", 6));
    QMaster->addField(field("TGL_UPDATE", "Tanggal")).displayPattern = kDateTimePattern;
    QMaster->addField(field("OPR_UPDATE", "Operator", 30));
    QMaster->addField(field("PESAN_ADMIN", "PESAN_ADMIN", 255));
    QMaster->addField(field("PESAN_SERVER", "PESAN SERVER", 255));
    // Execute mode adds a calculated KETERANGAN column. It is empty while PESAN_ADMIN is empty;
    // otherwise it is the reason, an arrow and the admin message, cut to 255 characters, so reason
    // "salah qty" with message "ok" gives "salah qty-->ok". Being calculated, it is not in
    // storedColumns and cannot be ordered by.
    if (mode == Mode::Execute) {
        QMaster->addField(db::FieldDef::calculated(
            QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), db::ColumnType::String,
            [](const db::Dataset& ds, int row) -> QVariant {
                const QString pesan = ds.value(row, QStringLiteral("PESAN_ADMIN")).toString();
                if (pesan.isEmpty())
                    return QVariant();
                return (ds.value(row, QStringLiteral("ALASAN")).toString() + QStringLiteral("-->") +
                        pesan)
                    .left(255);
            }));
    }
    // A stored request is never edited in the list, and the execution list files none.
    QMaster->beforeEdit += [this](db::Dataset&) {
        if (mode_ == Mode::Request)
            throw db::CheckFailed(editRefusal());
    };
    // Together the two guards tie each action to its mode: execute's edit throws in Request mode,
    // and add's insert throws in Execute mode.
    QMaster->beforeInsert += [this](db::Dataset&) {
        if (mode_ == Mode::Execute)
            throw db::CheckFailed(insertRefusal());
    };
}

// Lists the field names of kRequestColumns in order. filter and orderBy test membership
// case-insensitively, and SqlFragment::orderBy receives the list as the allowed set.
QStringList UnpostRequests::storedColumns() const {
    QStringList out;
    for (const SearchColumn& c : kRequestColumns) out << QString::fromLatin1(c.field);
    return out;
}

// Closes first so the new substitution takes effect, then reruns the query with the condition and
// order last stored by filter or orderBy.
void UnpostRequests::reopen() {
    QMaster->close();
    QMaster->setSubstitution(QStringLiteral("myparam"), condition_ + order_);
    QMaster->open();
}

void UnpostRequests::filter(const QDate& start, const QDate& end, const QString& kind,
                            const QString& text, const QString& leftColumn) {
    // Every value is bound; the condition itself is fixed text.
    db::SqlFragment cond =
        db::SqlFragment::fixed(" where (a.tgl_insert>=:pawal and a.tgl_insert<:pakhir)");
    // The kind test exists only when filing; in Execute mode kind is ignored and every kind shows.
    if (mode_ == Mode::Request) {
        cond += db::SqlFragment::fixed(" and a.jenis like :pjenis");
        QMaster->setParam(QStringLiteral("pjenis"), master::containsPattern(kind));
    }
    // The one :pcari pattern is tested against every stored column, with the times converted to
    // day-month-year text, so a row matches when any single column matches.
    cond += db::SqlFragment::fixed(
        " and (a.no_tiket::text like :pcari or a.jenis like :pcari or a.no_nota like :pcari"
        " or a.kd_transaksi like :pcari or a.alasan like :pcari"
        " or to_char(a.tgl_insert,'DD/MM/YYYY HH24:MI:SS') like :pcari"
        " or a.opr_insert like :pcari or a.status like :pcari"
        " or to_char(a.tgl_update,'DD/MM/YYYY HH24:MI:SS') like :pcari"
        " or a.opr_update like :pcari or a.pesan_admin like :pcari or a.pesan_server like :pcari)");
    QMaster->setParam(QStringLiteral("pawal"), QDateTime(start, QTime(0, 0)), db::ParamType::Date);
    // The end bound is exclusive at the midnight after the end day. An end day D gives tgl_insert
    // < D+1 00:00, so rows stamped late on D still match, and a start equal to the end covers that
    // one whole day.
    QMaster->setParam(QStringLiteral("pakhir"), QDateTime(end.addDays(1), QTime(0, 0)),
                      db::ParamType::Date);
    QMaster->setParam(QStringLiteral("pcari"), master::containsPattern(text));
    condition_ = cond;
    // The first filter always orders newest ticket first. Later ones order by leftColumn when it
    // names a stored column, and fall back to newest first when it does not, for example when the
    // leftmost column is the calculated KETERANGAN.
    if (!filtered_ || !storedColumns().contains(leftColumn, Qt::CaseInsensitive)) {
        order_ = db::SqlFragment::fixed(" order by a.no_tiket desc");
    } else {
        order_ = db::SqlFragment::orderBy(leftColumn, storedColumns(), QStringLiteral("a."));
    }
    filtered_ = true;
    // Clearing the remembered column makes the next title click start ascending, whatever column
    // it names.
    orderColumn_.clear();
    descending_ = false;
    reopen();
}

void UnpostRequests::orderBy(const QString& column) {
    // Calculated or unknown columns are refused with a message naming the column.
    if (!storedColumns().contains(column, Qt::CaseInsensitive))
        throw db::CheckFailed(orderRefusal(column));
    // The order turns descending only when the same column is clicked again while ascending, with
    // case ignored. STATUS gives ascending, STATUS again gives descending, STATUS a third time
    // gives ascending, and JENIS after any of these gives ascending.
    descending_ = orderColumn_.compare(column, Qt::CaseInsensitive) == 0 && !descending_;
    orderColumn_ = column;
    order_ = db::SqlFragment::orderBy(column, storedColumns(), QStringLiteral("a."), descending_);
    reopen();
}

// Scans rows in order and compares displayed text ignoring case, so time columns match in their
// display pattern. The first match wins, -1 means none (also on an empty list), and the current
// row is never moved.
int UnpostRequests::locatePrefix(const QString& column, const QString& text) const {
    for (int r = 0; r < QMaster->rowCount(); ++r) {
        if (QMaster->displayText(r, column).startsWith(text, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

void UnpostRequests::add(const QString& kind, const QString& noNota, const QString& reason,
                         const QString& user) {
    // Refuses before touching the dataset when the list is not open.
    if (!QMaster->isActive())
        throw db::CheckFailed(notActiveMessage());
    QMaster->first();
    QMaster->insert();
    try {
        QMaster->setValue(QStringLiteral("STATUS"), QStringLiteral("BARU"));
        QMaster->setValue(QStringLiteral("OPR_INSERT"), user);
        QMaster->setValue(QStringLiteral("NO_NOTA"), noNota.trimmed());
        QMaster->setValue(QStringLiteral("ALASAN"), reason);
        QMaster->setValue(QStringLiteral("JENIS"), kind);
        QMaster->post();
    } catch (...) {
        QMaster->cancel();
        throw;
    }
    // The server stamped the row (time, login, status): show what it stored.
    QMaster->refresh();
}

void UnpostRequests::checkExecutable() const {
    if (!QMaster->isActive())
        throw db::CheckFailed(notActiveMessage());
    // No current row raises db::Aborted, constructed without a message, rather than CheckFailed.
    // Only SUKSES is refused; every other status, OK included, passes.
    if (QMaster->currentRow() < 0)
        throw db::Aborted();
    if (QMaster->value(QStringLiteral("STATUS")).toString() == QStringLiteral("SUKSES"))
        throw db::CheckFailed(doneMessage());
}

std::optional<QString> UnpostRequests::execute(const QString& message, const QString& user) {
    checkExecutable();
    // The ticket is read before posting because refresh may reorder or replace rows; the row is
    // found again by this key afterwards.
    const QVariant ticket = QMaster->value(QStringLiteral("NO_TIKET"));
    QMaster->edit();
    try {
        QMaster->setValue(QStringLiteral("PESAN_ADMIN"), message);
        QMaster->setValue(QStringLiteral("OPR_UPDATE"), user);
        // The approver's post only sets OK. Any later status, such as SUKSES, comes from the
        // server and is read after the refresh.
        QMaster->setValue(QStringLiteral("STATUS"), QStringLiteral("OK"));
        QMaster->post();
    } catch (...) {
        QMaster->cancel();
        throw;
    }
    QMaster->refresh();
    const int row = QMaster->locate({QStringLiteral("NO_TIKET")}, {ticket});
    // A ticket no longer in the list, or one now SUKSES, returns no reason. Otherwise the current
    // row moves to the ticket and its PESAN_SERVER text is returned, possibly empty.
    if (row < 0)
        return std::nullopt;
    QMaster->setCurrentRow(row);
    if (QMaster->value(QStringLiteral("STATUS")).toString() == QStringLiteral("SUKSES"))
        return std::nullopt;
    return QMaster->value(QStringLiteral("PESAN_SERVER")).toString();
}

QString UnpostRequests::notActiveMessage() {
    return QStringLiteral("Tabel belum Aktif !");
}

QString UnpostRequests::doneMessage() {
    return QStringLiteral("Status SUKSES tidak bisa dieksekusi lagi !");
}

QString UnpostRequests::editRefusal() {
    return QStringLiteral("Maaf, tidak bisa di-EDIT, buat NO TIKET baru saja !");
}

QString UnpostRequests::insertRefusal() {
    return QStringLiteral("Maaf, tidak bisa buat NO TIKET baru disini !");
}

QString UnpostRequests::autoSearchMessage() {
    return QStringLiteral(
        "Mencari data pada kolom paling kiri.\nUrutkan data terlebih dahulu supaya mudah mencari "
        "!");
}

QString UnpostRequests::orderRefusal(const QString& column) {
    return QStringLiteral("Maaf, tidak bisa diurutkan menurut %1 !").arg(column);
}

// --- Direct unpost ---

UnpostNota::UnpostNota(db::Connection* connection, QObject* parent)
    : QObject(parent), QLog(new db::Dataset(connection, this)), connection_(connection) {
    QLog->setObjectName(QStringLiteral("QLog"));
    // Loads the whole log, newest ticket first and unfiltered. setReadOnly below keeps it for
    // display only.
    QLog->setSql(
        QStringLiteral("select a.* from ivarto_db3.daftar_unpost a order by a.no_tiket desc"));
    QLog->addField(field("NO_TIKET", "NO TIKET")).displayPattern = QStringLiteral("00000");
    QLog->addField(field("NO_NOTA", "NO NOTA", 15));
    QLog->addField(field("OPR_INSERT", "OPR INSERT", 30));
    QLog->addField(field("TGL_INSERT", "TGL INSERT")).displayPattern = kDateTimePattern;
    QLog->addField(field("STATUS", "STATUS", 6));
    QLog->addField(field("ALASAN", "ALASAN", 255));
    QLog->setReadOnly(true);
}

// Closing then opening reruns the query even when the log is already open.
void UnpostNota::open() {
    QLog->close();
    QLog->open();
}

QString UnpostNota::unpost(const QString& noNota, const QString& reason) {
    // The number is trimmed before the empty check. Blank input is therefore refused, and the
    // trimmed value is what reaches the server and the success message.
    const QString nota = noNota.trimmed();
    if (nota.isEmpty())
        throw db::CheckFailed(emptyNumberMessage());
    // The log must be open because it is refreshed after the call.
    if (!QLog->isActive())
        throw db::CheckFailed(UnpostRequests::notActiveMessage());
    // The server function does the unpost and its scalar result is not read. An exception from it
    // skips the refresh and the success message.
    connection_->scalar(QStringLiteral("select ivarto_db3.unpost_langsung(:no_nota, :alasan)"),
                        {{QStringLiteral("no_nota"), db::Param(QVariant(nota))},
                         {QStringLiteral("alasan"), db::Param(QVariant(reason))}});
    QLog->refresh();
    return successMessage(nota);
}

QString UnpostNota::emptyNumberMessage() {
    return QStringLiteral("Silahkan Masukkan No.Nota Unpostnya...");
}

QString UnpostNota::successMessage(const QString& noNota) {
    return QStringLiteral("UnPost NO.NOTA : %1 SUKSES...").arg(noNota);
}

// --- Prints ---

namespace {

using report::Align;
using report::Element;

// Places a text element by its rectangle in millimetres; fieldAt and the bands below build on it.
Element textAt(double x, double y, double w, double h, const QString& text,
               const report::FontSpec& font, Align align = Align::Left) {
    Element e;
    e.kind = Element::Kind::Text;
    e.rectMm = QRectF(x, y, w, h);
    e.text = text;
    e.font = font;
    e.align = align;
    return e;
}

// Reuses textAt with the field name in text, then switches the kind to Field and adds the display
// pattern and the wrap and stretch flags.
Element fieldAt(double x, double y, double w, double h, const QString& field,
                const report::FontSpec& font, const QString& pattern = {}) {
    Element e = textAt(x, y, w, h, field, font);
    e.kind = Element::Kind::Field;
    e.pattern = pattern;
    e.wordWrap = true;
    e.stretch = true;
    return e;
}

// A horizontal rule: a zero-height rectangle of width w at height y.
Element lineAt(double x, double y, double w) {
    Element e;
    e.kind = Element::Kind::Line;
    e.rectMm = QRectF(x, y, w, 0);
    return e;
}

// Default font spec that every element derives from through withBold, sized and withUnderline.
const report::FontSpec kFont;
const QString kTitle = QStringLiteral("PERMINTAAN UNPOST BUKTI");

// The request fields the prints read, as one table.
report::TableSource rowsOf(const db::Dataset& requests, bool currentOnly) {
    const QStringList fields{QStringLiteral("NO_TIKET"),   QStringLiteral("TGL_INSERT"),
                             QStringLiteral("OPR_INSERT"), QStringLiteral("NO_NOTA"),
                             QStringLiteral("ALASAN"),     QStringLiteral("STATUS"),
                             QStringLiteral("TGL_UPDATE"), QStringLiteral("OPR_UPDATE")};
    report::TableSource source(fields);
    // An inactive dataset yields a table with the columns but no rows, so the prints still lay
    // out.
    if (!requests.isActive())
        return source;
    // currentOnly gives the single current row. With no current row, first and last are -1, so the
    // loop starts at 0 and stops at once. All rows of an empty list gives last = -1, so again no
    // rows.
    const int first = currentOnly ? requests.currentRow() : 0;
    const int last = currentOnly ? requests.currentRow() : requests.rowCount() - 1;
    for (int r = std::max(first, 0); r <= last && r >= 0; ++r) {
        QVariantList values;
        for (const QString& f : fields) values << requests.value(r, f);
        source.addRow(values);
    }
    return source;
}

// Title block: company name, the title (bold, underlined) and the form code.
report::Band titleBand(const QString& company, double width) {
    report::Band b;
    // The three lines at 0, 6 and 12 mm fit inside the 18 mm band.
    b.heightMm = 18;
    b.add(textAt(0, 0, width, 5, company, kFont.withBold()));
    b.add(
        textAt(0, 6, width, 6, kTitle, kFont.sized(12).withBold().withUnderline(), Align::Center));
    b.add(textAt(0, 12, width, 5, QStringLiteral("Kode : 000"), kFont, Align::Center));
    return b;
}

// A printed column: field, heading, width in millimetres, and whether the value uses the shorter
// date-and-time pattern.
struct ListCol {
    const char* field;
    const char* title;
    double width;
    bool dateTime;
};

// The list and the memo share their columns: the request, then the execution.
const ListCol kListColumns[] = {
    {"NO_TIKET", "NO. TIKET", 16, false},  {"TGL_INSERT", "TANGGAL", 30, true},
    {"OPR_INSERT", "OPERATOR", 20, false}, {"NO_NOTA", "NO. NOTA", 28, false},
    {"ALASAN", "ALASAN", 45, false},       {"STATUS", "STATUS", 14, false},
    {"TGL_UPDATE", "TANGGAL", 30, true},   {"OPR_UPDATE", "OPERATOR", 14, false},
};

report::RenderedReport renderListLike(const report::TableSource& rows, const QString& company,
                                      const QString& stamp) {
    report::ReportDef def;
    def.page = report::PageSetup::a4();
    const double width = def.page.printableWidthMm();
    def.title = titleBand(company, width);
    report::Band& head = def.columnHeader;
    head.heightMm = 12;
    double x = 0;
    double requestWidth = 0;
    // The first six columns, NO_TIKET through STATUS, form the request part: 16+30+20+28+45+14 =
    // 153 mm under PERMINTAAN UNPOST. EKSEKUSI spans from 153 mm to the printable width, so
    // reordering kListColumns moves this split.
    for (int i = 0; i < 6; ++i) requestWidth += kListColumns[i].width;
    head.add(textAt(0, 0, requestWidth, 5, QStringLiteral("PERMINTAAN UNPOST"), kFont.withBold(),
                    Align::Center));
    head.add(textAt(requestWidth, 0, width - requestWidth, 5, QStringLiteral("EKSEKUSI"),
                    kFont.withBold(), Align::Center));
    head.add(lineAt(0, 5.5, width));
    for (const ListCol& c : kListColumns) {
        head.add(textAt(x, 6, c.width, 5, QString::fromLatin1(c.title), kFont.withBold()));
        // Detail fields are 1 mm narrower than their column, leaving a gap before the next one,
        // while x advances by the full width.
        def.detail.add(fieldAt(x, 0.5, c.width - 1, 4.5, QString::fromLatin1(c.field), kFont,
                               c.dateTime ? QStringLiteral("dd/mm/yyyy hh:nn") : QString()));
        x += c.width;
    }
    head.add(lineAt(0, 11.5, width));
    def.detail.heightMm = 5;
    def.summary.heightMm = 8;
    def.summary.add(lineAt(0, 0.5, width));
    def.summary.add(
        textAt(0, 2, width, 5, QStringLiteral("** A K H I R **"), kFont.withBold(), Align::Center));
    // The footer splits the printable width: the stamp on the left half, and the page number
    // prefixed by "Hal : " on the right half.
    def.pageFooter.heightMm = 6;
    def.pageFooter.add(textAt(0, 1, width / 2, 5, stamp, kFont.sized(7)));
    Element page;
    page.kind = Element::Kind::PageNumber;
    page.rectMm = QRectF(width / 2, 1, width / 2, 5);
    page.text = QStringLiteral("Hal : ");
    page.font = kFont.sized(7);
    page.align = Align::Right;
    def.pageFooter.add(page);
    return report::Engine().layout(def, &rows);
}

}  // namespace

report::RenderedReport renderUnpostTicket(const db::Dataset& requests, bool finance,
                                          const QString& company, const QString& stamp) {
    // Only the current request is printed on the ticket.
    const report::TableSource rows = rowsOf(requests, true);
    report::ReportDef def;
    def.page = report::PageSetup::halfA4();
    const double width = def.page.printableWidthMm();
    def.title = titleBand(company, width);
    // ALASAN takes what is left after 22+34+28+34 = 118 mm, so it widens or narrows with the
    // half-A4 printable width.
    const ListCol cols[] = {{"NO_TIKET", "NO. TIKET", 22, false},
                            {"TGL_INSERT", "TANGGAL", 34, true},
                            {"OPR_INSERT", "OPERATOR", 28, false},
                            {"NO_NOTA", "NO. NOTA", 34, false},
                            {"ALASAN", "ALASAN", width - 118, false}};
    def.columnHeader.heightMm = 7;
    def.columnHeader.add(lineAt(0, 0.5, width));
    double x = 0;
    for (const ListCol& c : cols) {
        def.columnHeader.add(
            textAt(x, 1, c.width, 5, QString::fromLatin1(c.title), kFont.withBold()));
        def.detail.add(fieldAt(x, 0.5, c.width - 1, 5, QString::fromLatin1(c.field), kFont,
                               c.dateTime ? QStringLiteral("dd/mm/yyyy hh:nn") : QString()));
        x += c.width;
    }
    def.columnHeader.add(lineAt(0, 6.5, width));
    def.detail.heightMm = 6;
    // Signatures: (finance,) the department head and the requester.
    report::Band& sum = def.summary;
    sum.heightMm = 40;
    // The signature blocks share the width equally, two or three of them. Each call to signature
    // takes the next slot from col, so the finance block, when printed, sits leftmost and the
    // requester rightmost.
    const int columns = finance ? 3 : 2;
    const double colWidth = width / columns;
    int col = 0;
    const QString dots = QStringLiteral("( .................................. )");
    auto signature = [&](const QString& above, const QString& name, bool underline,
                         const QString& job) {
        const double cx = col * colWidth;
        sum.add(textAt(cx, 6, colWidth, 5, above, kFont, Align::Center));
        sum.add(textAt(cx, 24, colWidth, 5, name, kFont.withUnderline(underline), Align::Center));
        sum.add(textAt(cx, 29, colWidth, 5, job, kFont, Align::Center));
        ++col;
    };
    if (finance)
        signature(QString(), dots, false, QStringLiteral("Dept.Head F&A"));
    signature(QStringLiteral("Mengetahui,"), dots, false,
              QStringLiteral("Dept.Head / Sub.Dept.Head"));
    // The requester's name is OPR_INSERT of the printed row, underlined; with no row it is blank.
    signature(
        QStringLiteral("Dibuat,"),
        rows.rowCount() > 0 ? rows.value(0, QStringLiteral("OPR_INSERT")).toString() : QString(),
        true, QStringLiteral("User"));
    // The stamp sits at 35 mm, below the job titles at 29 mm and inside the 40 mm summary.
    sum.add(textAt(0, 35, width, 5, stamp, kFont.sized(7)));
    return report::Engine().layout(def, &rows);
}

report::RenderedReport renderUnpostList(const db::Dataset& requests, const QString& company,
                                        const QString& stamp) {
    // Every loaded row, in the dataset's current order.
    return renderListLike(rowsOf(requests, false), company, stamp);
}

report::RenderedReport renderUnpostMemo(const db::Dataset& requests, const QString& company,
                                        const QString& stamp) {
    // Same layout as the list, but with only the current row.
    return renderListLike(rowsOf(requests, true), company, stamp);
}

}  // namespace control
