/*
 * Writes a grid's contents to a file a spreadsheet can open: an HTML table, a SYLK text sheet or
 * an XLSX workbook. exportBytes picks the writer from ExportOptions::format, and writeExport saves
 * the bytes. All three writers lay the sheet out alike: optional title lines, an optional row of
 * group titles, column titles stacked at '~', data rows with optional 1-based row numbers and
 * shading of every second row, then an optional footer row. Number and date grid patterns are
 * translated into spreadsheet number formats, and dates are written as day serials, so the
 * spreadsheet holds values rather than text.
 */
#include "format/exporttable.h"

#include "format/datetime.h"
#include "format/number.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <utility>

namespace format {

ExportCell ExportCell::ofText(const QString& text) {
    return {CellType::Text, text, 0, {}, false};
}

ExportCell ExportCell::ofNumber(double value, const QString& shown) {
    return {CellType::Number, shown, value, {}, false};
}

// A date cell is null when its value is invalid, so it exports blank.
ExportCell ExportCell::ofDate(const QDateTime& value, const QString& shown) {
    return {CellType::Date, shown, 0, value, !value.isValid()};
}

// An empty cell is a null text cell; the writers output nothing for it, or only a shading mark.
ExportCell ExportCell::empty() {
    return {CellType::Text, {}, 0, {}, true};
}

// Looks a window class up in a table built on first use. An entry's four flags are titles,
// footers, export title and row numbers, in that order, and every other ExportOptions field keeps
// its default. Classes not listed get nullopt.
std::optional<ExportOptions> exportOptionsFor(const QString& windowClass) {
    struct Entry {
        ExportFormat format;
        bool titles, footers, exportTitle, rowNumbers;
    };
    static const QHash<QString, Entry> table = [] {
        QHash<QString, Entry> t;
        t.insert(QStringLiteral("THasilSoftConesFrm"),
                 {ExportFormat::Sylk, false, false, false, true});
        for (const char* name : {"THasilCelupFrm", "THasilPengeringFrm"})
            t.insert(QLatin1String(name), {ExportFormat::Sylk, true, true, false, false});
        for (const char* name : {"TInfoRealisasiPOFrm", "TInfoWIPCelupFrm"})
            t.insert(QLatin1String(name), {ExportFormat::Sylk, true, true, true, false});
        for (const char* name :
             {"TPindahLokasi2Frm", "TPermintaanKoreksiFrm", "TPermintaanKoreksiCelupFrm",
              "TSJMaklonFrm", "TTerimaMaklonFrm", "TOrderCelupFrm", "TOrderJetDyeingFrm",
              "THasilJetDyeingFrm", "TKeluarJetDyeingFrm", "TKoreksiMasukJDFrm",
              "TKoreksiKeluarJDFrm", "TPenerimaanHasilCelupFrm", "TPenerimaanKGFrm",
              "TPenerimaan_JasaKelosFrm", "TValidasiPenyerahanBBFrm", "TPengeluaranPCSFrm",
              "TValidasiKeluarBBFrm", "TValidasiKeluarKeMitraFrm", "TUnpostFrm"})
            t.insert(QLatin1String(name), {ExportFormat::Sylk, true, true, true, true});
        for (const char* name :
             {"TPindahLokasiFrm",       "TTipeMenuFrm",         "THakMenuFrm",
              "TJenisTransaksiFrm",     "TJnsBarangFrm",        "TOrganisasiFrm",
              "TOrganisasiItemFrm",     "TOrganisasiLokasiFrm", "TDaftarWarnaFrm",
              "TInfoWIPPengeringanFrm", "TWIP_JETDYEINGFRM",    "TKartuStokBBFrm",
              "TKartuStokBBWarnaFrm",   "TInfoMutasiGWFrm",     "TInfoMutasiGW2Frm",
              "TInfoSemuaItemFrm",      "TLapProduksiFrm",      "TLapKeluarGWFrm",
              "TLapMutStokDyeingFrm",   "TLapMutStokGWFrm",     "TPermintaanUnpostFrm",
              "TDaftarUnpostFrm"})
            t.insert(QLatin1String(name), {ExportFormat::Html, true, true, true, true});
        return t;
    }();
    const auto it = table.constFind(windowClass);
    if (it == table.constEnd())
        return std::nullopt;
    ExportOptions o;
    o.format = it->format;
    o.titles = it->titles;
    o.footers = it->footers;
    o.exportTitle = it->exportTitle;
    o.rowNumbers = it->rowNumbers;
    return o;
}

// Both parts are escaped: the header goes in a larger font and the period below it in a small one.
// plainTitleLines splits this back into two plain lines at the <br>.
QString exportTitleMarkup(const QString& header, const QString& period) {
    return QStringLiteral("<font size=4>") + header.toHtmlEscaped() +
           QStringLiteral("</font><br><font size=1>") + period.toHtmlEscaped() +
           QStringLiteral("</font>");
}

QByteArray workstationCharset() {
    // The environment's locale, read without changing the program's own.
    QByteArray charset;
    // Passing "" makes newlocale read LC_CTYPE from the environment. When that fails, the codeset
    // of the program's current locale is used, and an empty answer means UTF-8.
    if (locale_t own = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr))) {
        charset = nl_langinfo_l(CODESET, own);
        freelocale(own);
    } else {
        charset = nl_langinfo(CODESET);
    }
    return charset.isEmpty() ? QByteArrayLiteral("UTF-8") : charset;
}

