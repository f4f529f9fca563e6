/*
 * Runs the year start and keeps the transaction lock date through two datasets on one connection,
 * with no widgets. The constructor sets up the read-only run log (QProses, newest first) and the
 * lock view (QKunci) with their fields, and openRuns and openLock reread them. run checks the year
 * text, asks for the keyword through a prompter, hands the known chosen groups to a server
 * function and reopens the log. The lock row goes through editLock, then saveLock or discardLock,
 * while lockPending tells a caller whether an edit or insert is still open. Every failed check
 * shown here throws db::CheckFailed with one of the static messages.
 */
#include "control/awaltahun.h"

#include "core/settings.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "documents/prompter.h"

namespace control {

namespace {

// Builds a data field whose name and label come from Latin-1 literals; the size defaults to 0 when
// the caller gives none.
db::FieldDef field(const char* name, const char* label, int size = 0) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromLatin1(label));
    f.size = size;
    return f;
}

}  // namespace

QString confirmationKeyword(const core::IniFile& installFile) {
    return installFile.readString(QStringLiteral("Kunci Transaksi"), QStringLiteral("KataKunci"),
                                  QStringLiteral("zutamf"));
}

void askKeyword(documents::Prompter& prompter, const QString& keyword) {
    const std::optional<QString> typed = prompter.askText(
        QStringLiteral("Input Required"), QStringLiteral("Masukan kata kunci:"), QString());
    // A cancelled box gives an empty optional, so cancelling and a wrong entry end in the same
    // CheckFailed; the comparison is exact and case-sensitive, with no trimming of what was typed.
    if (!typed || *typed != keyword)
        throw db::CheckFailed(ProsesAwalTahun::wrongKeywordMessage());
}

const std::vector<AwalTahunGroup>& awalTahunGroups() {
    // A function-local static, so the list is built once and the returned reference stays valid;
    // the form walks it in this order both to lay out its check boxes and to gather the ticked
    // names.
    static const std::vector<AwalTahunGroup> groups{
        {QStringLiteral("SOFTCONE0"), QStringLiteral("DP Softcone")},
        {QStringLiteral("SOFTCONE1"), QStringLiteral("HP Softcone")},
        {QStringLiteral("CELUP0"), QStringLiteral("DP Celup")},
        {QStringLiteral("CELUP1"), QStringLiteral("HP Celup")},
        {QStringLiteral("PENGERING0"), QStringLiteral("DP Pengering")},
        {QStringLiteral("PENGERING1"), QStringLiteral("HP Pengering")},
        {QStringLiteral("GW0"), QStringLiteral("Gudang Warna")},
    };
    return groups;
}

ProsesAwalTahun::ProsesAwalTahun(db::Connection* connection, QObject* parent)
    : QObject(parent),
      QProses(new db::Dataset(connection, this)),
      QKunci(new db::Dataset(connection, this)),
      connection_(connection) {
    QProses->setObjectName(QStringLiteral("QProses"));
    // The ordering puts the latest run at the top of any grid on this dataset.
    QProses->setSql(
        QStringLiteral("select * from ivarto_db3.proses_awal_tahun order by tgl_proses desc"));
    QProses->addField(field("TAHUN", "TAHUN"));
    // The group flags are one character wide, and their field names match the group names of
    // awalTahunGroups, so each log column lines up with a check box.
    QProses->addField(field("SOFTCONE0", "SOFT0", 1));
    QProses->addField(field("SOFTCONE1", "SOFT1", 1));
    QProses->addField(field("CELUP0", "CELUP0", 1));
    QProses->addField(field("CELUP1", "CELUP1", 1));
    QProses->addField(field("PENGERING0", "KERING0", 1));
    QProses->addField(field("PENGERING1", "KERING1", 1));
    QProses->addField(field("GW0", "GW0", 1));
    QProses->addField(field("USER_PROSES", "USER", 128));
    // addField returns a reference to the stored field, which is why the display pattern can be
    // set on the result directly.
    QProses->addField(field("TGL_PROSES", "TGL PROSES")).displayPattern =
        QStringLiteral("dd/mm/yyyy hh:nn:ss");
    QProses->addField(field("STATUS", "STATUS", 10));
    QProses->setReadOnly(true);

    QKunci->setObjectName(QStringLiteral("QKunci"));
    QKunci->setSql(
        QStringLiteral("select t.transaksi, t.buku, t.opr_update, t.tgl_update, t.ctid from "
                       "ivarto_db3.tutup_buku t"));
    // Writes go back to ivarto_db3.tutup_buku keyed by the row's CTID, which is why the select
    // carries t.ctid.
    QKunci->setUpdateTable(QStringLiteral("ivarto_db3.tutup_buku"), {QStringLiteral("CTID")});
    QKunci->addField(field("TRANSAKSI", "KUNCI TGL~TRANSAKSI")).displayPattern =
        QStringLiteral("dd/mm/yyyy");
    QKunci->addField(field("BUKU", "BUKU")).visible = false;
    // The log user and the log time are read-only, which leaves the lock date as the only visible
    // field that can be edited.
    QKunci->addField(field("OPR_UPDATE", "LOG USER", 30)).readOnly = true;
    QKunci->addField(field("TGL_UPDATE", "LOG TGL")).displayPattern =
        QStringLiteral("dd/mm/yyyy hh:nn:ss");
    QKunci->field(QStringLiteral("TGL_UPDATE")).readOnly = true;
    // Starts read-only; editLock lifts this for the span of one edit.
    QKunci->setReadOnly(true);
}

