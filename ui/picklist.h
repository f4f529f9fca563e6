#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>

#include "ui/gridcolumn.h"

class QDialogButtonBox;
class QLineEdit;
class QToolButton;

namespace db {
class Dataset;
}

namespace ui {

class DataGrid;

// The in-cell editor of a pick-list column: the value as text and a button that drops the
// list down (also Alt+Down and F4).
class PickListEdit : public QWidget {
    Q_OBJECT
public:
    explicit PickListEdit(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);

signals:
    void dropDownRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* edit_;
    QToolButton* button_;
};

// The rows of a pick-list dataset to choose one from; a "Filter" button when the list has one.
class PickListDialog : public QDialog {
    Q_OBJECT
public:
    PickListDialog(db::Dataset* list, const GridColumns& columns, QWidget* parent = nullptr);
    // Shows the filter button; the callback reopens the list with the new filter.
    void setFilter(std::function<void()> filter);
    // Shows "&Refresh"; the callback reads the list again.
    void setRefresh(std::function<void()> refresh);
    // A further button of the list; after it ran the list is shown again.
    QToolButton* addAction(const QString& caption, std::function<void()> run);
    DataGrid* grid() const { return grid_; }
    // The chosen row of the list, -1 when none.
    int chosenRow() const;

private:
    void fitToContents();

    db::Dataset* list_;
    DataGrid* grid_;
    QDialogButtonBox* buttons_ = nullptr;
    QToolButton* filterButton_;
    QToolButton* refreshButton_;
    std::function<void()> filter_;
    std::function<void()> refresh_;
};

}  // namespace ui