// True when the text starts with =, +, - or @, or with tabs or line breaks followed by anything,
// since a spreadsheet may skip those and read what follows. So "-5" and "\t5" count, but a text of
// only tabs does not.
bool looksLikeFormula(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n')) ++i;
    if (i == text.size())
        return false;
    return i > 0 || QStringLiteral("=+-@").contains(text[i]);
}

namespace {

const QString kNumberTitle = QStringLiteral("No");

// The text in the given charset; characters it cannot hold become their nearest form or "?".
QByteArray encodeIn(const QString& text, QByteArray charset) {
    if (charset.isEmpty())
        charset = workstationCharset();
    QByteArray utf8 = text.toUtf8();
    const QByteArray upper = charset.toUpper();
    if (upper == "UTF-8" || upper == "UTF8")
        return utf8;
    // //TRANSLIT asks iconv for a near form of characters the charset lacks. An unknown charset
    // gives the UTF-8 bytes unchanged.
    iconv_t cd = iconv_open((charset + "//TRANSLIT").constData(), "UTF-8");
    // (iconv_t)-1 is how the C library says the charset is unknown.
    if (cd == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
        return utf8;
    // The buffer allows four bytes out per byte in, plus slack; if it still fills, the loop stops
    // with what fits.
    QByteArray out(utf8.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* to = out.data();
    size_t toLeft = size_t(out.size());
    while (inLeft > 0) {
        // A complete conversion ends the loop. An invalid or incomplete sequence gets one '?', and
        // the input skips one UTF-8 character: its lead byte and any following 10xxxxxx
        // continuation bytes. Any other error, such as a full buffer, stops with the output so
        // far.
        if (iconv(cd, &in, &inLeft, &to, &toLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // Not even a near form: a question mark for the whole character.
        if (toLeft == 0)
            break;
        *to++ = '?';
        --toLeft;
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    // Flushes any shift state, then trims the buffer to the bytes written.
    iconv(cd, nullptr, nullptr, &to, &toLeft);
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(toLeft));
    return out;
}

// A '~' in a title stacks lines, so "Qty~Kg" gives two title rows.
QStringList titleLines(const ExportColumn& c) {
    return c.title.split(u'~');
}

// The number of title rows: the most lines of any column, and at least 1.
int titleDepth(const ExportTable& t) {
    int depth = 1;
    for (const ExportColumn& c : t.columns) depth = std::max(depth, int(titleLines(c).size()));
    return depth;
}

bool hasGroups(const ExportTable& t) {
    return std::any_of(t.columns.begin(), t.columns.end(),
                       [](const ExportColumn& c) { return !c.group.isEmpty(); });
}

// How many neighbouring columns from column c on stand under the same group title.
size_t groupSpan(const ExportTable& t, size_t c) {
    // An empty group never spans. Groups "A","A","","B" give a span of 2 from column 0, 1 from
    // column 2 and 1 from column 3.
    size_t span = 1;
    const QString& g = t.columns[c].group;
    while (!g.isEmpty() && c + span < t.columns.size() && t.columns[c + span].group == g) ++span;
    return span;
}

bool hasFooters(const ExportTable& t, const ExportOptions& o) {
    return o.footers && !t.footers.empty();
}

// A row shorter than the column list reads as null cells past its end.
const ExportCell& cellAt(const std::vector<ExportCell>& row, size_t c) {
    static const ExportCell none = ExportCell::empty();
    return c < row.size() ? row[c] : none;
}

// Null cells show nothing. Text cells are wrapped in double quotes when quoteText is set, and
// other cells keep their formatted text.
QString shown(const ExportCell& cell, const ExportOptions& o) {
    if (cell.isNull)
        return {};
    if (cell.type == CellType::Text && o.quoteText)
        return u'"' + cell.text + u'"';
    return cell.text;
}

// The export title as plain lines: one per <br>, markup dropped, entities read.
QStringList plainTitleLines(const QString& markup) {
    // Splits at <br>, <br/> or <BR />, strips other tags and decodes the listed entities with
    // &amp; last, so "&amp;lt;" becomes "&lt;" rather than "<". Blank lines are dropped.
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    for (const QString& part : markup.split(br)) {
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        QString plain = QString(part).remove(tag);
        plain.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        plain = plain.simplified();
        if (!plain.isEmpty())
            lines << plain;
    }
    return lines;
}

// ---- HTML ----

QString td(const QString& tag, const QString& body, const QString& attrs = {}) {
    // attrs must start with a blank; every cell is nowrap.
    return u'<' + tag + attrs + QStringLiteral(" nowrap>") + body + QStringLiteral("</") + tag +
           u'>';
}

QString alignFor(CellType type) {
    return type == CellType::Text ? QString() : QStringLiteral(" align=\"right\"");
}

// ---- spreadsheet values and formats ----

// ';' is doubled and control characters (which would start escape sequences) become blanks.
// The file is written in the charset spreadsheets read it in (ExportOptions::charset).
QString sylkText(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c == u';')
            out += QStringLiteral(";;");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += u' ';
        else
            out += c;
    }
    return out;
}

// Backslashes every non-blank character so the spreadsheet shows it literally, e.g. "kg" becomes
// "\k\g".
QString escapedLiteral(const QString& text) {
    QString out;
    for (QChar c : text) out += c == u' ' ? QString(c) : u'\\' + QString(c);
    return out;
}

// A spreadsheet number format with the grid's grouping, decimals and section texts. Where the
// grid drops trailing zeros a spreadsheet would leave a bare decimal point, so those pictures
// become the plain "General".
QString numberPicture(const QString& pattern) {
    if (pattern.isEmpty())
        return QStringLiteral("General");
    const std::vector<NumberSection> sections = numberSections(pattern);
    // An empty first section leaves nothing for the other sections to copy.
    if (sections[0].empty)
        return QStringLiteral("General");
    QStringList parts;
    for (size_t i = 0; i < sections.size() && i < 3; ++i) {
        // An empty second or third section borrows the first section's shape and texts.
        const NumberSection& sec = sections[i].empty ? sections[0] : sections[i];
        const NumberShape& s = sec.shape;
        // Exponent notation has no matching spreadsheet picture either.
        if (s.scientific || (s.minDecimals == 0 && s.maxDecimals > 0))
            return QStringLiteral("General");
        QString core;
        // A section without digit placeholders becomes only its escaped texts.
        if (sec.hasDigits) {
            // With grouping, the integer part fills to three places: minInteger 1 gives "#,##0"
            // and 0 gives "#,###". Without grouping, 2 gives "00" and 0 gives "#".
            if (s.grouping && s.minInteger <= 3)
                core = QStringLiteral("#,") + QString(3 - s.minInteger, u'#') +
                       QString(s.minInteger, u'0');
            else
                core = (s.grouping ? QStringLiteral("#,") : QString()) +
                       (s.minInteger > 0 ? QString(s.minInteger, u'0') : QStringLiteral("#"));
            // Required decimals come before optional ones, so min 1 and max 3 give ".0##".
            if (s.maxDecimals > 0)
                core += u'.' + QString(s.minDecimals, u'0') +
                        QString(s.maxDecimals - s.minDecimals, u'#');
        }
        // A first section standing in for the negative one needs its minus back.
        const QString minus = i == 1 && sections[i].empty ? QStringLiteral("\\-") : QString();
        parts << minus + escapedLiteral(sec.prefix) + core + escapedLiteral(sec.suffix);
    }
    return parts.join(u';');
}

// The date pattern in the spreadsheet's letters: minutes are "mm" after hours, "nn" is not known.
QString datePicture(const QString& pattern) {
    if (pattern.isEmpty())
        return QStringLiteral("dd/mm/yyyy");
    QString out;
    const QString p = pattern.toLower();
    bool afterHour = false;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        qsizetype n = 1;
        while (i + n < p.size() && p[i + n] == c) ++n;
        // Quoted text is copied one escaped character at a time in its written case; an unclosed
        // quote runs to the end.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = p.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            for (QChar l : pattern.mid(i + 1, stop - i - 1)) out += u'\\' + QString(l);
            i = stop + 1;
            continue;
        }
        // Only the long am/pm form is translated; "a/p" and "ampm" are not.
        if (p.mid(i, 5) == u"am/pm") {
            out += QStringLiteral("AM/PM");
            i += 5;
            continue;
        }
        // n, or m after an h, is minutes and is always written "mm" whatever the run length, so
        // "hh:nn" becomes "hh:mm".
        if (c == u'n' || (c == u'm' && afterHour)) {
            out += QStringLiteral("mm");
        } else if (QStringLiteral("dmyhs/: ").contains(c)) {
            out += QString(n, c);
        } else {
            // Other characters, z included, are escaped so the spreadsheet prints them as text.
            for (qsizetype k = 0; k < n; ++k) out += u'\\' + QString(pattern[i + k]);
        }
        // Only letters change afterHour, so separators between hour and minutes keep it set.
        if (c.isLetter())
            afterHour = c == u'h';
        i += n;
    }
    return out;
}

// Non-finite values are written as 0. Others use up to 15 significant digits with a '.' decimal
// point whatever the locale.
QString sylkNumber(double v) {
    if (!std::isfinite(v))
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

// Days since the spreadsheet's day zero plus the fraction of the day passed, so noon adds 0.5.
double serialDate(const QDateTime& dt) {
    static const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

bool hasHours(const QString& datePattern) {
    return datePattern.contains(u'h', Qt::CaseInsensitive);
}

// The HTML readers apply only their own built-in formats: the nearest of those to the grid's.
QString builtinNumberFormat(const QString& pattern) {
    if (pattern.isEmpty())
        return QStringLiteral("General");
    const NumberSection first = numberSections(pattern).front();
    const NumberShape& s = first.shape;
    // Only a fixed 0 or 2 decimals has a match. The result is then one of "0", "0.00", "#,##0" and
    // "#,##0.00"; anything else is General.
    if (first.empty || !first.hasDigits || s.scientific || s.minDecimals != s.maxDecimals ||
        (s.maxDecimals != 0 && s.maxDecimals != 2))
        return QStringLiteral("General");
    return QString::fromLatin1(s.grouping ? "#,##0" : "0") +
           (s.maxDecimals == 2 ? QStringLiteral(".00") : QString());
}

// Attributes giving a cell's value to the spreadsheet: LibreOffice reads sdval/sdnum, Excel
// x:num and x:str. A text that could start a formula is marked as text.
QString valueAttributes(const ExportCell& cell, const QString& pattern, const QString& shownText) {
    if (cell.isNull)
        return {};
    switch (cell.type) {
        case CellType::Number:
            // The number goes to both sdval and x:num in sylkNumber's '.' form, together with the
            // nearest built-in format.
            return QStringLiteral(" sdval=\"%1\" sdnum=\"1033;0;%2\" x:num=\"%1\"")
                .arg(sylkNumber(cell.number), builtinNumberFormat(pattern));
        case CellType::Date: {
            // Dates travel as their day serial, with a date-and-time format when the pattern shows
            // hours and a date-only one otherwise.
            const bool hours = hasHours(pattern);
            return QStringLiteral(
                       " sdval=\"%1\" sdnum=\"1033;0;%2\" x:num=\"%1\" "
                       "style=\"mso-number-format:'%3'\"")
                .arg(sylkNumber(serialDate(cell.date)),
                     hours ? QStringLiteral("YYYY-MM-DD HH:MM:SS") : QStringLiteral("YYYY-MM-DD"),
                     hours ? QStringLiteral("General Date") : QStringLiteral("Short Date"));
        }
        case CellType::Text:
            return looksLikeFormula(shownText) ? QStringLiteral(" sdnum=\"1033;0;@\" x:str")
                                               : QString();
    }
    return {};
}

QString htmlCell(const ExportCell& cell, const QString& pattern, const ExportOptions& o) {
    // The formula test sees the shown text before HTML escaping.
    const QString text = shown(cell, o);
    return td(QStringLiteral("td"), text.toHtmlEscaped(),
              alignFor(cell.type) + valueAttributes(cell, pattern, text));
}

}  // namespace

QByteArray toHtml(const ExportTable& t, const ExportOptions& o) {
    QString h;
    const QStringList titleText = plainTitleLines(t.title);
    // The Excel namespace lets the x:num and x:str attributes be read. The page is always UTF-8,
    // whatever o.charset says.
    h += QStringLiteral(
        "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n<head>\n<meta "
        "http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=utf-8\">\n<title>");
    h += titleText.join(u' ').toHtmlEscaped();
    h += QStringLiteral("</title>\n</head>\n<body>\n");
    // The title is inserted as markup, without escaping, so its fonts and <br> take effect.
    if (o.exportTitle && !t.title.isEmpty())
        h += t.title + QStringLiteral("<br>\n");
    h += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
    if (o.titles) {
        // The group row puts an empty cell over the row numbers and one cell per run of equal
        // groups, spanning that run. Ungrouped columns each get an empty cell of their own.
        if (hasGroups(t)) {
            h += QStringLiteral("<tr>");
            if (o.rowNumbers)
                h += td(QStringLiteral("th"), {});
            for (size_t c = 0; c < t.columns.size();) {
                const size_t span = groupSpan(t, c);
                const QString& g = t.columns[c].group;
                const QString attrs =
                    span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(span) : QString();
                h += td(QStringLiteral("th"), g.toHtmlEscaped(), attrs);
                c += span;
            }
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("<tr>");
        if (o.rowNumbers)
            h += td(QStringLiteral("th"), kNumberTitle);
        for (const ExportColumn& c : t.columns) {
            QStringList lines = titleLines(c);
            for (QString& l : lines) l = l.toHtmlEscaped();
            h += td(QStringLiteral("th"), lines.join(QStringLiteral("<br>")));
        }
        h += QStringLiteral("</tr>\n");
    }
    for (size_t r = 0; r < t.rows.size(); ++r) {
        // Odd row indexes (the second, fourth and so on) are shaded.
        const bool shaded = o.shadeRows && r % 2 == 1;
        h += shaded ? QStringLiteral("<tr bgcolor=\"#E0E0E0\">") : QStringLiteral("<tr>");
        // Row numbers count from 1 and use the "0" pattern, a plain integer.
        if (o.rowNumbers)
            h += htmlCell(ExportCell::ofNumber(double(r + 1), QString::number(r + 1)),
                          QStringLiteral("0"), o);
        for (size_t c = 0; c < t.columns.size(); ++c)
            h += htmlCell(cellAt(t.rows[r], c), t.columns[c].pattern, o);
        h += QStringLiteral("</tr>\n");
    }
    if (hasFooters(t, o)) {
        h += QStringLiteral("<tr>");
        // The footer row leaves the row-number cell blank.
        if (o.rowNumbers)
            h += td(QStringLiteral("td"), {});
        for (size_t c = 0; c < t.columns.size(); ++c)
            h += htmlCell(cellAt(t.footers, c), t.columns[c].pattern, o);
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n</body>\n</html>\n");
    return h.toUtf8();
}

// ---- SYLK ----

QByteArray toSylk(const ExportTable& t, const ExportOptions& o) {
    const int offset = o.rowNumbers ? 1 : 0;
    const int columnCount = int(t.columns.size()) + offset;

    // Pictures: 0 is the general one, then one per distinct pattern.
    QStringList pictures{QStringLiteral("General")};
    std::vector<int> pictureOf(t.columns.size(), 0);
    for (size_t c = 0; c < t.columns.size(); ++c) {
        const ExportColumn& col = t.columns[c];
        QString pic;
        // Text columns keep picture 0. Equal number or date pictures share one entry, so columns
        // with the same pattern refer to the same index.
        if (col.type == CellType::Number)
            pic = numberPicture(col.pattern);
        else if (col.type == CellType::Date)
            pic = datePicture(col.pattern);
        else
            continue;
        qsizetype at = pictures.indexOf(pic);
        if (at < 0) {
            pictures << pic;
            at = pictures.size() - 1;
        }
        pictureOf[c] = int(at);
    }

    QStringList lines;
    // Column widths in characters, at least 1. Each is raised to the longest text written in its
    // column and written out plus one.
    std::vector<int> widths(size_t(columnCount), 1);
    auto widen = [&](int col, const QString& text) {
        widths[size_t(col)] = std::max(widths[size_t(col)], int(text.size()));
    };
    QStringList cells;
    // x is 0-based here and written 1-based, while y is already 1-based. A shaded cell gets a
    // style record before its value.
    auto textCell = [&](int y, int x, const QString& text, bool shaded) {
        if (shaded)
            cells << QStringLiteral("F;SS;Y%1;X%2").arg(y).arg(x + 1);
        cells << QStringLiteral("C;Y%1;X%2;K\"%3\"").arg(y).arg(x + 1).arg(sylkText(text));
    };
    auto typedCell = [&](int y, int x, const ExportCell& cell, int picture, bool shaded) {
        const QString style = shaded ? QStringLiteral(";SS") : QString();
        // A null cell writes no value, only the shading when its row is shaded.
        if (cell.isNull) {
            if (shaded)
                cells << QStringLiteral("F;SS;Y%1;X%2").arg(y).arg(x + 1);
            return;
        }
        switch (cell.type) {
            case CellType::Text:
                textCell(y, x, cell.text, shaded);
                break;
            case CellType::Number:
            case CellType::Date: {
                // Dates travel as the spreadsheet's day serial under a date picture.
                const double value =
                    cell.type == CellType::Date ? serialDate(cell.date) : cell.number;
                // A format record selects the column's picture (row numbers use 0, General) before
                // the value record.
                cells << QStringLiteral("F;P%1;FG0R%2;Y%3;X%4")
                             .arg(picture)
                             .arg(style)
                             .arg(y)
                             .arg(x + 1);
                cells << QStringLiteral("C;Y%1;X%2;K%3").arg(y).arg(x + 1).arg(sylkNumber(value));
                break;
            }
        }
    };

    int y = 0;
    // Each title line takes a row of its own in the first column.
    if (o.exportTitle) {
        for (const QString& line : plainTitleLines(t.title)) textCell(++y, 0, line, false);
    }
    if (o.titles) {
        if (hasGroups(t)) {
            ++y;
            QString previous;
            for (size_t c = 0; c < t.columns.size(); ++c) {
                const QString& g = t.columns[c].group;
                // SYLK has no merged cells here, so a group's title is written only over the first
                // column of each run.
                if (!g.isEmpty() && g != previous)
                    textCell(y, int(c) + offset, g, false);
                previous = g;
            }
        }
        const int depth = titleDepth(t);
        if (o.rowNumbers) {
            // The "No" title sits on the first title-line row, beside the top line of stacked
            // titles.
            textCell(y + 1, 0, kNumberTitle, false);
            widen(0, kNumberTitle);
        }
        for (size_t c = 0; c < t.columns.size(); ++c) {
            const QStringList parts = titleLines(t.columns[c]);
            for (qsizetype l = 0; l < parts.size(); ++l) {
                if (parts[l].isEmpty())
                    continue;
                textCell(y + 1 + int(l), int(c) + offset, parts[l], false);
                widen(int(c) + offset, parts[l]);
            }
        }
        // In columns with fewer title lines, the rows below their last line stay blank down to the
        // full depth.
        y += depth;
    }
    for (size_t r = 0; r < t.rows.size(); ++r) {
        ++y;
        const bool shaded = o.shadeRows && r % 2 == 1;
        if (o.rowNumbers) {
            typedCell(y, 0, ExportCell::ofNumber(double(r + 1), QString::number(r + 1)), 0, shaded);
            widen(0, QString::number(r + 1));
        }
        for (size_t c = 0; c < t.columns.size(); ++c) {
            const ExportCell& cell = cellAt(t.rows[r], c);
            typedCell(y, int(c) + offset, cell, pictureOf[c], shaded);
            widen(int(c) + offset, cell.text);
        }
    }
    if (hasFooters(t, o)) {
        ++y;
        for (size_t c = 0; c < t.columns.size(); ++c) {
            const ExportCell& cell = cellAt(t.footers, c);
            typedCell(y, int(c) + offset, cell, pictureOf[c], false);
            widen(int(c) + offset, cell.text);
        }
    }

    // The header comes first, then the pictures in index order, the sheet's bounds (at least one
    // row and one column), the column widths, and finally the cells and the end record.
    lines << QStringLiteral("ID;PKALIMBO;N;E");
    for (const QString& p : pictures) lines << QStringLiteral("P;P") + sylkText(p);
    lines << QStringLiteral("B;Y%1;X%2;D0 0 %3 %4")
                 .arg(std::max(y, 1))
                 .arg(std::max(columnCount, 1))
                 .arg(std::max(y - 1, 0))
                 .arg(std::max(columnCount - 1, 0));
    for (int c = 0; c < columnCount; ++c)
        lines << QStringLiteral("F;W%1 %1 %2").arg(c + 1).arg(widths[size_t(c)] + 1);
    lines << cells;
    lines << QStringLiteral("E");

    // Lines end in CR LF, and the whole file is encoded in o.charset, or in the workstation's
    // charset when that is empty.
    return encodeIn(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), o.charset);
}

// ---- XLSX ----

namespace {

// One workbook being written; formats are made once per picture, shading and weight.
class XlsxSheet {
public:
    // Opens the workbook at path with one worksheet; when either step fails, isValid is false.
    explicit XlsxSheet(const QByteArray& path)
        : book_(workbook_new(path.constData())),
          sheet_(book_ ? workbook_add_worksheet(book_, nullptr) : nullptr) {}
    // Closes the workbook here only when close() was not called, so it is never closed twice.
    ~XlsxSheet() {
        if (book_)
            workbook_close(book_);
    }
    XlsxSheet(const XlsxSheet&) = delete;
    XlsxSheet& operator=(const XlsxSheet&) = delete;

    bool isValid() const { return sheet_ != nullptr; }
    // Taking the pointer out first stops the destructor from closing again. The result is true
    // only when the file was written without error.
    bool close() {
        lxw_workbook* book = std::exchange(book_, nullptr);
        return book && workbook_close(book) == LXW_NO_ERROR;
    }

    // Formats belong to the workbook and are made once per picture, shading and boldness key, e.g.
    // "0.00|10" for a shaded, non-bold two-decimal cell.
    lxw_format* format(const QString& picture, bool shaded, bool bold) {
        const QString key =
            picture + u'|' + QChar(shaded ? u'1' : u'0') + QChar(bold ? u'1' : u'0');
        auto it = formats_.find(key);
        if (it != formats_.end())
            return it->second;
        lxw_format* f = workbook_add_format(book_);
        // An empty picture leaves the cell's default number format.
        if (!picture.isEmpty())
            format_set_num_format(f, picture.toUtf8().constData());
        if (shaded) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, 0xE0E0E0);
        }
        if (bold)
            format_set_bold(f);
        formats_.emplace(key, f);
        return f;
    }
    void text(int row, int col, const QString& value, lxw_format* f) {
        worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(col), value.toUtf8().constData(),
                               f);
    }
    void number(int row, int col, double value, lxw_format* f) {
        worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), value, f);
    }
    void blank(int row, int col, lxw_format* f) {
        worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(col), f);
    }
    // Merges columns first through last of one row and writes value into the merged area.
    void merge(int row, int first, int last, const QString& value, lxw_format* f) {
        worksheet_merge_range(sheet_, lxw_row_t(row), lxw_col_t(first), lxw_row_t(row),
                              lxw_col_t(last), value.toUtf8().constData(), f);
    }
    void width(int col, double chars) {
        worksheet_set_column(sheet_, lxw_col_t(col), lxw_col_t(col), chars, nullptr);
    }

