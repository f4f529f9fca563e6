#pragma once

// "Kunci Transaksi" without widgets: the year-start runs with their log, and the lock date.

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace core {
class IniFile;
}

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace documents {
class Prompter;
}

namespace control {

// The keyword that confirms a year start or a lock-date change: a setting of the installation
// (section "Kunci Transaksi", key "KataKunci" of the installation file), "zutamf" unless set.
// It guards against a slip of the hand, not against anyone: the server checks the rights.
QString confirmationKeyword(const core::IniFile& installFile);
// Asks for the keyword; throws CheckFailed ("Kata kunci salah!!") when it differs or the box
// is cancelled.
void askKeyword(documents::Prompter& prompter, const QString& keyword);

// The groups of balances in the order they run and are logged, with their check-box captions.
struct AwalTahunGroup {
    QString name;     // 'SOFTCONE0', ... as the server and the log name them
    QString caption;  // "DP Softcone", ...
};
const std::vector<AwalTahunGroup>& awalTahunGroups();

struct AwalTahunOutcome {
    QString group;
    bool success = false;
    QString message;  // the server's reason of a failure
};

class ProsesAwalTahun : public QObject {
    Q_OBJECT
public:
    explicit ProsesAwalTahun(db::Connection* connection, QObject* parent = nullptr);

    // The runs, newest first; the lock row.
    db::Dataset* QProses;
    db::Dataset* QKunci;

    void openRuns();
    void openLock();

    // "Proses": checks the year, asks the keyword, runs the chosen groups on the server (each
    // replacing its balances of the year or keeping them when it fails) and logs the run.
    std::vector<AwalTahunOutcome> run(const QString& yearText, const QStringList& groups,
                                      documents::Prompter& prompter, const QString& keyword);

    // "Editing": the lock row in edit. "Simpan": asks the keyword, then sends the edit; a
    // refusal keeps it pending. "Cari": the row as the server has it.
    void editLock();
    void saveLock(documents::Prompter& prompter, const QString& keyword);
    void discardLock();
    bool lockPending() const;

    static QString emptyYearMessage();
    static QString wrongKeywordMessage();
    static QString badYearMessage(const QString& text);

private:
    db::Connection* connection_;
};

}  // namespace control
