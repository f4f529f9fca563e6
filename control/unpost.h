#pragma once

// The unpost road without widgets: requests filed by anyone and executed by an approver (the
// server carries them out), and the direct unpost with its log.

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "db/sqlfragment.h"
#include "report/engine.h"

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace control {

// Kinds of document a request names, as the kind box lists them.
QStringList unpostKinds();

// The period pickers' refusal of an end before the start.
QString periodRefusal();

// The requests of a period, for filing ("Permintaan Unpost") or executing ("Eksekusi Unpost").
class UnpostRequests : public QObject {
    Q_OBJECT
public:
    enum class Mode { Request, Execute };
    UnpostRequests(db::Connection* connection, Mode mode, QObject* parent = nullptr);

    db::Dataset* QMaster;
    Mode mode() const { return mode_; }

    // "Filter": the requests filed in the period (of the kind, when filing) with the text in
    // any stored column; newest ticket first the first time, then by leftColumn.
    void filter(const QDate& start, const QDate& end, const QString& kind, const QString& text,
                const QString& leftColumn);
    // Title click: ascending at first, each further click flips; calculated columns refused.
    void orderBy(const QString& column);
    // The first row whose column begins with text, or -1 ("Otomatis").
    int locatePrefix(const QString& column, const QString& text) const;

    // "Add": files a request for the number with the reason; the server stamps it BARU.
    void add(const QString& kind, const QString& noNota, const QString& reason,
             const QString& user);
    // Checks before the record dialog of an execution: the list open, the request not done.
    void checkExecutable() const;
    // Stores the approver's message as OK; the server unposts the document and sets SUKSES.
    // Returns the server's reason when the document could not be unposted.
    std::optional<QString> execute(const QString& message, const QString& user);

    static QString notActiveMessage();
    static QString doneMessage();
    static QString editRefusal();
    static QString insertRefusal();
    static QString autoSearchMessage();
    static QString orderRefusal(const QString& column);

private:
    void reopen();
    QStringList storedColumns() const;

    Mode mode_;
    db::SqlFragment condition_;
    db::SqlFragment order_;
    QString orderColumn_;
    bool descending_ = false;
    bool filtered_ = false;
};

// The direct unpost ("Unpost Nota") and its log.
class UnpostNota : public QObject {
    Q_OBJECT
public:
    explicit UnpostNota(db::Connection* connection, QObject* parent = nullptr);

    db::Dataset* QLog;
    void open();
    // Logs and unposts the trimmed number in one transaction; returns the success message.
    QString unpost(const QString& noNota, const QString& reason);

    static QString emptyNumberMessage();
    static QString successMessage(const QString& noNota);

private:
    db::Connection* connection_;
};

// Prints: the ticket form of one request, the list of the shown requests and the memo of the
// current request. company is the name from the company record; stamp the printed-by text.
report::RenderedReport renderUnpostTicket(const db::Dataset& requests, bool finance,
                                          const QString& company, const QString& stamp);
report::RenderedReport renderUnpostList(const db::Dataset& requests, const QString& company,
                                        const QString& stamp);
report::RenderedReport renderUnpostMemo(const db::Dataset& requests, const QString& company,
                                        const QString& stamp);

}  // namespace control