private:
    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    std::map<QString, lxw_format*> formats_;
};

}  // namespace

// The C library's number formatting for this thread: the workbook's XML holds numbers with a
// decimal point whatever the workstation's locale (an Indonesian one writes a comma).
class CNumbers {
public:
    // Switches only the calling thread's numeric conversions to the C locale, starting from a copy
    // of the global locale. If that fails, nothing changes.
    CNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE))) {
        if (c_)
            previous_ = uselocale(c_);
    }
    // Restores whatever locale this thread used before, then frees the C one.
    ~CNumbers() {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t c_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

QByteArray toXlsx(const ExportTable& t, const ExportOptions& o) {
    // The workbook is written to a file in a temporary directory, which is removed when dir goes
    // out of scope, and then read back. Every failure returns an empty array.
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    // Kept alive until the function returns, so it covers both writing and closing the workbook.
    const CNumbers numbers;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    {
        // The inner scope closes the workbook before the file is read.
        XlsxSheet sheet(QFile::encodeName(path));
        if (!sheet.isValid())
            return {};
        const int offset = o.rowNumbers ? 1 : 0;
        std::vector<int> widths(t.columns.size() + size_t(offset), 1);
        auto widen = [&](int col, const QString& text) {
            widths[size_t(col)] = std::max(widths[size_t(col)], int(text.size()));
        };
        std::vector<QString> pictures;
        for (const ExportColumn& c : t.columns) {
            pictures.push_back(c.type == CellType::Number ? numberPicture(c.pattern)
                               : c.type == CellType::Date ? datePicture(c.pattern)
                                                          : QString());
        }
        auto cell = [&](int row, int col, const ExportCell& value, const QString& picture,
                        bool shaded) {
            // Text cells get no number format, only shading when their row is shaded.
            lxw_format* f =
                sheet.format(value.type == CellType::Text ? QString() : picture, shaded, false);
            // Widths count every cell's shown text, including blank cells.
            widen(col, value.text);
            if (value.isNull) {
                if (shaded)
                    sheet.blank(row, col, f);
                return;
            }
            switch (value.type) {
                case CellType::Text:
                    sheet.text(row, col, value.text, f);
                    break;
                case CellType::Number:
                    sheet.number(row, col, value.number, f);
                    break;
                case CellType::Date:
                    sheet.number(row, col, serialDate(value.date), f);
                    break;
            }
        };
        lxw_format* bold = sheet.format({}, false, true);
        int row = 0;
        // Rows are 0-based here; title lines go in the first column, in bold.
        if (o.exportTitle) {
            for (const QString& line : plainTitleLines(t.title)) sheet.text(row++, 0, line, bold);
        }
        if (o.titles) {
            if (hasGroups(t)) {
                for (size_t c = 0; c < t.columns.size();) {
                    const size_t span = groupSpan(t, c);
                    const QString& g = t.columns[c].group;
                    // A run of more than one column with the same group is merged under one title;
                    // a single grouped column gets plain text.
                    if (span > 1)
                        sheet.merge(row, int(c) + offset, int(c + span) - 1 + offset, g, bold);
                    else if (!g.isEmpty())
                        sheet.text(row, int(c) + offset, g, bold);
                    c += span;
                }
                ++row;
            }
            if (o.rowNumbers) {
                sheet.text(row, 0, kNumberTitle, bold);
                widen(0, kNumberTitle);
            }
            for (size_t c = 0; c < t.columns.size(); ++c) {
                const QStringList parts = titleLines(t.columns[c]);
                for (qsizetype l = 0; l < parts.size(); ++l) {
                    if (!parts[l].isEmpty()) {
                        sheet.text(row + int(l), int(c) + offset, parts[l], bold);
                        widen(int(c) + offset, parts[l]);
                    }
                }
            }
            // Column titles take titleDepth rows, and shorter stacks leave their lower rows blank.
            row += titleDepth(t);
        }
        for (size_t r = 0; r < t.rows.size(); ++r, ++row) {
            const bool shaded = o.shadeRows && r % 2 == 1;
            if (o.rowNumbers)
                cell(row, 0, ExportCell::ofNumber(double(r + 1), QString::number(r + 1)),
                     QStringLiteral("0"), shaded);
            for (size_t c = 0; c < t.columns.size(); ++c)
                cell(row, int(c) + offset, cellAt(t.rows[r], c), pictures[c], shaded);
        }
        if (hasFooters(t, o)) {
            for (size_t c = 0; c < t.columns.size(); ++c)
                cell(row, int(c) + offset, cellAt(t.footers, c), pictures[c], false);
        }
        // Each width gets two characters of margin.
        for (size_t c = 0; c < widths.size(); ++c) sheet.width(int(c), widths[c] + 2);
        if (!sheet.close())
            return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Html also serves as the fallback for any format value not listed.
QByteArray exportBytes(const ExportTable& table, const ExportOptions& options) {
    switch (options.format) {
        case ExportFormat::Sylk:
            return toSylk(table, options);
        case ExportFormat::Xlsx:
            return toXlsx(table, options);
        case ExportFormat::Html:
            break;
    }
    return toHtml(table, options);
}

// Only a .xlsx name, in any case, overrides the grid's own format; other names keep it whatever
// their extension.
ExportFormat formatForFile(const QString& fileName, ExportFormat gridFormat) {
    return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? ExportFormat::Xlsx
                                                                          : gridFormat;
}

// An empty export, which toXlsx gives on any failure, fails before the file is touched. QSaveFile
// writes beside the target and replaces it only on commit, so a short write leaves any older file
// as it was.
bool writeExport(const QString& fileName, const ExportTable& table, const ExportOptions& options) {
    const QByteArray bytes = exportBytes(table, options);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace format
