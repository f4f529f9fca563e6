#pragma once

// The items of one station, without widgets: the browse list, the item of the input page with
// its components, the classification pick lists, the code of a new item, the description and
// ratio rules, and the printed list, labels and item sheet.

#include <QString>

#include <functional>
#include <optional>

#include "core/rightswindow.h"
#include "report/engine.h"
#include "report/listreport.h"

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace master {

class ItemData : public core::RightsData {
    Q_OBJECT
public:
    // Asked for the code of a new item with the proposal filled in; nullopt is Cancel.
    using AskCode = std::function<std::optional<QString>(const QString& proposal)>;

    ItemData(db::Connection* connection, const QString& station, QObject* parent = nullptr);

    db::Dataset* QKelompok;     // groups of the station
    db::Dataset* QSubKelompok;  // subgroups of the current group
    db::Dataset* QMerk;         // brands
    db::Dataset* QSatuan;       // units
    db::Dataset* QItem;         // the station's items, the components' pick list

    const QString& station() const { return station_; }
    // Yarn items of the softcone station have a second ratio row ("isi/Spring").
    bool hasSecondRatio() const { return station_ == QStringLiteral("10"); }

    // The names beside the pick lists; group, subgroup and brand carry a trailing blank.
    struct Labels {
        QString kelompok, subKelompok, merk, satuan;
    };
    const Labels& labels() const { return labels_; }
    // The subgroup box: not bound to the item, it reaches KD_SUB_KEL at the save.
    const QString& subKelompokText() const { return subKel_; }
    void setSubKelompokText(const QString& code) { subKel_ = code; }

    // Input page shown: the item whose code is in the search box; an empty box takes the
    // browse row's code (and its names) first and returns it.
    QString showInput(const QString& searchText);
    void showInput() override { showInput(QString()); }

    // The code proposed for the next new item of the station.
    QString proposeCode() const;
    // Asked at the first save of a new item; Cancel abandons the save silently.
    void setAskCode(AskCode ask) { askCode_ = std::move(ask); }

    // Choices in the pick lists: the chosen row of the list's dataset.
    void chooseKelompok(int row);
    void chooseSubKelompok(int row);
    void chooseMerk(int row);
    void chooseSatuan(int row);
    void reopenSubKelompok();

    bool recipeEnabled() const;
    // "Cetak dg. Barcode" off: the numbered list; on: the two-column labels. Both of the
    // browse rows; nothing when there are none.
    std::optional<report::RenderedReport> renderList(
        const QString& title, const QString& printStamp,
        const QList<report::ListColumn>& columns) const;
    std::optional<report::RenderedReport> renderLabels(const QString& title,
                                                       const QString& printStamp) const;
    // The item sheet of the input page: one band per shown item with its code in Code 39.
    std::optional<report::RenderedReport> renderSheet(const QString& title,
                                                      const QString& printStamp) const;

    // Group, subgroup, brand, name and unit, separated by single blanks.
    static QString description(const Labels& labels, const QString& name);
    // RASIO2 after RASIO changed: nothing for yarn (group "10"), else the same ratio.
    static QVariant secondRatio(const QString& kdKel, const QVariant& rasio);

private:
    void rebuildDescription();
    void watchEdits();

    db::Dataset* QKomponen;  // names and units of the shown item's components
    QString station_;
    Labels labels_;
    QString subKel_;
    AskCode askCode_;
    QString proposal_;  // the code last proposed to this window
    QVariant lastRasio_;
    QVariant lastNama_;
};

// The columns of the printed item list.
QList<report::ListColumn> itemListColumns();

}  // namespace master
