/*
 * Runs one document window's entry work over four datasets: the header, which selects one document
 * by identity or by number; its lines, tied to the header's IBUKTI; a read-only totals query for
 * the footers; and the transaction-type row. It also keeps one pick list per line field that has
 * one. The constructor wires the datasets' events to handlers that fill defaults, refuse changes
 * to posted documents, check required fields and, on a posting save, post inside a transaction
 * that commits and reads back the number. Public commands run their work through guarded with the
 * prompter and return its bool. Any command that touches lines goes through enterLines, which
 * saves a header that is still being edited before any line can change. State goes out by signals;
 * setCodes and openTransaction must come before a new document, because both of them read code_.
 */
#include "documents/entrycontroller.h"

#include "db/result.h"

#include "core/dmfrm.h"
#include "db/error.h"
#include "format/number.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace documents {

namespace {

// The title and the label of the text prompt that filterPickList shows.
const QString kFilterTitle = QStringLiteral("Filter");
const QString kFilterLabel = QStringLiteral("Filter : ");

// A value is blank when it is invalid, null or only whitespace as text, so " " fails a
// required-field check while 0 passes because its text is "0".
bool isBlankValue(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// The workstation's date separator, taken from its short date format.
QChar dateSeparator(const QLocale& locale) {
    const QString fmt = locale.dateFormat(QLocale::ShortFormat);
    // The first character of the short format that is not a letter is the separator: "dd.MM.yy"
    // gives '.', and "M/d/yy" gives '/'.
    for (const QChar c : fmt) {
        if (!c.isLetter()) {
            return c;
        }
    }
    // A format made only of letters falls back to '/'.
    return QLatin1Char('/');
}

}  // namespace

// A missing or null field reads as an empty string, so a null ISPOST never equals "1" and counts
// as unposted.
QString textOf(const db::Dataset& dataset, const QString& field) {
    const QVariant v = dataset.value(field);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

double numberOf(const db::Dataset& dataset, const QString& field) {
    const QVariant v = dataset.value(field);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

EntryController::EntryController(const DocumentDefinition& definition, TDMFrm& dm,
                                 Prompter& prompter, QObject* parent)
    : QObject(parent), def_(definition), dm_(dm), prompter_(prompter) {
    // With no server connection every dataset gets a null connection and the shared lists below
    // are not opened, but every dataset is still configured.
    db::Connection* connection = dm_.OS->isConnected() ? &dm_.OS->connection() : nullptr;
    for (db::Dataset* ds : {&header_, &lines_, &totals_, &transaksi_}) {
        ds->setConnection(connection);
    }

    header_.setObjectName(QStringLiteral("QMaster"));
    // Only one parameter selects a row: reopen sets the other to 0 or to null, and since "no_nota
    // = null" is never true in SQL, reopen(42, "") finds by identity alone.
    header_.setSql(QStringLiteral("select a.* from %1 a where (a.ibukti=:myparam1) or "
                                  "(a.no_nota=:myparam2)")
                       .arg(def_.headerTable));
    // IBUKTI is the key of the header's updates and is tied to the definition's header sequence;
    // the lines below do the same with IBUKTI_DETAIL.
    header_.setUpdateTable(def_.headerTable, {QStringLiteral("IBUKTI")});
    header_.setKeySequence(QStringLiteral("IBUKTI"), def_.headerSequence);
    // LDIVISI shows the division name from dm_.QDivisi matched on KD_DIV, which is why QDivisi is
    // among the shared lists opened below.
    header_.addField(db::FieldDef::lookup(QStringLiteral("LDIVISI"), QStringLiteral("Divisi"),
                                          dm_.QDivisi, QStringLiteral("KD_DIV"),
                                          QStringLiteral("NAMA_DIVISI"), QStringLiteral("KD_DIV")));

    lines_.setObjectName(QStringLiteral("QDetail"));
    lines_.setSql(QStringLiteral("select a.* from %1 a where a.ibukti = cast(:ibukti as bigint)")
                      .arg(def_.lineTable));
    lines_.setUpdateTable(def_.lineTable, {QStringLiteral("IBUKTI_DETAIL")});
    lines_.setKeySequence(QStringLiteral("IBUKTI_DETAIL"), def_.lineSequence);
    // Binds the lines' :ibukti parameter to the header's IBUKTI, so the lines are always those of
    // the current header.
    lines_.setMaster(&header_, {{QStringLiteral("IBUKTI"), QStringLiteral("ibukti")}});
    for (const db::FieldDef& f : def_.lineFields) {
        lines_.addField(f);
    }

    totals_.setObjectName(QStringLiteral("QTotal"));
    // The totals SQL comes from the definition as it is; refreshFooters opens it only when it is
    // non-empty, with :ibukti set to the header's.
    totals_.setSql(def_.totalSql);
    totals_.setReadOnly(true);

    transaksi_.setObjectName(QStringLiteral("QTransaksi"));
    transaksi_.setSql(QStringLiteral(
        "select a.* from ivarto_db3.vtransaksi a where a.kd_transaksi=:kd_transaksi"));
    transaksi_.setReadOnly(true);

    // Each pick list either borrows the dataset its shared factory returns or owns one built from
    // its SQL and fields. pick->def points into def_, a member copy, so it lasts as long as the
    // controller.
    for (const PickListDef& p : def_.pickLists) {
        auto pick = std::make_unique<PickList>();
        pick->def = &p;
        if (p.shared) {
            pick->dataset = p.shared();
        } else {
            pick->owned = std::make_unique<db::Dataset>(connection);
            pick->owned->setObjectName(QStringLiteral("pick_") + p.field);
            pick->owned->setSql(p.sql);
            for (const db::FieldDef& f : p.fields) {
                pick->owned->addField(f);
            }
            pick->owned->setReadOnly(true);
            pick->owned->setPrepared(true);
            pick->dataset = pick->owned.get();
        }
        picks_.push_back(std::move(pick));
    }

    // Lookups of the header and lines read the shared lists.
    std::vector<db::Dataset*> shared{dm_.QDivisi, dm_.QWarna};
    for (const db::FieldDef& f : def_.lineFields) {
        if (f.kind == db::FieldKind::Lookup && f.lookupDataset) {
            shared.push_back(f.lookupDataset);
        }
    }
    for (db::Dataset* list : shared) {
        // Only closed lists are opened, and each open is guarded on its own, so one failing list
        // is reported without stopping the others or the constructor.
        if (connection && !list->isActive()) {
            guarded(prompter_, [list] { list->open(); });
        }
    }

    // The events are wired last, once every field and the master link exist.
    wireHeader();
    wireLines();
}

EntryController::~EntryController() {
    // The lines follow the header; unlink before either goes.
    lines_.setMaster(nullptr, {});
}

// code_ becomes KD_TRANSAKSI of new headers, the transaction and SOP key, and the number prefix
// findDocument checks, so it must be set before any of them.
void EntryController::setCodes(const QString& code, const QStringList& stations) {
    code_ = code;
    stations_ = stations;
}

// The transaction query is closed before its parameter changes, so a new code is read afresh.
void EntryController::openTransaction() {
    transaksi_.close();
    transaksi_.setParam(QStringLiteral("kd_transaksi"), code_);
    transaksi_.open();
}

// Precedence: the fixed title, then a non-empty title for the code, then "code. name" from the
// transaction row, else the bare code; with no row for the code the panel shows only the code.
QString EntryController::headerPanelText() const {
    if (!def_.panelTitle.isEmpty()) {
        return def_.panelTitle;
    }
    if (def_.panelTitleFor) {
        const QString title = def_.panelTitleFor(code_);
        if (!title.isEmpty()) {
            return title;
        }
    }
    if (!transaksi_.isActive() || transaksi_.isEmpty()) {
        return code_;
    }
    return textOf(transaksi_, QStringLiteral("KD_TRANSAKSI")) + QStringLiteral(". ") +
           textOf(transaksi_, QStringLiteral("NAMA_TRANSAKSI"));
}

// Queries the server on every call through the connection directly rather than a dataset, and
// gives an empty text when the code has no row.
QString EntryController::sopText() const {
    const db::Result r = dm_.OS->connection().exec(
        QStringLiteral("select sinopsis from ivarto_db3.vsop where kd_transaksi = :kd_transaksi"),
        {{QStringLiteral("kd_transaksi"), {code_}}});
    return r.rowCount() > 0 ? r.value(0, 0).toString() : QString();
}

// Without the right both datasets are read-only; the lines are not left writable under a locked
// header.
void EntryController::setInputRight(bool allowed) {
    header_.setReadOnly(!allowed);
    lines_.setReadOnly(!allowed);
}

// ---- events ------------------------------------------------------------------------------

void EntryController::wireHeader() {
    // The header events: appending asks before dropping an unposted document, edits and deletes of
    // a posted one are refused, and saves check and remember fields.
    header_.beforeInsert += [this](db::Dataset&) { headerBeforeInsert(); };
    header_.onNewRecord += [this](db::Dataset&) { headerNewRecord(); };
    header_.beforeEdit += [this](db::Dataset&) { refusePosted(); };
    header_.beforeDelete += [this](db::Dataset&) { refusePosted(); };
    header_.beforePost += [this](db::Dataset&) { headerBeforePost(); };
    header_.afterSave += [this](db::Dataset&) { headerAfterSave(); };
    header_.afterPost += [this](db::Dataset&) { headerAfterPost(); };
    // After a delete the date locks and the pages and footers are recomputed; a cancel recomputes
    // only the date and the pages.
    header_.afterDelete += [this](db::Dataset&) {
        setDateEditable(false);
        updatePages();
        refreshFooters();
    };
    header_.afterCancel += [this](db::Dataset&) {
        setDateEditable(false);
        updatePages();
    };
}

void EntryController::wireLines() {
    // A line cannot be inserted, edited or deleted without a current header (silently aborted) or
    // on a posted document (refused with a message).
    auto refuse = [this](db::Dataset&) {
        if (!hasHeader()) {
            throw db::Aborted();
        }
        refusePosted();
    };
    lines_.beforeInsert += refuse;
    lines_.beforeEdit += refuse;
    lines_.beforeDelete += refuse;
    lines_.onNewRecord += [this](db::Dataset&) { lineNewRecord(); };
    lines_.beforePost += [this](db::Dataset& line) {
        if (def_.checkLine) {
            def_.checkLine(line, *this);
        }
    };
    if (def_.lineChanged) {
        // lineChanged runs only while a line is being edited or inserted; inLineChange_ keeps
        // values the callback sets itself from running it again.
        connect(&lines_, &db::Dataset::rowChanged, this, [this] {
            const db::DatasetState state = lines_.state();
            if (!inLineChange_ &&
                (state == db::DatasetState::Edit || state == db::DatasetState::Insert)) {
                // Nothing thrown may leave a signal: a failure is shown like any other.
                inLineChange_ = true;
                guarded(prompter_, [this] { def_.lineChanged(lines_, *this); });
                inLineChange_ = false;
            }
        });
    }
    // The definition sees each field change of a line together with the field's name.
    lines_.onFieldChange([this](db::Dataset& line, const QString& field) {
        if (def_.lineFieldChanged) {
            def_.lineFieldChanged(line, field, *this);
        }
    });
    // A saved line changes the totals; a deleted one may also unlock the date if it was the last
    // line.
    lines_.afterPost += [this](db::Dataset&) { refreshFooters(); };
    lines_.afterDelete += [this](db::Dataset&) {
        refreshFooters();
        setDateEditable(dateFreeOfLines());
    };
    // A cancelled line only ever unlocks the date, never locks it.
    lines_.afterCancel += [this](db::Dataset&) {
        if (dateFreeOfLines()) {
            setDateEditable(true);
        }
    };
}

// True only when the definition allows it and the header exists, is unposted and has no lines: a
// new header with zero lines has an editable date, and one saved line locks it.
bool EntryController::dateFreeOfLines() const {
    return def_.dateEditableWithoutLines && hasHeader() && !isPosted() &&
           (!lines_.isActive() || lines_.isEmpty());
}

// CheckFailed carries a message to the user, unlike Aborted, which stays silent.
void EntryController::refusePosted() const {
    if (isPosted()) {
        throw db::CheckFailed(kPostedMessage);
    }
}

// Appending with an unposted document current asks first: yes cancels any pending line and deletes
// that header, no aborts the append. With no header or a posted one the append goes ahead without
// asking.
void EntryController::headerBeforeInsert() {
    if (!hasHeader() || isPosted()) {
        return;
    }
    if (!prompter_.askYesNo(kDropUnpostedQuestion)) {
        throw db::Aborted();
    }
    lines_.cancel();
    header_.remove();
}

// Defaults in order: the remembered shift and group, the code, the server time, ISPOST "0",
// signatures TTD1 to TTD4 from the transaction row, then the division, kind and status. The
// definition's headerDefaults runs last and so can override any of them.
void EntryController::headerNewRecord() {
    if (!lastShift_.isEmpty()) {
        header_.setValue(QStringLiteral("SHIFT"), lastShift_);
    }
    if (!lastGroup_.isEmpty()) {
        header_.setValue(QStringLiteral("GRUP"), lastGroup_);
    }
    header_.setValue(QStringLiteral("KD_TRANSAKSI"), code_);
    // The server clock, read now so the document is not dated at the last logon.
    dm_.QTime->close();
    dm_.QTime->open();
    header_.setValue(QStringLiteral("TGL"), dm_.QTime->value(QStringLiteral("JAM")));
    header_.setValue(QStringLiteral("ISPOST"), QStringLiteral("0"));
    if (transaksi_.isActive() && !transaksi_.isEmpty()) {
        for (const char* ttd : {"TTD1", "TTD2", "TTD3", "TTD4"}) {
            const QString name = QString::fromLatin1(ttd);
            header_.setValue(name, transaksi_.value(name));
        }
    }
    if (!def_.defaultDivision.isEmpty()) {
        header_.setValue(QStringLiteral("KD_DIV"), def_.defaultDivision);
    }
    if (def_.hasJenis && !def_.kindDefault.isEmpty()) {
        header_.setValue(def_.kindField, def_.kindDefault);
    }
    if (!def_.defaultStatus.isEmpty()) {
        header_.setValue(QStringLiteral("STATUS"), def_.defaultStatus);
    }
    if (def_.headerDefaults) {
        def_.headerDefaults(header_, *this);
    }
    setDateEditable(true);
}

void EntryController::headerBeforePost() {
    // Kept even when a check below refuses the save: the next document starts with them.
    lastShift_ = textOf(header_, QStringLiteral("SHIFT"));
    lastGroup_ = textOf(header_, QStringLiteral("GRUP"));
    lastDivision_ = textOf(header_, QStringLiteral("KD_DIV"));

    // The required fields are checked in the definition's order, and the first blank one throws,
    // so the user sees one message at a time.
    for (const auto& [field, message] : def_.requiredHeader) {
        if (isBlankValue(header_.value(field))) {
            throw db::CheckFailed(message);
        }
    }
}

// A save counts as posting when the header is being edited or inserted with ISPOST set to "1".
bool EntryController::postingSave() const {
    const db::DatasetState state = header_.state();
    return (state == db::DatasetState::Edit || state == db::DatasetState::Insert) &&
           textOf(header_, QStringLiteral("ISPOST")) == QLatin1String("1");
}

void EntryController::postHeader() {
    if (!postingSave()) {
        header_.post();
        return;
    }
    // The posting, the after-posting procedure and the number the server gives at the commit
    // are one transaction: either all are on disk or none is. It commits without waiting for
    // the disk, so the next clerk's number is not held up by this one's write; the read-back
    // after the commit waits for it instead (see headerAfterSave).
    db::Connection& connection = *header_.connection();
    db::Transaction transaction(connection);
    // Defers the constraint named after the header table plus "_nomor" to the commit, after the
    // number exists; in PostgreSQL "set local" lasts only for this transaction.
    connection.run(QStringLiteral("set constraints %1_nomor deferred; "
                                  "set local synchronous_commit = off")
                       .arg(def_.headerTable));
    // posting_ is how headerAfterSave knows a posting save is running; it points at a local
    // object, so it is cleared on the throwing path as well as the normal one.
    posting_ = &transaction;
    try {
        header_.post();
    } catch (...) {
        posting_ = nullptr;
        throw;
    }
    posting_ = nullptr;
}

// Does something only while postHeader has set posting_; a plain save ends here. afterPostingSql
// receives the header's NO_BUKTI as :no_po.
void EntryController::headerAfterSave() {
    if (!posting_) {
        return;
    }
    db::Connection& connection = *header_.connection();
    if (!def_.afterPostingSql.isEmpty()) {
        connection.run(def_.afterPostingSql,
                       {{"no_po", {header_.value(QStringLiteral("NO_BUKTI"))}}});
    }
    // The number is given at the commit and read back in the same round trip, so the series'
    // counter row is locked only while the transaction commits. The read-back returns only
    // when the posting is on disk: nothing is shown as posted that a crash could still take.
    connection.run(
        QStringLiteral("select set_config('kalimbo.dokumen', cast(:ibukti as text), false)"),
        {{"ibukti", {header_.value(QStringLiteral("IBUKTI")), db::ParamType::Integer}}});
    const QVariant number = posting_->commitThen(
        QStringLiteral("select h.no_nota from %1 h, ivarto_db3.pastikan_tersimpan() "
                       "where h.ibukti = cast(current_setting('kalimbo.dokumen') as bigint)")
            .arg(def_.headerTable));
    // The number the server gave goes into NO_NOTA so the window shows it.
    header_.setValue(QStringLiteral("NO_NOTA"), number);
}

// After any header save the pages are recomputed (a posted document brings back the browse page),
// the lines are opened if closed, and the totals are reread.
void EntryController::headerAfterPost() {
    updatePages();
    if (!lines_.isActive()) {
        lines_.open();
    }
    refreshFooters();
}

// New-line defaults in order: zeroed fields, the sub-location as locationCode() plus "-00000", the
// batch from the header date, then the definition's own; the date then locks.
void EntryController::lineNewRecord() {
    for (const QString& f : def_.zeroOnNewLine) {
        lines_.setValue(f, 0);
    }
    if (def_.lineSubLocation) {
        lines_.setValue(QStringLiteral("KD_SUB_LOKASI"), locationCode() + QStringLiteral("-00000"));
    }
    if (def_.batchFromDate) {
        const QDate d = header_.value(QStringLiteral("TGL")).toDateTime().date();
        const QChar sep = dateSeparator(QLocale());
        // Two-digit day, month and year joined by the workstation separator: with '.' the batch is
        // "dd.MM.yy", plus a trailing '.' when batchEndsWithSeparator is set.
        QString batch = d.toString(QStringLiteral("dd%1MM%1yy").arg(sep));
        if (def_.batchEndsWithSeparator) {
            batch += sep;
        }
        lines_.setValue(QStringLiteral("NO_BATCH"), batch);
    }
    if (def_.lineDefaults) {
        def_.lineDefaults(lines_, *this);
    }
    setDateEditable(false);
}

// ---- state -------------------------------------------------------------------------------

bool EntryController::hasHeader() const {
    // A header counts only when its query is open and a row is current.
    return header_.isActive() && header_.currentRow() >= 0;
}

bool EntryController::isPosted() const {
    // An edit was allowed only on an unposted row, so only a browsed row can be posted.
    return hasHeader() && header_.state() == db::DatasetState::Browse &&
           textOf(header_, QStringLiteral("ISPOST")) == QLatin1String("1");
}

// The browse page shows when there is no document or it is posted; pagesChanged is emitted only
// when that changes.
void EntryController::updatePages() {
    const bool visible = !hasHeader() || isPosted();
    if (visible != browseVisible_) {
        browseVisible_ = visible;
        emit pagesChanged(visible);
    }
}

// dateAlwaysEditable forces the date open whenever a header exists; the signal is emitted only on
// a change.
void EntryController::setDateEditable(bool editable) {
    editable = editable || (def_.dateAlwaysEditable && hasHeader());
    if (editable != dateEditable_) {
        dateEditable_ = editable;
        emit dateEditableChanged(editable);
    }
}

// Footers are keyed by the upper-cased field name. An unsaved header gives empty texts rather than
// zeros, and a saved one with no totals row shows 0 in each pattern.
void EntryController::refreshFooters() {
    footers_.clear();
    // Only a saved header has lines to total; a new one starts with empty footers.
    const bool saved = hasHeader() && header_.state() != db::DatasetState::Insert;
    totals_.close();
    if (!def_.totalSql.isEmpty() && saved) {
        totals_.setParam(QStringLiteral("ibukti"), header_.value(QStringLiteral("IBUKTI")),
                         db::ParamType::Integer);
        totals_.open();
    }
    for (const FooterDef& f : def_.lineFooters) {
        QString shown;
        if (saved) {
            const bool any = totals_.isActive() && !totals_.isEmpty();
            shown =
                format::formatNumber(any ? totals_.value(0, f.total).toDouble() : 0.0, f.pattern);
        }
        footers_.insert(f.field.toUpper(), shown);
    }
    emit footersChanged();
}

// ---- showing and finding ------------------------------------------------------------------

void EntryController::reopen(const QVariant& ibukti, const QString& noNota) {
    lines_.cancel();
    header_.cancel();
    header_.close();
    header_.setParam(QStringLiteral("myparam1"), ibukti.isValid() ? ibukti.toLongLong() : 0,
                     db::ParamType::Integer);
    header_.setParam(QStringLiteral("myparam2"), noNota.isEmpty() ? QVariant() : QVariant(noNota));
    header_.open();
    lines_.close();
    lines_.open();
    refreshFooters();
    updatePages();
    setDateEditable(dateFreeOfLines());
    emit documentShown();
}

// searchText_ changes only when the reopen succeeded, and holds the number if one was given, else
// the identity.
void EntryController::showDocument(const QVariant& ibukti, const QString& noNota) {
    guarded(prompter_, [&] {
        reopen(ibukti, noNota);
        searchText_ = noNota.isEmpty() ? ibukti.toString() : noNota;
    });
}

// Without findByIdentity only numbers are accepted: with code "ABC", "ABX-1" is refused at once
// and "ABC-1" is looked up. A lookup that succeeds but finds nothing warns and returns false.
bool EntryController::findDocument(const QString& text) {
    if (def_.findByIdentity) {
        return findByNumberOrIdentity(text.trimmed());
    }
    // Numbers begin with the transaction code, so another code cannot be this window's.
    if (text.left(3) != code_) {
        prompter_.inform(kWrongCode);
        return false;
    }
    const bool shown = guarded(prompter_, [&] { reopen(0, text); });
    if (shown && !hasHeader()) {
        prompter_.warn(kNotFound.arg(text));
        return false;
    }
    return shown;
}

// "123" parses as identity 123 with no number; "ABC-1" does not parse and is searched as a number.
// A document of another code is dropped by reopening empty.
bool EntryController::findByNumberOrIdentity(const QString& text) {
    // A number holds its code and a "-", an identity only digits: an unposted document, which
    // has no number yet, is found by the "NO REG" its window showed.
    bool identity = false;
    const qlonglong id = text.toLongLong(&identity);
    bool found = false;
    const bool shown = guarded(prompter_, [&] {
        reopen(identity ? id : 0, identity ? QString() : text);
        // Another window's document is not this window's to change.
        found = hasHeader() && textOf(header_, QStringLiteral("KD_TRANSAKSI")) == code_;
        if (!found && hasHeader()) {
            reopen(0, QString());
        }
    });
    if (shown && !found) {
        prompter_.warn(kNotFound.arg(text));
        return false;
    }
    if (found) {
        searchText_ = text;
    }
    return shown;
}

// ---- commands ----------------------------------------------------------------------------

bool EntryController::newDocument() {
    // Opens an empty header first if none is open, so the state check below has a dataset to read.
    return guarded(prompter_, [&] {
        if (!header_.isActive()) {
            reopen(0, QString());
        }
        const db::DatasetState state = header_.state();
        if (state == db::DatasetState::Insert || state == db::DatasetState::Edit) {
            // The question is the same whether the header was saved or not.
            if (!prompter_.askYesNo(kDropUnpostedQuestion)) {
                throw db::Aborted();
            }
            lines_.cancel();
            header_.cancel();
            // A header in Edit was saved before, so after the cancel it is also deleted from the
            // server; one in Insert only needed cancelling.
            if (state == db::DatasetState::Edit) {
                header_.remove();
            }
        }
        // Lists kept for a whole document close before the append; lists read once per document
        // close after it, so each is reread for the new one.
        for (auto& p : picks_) {
            if (p->def->keepUntilNewDocument) {
                p->dataset->close();
            }
        }
        header_.append();
        for (auto& p : picks_) {
            if (p->def->reading == PickListDef::Reading::OncePerDocument) {
                p->dataset->close();
            }
        }
        if (!lines_.isActive()) {
            lines_.open();
        }
        searchText_.clear();
        refreshFooters();
    });
}

// A pending line is posted first, so the header save (possibly a posting) covers every line.
bool EntryController::save() {
    return guarded(prompter_, [&] {
        if (lines_.state() == db::DatasetState::Edit ||
            lines_.state() == db::DatasetState::Insert) {
            lines_.post();
        }
        postHeader();
    });
}

// Cancels one level: a pending line if there is one, otherwise the header.
void EntryController::cancel() {
    guarded(prompter_, [&] {
        if (lines_.state() == db::DatasetState::Edit ||
            lines_.state() == db::DatasetState::Insert) {
            lines_.cancel();
        } else {
            header_.cancel();
        }
    });
}

// Without a current header the change is aborted silently.
bool EntryController::setHeaderValue(const QString& field, const QVariant& value) {
    return guarded(prompter_, [&] {
        if (!hasHeader()) {
            throw db::Aborted();
        }
        header_.setValue(field, value);
    });
}

// A header in Browse needs nothing. One being edited is saved first, because lines need its
// IBUKTI; if that fails, kMasterProblem follows the error's own message and the line change is
// refused.
bool EntryController::enterLines() {
    if (header_.state() != db::DatasetState::Edit && header_.state() != db::DatasetState::Insert) {
        return true;
    }
    if (guarded(prompter_, [&] { postHeader(); })) {
        return true;
    }
    prompter_.inform(kMasterProblem);
    return false;
}

bool EntryController::newLine() {
    if (!enterLines()) {
        return false;
    }
    return guarded(prompter_, [&] {
        if (!lines_.isActive()) {
            lines_.open();
        }
        lines_.append();
    });
}

// While the lines are empty and browsing, the first value typed starts a new line.
bool EntryController::setLineValue(const QString& field, const QVariant& value) {
    if (!enterLines()) {
        return false;
    }
    return guarded(prompter_, [&] {
        if (lines_.state() == db::DatasetState::Browse && lines_.isEmpty()) {
            lines_.append();
        }
        lines_.setValue(field, value);
    });
}

bool EntryController::saveLine() {
    return guarded(prompter_, [&] { lines_.post(); });
}

// An unsaved new line is just cancelled; a saved one is removed, which beforeDelete still refuses
// on a posted document.
bool EntryController::deleteLine() {
    return guarded(prompter_, [&] {
        if (lines_.state() == db::DatasetState::Insert) {
            lines_.cancel();
            return;
        }
        lines_.remove();
    });
}

// Closes freely with no header or a posted one not being edited. Otherwise it asks; on OK an
// inserted header is cancelled and a saved unposted one is deleted. A failure there returns false
// and keeps the window open.
bool EntryController::mayClose() {
    const bool editing =
        header_.state() == db::DatasetState::Edit || header_.state() == db::DatasetState::Insert;
    if (!header_.isActive() || !(editing || (hasHeader() && !isPosted()))) {
        return true;
    }
    if (!prompter_.askOkCancel(kUnsavedCloseQuestion)) {
        return false;
    }
    return guarded(prompter_, [&] {
        lines_.cancel();
        const bool inserted = header_.state() == db::DatasetState::Insert;
        header_.cancel();
        if (!inserted && hasHeader()) {
            header_.remove();
        }
    });
}

// ---- pick lists --------------------------------------------------------------------------

EntryController::PickList* EntryController::findPick(const QString& field) {
    // Field names match case-insensitively and the first match wins.
    for (auto& p : picks_) {
        if (p->def->field.compare(field, Qt::CaseInsensitive) == 0) {
            return p.get();
        }
    }
    return nullptr;
}

const EntryController::PickList* EntryController::findPick(const QString& field) const {
    // The const overload reuses the search, which changes nothing.
    return const_cast<EntryController*>(this)->findPick(field);
}

db::Dataset* EntryController::pickList(const QString& field) const {
    const PickList* p = findPick(field);
    return p ? p->dataset : nullptr;
}

void EntryController::openPick(PickList& pick) {
    openPick(pick, itemFilter_);
}

// A kept list that is already open is left as it is, filter included; any other list is closed,
// prepared by the definition, given :pfilter if it has a filter button, and reopened.
void EntryController::openPick(PickList& pick, const QString& filter) {
    db::Dataset& list = *pick.dataset;
    if (pick.def->keepUntilNewDocument && list.isActive()) {
        return;
    }
    list.close();
    if (pick.def->prepare) {
        pick.def->prepare(list, *this);
    }
    if (pick.def->filterButton) {
        list.setParam(QStringLiteral("pfilter"), filter);
    }
    list.open();
}

bool EntryController::enterPickList(const QString& field) {
    PickList* pick = findPick(field);
    if (!pick) {
        return false;
    }
    return guarded(prompter_, [&] {
        // Lists read at every entry are reread each time; the others only when closed.
        if (pick->def->reading == PickListDef::Reading::EveryEntry || !pick->dataset->isActive()) {
            openPick(*pick);
        }
    });
}

bool EntryController::refreshPickList(const QString& field) {
    PickList* pick = findPick(field);
    if (!pick) {
        return false;
    }
    return guarded(prompter_, [&] {
        // Closing first means even a kept list is reread.
        pick->dataset->close();
        openPick(*pick);
    });
}

bool EntryController::filterPickList(const QString& field) {
    PickList* pick = findPick(field);
    if (!pick || !pick->def->filterButton) {
        return false;
    }
    // A cancelled prompt returns false and keeps the old filter; an accepted text stays in
    // itemFilter_ for every later openPick.
    const std::optional<QString> text = prompter_.askText(kFilterTitle, kFilterLabel, itemFilter_);
    if (!text) {
        return false;
    }
    itemFilter_ = *text;
    return guarded(prompter_, [&] { openPick(*pick); });
}

// Moves the list to the row, starts a line if there is none, writes the key and each copied field,
// then calls the definition's chosen hook.
void EntryController::applyPick(PickList& pick, int row) {
    const db::Dataset& list = *pick.dataset;
    pick.dataset->setCurrentRow(row);
    if (lines_.state() == db::DatasetState::Browse && lines_.isEmpty()) {
        lines_.append();
    }
    lines_.setValue(pick.def->field, list.value(row, pick.def->keyField));
    for (const auto& [lineField, listField] : pick.def->copies) {
        lines_.setValue(lineField, list.value(row, listField));
    }
    if (pick.def->chosen) {
        pick.def->chosen(list, *this);
    }
}

bool EntryController::choosePick(const QString& field, int row) {
    PickList* pick = findPick(field);
    // The row is checked against the open list before anything is saved: row 5 of a 5-row list is
    // refused.
    if (!pick || row < 0 || !pick->dataset->isActive() || row >= pick->dataset->rowCount()) {
        return false;
    }
    if (!enterLines()) {
        return false;
    }
    return guarded(prompter_, [&] { applyPick(*pick, row); });
}

// With no pick list for the field, or an empty code, the text goes in as typed (empty as null)
// through setLineValue.
bool EntryController::typePickCode(const QString& field, const QString& code) {
    PickList* pick = findPick(field);
    const QString typed = code.trimmed();
    if (!pick || typed.isEmpty()) {
        return setLineValue(field, typed.isEmpty() ? QVariant() : QVariant(typed));
    }
    if (!enterLines()) {
        return false;
    }
    return guarded(prompter_, [&] {
        if (pick->def->reading == PickListDef::Reading::EveryEntry || !pick->dataset->isActive()) {
            openPick(*pick);
        }
        const db::Dataset& list = *pick->dataset;
        auto rowOf = [&] {
            for (int r = 0; r < list.rowCount(); ++r) {
                // Codes match case-insensitively, so "ab1" finds "AB1".
                if (list.value(r, pick->def->keyField)
                        .toString()
                        .compare(typed, Qt::CaseInsensitive) == 0) {
                    return r;
                }
            }
            return -1;
        };
        int row = rowOf();
        // A filtered list (the recipes show nothing before a filter) still knows every code:
        // look the typed one up with itself as the filter. Only lists read at every entry, so
        // that a list kept open is never left narrowed.
        if (row < 0 && pick->def->filterButton && !pick->def->keepUntilNewDocument &&
            pick->def->reading == PickListDef::Reading::EveryEntry) {
            openPick(*pick, typed);
            row = rowOf();
        }
        if (row >= 0) {
            applyPick(*pick, row);
            return;
        }
        // Only freeText lists accept a code that is not in the list; the others refuse it with a
        // message naming it.
        if (!pick->def->freeText) {
            throw db::CheckFailed(kNotInList.arg(typed));
        }
        if (lines_.state() == db::DatasetState::Browse && lines_.isEmpty()) {
            lines_.append();
        }
        lines_.setValue(pick->def->field, typed);
    });
}

}  // namespace documents
