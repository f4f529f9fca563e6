/*
 * Adapts a db::Dataset to a Qt table model: rows come from the dataset, plus an optional empty
 * append row, and columns come from GridColumns matched to fields by name. The dataset's reset,
 * insert and remove signals reset the whole model, a row change repaints that row, and a state
 * change either adds or drops the append row or repaints everything. In search state the model
 * shows a single criteria row whose cells read and write criteria instead of values. Cell colours
 * come first from a window's hook, then from the read/edit pairs, else from the plain text colour.
 * Edits move the dataset's current row and, with post-on-edit, save at once.
 */
#include "ui/datasetmodel.h"

#include "db/dataset.h"
#include "db/error.h"

namespace ui {

QString GridColumn::shownTitle() const {
    // An empty title falls back to the field name; e.g. "Unit~Price" is shown on two lines.
    QString t = title.isEmpty() ? field : title;
    t.replace(QLatin1Char('~'), QLatin1Char('\n'));
    return t;
}

DatasetModel::DatasetModel(db::Dataset* dataset, QObject* parent) : QAbstractTableModel(parent) {
    setDataset(dataset);
}

void DatasetModel::setDataset(db::Dataset* dataset) {
    // The reset brackets the whole swap so that views never query a half-connected or replaced
    // dataset.
    beginResetModel();
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset_) {
        // Inserts and removals reset the model: the dataset has already placed the row.
        connect(dataset_, &db::Dataset::rowsReset, this, &DatasetModel::reload);
        connect(dataset_, &db::Dataset::rowInserted, this, &DatasetModel::reload);
        connect(dataset_, &db::Dataset::rowRemoved, this, &DatasetModel::reload);
        connect(dataset_, &db::Dataset::rowChanged, this, &DatasetModel::rowChanged);
        connect(dataset_, &db::Dataset::stateChanged, this, &DatasetModel::followState);
        // The model itself is the context object, so this lambda is dropped if the model dies
        // first; otherwise it clears the pointer inside a reset so that views stop reading the
        // deleted dataset.
        connect(dataset_, &db::Dataset::destroyed, this, [this] {
            beginResetModel();
            dataset_ = nullptr;
            endResetModel();
        });
    }
    endResetModel();
}

void DatasetModel::setColumnWidth(int index, int characters) {
    // The index must be in range; only the width is stored and no signal is emitted.
    columns_[index].width = characters;
}

