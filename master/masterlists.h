#pragma once

// Datasets and rules of the small master lists, without widgets: divisions, transaction
// types, item kinds and colours.

#include <QObject>
#include <QString>

#include <optional>

#include "core/rightswindow.h"
#include "db/sqlfragment.h"
#include "report/engine.h"

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace master {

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

// The printed lists of the two framed windows.
std::optional<report::RenderedReport> renderDivisiList(const db::Dataset& rows,
                                                       const QString& title,
                                                       const QString& printStamp);
std::optional<report::RenderedReport> renderTransaksiList(const db::Dataset& rows,
                                                          const QString& title,
                                                          const QStringList& company,
                                                          const QString& printStamp);

}  // namespace master
