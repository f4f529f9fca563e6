/*
 * A table view over a DatasetModel that keeps its cursor in step with the dataset's current row in
 * both directions. Moving the grid's current cell to another row first runs the dataset's
 * `checkBrowse` and then moves the dataset; dataset moves and model resets bring the grid back.
 * Column widths are held in characters in the model and turned into pixels from the font; widths
 * the user drags are written back in characters, and layouts can be saved to and restored from an
 * INI section. A footer strip sits in a bottom viewport margin, and an optional empty last row
 * asks the owner, through `appendRequested`, to start a new line.
 */
#include "ui/datagrid.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>

#include <cmath>

#include "db/dataset.h"
#include "db/error.h"
#include "format/datetime.h"
#include "ui/gridfooter.h"
#include "ui/gridheader.h"

namespace ui {

namespace {
constexpr int kCellPadding = 8;
}

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent),
      header_(new GridHeader(this)),
      footer_(new GridFooter(this)),
      delegate_(new GridDelegate(this)) {
    setItemDelegate(delegate_);
    // The model starts without a dataset; `setDataset` supplies one later.
    model_ = new DatasetModel(nullptr, this);
    setModel(model_);
    setHorizontalHeader(header_);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(false);
    footer_->hide();

    // Clicks outside the model's columns are ignored, and the signal carries the field name rather
    // than the index.
    connect(header_, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 0 && logical < model_->columnCount())
            emit titleClicked(model_->column(logical).field);
    });
    // A drag is turned into characters: size 80, padding 8 and a character width of 6 give 12.
    // When the size equals what the model's width already yields, as after `applyColumns`, nothing
    // is written back. At least one character is kept.
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical < model_->columnCount() && charWidth() > 0) {
            const int chars = static_cast<int>(
                std::lround(static_cast<double>(size - kCellPadding) / charWidth()));
            if (pixelsFor(model_->column(logical)) != size)
                model_->setColumnWidth(logical, std::max(1, chars));
        }
        footer_->update();
    });
    connect(header_, &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
            qOverload<>(&QWidget::update));
    connect(model_, &DatasetModel::editFailed, this, &DataGrid::editFailed);
    // A reset (open, refresh, new row) keeps the cursor on the dataset's current row.
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::followDataset);
    applyRowHeight();
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataset(db::Dataset* dataset) {
    // Dropping the old dataset's connections to this grid stops its row changes from moving the
    // cursor.
    if (db::Dataset* old = model_->dataset())
        disconnect(old, nullptr, this, nullptr);
    model_->setDataset(dataset);
    if (dataset) {
        connect(dataset, &db::Dataset::currentRowChanged, this, &DataGrid::followDataset);
        connect(dataset, &db::Dataset::rowsReset, footer_, qOverload<>(&QWidget::update));
    }
    applyColumns();
}

// Queueing lets the view finish the move that was refused before the cursor is put back.
void DataGrid::followBack() {
    // Back to the dataset's row once the current change has finished.
    QMetaObject::invokeMethod(this, &DataGrid::followDataset, Qt::QueuedConnection);
}

void DataGrid::followDataset() {
    const db::Dataset* ds = model_->dataset();
    if (!ds)
        return;
    const int row = ds->currentRow();
    // Returning on the row the grid already shows keeps this call and `currentChanged` from
    // looping.
    if (row < 0 || row >= model_->rowCount() || row == currentIndex().row())
        return;
    // The column is kept; with no current index, -1 becomes column 0.
    const int col = std::max(0, currentIndex().column());
    selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
}

db::Dataset* DataGrid::dataset() const {
    return model_->dataset();
}

void DataGrid::setColumns(const GridColumns& columns) {
    // designed_ is the reference that `pixelsFor`, `fitToRows` and `restoreLayout` compare
    // against.
    designed_ = columns;
    model_->setColumns(columns);
    applyColumns();
}

GridColumns DataGrid::columns() const {
    GridColumns shown;
    // Walking visual positions makes the result follow columns the user moved, and hidden sections
    // are left out.
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (logical < 0 || logical >= model_->columnCount() || header_->isSectionHidden(logical))
            continue;
        shown.append(model_->column(logical));
    }
    return shown;
}

