#pragma once

#include <QHeaderView>

namespace ui {

// Column titles of several lines with optional group titles drawn over adjacent columns.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    // Lines reserved for the titles (the tallest title decides when larger).
    void setTitleLines(int lines);
    int titleLines() const { return titleLines_; }
    void setTitleColors(const QColor& background, const QColor& text);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasGroups() const;
    int bandHeight() const;
    QString groupOf(int logicalIndex) const;
    void paintCell(QPainter* painter, const QRect& rect, const QString& text,
                   int logicalIndex) const;

    int titleLines_ = 1;
    QColor background_;
    QColor text_;
};

}  // namespace ui