void ProsesAwalTahun::openRuns() {
    // Closing first makes a repeated call reread the table instead of keeping the old rows.
    QProses->close();
    QProses->open();
}

void ProsesAwalTahun::openLock() {
    QKunci->close();
    // Every reopen returns to read-only, so an edit has to be started again through editLock.
    QKunci->setReadOnly(true);
    QKunci->open();
}

std::vector<AwalTahunOutcome> ProsesAwalTahun::run(const QString& yearText,
                                                   const QStringList& groups,
                                                   documents::Prompter& prompter,
                                                   const QString& keyword) {
    const QString text = yearText.trimmed();
    if (text.isEmpty())
        throw db::CheckFailed(emptyYearMessage());
    // The empty check comes before the keyword prompt, so a blank year never asks for it; the
    // number and range checks come after, so a malformed year is refused only once the keyword is
    // right.
    askKeyword(prompter, keyword);
    bool ok = false;
    const int year = text.toInt(&ok);
    // Accepts 1900 to 9999 after trimming; for example '12a' fails toInt and '150' is below 1900,
    // and both are refused with the typed text in the message.
    if (!ok || year < 1900 || year > 9999)
        throw db::CheckFailed(badYearMessage(text));
    // Unknown names are dropped without a message and duplicates are kept as given; when nothing
    // known is ticked, an empty string is sent as the group list.
    QStringList known;
    for (const AwalTahunGroup& g : awalTahunGroups()) known << g.name;
    QStringList chosen;
    for (const QString& g : groups) {
        if (known.contains(g))
            chosen << g;
    }
    // The chosen names travel as one comma-joined text and are split back into an array on the
    // server, which also casts the year to integer; each returned row is one group's outcome.
    const db::Result r = connection_->exec(
        QStringLiteral("select grup, sukses, pesan from ivarto_db3.proses_awal_tahun_jalan("
                       ":ptahun::integer, string_to_array(:pgrup, ','))"),
        {{QStringLiteral("ptahun"), db::Param(QVariant(year), db::ParamType::Integer)},
         {QStringLiteral("pgrup"), db::Param(QVariant(chosen.join(QLatin1Char(','))))}});
    std::vector<AwalTahunOutcome> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({r.text(i, 0), r.text(i, 1) == QStringLiteral("t"), r.text(i, 2)});
    // Rereads the log so that the run the server just recorded appears.
    openRuns();
    return out;
}

void ProsesAwalTahun::editLock() {
    // Opens only when inactive, so a second call keeps the rows already read.
    if (!QKunci->isActive())
        openLock();
    QKunci->setReadOnly(false);
    // Edits the first row; with no rows currentRow stays negative and nothing enters edit, leaving
    // the dataset writable but lockPending false.
    QKunci->first();
    if (QKunci->currentRow() >= 0)
        QKunci->edit();
}

void ProsesAwalTahun::saveLock(documents::Prompter& prompter, const QString& keyword) {
    // The keyword is asked before anything is sent, so a wrong or cancelled entry throws and
    // leaves the edit pending; if checkBrowse throws in turn, refresh and the return to read-only
    // are skipped and the edit stays for another try.
    askKeyword(prompter, keyword);
    QKunci->checkBrowse();
    // Rereads so the row shows what the server now holds, log user and time included.
    QKunci->refresh();
    QKunci->setReadOnly(true);
}

void ProsesAwalTahun::discardLock() {
    // Only a pending edit or insert is cancelled; read-only is restored in every case.
    if (QKunci->state() == db::DatasetState::Edit || QKunci->state() == db::DatasetState::Insert)
        QKunci->cancel();
    QKunci->setReadOnly(true);
}

bool ProsesAwalTahun::lockPending() const {
    return QKunci->state() == db::DatasetState::Edit || QKunci->state() == db::DatasetState::Insert;
}

QString ProsesAwalTahun::emptyYearMessage() {
    return QStringLiteral("Tahun harus diisi!");
}

QString ProsesAwalTahun::wrongKeywordMessage() {
    return QStringLiteral("Kata kunci salah!!");
}

QString ProsesAwalTahun::badYearMessage(const QString& text) {
    return QStringLiteral("'%1' bukan tahun yang sah !").arg(text);
}

}  // namespace control