int DataGrid::columnOf(const QString& field) const {
    return model_->columnOf(field);
}

void DataGrid::setColors(const GridColors& colors) {
    model_->setColors(colors);
}

void DataGrid::setTextColor(const QColor& color) {
    textColor_ = color;
    model_->setTextColor(color);
}

void DataGrid::setCellColorHook(DatasetModel::CellColorHook hook) {
    model_->setCellColorHook(std::move(hook));
}

void DataGrid::setTitleLines(int lines) {
    header_->setTitleLines(lines);
    updateGeometries();
}

void DataGrid::setTitleColors(const QColor& background, const QColor& text) {
    header_->setTitleColors(background, text);
}

void DataGrid::setRowHeightPercent(int percent) {
    // The value is clamped to 10–1000 percent before it is applied.
    rowHeightPercent_ = std::clamp(percent, 10, 1000);
    applyRowHeight();
}

void DataGrid::applyRowHeight() {
    const int normal = fontMetrics().height() + 4;
    // A font height of 16 gives a normal row of 20, so 150 percent gives 30 and 50 percent gives
    // 10. The minimum section size follows below-normal heights so rows can shrink.
    const int h = std::max(4, normal * rowHeightPercent_ / 100);
    verticalHeader()->setMinimumSectionSize(std::min(h, normal));
    verticalHeader()->setDefaultSectionSize(h);
}

int DataGrid::charWidth() const {
    // At least 1, so the width divisions elsewhere never divide by zero.
    return std::max(1, fontMetrics().averageCharWidth());
}

int DataGrid::pixelsFor(const GridColumn& column) const {
    // A width of zero or less means the field's display width, or 10 without one, widened to the
    // longest title line. For example, display width 6 and title "Qty\nKilogram" give 8.
    int chars = column.width;
    const db::Dataset* ds = model_->dataset();
    const int f = ds ? ds->fieldIndex(column.field) : -1;
    if (chars <= 0) {
        chars = 10;
        if (f >= 0 && ds->fields().at(f).displayWidth > 0)
            chars = ds->fields().at(f).displayWidth;
        const QStringList lines = column.shownTitle().split(QLatin1Char('\n'));
        for (const QString& l : lines) chars = std::max(chars, static_cast<int>(l.size()));
    }
    // A width the user set (by resizing, kept in the layout file) is taken as it stands.
    const auto designed =
        std::find_if(designed_.begin(), designed_.end(), [&](const GridColumn& d) {
            return d.field.compare(column.field, Qt::CaseInsensitive) == 0;
        });
    // A model width differing from the designed one was set by the user and is taken literally: 12
    // characters at width 7 give 92 pixels.
    if (designed != designed_.end() && designed->width != column.width)
        return chars * charWidth() + kCellPadding;
    // First use: wide enough for the title, for that many capitals and for the widest text
    // of a date pattern.
    const QFontMetrics fm = fontMetrics();
    static const QString kCapitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Each character counts at least the average width of the capital letters, so all-capital
    // codes fit.
    int pixels = chars * std::max(charWidth(), fm.horizontalAdvance(kCapitals) / 26);
    for (const QString& l : column.shownTitle().split(QLatin1Char('\n')))
        pixels = std::max(pixels, fm.horizontalAdvance(l) + 4);
    const QString pattern = f >= 0 ? ds->fields().at(f).displayPattern : QString();
    // A pattern without '#' or '0' is treated as a date pattern, and each month is formatted once
    // to find its widest output.
    if (!pattern.isEmpty() && !pattern.contains(QLatin1Char('#')) &&
        !pattern.contains(QLatin1Char('0'))) {
        for (int month = 1; month <= 12; ++month) {
            const QDateTime sample(QDate(2088, month, 28), QTime(23, 58, 58));
            pixels =
                std::max(pixels, fm.horizontalAdvance(format::formatDateTime(sample, pattern)));
        }
    }
    return pixels + kCellPadding;
}

void DataGrid::applyColumns() {
    // Showing every section undoes any hiding before each one is resized to its computed width.
    for (int i = 0; i < model_->columnCount(); ++i) {
        header_->showSection(i);
        header_->resizeSection(i, pixelsFor(model_->column(i)));
    }
    header_->updateGeometry();
    updateGeometries();
    footer_->update();
}

