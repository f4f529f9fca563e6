#pragma once

// Datasets and rules of the small master lists, without widgets: sub-locations and machines,
// divisions, transaction types, item kinds and colours.

#include <QObject>
#include <QString>

#include <optional>

#include "core/rightswindow.h"
#include "db/sqlfragment.h"
#include "report/engine.h"
#include "report/listreport.h"
#include "ui/gridcolumn.h"

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace documents {
class Prompter;
}

namespace master {

// Sub-locations, processes and machines of one station: the browse list and the one row of
// the input page, to which new rows are added.
class LokasiData : public core::RightsData {
    Q_OBJECT
public:
    LokasiData(db::Connection* connection, const QString& station, QObject* parent = nullptr);
    const QString& station() const { return station_; }
    // Input page shown: the station's row whose code is in the search box; an empty box takes
    // the browse row's code first and returns it.
    QString showInput(const QString& searchText);
    void showInput() override { showInput(QString()); }
    // "&Export": the browse list as shown in columns, to a ".XLK" spreadsheet the user names.
    // False when nothing was written.
    bool exportBrowse(const ui::GridColumns& columns, documents::Prompter& prompter) const;

    static QString saveDoneMessage();
    static QString saveFailedMessage();

private:
    QString station_;
};

// Divisions: the tree as the browse view lists it, and every division in one editable list.
class DivisiData : public core::RightsData {
    Q_OBJECT
public:
    explicit DivisiData(db::Connection* connection, QObject* parent = nullptr);
    // Input page shown: every division, ordered by code.
    void showInput() override;
};

// Transaction types: the list and the one type of the input page.
class TransaksiData : public core::RightsData {
    Q_OBJECT
public:
    explicit TransaksiData(db::Connection* connection, QObject* parent = nullptr);
    // Input page shown: the type whose code is in the search box; an empty box takes the
    // browse row's code first and returns it.
    QString showInput(const QString& searchText);
    void showInput() override { showInput(QString()); }
};

// Item kinds: the four stations' kinds, read only.
class JnsBarangData : public QObject {
    Q_OBJECT
public:
    explicit JnsBarangData(db::Connection* connection, QObject* parent = nullptr);
    db::Dataset* QMaster;
    void open();
    static QString deleteRefusal();
};

// Colours: one list, edited in place, filtered by a typed text and ordered by title clicks.
class WarnaData : public QObject {
    Q_OBJECT
public:
    explicit WarnaData(db::Connection* connection, QObject* parent = nullptr);
    db::Dataset* Qmaster;

    // Opens (or reopens) the list with the current condition and order.
    void open();
    // "Filte&r": fixed colours with the text in any column, ordered by leftColumn.
    void filter(const QString& text, const QString& leftColumn);
    // Title click: ascending at first, then each click flips the direction.
    void orderBy(const QString& column);
    // "&Simpan": stamps and saves the current row.
    void save(const QVariant& jam, const QString& user);
    // The first row from `from` on whose column begins with text, or -1 ("Otomatis").
    int locatePrefix(const QString& column, const QString& text) const;

    static QString saveFirstMessage();
    static QString filterBlockedMessage();
    static QString autoSearchMessage();
    static QString orderRefusal(const QString& column);

private:
    void reopen();
    db::SqlFragment condition_;
    QString pattern_;
    bool descending_ = false;
    bool ordered_ = false;
    db::SqlFragment order_;
};

// The LIKE pattern that finds text as typed anywhere in a value: % and _ and the escape
// character itself lose their special meaning.
QString containsPattern(const QString& text);

// The printed lists of the framed windows: their default columns and the lists. Empty columns
// print the defaults.
QList<report::ListColumn> lokasiListColumns();
QList<report::ListColumn> divisiListColumns();
QList<report::ListColumn> transaksiListColumns();
std::optional<report::RenderedReport> renderLokasiList(const db::Dataset& rows,
                                                       const QString& title,
                                                       const QString& printStamp,
                                                       QList<report::ListColumn> columns = {});
std::optional<report::RenderedReport> renderDivisiList(const db::Dataset& rows,
                                                       const QString& title,
                                                       const QString& printStamp,
                                                       QList<report::ListColumn> columns = {});
std::optional<report::RenderedReport> renderTransaksiList(const db::Dataset& rows,
                                                          const QString& title,
                                                          const QStringList& company,
                                                          const QString& printStamp,
                                                          QList<report::ListColumn> columns = {});

// "&Export" of the framed windows: the browse list as shown in columns, to a file the user
// names, proposed as the header text + " .html", titled with the header text; then the offer
// to look at it. False when nothing was written.
bool exportBrowseHtml(const db::Dataset& rows, const ui::GridColumns& columns,
                      const QString& headerText, documents::Prompter& prompter);

}  // namespace master
