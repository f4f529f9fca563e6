/*
 * A horizontal header draws titles of several lines and, when any visible column has a group title
 * in the model's DatasetModel::GroupRole header data, adds a band across the top. In that band,
 * adjacent columns sharing a group get one merged cell. sizeHint reserves room for the title lines
 * and the band. paintSection draws each column's own title, below the band for grouped columns,
 * and paintEvent then paints the group cells over the band after the base class has drawn the
 * sections. Colours from setTitleColors apply to both.
 */
#include "ui/gridheader.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include "ui/datasetmodel.h"

namespace ui {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GridHeader::setTitleLines(int lines) {
    // Values below one are raised to one.
    titleLines_ = std::max(1, lines);
    // The header's height depends on titleLines_, so the layout must ask for sizeHint again.
    updateGeometry();
    viewport()->update();
}

void GridHeader::setTitleColors(const QColor& background, const QColor& text) {
    background_ = background;
    text_ = text;
    viewport()->update();
}

QString GridHeader::groupOf(int logicalIndex) const {
    if (!model())
        return {};
    return model()->headerData(logicalIndex, Qt::Horizontal, DatasetModel::GroupRole).toString();
}

bool GridHeader::hasGroups() const {
    if (!model())
        return false;
    // Hidden columns don't count, so a group held only by hidden columns adds no band.
    for (int i = 0; i < count(); ++i) {
        if (!isSectionHidden(i) && !groupOf(i).isEmpty())
            return true;
    }
    return false;
}

int GridHeader::bandHeight() const {
    return fontMetrics().height() + 6;
}

QSize GridHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    int lines = titleLines_;
    if (model()) {
        for (int i = 0; i < count(); ++i) {
            const QString t = model()->headerData(i, Qt::Horizontal).toString();
            // A title with two '\n' needs three lines and wins over titleLines_ = 1; with a 15 px
            // font that gives 3 × 15 + 8 = 53, plus a 21 px band when groups exist.
            lines = std::max(lines, static_cast<int>(t.count(QLatin1Char('\n'))) + 1);
        }
    }
    int h = lines * fontMetrics().height() + 8;
    if (hasGroups())
        h += bandHeight();
    s.setHeight(h);
    return s;
}

void GridHeader::paintCell(QPainter* painter, const QRect& rect, const QString& text,
                           int logicalIndex) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    if (background_.isValid())
        opt.palette.setColor(QPalette::Button, background_);
    if (text_.isValid())
        opt.palette.setColor(QPalette::ButtonText, text_);
    // The label is drawn by hand below so that several lines stay centred.
    opt.text.clear();
    // The style paints only the section's background and frame, using the palette overrides set
    // above.
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->save();
    painter->setPen(text_.isValid() ? text_ : palette().color(QPalette::ButtonText));
    painter->drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter, text);
    painter->restore();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    const QString title =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    QRect r = rect;
    // A grouped column's title starts below the band, leaving the band for the merged group cell
    // painted in paintEvent.
    if (!groupOf(logicalIndex).isEmpty())
        r.setTop(rect.top() + bandHeight());
    else if (hasGroups())
        r = rect;  // an ungrouped column's title spans both bands
    paintCell(painter, r, title, logicalIndex);
}

void GridHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    if (!hasGroups())
        return;
    QPainter painter(viewport());
    const int band = bandHeight();
    int v = 0;
    // v walks visual positions, so runs follow the on-screen order after columns are moved.
    while (v < count()) {
        const int logical = logicalIndex(v);
        const QString group = isSectionHidden(logical) ? QString() : groupOf(logical);
        if (group.isEmpty()) {
            ++v;
            continue;
        }
        // A group spans the run of adjacent visible columns with the same group title.
        int left = sectionViewportPosition(logical);
        int right = left + sectionSize(logical);
        int w = v + 1;
        // Hidden columns inside a run are skipped without ending it: visual A(G), B hidden, C(G),
        // D(H) paint one G cell from A's left edge to C's right edge, and the loop resumes at D.
        for (; w < count(); ++w) {
            const int l = logicalIndex(w);
            if (isSectionHidden(l))
                continue;
            if (groupOf(l) != group)
                break;
            right = sectionViewportPosition(l) + sectionSize(l);
        }
        paintCell(&painter, QRect(left, 0, right - left, band), group, logical);
        // Jumping past the run paints each group cell once.
        v = w;
    }
}

}  // namespace ui
