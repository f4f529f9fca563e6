#include "ui/picklist.h"

#include "db/dataset.h"
#include "ui/datagrid.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

PickListEdit::PickListEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);
    connect(button_, &QToolButton::clicked, this, &PickListEdit::dropDownRequested);
}

QString PickListEdit::text() const {
    return edit_->text();
}

void PickListEdit::setText(const QString& text) {
    edit_->setText(text);
}

void PickListEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        emit dropDownRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

PickListDialog::PickListDialog(db::Dataset* list, const GridColumns& columns, QWidget* parent)
    : QDialog(parent),
      list_(list),
      grid_(new DataGrid(this)),
      filterButton_(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    grid_->setDataset(list);
    grid_->setColumns(columns);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    filterButton_->setText(QStringLiteral("Filter"));
    filterButton_->setVisible(false);
    buttons->addButton(filterButton_, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(grid_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(filterButton_, &QToolButton::clicked, this, [this] {
        if (filter_) {
            filter_();
            grid_->reload();
        }
    });
    resize(640, 320);
}

void PickListDialog::setFilter(std::function<void()> filter) {
    filter_ = std::move(filter);
    filterButton_->setVisible(static_cast<bool>(filter_));
}

int PickListDialog::chosenRow() const {
    if (!list_ || !list_->isActive() || list_->isEmpty()) {
        return -1;
    }
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() ? index.row() : list_->currentRow();
}

}  // namespace ui
