#pragma once

#include <QString>
#include <vector>

#include "report/reportdef.h"

namespace report {

// One drawing operation on a laid-out page, in millimetres from the page's top-left corner.
struct Prim {
    enum class Kind { Text, Line, Box, Image, Bars };
    Kind kind = Kind::Text;
    QRectF rectMm;
    QString text;
    FontSpec font;
    Align align = Align::Left;
    bool wordWrap = false;
    double lineWidthMm = 0.2;
    QColor color = Qt::black;
    QImage image;
    std::vector<bool> modules;  // barcode: true = bar
    bool isPageCount = false;   // text still waiting for the number of pages
    QString pageCountPattern;
};

struct Page {
    std::vector<Prim> prims;
};

// A report laid out into pages; painting it needs nothing else.
struct RenderedReport {
    PageSetup page;
    std::vector<Page> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // All text of one page, top to bottom then left to right (for checks and searching).
    QStringList pageTexts(int index) const;
};

// The formatter of the format layer: numbers and dates by their display patterns.
Formatter defaultFormatter();

class Engine {
public:
    explicit Engine(Formatter formatter = defaultFormatter());
    // Lays the report out over `rows` (may be null: no detail rows).
    RenderedReport layout(const ReportDef& def, const RowSource* rows) const;

    // Height a text needs in a box of the given width (millimetres).
    static double textHeightMm(const FontSpec& font, double widthMm, const QString& text,
                               bool wordWrap);
    // Width of a text on one line (millimetres).
    static double textWidthMm(const FontSpec& font, const QString& text);

private:
    Formatter formatter_;
};

}  // namespace report
