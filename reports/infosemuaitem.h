#pragma once

// "Info Semua Item": every station's code of a yarn, the purchasing codes, and the grouping of
// warehouse yarn items under group items (the one list edited here).

#include <QObject>
#include <QWidget>

#include <memory>

#include "documents/prompter.h"

class QTabWidget;

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace ui {
class DataGrid;
}

namespace reports {

class InfoSemuaItem : public QObject {
    Q_OBJECT
public:
    // itemNames: the item list the grouping's names are looked up in (the session module's).
    InfoSemuaItem(db::Connection* connection, db::Dataset* itemNames, QObject* parent = nullptr);

    db::Dataset* QItemProduksi;  // "Item KALIMBO"
    db::Dataset* QKonversi;      // "Konversi Item"
    db::Dataset* QKelompok;      // grouping table, editable
    db::Dataset* QHasil;         // grouping result
    db::Dataset* QRekap;         // group summary
    db::Dataset* QItem30;        // pick list of warehouse yarn items
    db::Dataset* QItemBenang;    // pick list of group items

    void openFirstTabs();
    void openGrouping();
    void openSummary();
    // Title click: the grid's own list ordered by the clicked column (a known column only).
    void orderBy(db::Dataset* list, const QString& column);

    static QString deleteRefusal();

private:
    db::Dataset* itemNames_;
};

class TInfoSemuaItemFrm : public QWidget {
    Q_OBJECT
public:
    explicit TInfoSemuaItemFrm(QWidget* parent = nullptr);
    InfoSemuaItem* data() const { return data_; }
    QTabWidget* tabs() const { return tabs_; }
    ui::DataGrid* groupingGrid() const { return gridKelompok_; }
    void setPrompter(documents::Prompter* prompter);

    void BtnTambahClick();
    void BtnSimpanClick();
    void BtnBatalClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool run(const std::function<void()>& command);
    void pageShown(int index);
    void wirePickList(const QString& field, db::Dataset* list);

    InfoSemuaItem* data_;
    QTabWidget* tabs_;
    ui::DataGrid* gridKelompok_;
    bool shown_ = false;
    std::unique_ptr<documents::Prompter> ownPrompter_;
    documents::Prompter* prompter_;
};

// Single instance: shown again when open.
void openInfoSemuaItemFrm();

}  // namespace reports
