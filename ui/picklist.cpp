/*
 * Provides the two pieces of a pick-list column. PickListEdit is a line edit with a drop-down
 * arrow that only emits dropDownRequested, leaving the listener to open the list. PickListDialog
 * shows a db::Dataset in a read-only DataGrid with whole-row selection and OK/Cancel. Optional
 * Filter, Refresh and further action buttons run callbacks that change the dataset before the grid
 * reloads. chosenRow then tells which row to take, and the dialog sizes itself to its columns
 * after anything that may change them.
 */
#include "ui/picklist.h"

#include "db/dataset.h"
#include "ui/datagrid.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

PickListEdit::PickListEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    button_->setArrowType(Qt::DownArrow);
    // Keeps keyboard focus in the line edit when the arrow is clicked.
    button_->setFocusPolicy(Qt::NoFocus);
    // Focus given to this widget goes on to the line edit.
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
    // F4 or Alt+Down ask for the list when they reach this widget; other keys go to the base
    // class.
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
      filterButton_(new QToolButton(this)),
      refreshButton_(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    grid_->setDataset(list);
    grid_->setColumns(columns);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid_, 1);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Batal"));
    // Only a list with a filter gets the button (a button box shows every button it holds).
    filterButton_->setText(QStringLiteral("&Filter"));
    // Both buttons stay hidden until setFilter or setRefresh puts them into the button box.
    filterButton_->hide();
    refreshButton_->setText(QStringLiteral("&Refresh"));
    refreshButton_->setObjectName(QStringLiteral("BtnRefresh"));
    refreshButton_->hide();
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Double-clicking a row accepts, like OK.
    connect(grid_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    // The callback changes the dataset, so the grid reloads and the dialog is sized again for
    // possibly wider values.
    connect(filterButton_, &QToolButton::clicked, this, [this] {
        if (filter_) {
            filter_();
            grid_->reload();
            fitToContents();
        }
    });
    // Unlike Filter, Refresh keeps the dialog's size.
    connect(refreshButton_, &QToolButton::clicked, this, [this] {
        if (refresh_) {
            refresh_();
            grid_->reload();
        }
    });
    fitToContents();
}

void PickListDialog::fitToContents() {
    // Every column as wide as its title and its widest value, the dialog as wide as its
    // columns, within the screen.
    grid_->resizeColumnsToContents();
    // Starts from the frame on both sides plus room for a vertical scroll bar, so the last column
    // is not hidden under it.
    int width = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid_->model()->columnCount(); ++c) {
        width += grid_->columnWidth(c);
    }
    const QMargins m = layout()->contentsMargins();
    width += m.left() + m.right();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Falls back to 1024×768 when no screen is known.
    const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // Width stays between 320 and 90% of the screen and height between 360 and three quarters;
    // columns summing to 2000 on a 1920-wide area give 1728.
    resize(std::clamp(width, 320, area.width() * 9 / 10),
           std::clamp(sizeHint().height(), 360, area.height() * 3 / 4));
}

void PickListDialog::setFilter(std::function<void()> filter) {
    filter_ = std::move(filter);
    if (filter_) {
        // An empty function removes and hides the button again.
        buttons_->addButton(filterButton_, QDialogButtonBox::ActionRole);
    } else {
        buttons_->removeButton(filterButton_);
        filterButton_->hide();
    }
}

void PickListDialog::setRefresh(std::function<void()> refresh) {
    refresh_ = std::move(refresh);
    if (refresh_) {
        buttons_->addButton(refreshButton_, QDialogButtonBox::ActionRole);
    } else {
        buttons_->removeButton(refreshButton_);
        refreshButton_->hide();
    }
}

QToolButton* PickListDialog::addAction(const QString& caption, std::function<void()> run) {
    auto* b = new QToolButton(this);
    b->setText(caption);
    buttons_->addButton(b, QDialogButtonBox::ActionRole);
    // run is moved into the slot; after it the grid reloads and the dialog refits, as with Filter.
    connect(b, &QToolButton::clicked, this, [this, run = std::move(run)] {
        run();
        grid_->reload();
        fitToContents();
    });
    return b;
}

int PickListDialog::chosenRow() const {
    // -1 when there is no list, it is closed or it has no rows.
    if (!list_ || !list_->isActive() || list_->isEmpty()) {
        return -1;
    }
    const QModelIndex index = grid_->currentIndex();
    // Without a current grid index the dataset's own current row is used.
    return index.isValid() ? index.row() : list_->currentRow();
}

}  // namespace ui