void DatasetModel::setColumns(const GridColumns& columns) {
    // A reset rather than a header change, because the column count may change.
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

int DatasetModel::columnOf(const QString& field) const {
    // Linear and case-insensitive; with duplicate fields the first column wins.
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DatasetModel::setColumnReadOnly(int index, bool readOnly) {
    columns_[index].readOnly = readOnly;
    // Repaints the whole column so that its flags and colours follow the new mark.
    if (rowCount() > 0)
        emit dataChanged(this->index(0, index), this->index(rowCount() - 1, index));
}

void DatasetModel::setColumnTitle(int index, const QString& title) {
    columns_[index].title = title;
    emit headerDataChanged(Qt::Horizontal, index, index);
}

void DatasetModel::repaintAll() {
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetModel::setColors(const GridColors& colors) {
    colors_ = colors;
    repaintAll();
}

void DatasetModel::clearColors() {
    colors_.reset();
    repaintAll();
}

void DatasetModel::setTextColor(const QColor& color) {
    textColor_ = color;
    repaintAll();
}

void DatasetModel::setCellColorHook(CellColorHook hook) {
    cellColorHook_ = std::move(hook);
}

void DatasetModel::reload() {
    beginResetModel();
    // Set inside the reset so that rowCount() already counts the append row when views re-read.
    appendShown_ = appendWanted();
    endResetModel();
}

void DatasetModel::setAppendRow(bool on) {
    appendRow_ = on;
    // Resets only when the visible append row would actually appear or vanish.
    if (appendWanted() != appendShown_)
        reload();
}

bool DatasetModel::appendWanted() const {
    // Needs an active, writable dataset that is neither inserting nor searching; a missing dataset
    // gives false.
    return appendRow_ && dataset_ && dataset_->isActive() && !dataset_->isReadOnly() &&
           dataset_->state() != db::DatasetState::Insert &&
           dataset_->state() != db::DatasetState::Search;
}

void DatasetModel::followState() {
    // The empty last row comes and goes with inserting; everything else only repaints.
    if (appendWanted() != appendShown_)
        reload();
    else
        repaintAll();
}

int DatasetModel::dataRowCount() const {
    if (!dataset_ || !dataset_->isActive())
        return 0;
    // Exactly one row in search state, however many rows the dataset holds.
    if (dataset_->state() == db::DatasetState::Search)
        return 1;  // the criteria row of query-by-example
    return dataset_->rowCount();
}

void DatasetModel::rowChanged(int row) {
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // E.g. three dataset rows with the append row shown give 4 rows; row 3 is the append row,
    // since isAppendRow compares against dataRowCount().
    return dataRowCount() + (appendShown_ ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

bool DatasetModel::fieldReadOnly(const GridColumn& column) const {
    if (!dataset_)
        return true;
    const int f = dataset_->fieldIndex(column.field);
    // An unknown field and any field whose kind is not Data both count as read-only.
    return f < 0 || dataset_->fields().at(f).readOnly ||
           dataset_->fields().at(f).kind != db::FieldKind::Data;
}

bool DatasetModel::isEditable(int row, int column) const {
    if (!dataset_ || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    const GridColumn& c = columns_[column];
    // The append row ignores the dataset's read-only state here, since appendWanted() already
    // keeps it hidden then; check-box columns are never typed into there.
    if (isAppendRow(row))
        return !c.readOnly && !fieldReadOnly(c) && !c.checkBox;
    if (dataset_->state() == db::DatasetState::Search) {
        const int f = dataset_->fieldIndex(c.field);
        // In search state the column's own read-only mark and the dataset's read-only state do not
        // apply: any Data field takes a criterion.
        return f >= 0 && dataset_->fields().at(f).kind == db::FieldKind::Data;
    }
    return !c.readOnly && !dataset_->isReadOnly() && !fieldReadOnly(c);
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !dataset_ || index.row() >= rowCount() ||
        index.column() >= columnCount())
        return {};
    const GridColumn& c = columns_[index.column()];
    const int row = index.row();
    if (isAppendRow(row)) {
        // The append row shows only background colour, no text.
        if (colors_ && role == Qt::BackgroundRole)
            return isEditable(row, index.column()) ? colors_->edit : colors_->read;
        return {};
    }
    if (dataset_->state() == db::DatasetState::Search) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return dataset_->fieldIndex(c.field) < 0 ? QVariant() : dataset_->criterion(c.field);
        if (colors_ && role == Qt::BackgroundRole)
            return colors_->edit;
        if (colors_ && role == Qt::ForegroundRole)
            return colors_->editFont;
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            if (c.checkBox || dataset_->fieldIndex(c.field) < 0)
                return {};
            return dataset_->displayText(row, c.field);
        case Qt::EditRole:
            if (dataset_->fieldIndex(c.field) < 0)
                return {};
            return dataset_->value(row, c.field);
        case Qt::CheckStateRole:
            if (!c.checkBox)
                return {};
            // Only the text "1" ticks; "0", null or any other value shows unticked.
            return dataset_->value(row, c.field).toString() == QLatin1String("1") ? Qt::Checked
                                                                                  : Qt::Unchecked;
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            if (cellColorHook_) {
                // The hook wins per role and only with a valid colour; an invalid one falls
                // through to the pairs below.
                if (const auto own = cellColorHook_(row, c)) {
                    const QColor& color =
                        role == Qt::BackgroundRole ? own->background : own->foreground;
                    if (color.isValid())
                        return color;
                }
            }
            if (!colors_) {
                if (role == Qt::ForegroundRole && textColor_.isValid())
                    return textColor_;
                return {};
            }
            // The column's read-only mark, whether or not the dataset may be changed now.
            const bool editable = !c.readOnly && !fieldReadOnly(c);
            if (role == Qt::BackgroundRole)
                return editable ? colors_->edit : colors_->read;
            return editable ? colors_->editFont : colors_->readFont;
        }
        case Qt::TextAlignmentRole: {
            const QVariant v = dataset_->value(row, c.field);
            // Numeric types align right, anything else, including a null value, aligns left.
            const bool numeric = v.typeId() == QMetaType::LongLong ||
                                 v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int;
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (numeric ? Qt::AlignRight : Qt::AlignLeft));
        }
        default:
            return {};
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The append row never takes data here; it only becomes a real row once the dataset has
    // inserted one.
    if (!index.isValid() || isAppendRow(index.row()) || !isEditable(index.row(), index.column()))
        return false;
    const GridColumn& c = columns_[index.column()];
    if (dataset_->state() == db::DatasetState::Search) {
        if (role != Qt::EditRole)
            return false;
        dataset_->setCriterion(c.field, value.toString());
        emit dataChanged(index, index);
        return true;
    }
    QVariant v;
    if (role == Qt::CheckStateRole) {
        if (!c.checkBox)
            return false;
        const bool ticked = value.toInt() == Qt::Checked;
        // Written as "1" or "0" text, the same form data() compares against.
        v = QString(ticked ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (role == Qt::EditRole) {
        v = value;
    } else {
        return false;
    }
    try {
        // setValue works on the dataset's current row, so the edited row is made current first.
        if (dataset_->currentRow() != index.row())
            dataset_->setCurrentRow(index.row());
        dataset_->setValue(c.field, v);
        if (postOnEdit_)
            dataset_->post();
    } catch (const db::Aborted&) {
        // An aborted change is refused quietly, without a message.
        return false;
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        if (postOnEdit_) {
            // A refused save must not leave a half-changed row behind.
            try {
                dataset_->cancel();
            } catch (const std::exception&) {
            }
        }
        emit editFailed(message);
        return false;
    }
    // Repaints the row so that derived display texts and colours refresh.
    rowChanged(index.row());
    return true;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index.row(), index.column())) {
        const bool tick =
            columns_[index.column()].checkBox && dataset_->state() != db::DatasetState::Search;
        f |= tick ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Row numbers are 1-based: section 0 shows 1.
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    const GridColumn& c = columns_[section];
    switch (role) {
        case Qt::DisplayRole:
            return c.shownTitle();
        case GroupRole:
            return c.group;
        case FieldRole:
            return c.field;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignCenter);
        default:
            return {};
    }
}

}  // namespace ui
