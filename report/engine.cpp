/*
 * Lays a ReportDef out into pages of primitives positioned in millimetres, and measures text at
 * the fixed measuring resolution. Engine::layout hands the definition, the rows and the formatter
 * to a one-shot Layouter. Its run walks the rows once: it finds group breaks by comparing each
 * row's group fields with the previous row, closes inner groups' footers and opens their headers,
 * then places the detail band in one or several columns. All placement moves one vertical cursor,
 * y_, and ensureRoom breaks pages through finishPage then startPage. Variables and open-group
 * flags persist across pages, and page-count texts are completed after the last page.
 */
#include "report/engine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "report/barcode.h"
#include "report/fonts.h"
#include "report/rowsource.h"

namespace report {

// Keeps PageSetup's default size and only swaps width and height for landscape.
PageSetup PageSetup::a4(bool landscape) {
    PageSetup p;
    if (landscape)
        std::swap(p.widthMm, p.heightMm);
    return p;
}

PageSetup PageSetup::a5(bool landscape) {
    PageSetup p;
    p.widthMm = 148.0;
    p.heightMm = 210.0;
    if (landscape)
        std::swap(p.widthMm, p.heightMm);
    return p;
}

// Keeps the default width and margins with a 140 mm height.
PageSetup PageSetup::halfA4() {
    PageSetup p;
    p.heightMm = 140.0;
    return p;
}

// Returns a copy with all four margins set to the same value; the receiver is unchanged.
PageSetup PageSetup::withMargins(double mm) const {
    PageSetup p = *this;
    p.marginLeftMm = p.marginTopMm = p.marginRightMm = p.marginBottomMm = mm;
    return p;
}

// A context without a row source, variable map or parameter map answers with an invalid value or
// 0.0, as does an unknown name, so expressions need no null checks.
QVariant ExprContext::value(const QString& field) const {
    return source_ ? source_->value(row_, field) : QVariant();
}

double ExprContext::variable(const QString& name) const {
    if (!vars_)
        return 0.0;
    const auto it = vars_->find(name);
    return it == vars_->end() ? 0.0 : it->second;
}

QVariant ExprContext::parameter(const QString& name) const {
    if (!params_)
        return {};
    const auto it = params_->find(name);
    return it == params_->end() ? QVariant() : it->second;
}

// An out-of-range index gives an empty list. Only Text primitives count, so barcode captions are
// left out. Tops within 0.01 mm count as one line and are ordered by left edge; the stable sort
// keeps insertion order for identical positions.
QStringList RenderedReport::pageTexts(int index) const {
    QStringList out;
    if (index < 0 || index >= pageCount())
        return out;
    std::vector<const Prim*> texts;
    for (const Prim& p : pages[static_cast<size_t>(index)].prims)
        if (p.kind == Prim::Kind::Text)
            texts.push_back(&p);
    std::stable_sort(texts.begin(), texts.end(), [](const Prim* a, const Prim* b) {
        if (std::abs(a->rectMm.top() - b->rectMm.top()) > 0.01)
            return a->rectMm.top() < b->rectMm.top();
        return a->rectMm.left() < b->rectMm.left();
    });
    for (const Prim* p : texts) out << p->text;
    return out;
}

// Converts through measuring pixels, kMeasureDpi / 25.4 per millimetre (about 11.81 at 300 dpi),
// so a 50 mm box is about 590.6 px wide. Unwrapped or empty text needs one line. Wrapped text is
// laid into a box of the given width and unbounded height, and is never reported shorter than one
// line.
double Engine::textHeightMm(const FontSpec& font, double widthMm, const QString& text,
                            bool wordWrap) {
    const QFontMetricsF fm(toQFont(font), measureDevice());
    const double pxPerMm = kMeasureDpi / 25.4;
    if (!wordWrap || text.isEmpty())
        return fm.height() / pxPerMm;
    const QRectF r = fm.boundingRect(QRectF(0, 0, widthMm * pxPerMm, 1e6),
                                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return std::max(fm.height(), r.height()) / pxPerMm;
}

// Gives the single-line advance converted from measuring pixels to millimetres, with no wrapping.
double Engine::textWidthMm(const FontSpec& font, const QString& text) {
    const QFontMetricsF fm(toQFont(font), measureDevice());
    return fm.horizontalAdvance(text) / (kMeasureDpi / 25.4);
}

namespace {

// Tolerance for millimetre comparisons, so rounding alone does not trigger page breaks or shifts.
constexpr double kEps = 1e-6;

// Group fields match when both are invalid, equal as variants, or equal as text, so an integer 5
// and a string "5" stay in one group; invalid never matches valid.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid())
        return false;
    return a == b || a.toString() == b.toString();
}

// One layout run: the state of pages, position and variables.
class Layouter {
public:
    // Every declared variable starts at 0 and every group starts closed; out_ takes the page setup
    // so the rendered report is self-contained.
    Layouter(const ReportDef& def, const RowSource* rows, const Formatter& fmt)
        : def_(def), rows_(rows), fmt_(fmt) {
        out_.page = def.page;
        for (const Variable& v : def.variables) vars_[v.name] = 0.0;
        groupOpen_.assign(def.groups.size(), false);
    }

    RenderedReport run();

private:
    double bandHeight(const Band& band, const RowSource* src, int row) const;
    void place(const Band& band, const RowSource* src, int row, double x = -1, double width = -1);
    void placeBandAt(const Band& band, const RowSource* src, int row, double x, double y,
                     double width);
    QString elementText(const Element& e, const RowSource* src, int row) const;
    QString formatVariable(double v, const QString& pattern) const;
    const RowSource* sourceFor(const Element& e, const RowSource* bandSource) const;
    // Elements reading their own named source always take its row 0, whatever row the band is
    // printing.
    int rowFor(const Element& e, int bandRow) const { return e.source.isEmpty() ? bandRow : 0; }

    void startPage();
    void finishPage();
    void ensureRoom(double h);
    void flushColumns();
    void resetVars(Variable::Reset scope, const QString& group = {});
    void countRow(int row);
    double groupHeight(size_t g, int firstRow) const;

    // Body space ends above the page footer. The footer is measured with row -1, so its height
    // does not depend on the current row.
    double bodyBottom() const {
        return def_.page.heightMm - def_.page.marginBottomMm -
               bandHeight(def_.pageFooter, rows_, -1);
    }

    const ReportDef& def_;
    const RowSource* rows_;
    const Formatter& fmt_;
    RenderedReport out_;
    std::map<QString, double> vars_;
    std::vector<bool> groupOpen_;
    // Row of the last detail placed, -1 before any; page headers, footers and the summary print
    // against it.
    int lastRow_ = -1;
    double y_ = 0.0;
    double bodyTop_ = 0.0;  // first position below the headers of the current page
    // Next free column of the current multi-column row; 0 means no row is open.
    int col_ = 0;
    // Top of the open row of columns and the height of its tallest cell so far; flushColumns moves
    // y_ below it.
    double colRowTop_ = 0.0;
    double colRowHeight_ = 0.0;
};

// An element source name missing from def_.sources gives null, which prints as empty text.
const RowSource* Layouter::sourceFor(const Element& e, const RowSource* bandSource) const {
    if (e.source.isEmpty())
        return bandSource;
    const auto it = def_.sources.find(e.source);
    return it == def_.sources.end() ? nullptr : it->second;
}

// Without a pattern, values within 1e-9 of a whole number print as integers (3.0000000001 becomes
// "3") and others with 15 significant digits; with a pattern, the shared formatter decides.
QString Layouter::formatVariable(double v, const QString& pattern) const {
    if (pattern.isEmpty()) {
        if (std::abs(v - std::round(v)) < 1e-9)
            return QString::number(static_cast<qlonglong>(std::llround(v)));
        return QString::number(v, 'g', 15);
    }
    return fmt_(QVariant(v), pattern);
}

// Resolves the printed string of any element kind. Null, invalid or missing values give an empty
// string, so bands print gaps instead of failing.
QString Layouter::elementText(const Element& e, const RowSource* bandSource, int bandRow) const {
    switch (e.kind) {
        case Element::Kind::Text:
            return e.text;
        case Element::Kind::Field: {
            const RowSource* src = sourceFor(e, bandSource);
            if (!src)
                return {};
            const QVariant v = src->value(rowFor(e, bandRow), e.text);
            if (!v.isValid() || v.isNull())
                return {};
            return e.pattern.isEmpty() ? v.toString() : fmt_(v, e.pattern);
        }
        case Element::Kind::Expression: {
            if (!e.expression)
                return {};
            // startPage has already appended the current page, so the page count is the 1-based
            // number of the page being filled.
            const int page = out_.pageCount();
            return e.expression(ExprContext(bandSource, bandRow, page, &vars_, &def_.parameters));
        }
        case Element::Kind::Parameter: {
            const auto it = def_.parameters.find(e.text);
            if (it == def_.parameters.end() || !it->second.isValid())
                return {};
            return e.pattern.isEmpty() ? it->second.toString() : fmt_(it->second, e.pattern);
        }
        case Element::Kind::Variable: {
            const auto it = vars_.find(e.text);
            return formatVariable(it == vars_.end() ? 0.0 : it->second, e.pattern);
        }
        case Element::Kind::PageNumber:
            return e.text + formatVariable(out_.pageCount(), e.pattern);
        case Element::Kind::Barcode: {
            // The barcode value comes from a field, from a parameter, or, for any other value
            // kind, from the element text itself.
            if (e.barcodeValueKind == Element::Kind::Field) {
                const RowSource* src = sourceFor(e, bandSource);
                return src ? src->value(rowFor(e, bandRow), e.text).toString() : QString();
            }
            if (e.barcodeValueKind == Element::Kind::Parameter) {
                const auto it = def_.parameters.find(e.text);
                return it == def_.parameters.end() ? QString() : it->second.toString();
            }
            return e.text;
        }
        default:
            return {};
    }
}

// Starts from the design height and grows it so each stretched element fits its wrapped text while
// keeping the space below it. A 10 mm band with an element at top 2 and height 4 whose text needs
// 9 mm becomes 2 + 9 + (10 - 6) = 15 mm. Empty bands take no space.
double Layouter::bandHeight(const Band& band, const RowSource* src, int row) const {
    if (band.isEmpty())
        return 0.0;
    double h = band.heightMm;
    for (const Element& e : band.elements) {
        if (!e.stretch)
            continue;
        const QString t = elementText(e, src, row);
        const double need = Engine::textHeightMm(e.font, e.rectMm.width(), t, true);
        h = std::max(h, e.rectMm.top() + std::max(need, e.rectMm.height()) +
                            (band.heightMm - e.rectMm.bottom()));
    }
    return h;
}

void Layouter::placeBandAt(const Band& band, const RowSource* src, int row, double x, double y,
                           double width) {
    // Primitives go to the last page, so a page must already have been started.
    Page& page = out_.pages.back();
    // Growth of each stretched element; whatever lies below it moves down as much.
    std::vector<double> growth(band.elements.size(), 0.0);
    for (size_t i = 0; i < band.elements.size(); ++i) {
        const Element& e = band.elements[i];
        if (e.stretch)
            growth[i] = std::max(0.0, Engine::textHeightMm(e.font, e.rectMm.width(),
                                                           elementText(e, src, row), true) -
                                          e.rectMm.height());
    }
    for (size_t i = 0; i < band.elements.size(); ++i) {
        const Element& e = band.elements[i];
        Prim p;
        double shift = 0.0;
        // An element is pushed down by the largest growth of any stretched element whose bottom is
        // at or above its own top; elements beside a stretched one keep their place.
        for (size_t j = 0; j < band.elements.size(); ++j)
            if (growth[j] > 0 && j != i &&
                e.rectMm.top() >= band.elements[j].rectMm.bottom() - kEps)
                shift = std::max(shift, growth[j]);
        QRectF r = e.rectMm.translated(x, y + shift);
        // When a width is given, an element reaching past it is cut back to the right edge, never
        // to a negative width.
        if (width > 0 && r.right() > x + width + kEps)
            r.setRight(std::max(r.left(), x + width));
        if (growth[i] > 0)
            r.setHeight(r.height() + growth[i]);
        p.rectMm = r;
        p.font = e.font;
        p.align = e.align;
        p.wordWrap = e.wordWrap || e.stretch;
        p.lineWidthMm = e.lineWidthMm;
        p.color = e.color;
        switch (e.kind) {
            case Element::Kind::Line:
                p.kind = Prim::Kind::Line;
                break;
            case Element::Kind::Box:
                p.kind = Prim::Kind::Box;
                break;
            case Element::Kind::Image:
                p.kind = Prim::Kind::Image;
                p.image = e.image;
                break;
            case Element::Kind::Barcode: {
                const Code128 code = encodeBarcode(elementText(e, src, row), e.symbology);
                if (!code.ok())
                    continue;  // nothing to draw for an empty or unencodable value
                p.kind = Prim::Kind::Bars;
                p.modules = code.modules;
                p.text = code.text;
                break;
            }
            case Element::Kind::PageCount:
                // Resolved once every page is known.
                p.kind = Prim::Kind::Text;
                p.text = e.text;
                p.pageCountPattern = e.pattern;
                p.isPageCount = true;
                break;
            default:
                p.kind = Prim::Kind::Text;
                p.text = elementText(e, src, row);
                break;
        }
        page.prims.push_back(std::move(p));
    }
}

// Any open row of columns is closed first, so the band starts below it. An x or width of -1 means
// the left margin or the full printable width. place never checks for room; callers use ensureRoom
// first where a break is wanted.
void Layouter::place(const Band& band, const RowSource* src, int row, double x, double width) {
    if (band.isEmpty())
        return;
    flushColumns();
    const double h = bandHeight(band, src, row);
    placeBandAt(band, src, row, x < 0 ? def_.page.marginLeftMm : x, y_,
                width < 0 ? def_.page.printableWidthMm() : width);
    y_ += h;
}

// Group-scoped variables reset only when their group name matches; other scopes ignore the name.
void Layouter::resetVars(Variable::Reset scope, const QString& group) {
    for (const Variable& v : def_.variables)
        if (v.reset == scope && (scope != Variable::Reset::Group || v.group == group))
            vars_[v.name] = 0.0;
}

// Count variables add one per row. Others add the row's field value only when it converts to a
// number, so blanks and text are skipped. Without rows only counts advance.
void Layouter::countRow(int row) {
    for (const Variable& v : def_.variables) {
        if (v.kind == Variable::Kind::Count) {
            vars_[v.name] += 1.0;
        } else if (rows_) {
            bool ok = false;
            const double d = rows_->value(row, v.field).toDouble(&ok);
            if (ok)
                vars_[v.name] += d;
        }
    }
}

// The order matters. Page variables reset first. On the first page the title goes before or after
// the page header, as pageHeaderBeforeTitle says, with report variables reset just before it. Then
// comes the column header, and on later pages the headers of open groups that ask to be reprinted,
// fed the row about to print.
void Layouter::startPage() {
    const bool first = out_.pages.empty();
    out_.pages.emplace_back();
    col_ = 0;
    y_ = def_.page.marginTopMm;
    resetVars(Variable::Reset::Page);
    if (first && !def_.pageHeaderBeforeTitle) {
        resetVars(Variable::Reset::Report);
        // The title reads the first row when there is one, otherwise row -1.
        place(def_.title, rows_, rows_ && rows_->rowCount() > 0 ? 0 : -1);
    }
    place(def_.pageHeader, rows_, lastRow_);
    if (first && def_.pageHeaderBeforeTitle) {
        resetVars(Variable::Reset::Report);
        place(def_.title, rows_, rows_ && rows_->rowCount() > 0 ? 0 : -1);
    }
    place(def_.columnHeader, rows_, lastRow_);
    if (!first) {
        for (size_t g = 0; g < def_.groups.size(); ++g)
            if (groupOpen_[g] && def_.groups[g].reprintHeaderOnNewPage)
                place(def_.groups[g].header, rows_, lastRow_ + 1);
    }
    bodyTop_ = y_;
}

// Flushes the last open row of columns, then pins the footer to the bottom margin whatever y_ is.
void Layouter::finishPage() {
    flushColumns();
    const Band& f = def_.pageFooter;
    if (f.isEmpty())
        return;
    const double h = bandHeight(f, rows_, lastRow_);
    placeBandAt(f, rows_, lastRow_, def_.page.marginLeftMm,
                def_.page.heightMm - def_.page.marginBottomMm - h, def_.page.printableWidthMm());
}

// Breaks the page only when h does not fit and the page already holds body content. On an empty
// body the band is placed even when too tall, so an oversize band cannot produce endless blank
// pages.
void Layouter::ensureRoom(double h) {
    if (y_ + h <= bodyBottom() + kEps || y_ <= bodyTop_ + kEps)
        return;
    finishPage();
    startPage();
}

void Layouter::flushColumns() {
    if (col_ > 0) {
        y_ = colRowTop_ + colRowHeight_;
        col_ = 0;
    }
}

// Sums group g's header, one detail for each following row whose fields for this group and all
// outer groups equal firstRow's, and the footer measured on the last such row. rows_ must be
// non-null.
double Layouter::groupHeight(size_t g, int firstRow) const {
    double h = bandHeight(def_.groups[g].header, rows_, firstRow);
    int r = firstRow;
    for (; r < rows_->rowCount(); ++r) {
        bool same = true;
        for (size_t o = 0; o <= g && same; ++o)
            same = sameValue(rows_->value(r, def_.groups[o].field),
                             rows_->value(firstRow, def_.groups[o].field));
        if (!same)
            break;
        h += bandHeight(def_.detail, rows_, r);
    }
    h += bandHeight(def_.groups[g].footer, rows_, r - 1);
    return h;
}

RenderedReport Layouter::run() {
    startPage();
    const int n = rows_ ? rows_->rowCount() : 0;
    const size_t groups = def_.groups.size();
    // Fewer than one column counts as one. Columns share the printable width left after the gaps:
    // 190 mm, 5 mm spacing and 3 columns give (190 - 10) / 3 = 60 mm.
    const int columns = std::max(1, def_.detailColumns);
    const double colWidth =
        (def_.page.printableWidthMm() - def_.columnSpacingMm * (columns - 1)) / columns;

    for (int row = 0; row < n; ++row) {
        // level becomes the outermost group whose field changed since the previous row, or groups
        // when nothing broke. The first row opens every group.
        size_t level = groups;
        if (row == 0) {
            level = 0;
        } else {
            for (size_t g = 0; g < groups; ++g)
                if (!sameValue(rows_->value(row, def_.groups[g].field),
                               rows_->value(row - 1, def_.groups[g].field))) {
                    level = g;
                    break;
                }
        }
        if (row > 0) {
            // Footers of the broken groups close innermost first, with the previous row's values.
            for (size_t g = groups; g-- > level;) {
                place(def_.groups[g].footer, rows_, row - 1);
                groupOpen_[g] = false;
            }
        }
        const double detailH = bandHeight(def_.detail, rows_, row);
        for (size_t g = level; g < groups; ++g) {
            const Group& grp = def_.groups[g];
            flushColumns();
            // A new-page group breaks the page unless the body is still empty. A keep-together
            // group that would overflow here but fits on an empty page forces a break by asking
            // for more room than any body has; a group taller than a page is left to split.
            if (grp.newPage && row > 0 && y_ > bodyTop_ + kEps) {
                finishPage();
                startPage();
            } else if (grp.keepTogether) {
                const double need = groupHeight(g, row);
                if (y_ + need > bodyBottom() + kEps && need <= bodyBottom() - bodyTop_)
                    ensureRoom(bodyBottom() - bodyTop_ + 1.0);
            }
            resetVars(Variable::Reset::Group, grp.name);
            // A header never stays alone at the bottom of a page.
            ensureRoom(bandHeight(grp.header, rows_, row) + detailH);
            place(grp.header, rows_, row);
            groupOpen_[g] = true;
        }

        // countRow runs before the detail is placed, so its variables already include this row.
        if (columns == 1) {
            ensureRoom(detailH);
            countRow(row);
            lastRow_ = row;
            place(def_.detail, rows_, row);
        } else {
            // Only the first cell of a row checks for room and fixes the row's top; later cells
            // share that top and can only raise the row height.
            if (col_ == 0) {
                ensureRoom(detailH);
                colRowTop_ = y_;
                colRowHeight_ = detailH;
            } else {
                colRowHeight_ = std::max(colRowHeight_, detailH);
            }
            countRow(row);
            lastRow_ = row;
            placeBandAt(def_.detail, rows_, row,
                        def_.page.marginLeftMm + col_ * (colWidth + def_.columnSpacingMm),
                        colRowTop_, colWidth);
            if (++col_ == columns)
                flushColumns();
        }
    }
    // After the last row every open group closes, innermost first, on the last row.
    if (n > 0) {
        for (size_t g = groups; g-- > 0;) {
            place(def_.groups[g].footer, rows_, n - 1);
            groupOpen_[g] = false;
        }
    }
    flushColumns();
    if (!def_.summary.isEmpty()) {
        // summaryOnNewPage starts a fresh page only when the current one already has body content.
        if (def_.summaryOnNewPage && y_ > bodyTop_ + kEps) {
            finishPage();
            startPage();
        }
        ensureRoom(bandHeight(def_.summary, rows_, lastRow_));
        place(def_.summary, rows_, lastRow_);
    }
    finishPage();

    // Page counts are known only now.
    const int total = out_.pageCount();
    // Each page-count placeholder gets the final total appended to its prefix and is cleared, so
    // painting needs no further state.
    for (Page& page : out_.pages)
        for (Prim& p : page.prims)
            if (p.isPageCount) {
                p.text += formatVariable(total, p.pageCountPattern);
                p.isPageCount = false;
            }
    return std::move(out_);
}

}  // namespace

Engine::Engine(Formatter formatter) : formatter_(std::move(formatter)) {}

RenderedReport Engine::layout(const ReportDef& def, const RowSource* rows) const {
    Layouter l(def, rows, formatter_);
    return l.run();
}

}  // namespace report
