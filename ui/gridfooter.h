#pragma once

#include <QWidget>

namespace ui {

class DataGrid;

// The footer row of a data grid: one text under each column, kept aligned with the titles.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DataGrid* grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid* grid_;
};

}  // namespace ui
