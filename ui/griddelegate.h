#pragma once

#include <QHash>
#include <QStyledItemDelegate>

#include <functional>

namespace ui {

class DatasetModel;

// An in-cell editor of its own for one column (pick lists on a dataset, lookup dialogs).
struct CellEditor {
    // Creates the editor widget; the delegate owns nothing else.
    std::function<QWidget*(QWidget* parent, const QModelIndex& index)> create;
    // Shows the cell's value in the editor; default: nothing.
    std::function<void(QWidget* editor, const QModelIndex& index)> load;
    // Writes the editor's choice into the row (through the model or the dataset directly).
    std::function<void(QWidget* editor, DatasetModel& model, const QModelIndex& index)> store;
};

// Editors of a data grid: fixed pick lists from the column definition, editors registered per
// field, and plain text editing otherwise.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(QObject* parent = nullptr);

    void setCellEditor(const QString& field, CellEditor editor);
    void removeCellEditor(const QString& field);
    bool hasCellEditor(const QString& field) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    const CellEditor* editorFor(const QModelIndex& index) const;

    QHash<QString, CellEditor> editors_;  // upper-case field -> editor
};

}  // namespace ui
