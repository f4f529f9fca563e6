#pragma once

#include <QHash>
#include <QTableView>

#include "ui/datasetmodel.h"
#include "ui/gridcolors.h"
#include "ui/gridcolumn.h"
#include "ui/griddelegate.h"

namespace db {
class Dataset;
}

namespace ui {

class GridHeader;
class GridFooter;

// Data-aware grid: columns bound to dataset fields, titles of several lines with group titles,
// title buttons, per-cell colours, check-box columns, footers, row height in percent and a
// column layout kept per section of a layout file.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const;
    DatasetModel* datasetModel() const { return model_; }

    // The designed columns; a restored layout may reorder, hide or retitle them.
    void setColumns(const GridColumns& columns);
    // The columns as shown now: visual order, current widths in characters, titles, marks.
    GridColumns columns() const;
    int columnOf(const QString& field) const;

    // Entry grids colour their cells with the read/edit pairs; other grids use textColor.
    void setColors(const GridColors& colors);
    void setTextColor(const QColor& color);
    QColor textColor() const { return textColor_; }
    void setCellColorHook(DatasetModel::CellColorHook hook);
    void setTitleLines(int lines);
    void setTitleColors(const QColor& background, const QColor& text);

    // Row height in percent of the normal height of the grid's font.
    void setRowHeightPercent(int percent);
    int rowHeightPercent() const { return rowHeightPercent_; }

    // Footer texts under the columns; the footer row shows once a text is set.
    void setFooter(const QString& field, const QString& text);
    QString footer(const QString& field) const;
    void clearFooters();
    void setFootersVisible(bool visible);
    bool footersVisible() const { return footersVisible_; }

    // Column layout (which columns, their order, widths, titles and read-only marks) in one
    // section of an INI layout file. Restoring a missing section leaves the designed columns.
    // False when the file cannot be written.
    bool saveLayout(const QString& fileName, const QString& section) const;
    bool restoreLayout(const QString& fileName, const QString& section);

    // An in-cell editor of the window's own for one field (pick lists on a dataset).
    void setCellEditor(const QString& field, CellEditor editor);

    // Called after the dataset was opened, refreshed or changed its rows.
    void reload();

    // An empty row after the last one; moving onto it asks for a new row (appendRequested).
    void setAppendRow(bool on);

signals:
    // A title button was pressed; the argument is the column's field name.
    void titleClicked(const QString& field);
    // The grid received the focus (e.g. to save a master before its lines are edited).
    void entered();
    // An edit was refused; the text is what the user should read.
    void editFailed(const QString& message);
    // The cursor moved onto the empty last row: the owner starts a new row (or refuses).
    void appendRequested();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    int charWidth() const;
    int pixelsFor(const GridColumn& column) const;
    void applyColumns();
    void applyRowHeight();
    bool placeFooter();
    void followDataset();
    void followBack();
    void requestAppend();
    void fitToRows();

    DatasetModel* model_ = nullptr;
    GridHeader* header_;
    GridFooter* footer_;
    GridDelegate* delegate_;
    GridColumns designed_;
    QHash<QString, QString> footers_;  // upper-case field -> text
    bool footersVisible_ = false;
    bool placingFooter_ = false;
    int rowHeightPercent_ = 100;
    bool appendPending_ = false;
    bool fitted_ = false;  // widened to the first rows shown
    QColor textColor_;
    DatasetModel::CellColorHook colorHook_;
};

}  // namespace ui