void DataGrid::setCellEditor(const QString& field, CellEditor editor) {
    delegate_->setCellEditor(field, std::move(editor));
}

void DataGrid::reload() {
    model_->reload();
    // fitted_ makes the fitting happen only on the first reload that brings rows.
    if (!fitted_ && model_->rowCount() > 0) {
        fitted_ = true;
        fitToRows();
    }
    followDataset();
    footer_->update();
}

void DataGrid::fitToRows() {
    // The first rows shown widen the columns still at their designed width to their values;
    // a width the user set stays.
    header_->setResizeContentsPrecision(200);
    for (int i = 0; i < model_->columnCount(); ++i) {
        const GridColumn& c = model_->column(i);
        const auto designed =
            std::find_if(designed_.begin(), designed_.end(), [&](const GridColumn& d) {
                return d.field.compare(c.field, Qt::CaseInsensitive) == 0;
            });
        // Columns outside the design, columns the user resized and hidden columns are skipped.
        if (designed == designed_.end() || designed->width != c.width ||
            header_->isSectionHidden(i))
            continue;
        const int want = sizeHintForColumn(i) + 2;
        // Columns are only ever widened here, never narrowed.
        if (want > header_->sectionSize(i))
            header_->resizeSection(i, want);
    }
}

void DataGrid::setAppendRow(bool on) {
    model_->setAppendRow(on);
}

void DataGrid::setFooter(const QString& field, const QString& text) {
    // Keys are upper-cased, so `footer` lookups ignore case.
    footers_.insert(field.toUpper(), text);
    // Setting any footer turns the strip on; `clearFooters` leaves it visible.
    setFootersVisible(true);
    footer_->update();
}

QString DataGrid::footer(const QString& field) const {
    return footers_.value(field.toUpper());
}

void DataGrid::clearFooters() {
    footers_.clear();
    footer_->update();
}

void DataGrid::setFootersVisible(bool visible) {
    if (footersVisible_ == visible)
        return;
    footersVisible_ = visible;
    footer_->setVisible(visible);
    updateGeometries();
}

bool DataGrid::placeFooter() {
    // Setting margins resizes the viewport, which calls `updateGeometries` and then this function
    // again. The flag stops that re-entry.
    if (placingFooter_)
        return false;
    placingFooter_ = true;
    const int h = footersVisible_ ? footer_->sizeHint().height() : 0;
    QMargins m = viewportMargins();
    const bool changed = m.bottom() != h;
    if (changed) {
        m.setBottom(h);
        setViewportMargins(m);
    }
    if (footersVisible_) {
        const QRect vp = viewport()->geometry();
        // The footer is placed just below the viewport, inside the bottom margin reserved above.
        footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), h);
        footer_->raise();
    }
    placingFooter_ = false;
    return changed;
}

void DataGrid::updateGeometries() {
    // The table view keeps the left and top margins for its headers and sets the bottom one
    // to zero; the footer needs it. Changing margins resizes the viewport, which calls back.
    if (placingFooter_)
        return;
    QTableView::updateGeometries();
    if (placeFooter())
        QTableView::updateGeometries();  // scroll ranges for the smaller viewport
}

bool DataGrid::saveLayout(const QString& fileName, const QString& section) const {
    QSettings ini(fileName, QSettings::IniFormat);
    // Removing the section first means stale entries from a longer earlier list do not remain.
    ini.remove(section);
    ini.beginGroup(section);
    const GridColumns shown = columns();
    ini.beginWriteArray(QStringLiteral("Columns"), static_cast<int>(shown.size()));
    for (int i = 0; i < shown.size(); ++i) {
        ini.setArrayIndex(i);
        ini.setValue(QStringLiteral("Field"), shown[i].field);
        ini.setValue(QStringLiteral("Width"), shown[i].width);  // 0: sized from the field
        ini.setValue(QStringLiteral("Title"), shown[i].title);
        ini.setValue(QStringLiteral("ReadOnly"), shown[i].readOnly);
    }
    ini.endArray();
    ini.endGroup();
    ini.sync();
    // `sync` writes the file now, so the status reflects any write error.
    return ini.status() == QSettings::NoError;
}

