/*
 * Paints one text per visible column under a DataGrid, asking the grid for each column's footer
 * text by its field name. Cells are placed by the grid's horizontal header, so the texts follow
 * resizing, moved columns and horizontal scrolling. Nothing is cached: each paint reads the header
 * and model afresh.
 */
#include "ui/gridfooter.h"

#include <QHeaderView>
#include <QPainter>

#include "ui/datagrid.h"

namespace ui {

GridFooter::GridFooter(DataGrid* grid) : QWidget(grid), grid_(grid) {
    setAutoFillBackground(true);
}

QSize GridFooter::sizeHint() const {
    // One text line plus 6 pixels of padding.
    return {100, fontMetrics().height() + 6};
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QHeaderView* header = grid_->horizontalHeader();
    const DatasetModel* model = grid_->datasetModel();
    if (!model)
        return;
    painter.setPen(palette().color(QPalette::Mid));
    // sectionViewportPosition already includes moved sections and the horizontal scroll offset.
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const int x = header->sectionViewportPosition(logical);
        const int w = header->sectionSize(logical);
        // Skips columns lying wholly outside the footer, e.g. x = -120 with w = 100 ends at -20.
        if (x + w < 0 || x > width())
            continue;
        const QRect cell(x, 0, w, height());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = grid_->footer(model->column(logical).field);
        if (!text.isEmpty()) {
            painter.setPen(palette().color(QPalette::ButtonText));
            // Inset 3 px on the left and 4 px on the right, then right-aligned.
            painter.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
}

}  // namespace ui
