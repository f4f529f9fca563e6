#pragma once

#include "db/dataset.h"
#include "documents/documentdefinition.h"
#include "documents/prompter.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class TDMFrm;

namespace documents {

inline const QString kPostedMessage = QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");
inline const QString kDropUnpostedQuestion = QStringLiteral("Data belum di-POSTING, batalkan ?");
inline const QString kUnsavedCloseQuestion =
    QStringLiteral("Data belum di POSTING/ Disimpan akan terhapus !");
inline const QString kMasterProblem = QStringLiteral("Maaf, ada masalah di pengisian MASTER !");
inline const QString kWrongCode = QStringLiteral("Kode transaksi tidak sesuai");
// %1: the number searched for.
inline const QString kNotFound = QStringLiteral("Nota %1 tidak ditemukan !");
// %1: the code typed into a pick-list cell.
inline const QString kNotInList = QStringLiteral("Kode %1 tidak ada di daftar !");

// The entry page of a document window without its widgets: header and lines, their defaults,
// checks, numbering, posting rules, footers and pick lists. Commands return whether they
// completed; their messages went through the prompter.
class EntryController : public QObject {
    Q_OBJECT
public:
    EntryController(const DocumentDefinition& definition, TDMFrm& dm, Prompter& prompter,
                    QObject* parent = nullptr);
    ~EntryController() override;

    const DocumentDefinition& definition() const { return def_; }
    TDMFrm& dm() const { return dm_; }
    Prompter& prompter() const { return prompter_; }
    void inform(const QString& message) { prompter_.inform(message); }

    db::Dataset& header() { return header_; }
    db::Dataset& lines() { return lines_; }
    db::Dataset& totals() { return totals_; }
    db::Dataset& transaksi() { return transaksi_; }

    // Opener arguments: the transaction code and the station codes.
    void setCodes(const QString& code, const QStringList& stations);
    QString code() const { return code_; }
    QString station(int index) const { return stations_.value(index); }
    QString locationCode() const { return station(def_.locationStation); }
    // Opens the transaction type; the header panel text follows.
    void openTransaction();
    QString headerPanelText() const;
    // The working instructions of the window's code, read afresh (rich text).
    QString sopText() const;
    // Without the input right the header and lines are read-only.
    void setInputRight(bool allowed);

    // Showing and finding.
    void showDocument(const QVariant& ibukti, const QString& noNota);
    bool findDocument(const QString& text);
    QString searchText() const { return searchText_; }

    // Commands of the page.
    bool newDocument();
    bool save();
    void cancel();
    bool setHeaderValue(const QString& field, const QVariant& value);
    bool enterLines();
    bool newLine();
    bool setLineValue(const QString& field, const QVariant& value);
    bool saveLine();
    bool deleteLine();
    // The unsaved-close rule: true when the window may close (after dropping the document).
    bool mayClose();

    bool hasHeader() const;
    bool isPosted() const;
    bool browsePagesVisible() const { return browseVisible_; }
    bool dateEditable() const { return dateEditable_; }
    QString lastShift() const { return lastShift_; }
    QString lastGroup() const { return lastGroup_; }
    QString lastDivision() const { return lastDivision_; }

    // Line footers, recomputed from the server.
    void refreshFooters();
    QString lineFooter(const QString& field) const { return footers_.value(field.toUpper()); }

    // Pick lists by the line field they edit.
    db::Dataset* pickList(const QString& field) const;
    bool enterPickList(const QString& field);
    bool choosePick(const QString& field, int row);
    // A code typed into a pick-list cell: the list's row with that key is chosen as if picked;
    // a code the list does not hold is refused (kNotInList) and the cell keeps its value. An
    // empty text clears the cell.
    bool typePickCode(const QString& field, const QString& code);
    bool filterPickList(const QString& field);
    // "&Refresh" of a list: reads it again with its last filter.
    bool refreshPickList(const QString& field);

    // Memory of the window (the yarn group of the last machine, ...).
    QVariant memory(const QString& key) const { return memory_.value(key); }
    void remember(const QString& key, const QVariant& value) { memory_.insert(key, value); }

signals:
    void footersChanged();
    void pagesChanged(bool browseVisible);
    void dateEditableChanged(bool editable);
    void documentShown();

private:
    struct PickList {
        const PickListDef* def = nullptr;
        db::Dataset* dataset = nullptr;  // shared or owned
        std::unique_ptr<db::Dataset> owned;
    };

    void wireHeader();
    void wireLines();
    void refusePosted() const;
    void headerBeforeInsert();
    void headerNewRecord();
    void headerBeforePost();
    void headerAfterSave();
    void headerAfterPost();
    // True when the header's save posts it.
    bool postingSave() const;
    // Saves the header; a posting save runs in one transaction with its after-posting work.
    void postHeader();
    void lineNewRecord();
    void updatePages();
    void setDateEditable(bool editable);
    // The date may change because the unposted document has no line (dateEditableWithoutLines).
    bool dateFreeOfLines() const;
    bool findByNumberOrIdentity(const QString& text);
    void reopen(const QVariant& ibukti, const QString& noNota);
    PickList* findPick(const QString& field);
    const PickList* findPick(const QString& field) const;
    // Reads a list (unless kept open) with the window's filter, or with the given one.
    void openPick(PickList& pick);
    void openPick(PickList& pick, const QString& filter);
    void applyPick(PickList& pick, int row);

    const DocumentDefinition& def_;
    TDMFrm& dm_;
    Prompter& prompter_;
    db::Dataset header_;
    db::Dataset lines_;
    db::Dataset totals_;
    db::Dataset transaksi_;
    std::vector<std::unique_ptr<PickList>> picks_;

    QString code_;
    QStringList stations_;
    QString searchText_;
    QString lastShift_, lastGroup_, lastDivision_;
    QString itemFilter_;
    QHash<QString, QString> footers_;
    QHash<QString, QVariant> memory_;
    db::Transaction* posting_ = nullptr;  // the posting save's transaction, while it runs
    bool inLineChange_ = false;           // a lineChanged handler is running
    bool browseVisible_ = true;
    bool dateEditable_ = false;
};

// Text of a header or line value ("" for null).
QString textOf(const db::Dataset& dataset, const QString& field);
double numberOf(const db::Dataset& dataset, const QString& field);

}  // namespace documents
