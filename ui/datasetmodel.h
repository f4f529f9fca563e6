#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <optional>

#include "ui/gridcolors.h"
#include "ui/gridcolumn.h"

namespace db {
class Dataset;
}

namespace ui {

// Table model over a dataset: one row per dataset row, one column per grid column.
// Display goes through the field's display pattern, edits through Dataset::setValue.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Header data role carrying a column's group title.
    static constexpr int GroupRole = Qt::UserRole + 1;
    // Header data role carrying a column's field name.
    static constexpr int FieldRole = Qt::UserRole + 2;

    using CellColorHook = std::function<std::optional<CellColors>(int row, const GridColumn&)>;

    explicit DatasetModel(db::Dataset* dataset = nullptr, QObject* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return dataset_; }

    void setColumns(const GridColumns& columns);
    const GridColumns& columns() const { return columns_; }
    const GridColumn& column(int index) const { return columns_.at(index); }
    int columnOf(const QString& field) const;  // -1 when the grid has no such column
    void setColumnReadOnly(int index, bool readOnly);
    void setColumnTitle(int index, const QString& title);
    void setColumnWidth(int index, int characters);

    // Cell colour pairs of entry grids; without them cells keep the view's colours and the
    // text colour below.
    void setColors(const GridColors& colors);
    void clearColors();
    const std::optional<GridColors>& colors() const { return colors_; }
    void setTextColor(const QColor& color);
    // A window's own cell colours; where it answers nothing the read/edit pairs apply.
    void setCellColorHook(CellColorHook hook);

    // Saves the row at once after each accepted edit (grids of check boxes).
    void setPostOnEdit(bool post) { postOnEdit_ = post; }
    bool postOnEdit() const { return postOnEdit_; }

    // True when the cell accepts typing or ticking.
    bool isEditable(int row, int column) const;

    // An empty row after the last one where a new row starts (entry grids); shown while the
    // dataset is writable and not already inserting a row.
    void setAppendRow(bool on);
    bool isAppendRow(int row) const { return appendShown_ && row == dataRowCount(); }

    // Re-reads everything from the dataset (after open, refresh, insert, delete).
    void reload();
    // Repaints one row (after an edit or post of that row).
    void rowChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // An edit was refused (a check failed or the server said no); the text is for the user.
    void editFailed(const QString& message);

private:
    void repaintAll();
    void followState();
    int dataRowCount() const;
    bool appendWanted() const;
    bool fieldReadOnly(const GridColumn& column) const;

    db::Dataset* dataset_ = nullptr;
    GridColumns columns_;
    std::optional<GridColors> colors_;
    QColor textColor_;
    CellColorHook cellColorHook_;
    bool postOnEdit_ = false;
    bool appendRow_ = false;
    bool appendShown_ = false;
};

}  // namespace ui
