/*
 * Each grid cell's editor is chosen from three tiers: an editor registered for the column's field,
 * then a fixed pick list from the column definition shown as a non-editable combo box, then the
 * plain editor of QStyledItemDelegate. Registrations are keyed by the upper-cased field name, so
 * lookups ignore case. createEditor, setEditorData and setModelData each repeat the same tier test
 * on the cell's index. A registered editor's create, load and store callbacks therefore serve one
 * column together.
 */
#include "ui/griddelegate.h"

#include <QComboBox>

#include "ui/datasetmodel.h"

namespace ui {

namespace {

// Null when the index belongs to a model that is not a DatasetModel, which sends every lookup
// below to the plain tier.
const DatasetModel* datasetModel(const QModelIndex& index) {
    return qobject_cast<const DatasetModel*>(index.model());
}

// The fixed pick list of the cell's column; empty when it has none.
QStringList fixedItems(const QModelIndex& index) {
    const DatasetModel* m = datasetModel(index);
    // Guards a column beyond the model's definitions; column(i) is only called for i below
    // columnCount().
    if (!m || index.column() >= m->columnCount())
        return {};
    return m->column(index.column()).fixedItems;
}

}  // namespace

GridDelegate::GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void GridDelegate::setCellEditor(const QString& field, CellEditor editor) {
    // Registering a field again replaces its editor; "qty3" and "QTY3" share one slot.
    editors_[field.toUpper()] = std::move(editor);
}

void GridDelegate::removeCellEditor(const QString& field) {
    editors_.remove(field.toUpper());
}

bool GridDelegate::hasCellEditor(const QString& field) const {
    return editors_.contains(field.toUpper());
}

const CellEditor* GridDelegate::editorFor(const QModelIndex& index) const {
    const DatasetModel* m = datasetModel(index);
    if (!m || index.column() >= m->columnCount())
        return nullptr;
    // The pointer points into the hash and stays valid only until editors_ is changed.
    const auto it = editors_.constFind(m->column(index.column()).field.toUpper());
    return it == editors_.constEnd() ? nullptr : &it.value();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // A registered editor without create falls through to the combo or plain editor, yet
    // setEditorData and setModelData still take the registered branch, so that editor is neither
    // loaded nor stored unless load and store are set.
    if (const CellEditor* e = editorFor(index); e && e->create)
        return e->create(parent, index);
    const QStringList items = fixedItems(index);
    if (!items.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->addItems(items);
        // Not editable, so the text written back is always one of the listed items.
        combo->setEditable(false);
        return combo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (const CellEditor* e = editorFor(index)) {
        if (e->load)
            e->load(editor, index);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !fixedItems(index).isEmpty()) {
        // A value missing from the list makes findText return -1, which leaves the combo with no
        // current item.
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (const CellEditor* e = editorFor(index)) {
        // store runs only when the model really is a DatasetModel; otherwise, or without store,
        // nothing is written.
        if (e->store)
            if (auto* m = qobject_cast<DatasetModel*>(model))
                e->store(editor, *m, index);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !fixedItems(index).isEmpty()) {
        // With no current item (index -1), the cell keeps its old value.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace ui