bool DataGrid::restoreLayout(const QString& fileName, const QString& section) {
    QSettings ini(fileName, QSettings::IniFormat);
    ini.beginGroup(section);
    const int n = ini.beginReadArray(QStringLiteral("Columns"));
    GridColumns restored;
    for (int i = 0; i < n; ++i) {
        ini.setArrayIndex(i);
        const QString field = ini.value(QStringLiteral("Field")).toString();
        // Only designed columns come back: a stale file cannot invent fields.
        const auto it = std::find_if(designed_.begin(), designed_.end(), [&](const GridColumn& c) {
            return c.field.compare(field, Qt::CaseInsensitive) == 0;
        });
        if (it == designed_.end())
            continue;
        // When the file names a field twice, the first entry wins.
        if (std::any_of(restored.begin(), restored.end(), [&](const GridColumn& c) {
                return c.field.compare(field, Qt::CaseInsensitive) == 0;
            }))
            continue;
        GridColumn c = *it;
        // A negative width becomes 0, which means sized from the field.
        c.width = std::max(0, ini.value(QStringLiteral("Width"), c.width).toInt());
        c.title = ini.value(QStringLiteral("Title"), c.title).toString();
        c.readOnly = ini.value(QStringLiteral("ReadOnly"), c.readOnly).toBool();
        restored.append(c);
    }
    ini.endArray();
    ini.endGroup();
    // When no usable entry is found, the current columns stay and the result is false.
    if (restored.isEmpty())
        return false;
    model_->setColumns(restored);
    applyColumns();
    return true;
}

void DataGrid::requestAppend() {
    // Repeated requests collapse into the one already queued.
    if (appendPending_)
        return;
    appendPending_ = true;
    // Started once the move or click has finished; the owner's new row then becomes current.
    QMetaObject::invokeMethod(
        this,
        [this] {
            appendPending_ = false;
            const int before = model_->dataset() ? model_->dataset()->rowCount() : 0;
            emit appendRequested();
            // The owner refuses by adding no row. For example, 5 rows before and after the signal
            // send the cursor back.
            if (model_->dataset() && model_->dataset()->rowCount() == before)
                followDataset();  // refused: back to the dataset's row
        },
        Qt::QueuedConnection);
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    // The cell under the press is taken before the base class moves the current index.
    const QModelIndex at = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    if (at.isValid() && model_->isAppendRow(at.row()))
        requestAppend();
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // Typing on the empty row starts the line first, so the text goes into it.
    const QModelIndex at = currentIndex();
    // Only printable text starts a line, and not while a queued start is pending. The signal is
    // emitted directly so the line exists before the base class hands the key on.
    if (at.isValid() && model_->isAppendRow(at.row()) && !event->text().isEmpty() &&
        event->text().at(0).isPrint() && !appendPending_)
        emit appendRequested();
    QTableView::keyPressEvent(event);
}

void DataGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // entered is emitted after the base class has done its focus handling.
    emit entered();
}

void DataGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A font change alters the line height and character width, so row heights and column pixels
    // are recomputed.
    if (event->type() == QEvent::FontChange) {
        applyRowHeight();
        applyColumns();
    }
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    db::Dataset* ds = model_->dataset();
    // Only a change of row matters; moving between columns of the same row leaves the dataset
    // alone.
    if (!ds || !current.isValid() || current.row() == previous.row())
        return;
    if (model_->isAppendRow(current.row())) {
        // A move onto the empty row starts a line; the first placement on focus does not.
        if (previous.isValid())
            requestAppend();
        return;
    }
    // When the dataset itself moved the cursor, as through `followDataset`, there is nothing to
    // check or save.
    if (ds->currentRow() == current.row())
        return;
    try {
        // Leaving a row saves it, as the grid's user expects.
        ds->checkBrowse();
        // The dataset moves only after `checkBrowse` has succeeded.
        ds->setCurrentRow(current.row());
    } catch (const db::Aborted&) {
        // An Aborted only puts the cursor back, without a message. Any other failure does the same
        // and also reports its text through `editFailed`.
        followBack();
    } catch (const std::exception& e) {
        followBack();
        emit editFailed(QString::fromUtf8(e.what()));
    }
}

}  // namespace ui
