#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

#include "report/barcode.h"

namespace report {

class RowSource;

// Paper in millimetres. Width and height are as printed (a landscape A4 is 297 x 210).
struct PageSetup {
    double widthMm = 210.0;
    double heightMm = 297.0;
    double marginLeftMm = 6.35;
    double marginTopMm = 6.35;
    double marginRightMm = 6.35;
    double marginBottomMm = 6.35;

    static PageSetup a4(bool landscape = false);
    static PageSetup a5(bool landscape = false);
    // The half-sheet document form: A4 width, 140 mm high.
    static PageSetup halfA4();
    PageSetup withMargins(double mm) const;
    bool isLandscape() const { return widthMm > heightMm; }
    double printableWidthMm() const { return widthMm - marginLeftMm - marginRightMm; }
    double printableHeightMm() const { return heightMm - marginTopMm - marginBottomMm; }
};

enum class Align { Left, Center, Right };

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    FontSpec sized(double pt) const {
        FontSpec f = *this;
        f.pointSize = pt;
        return f;
    }
    FontSpec withBold(bool b = true) const {
        FontSpec f = *this;
        f.bold = b;
        return f;
    }
    FontSpec withItalic(bool b = true) const {
        FontSpec f = *this;
        f.italic = b;
        return f;
    }
    FontSpec withUnderline(bool b = true) const {
        FontSpec f = *this;
        f.underline = b;
        return f;
    }
};

// What an expression element sees while its band is laid out.
class ExprContext {
public:
    ExprContext(const RowSource* source, int row, int page, const std::map<QString, double>* vars,
                const std::map<QString, QVariant>* params)
        : source_(source), row_(row), page_(page), vars_(vars), params_(params) {}
    QVariant value(const QString& field) const;
    double variable(const QString& name) const;
    QVariant parameter(const QString& name) const;
    int row() const { return row_; }
    int pageNumber() const { return page_; }

private:
    const RowSource* source_;
    int row_;
    int page_;
    const std::map<QString, double>* vars_;
    const std::map<QString, QVariant>* params_;
};

using ExprFunction = std::function<QString(const ExprContext&)>;

struct Element {
    enum class Kind {
        Text,        // static text
        Field,       // field of the band's pipeline (or of `source`), formatted with `pattern`
        Expression,  // callback
        Parameter,   // a report parameter (print stamp, period, caption...)
        Variable,    // running number or sum, formatted with `pattern`
        PageNumber,  // `text` + page number formatted with `pattern`
        PageCount,   // `text` + number of pages
        Line,        // from the rect's top-left to bottom-right (a horizontal rule has height 0)
        Box,         // rectangle outline
        Image,
        Barcode  // Code 128 (or `symbology`) of the static text, field or parameter in `text`
    };

    Kind kind = Kind::Text;
    QRectF rectMm;   // relative to the band's top-left corner
    QString text;    // static text, field, parameter or variable name, page number prefix
    QString source;  // named pipeline for Field / Barcode (empty: the band's own rows)
    QString pattern;
    Align align = Align::Left;
    FontSpec font;
    bool wordWrap = false;
    bool stretch = false;  // grows the band downwards when the text needs more lines
    double lineWidthMm = 0.2;
    QColor color = Qt::black;
    QImage image;
    ExprFunction expression;
    // Barcode element reads its value from: Text (static), Field or Parameter.
    Kind barcodeValueKind = Kind::Text;
    Symbology symbology = Symbology::Code128;
};

struct Band {
    double heightMm = 0.0;
    std::vector<Element> elements;
    bool visible = true;

    bool isEmpty() const { return !visible || (heightMm <= 0.0 && elements.empty()); }
    Element& add(Element e) {
        elements.push_back(std::move(e));
        return elements.back();
    }
};

// A group breaks when the value of `field` changes between two detail rows.
struct Group {
    QString name;
    QString field;
    Band header;
    Band footer;
    bool newPage = false;       // every group after the first starts a page
    bool keepTogether = false;  // move a group that fits on one page to a fresh page
    bool reprintHeaderOnNewPage = false;
};

struct Variable {
    enum class Kind { Count, Sum };
    enum class Reset { Report, Page, Group };

    QString name;
    Kind kind = Kind::Count;
    QString field;  // summed field (Sum)
    Reset reset = Reset::Report;
    QString group;  // group name when reset == Group
};

struct ReportDef {
    PageSetup page;
    Band title;         // once, at the top of the first page
    Band pageHeader;    // top of every page (below the title on page 1)
    Band columnHeader;  // below the page header on every page
    Band detail;
    Band pageFooter;            // bottom of every page
    Band summary;               // once, after the last row
    std::vector<Group> groups;  // outermost first
    std::vector<Variable> variables;
    std::map<QString, QVariant> parameters;
    std::map<QString, const RowSource*> sources;  // single-record pipelines, read at row 0
    bool pageHeaderBeforeTitle = false;
    bool summaryOnNewPage = false;
    int detailColumns = 1;  // labels: detail bands side by side, across then down
    double columnSpacingMm = 0.0;
};

// Formats a value with a display pattern; empty pattern means plain text.
using Formatter = std::function<QString(const QVariant&, const QString& pattern)>;

}  // namespace report
