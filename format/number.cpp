/*
 * Formats doubles through spreadsheet-style number pictures and parses locale-formatted numbers
 * back. A picture is split into semicolon-separated sections, of which formatNumber uses the first
 * three for positive, negative and zero values. Each section is scanned into a Section of digit
 * placeholders, literals and an optional exponent, and parsed pictures are cached per thread.
 * formatNumber picks a section by the value's sign and rounds the value, taken as 15 significant
 * decimal digits, to what that section can show. render then walks the section's items to lay out
 * the digits, grouping, decimal point and exponent in the given locale, while numberShape and
 * numberSections report a section's sizes and surrounding literals without formatting.
 */
#include "format/number.h"

#include <QHash>

#include <cmath>
#include <cstdio>
#include <vector>

namespace format {
namespace {

// One element of a scanned section, rendered in order; Digit items carry no text because render
// fills them from the rounded value.
struct Item {
    enum Kind { Digit, Literal, Exponent } kind;
    QString text;       // Literal: the text; Exponent: the letter as written
    bool plus = false;  // Exponent: sign always shown
    int expDigits = 0;  // Exponent: minimum digits
};

// Placeholder indexes count only '0' and '#': "#,##0.00" gives digitCount 6, decimalIndex 4,
// firstZero 3 and lastZero 5, so at most 2 and at least 2 decimals and at least 1 integer digit.
struct Section {
    std::vector<Item> items;
    int digitCount = 0;
    int decimalIndex = 0;  // placeholders before the decimal point
    // Index of the first '0' placeholder; -1 when there is none, so every digit is optional.
    int firstZero = -1;
    int lastZero = -1;  // index of the last '0' placeholder
    // Set by a ',' anywhere in the section; the comma itself is not kept as a literal.
    bool grouping = false;
    bool scientific = false;

    int maxDecimals() const { return digitCount - decimalIndex; }
    // Fraction digits kept even when zero, from the point through the last '0': "0.#0" needs 2.
    int minDecimals() const { return lastZero >= decimalIndex ? lastZero + 1 - decimalIndex : 0; }
    // Integer digits padded with leading zeros, from the first '0' up to the point: "#0.0" needs
    // 1, "#.0" needs 0.
    int minInteger() const {
        return firstZero >= 0 && firstZero < decimalIndex ? decimalIndex - firstZero : 0;
    }
};

// Splits the picture into its sections; semicolons inside quotes do not count.
std::vector<QString> splitSections(const QString& pattern) {
    std::vector<QString> out;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        // Inside quotes every character, the ';' and the closing quote included, stays in the
        // section so scan still sees the quoted literal; an empty pattern yields one empty
        // section.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    out.push_back(current);
    return out;
}

// Literal characters are collected and flushed as one Literal item before each placeholder or
// exponent, so adjacent literals merge.
Section scan(const QString& s) {
    Section sec;
    bool decimalSeen = false;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            sec.items.push_back({Item::Literal, literal});
        literal.clear();
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'0' || c == u'#') {
            flush();
            if (c == u'0') {
                if (sec.firstZero < 0)
                    sec.firstZero = sec.digitCount;
                sec.lastZero = sec.digitCount;
            }
            sec.items.push_back({Item::Digit, {}});
            ++sec.digitCount;
        } else if (c == u'.') {
            // Only the first '.' marks the decimal position; it is not stored as an item because
            // render writes the locale's point itself, and later dots are dropped.
            if (!decimalSeen)
                sec.decimalIndex = sec.digitCount;
            decimalSeen = true;
        } else if (c == u',') {
            sec.grouping = true;
        } else if (c == u'"' || c == u'\'') {
            // Quoted text becomes a literal without its quotes; an unclosed quote runs to the end
            // of the section.
            const qsizetype end = s.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            literal += s.mid(i + 1, stop - i - 1);
            i = stop;
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size() &&
                   (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            // Only an E or e directly followed by a sign opens an exponent, and the zeros after
            // the sign set its minimum width, so "0.0E+00" has expDigits 2; a bare E stays
            // literal.
            flush();
            Item e{Item::Exponent, QString(c)};
            e.plus = s[i + 1] == u'+';
            i += 2;
            while (i < s.size() && s[i] == u'0') {
                ++e.expDigits;
                ++i;
            }
            // Steps back so the loop's ++i lands on the first character after the zeros.
            --i;
            sec.items.push_back(e);
            sec.scientific = true;
        } else {
            literal += c;
        }
    }
    flush();
    // Without a point, every placeholder is an integer one.
    if (!decimalSeen)
        sec.decimalIndex = sec.digitCount;
    return sec;
}

// |value| as 15 significant decimal digits d1..d15 with value = 0.d1d2... * 10^exp10.
struct Decimal {
    QByteArray digits;  // empty for zero
    int exp10 = 0;
};

Decimal toDecimal(double value) {
    Decimal d;
    value = std::fabs(value);
    if (value == 0.0)
        return d;
    char buf[40];
    // One digit before the point and 14 after make 15 significant digits: 1234.5 prints as
    // "1.23450000000000e+03".
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const QByteArray text(buf);
    const qsizetype e = text.indexOf('e');
    // Skips the '.', and exp10 is the printed exponent plus one because the digits read as
    // 0.d1d2...; 1234.5 becomes digits "12345" with exp10 4.
    d.digits = text.left(1) + text.mid(2, e - 2);
    d.exp10 = text.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith('0')) d.digits.chop(1);
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero; may carry into a new digit.
Decimal roundDigits(Decimal d, int keep) {
    // Nothing to drop when all digits fit; a negative keep means the value lies wholly below the
    // last shown place, so it becomes zero.
    if (d.digits.isEmpty() || keep >= d.digits.size())
        return d;
    if (keep < 0)
        return {};
    // Only the first dropped digit decides. With keep 0, 0.6 (digits "6", exp10 0) rounds up to
    // digits "1" with exp10 1, which is 1.
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        // A carry turns trailing 9s into 0s: 9.96 kept to 2 digits becomes "100" with exp10 2,
        // then chops to "1", which is 10.
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.prepend('1');
            ++d.exp10;
        } else {
            d.digits[i] = char(d.digits[i] + 1);
        }
    }
    while (d.digits.endsWith('0')) d.digits.chop(1);
    return d;
}

Decimal roundTo(double value, const Section& sec) {
    const Decimal d = toDecimal(value);
    // Scientific sections keep as many significant digits as they have placeholders, within 1 to
    // 15.
    if (sec.scientific)
        return roundDigits(d, std::max(1, std::min(sec.digitCount, 15)));
    // Fixed sections keep digits down to the last decimal placeholder: 1234.567 under "0.00" has
    // exp10 4 and 2 decimals, so it keeps 6 digits and becomes 1234.57.
    return roundDigits(d, d.exp10 + sec.maxDecimals());
}

QString render(const Decimal& d, const Section& sec, bool minus, const QLocale& locale) {
    QString intStr;
    QString fracStr;
    int exponent = 0;
    if (sec.scientific) {
        // The integer placeholders take the leading digits and the exponent makes up the rest:
        // 12345 under "0.00E+00" rounds to "123" with exp10 5, giving 1.23 and exponent 4.
        if (!d.digits.isEmpty())
            exponent = d.exp10 - sec.decimalIndex;
        QString all = QString::fromLatin1(d.digits);
        all = all.leftJustified(sec.decimalIndex, u'0');
        intStr = all.left(sec.decimalIndex);
        fracStr = all.mid(sec.decimalIndex);
    } else if (!d.digits.isEmpty()) {
        const QString all = QString::fromLatin1(d.digits);
        if (d.exp10 > 0) {
            intStr = all.left(d.exp10).leftJustified(d.exp10, u'0');
            fracStr = all.mid(d.exp10);
        } else {
            // Values below 1 get their leading fraction zeros back: 0.05 (digits "5", exp10 -1)
            // gives "05".
            fracStr = QString(-d.exp10, u'0') + all;
        }
    }
    while (intStr.startsWith(u'0')) intStr.remove(0, 1);
    // A zero mantissa still shows its digit: "#.##E-0" gives "0E0".
    if (sec.scientific && intStr.isEmpty() && d.digits.isEmpty() && sec.decimalIndex > 0)
        intStr = QStringLiteral("0");
    // Leading zeros were stripped above, so only '0' placeholders bring them back.
    if (intStr.size() < sec.minInteger())
        intStr = intStr.rightJustified(sec.minInteger(), u'0');
    // The fraction is padded up to the '0' placeholders, and trailing zeros past them are then
    // dropped, so '#' decimals stay blank.
    if (fracStr.size() < sec.minDecimals())
        fracStr = fracStr.leftJustified(sec.minDecimals(), u'0');
    while (fracStr.size() > sec.minDecimals() && fracStr.endsWith(u'0')) fracStr.chop(1);

    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    const qsizetype len = intStr.size();
    QString out;
    if (minus)
        out += u'-';
    // A group separator follows places 4, 7 and so on, so 1234567 prints as 1,234,567.
    auto putInt = [&](qsizetype place) {  // place counted from the decimal point, 1-based
        out += intStr[len - place];
        if (sec.grouping && place > 1 && (place - 1) % 3 == 0)
            out += group;
    };
    bool intDone = false;
    // The first integer placeholder reached also prints every digit above it, so a value wider
    // than its picture is never cut: 12345 under "#0" prints 12345.
    auto putLeading = [&](qsizetype fromPlace) {
        for (qsizetype p = len; p >= fromPlace && p >= 1; --p) putInt(p);
        intDone = true;
    };
    int k = 0;
    for (const Item& item : sec.items) {
        switch (item.kind) {
            case Item::Literal:
                out += item.text;
                break;
            case Item::Digit:
                // Later integer placeholders print only where the value has a digit, so a '#'
                // above the number shows nothing.
                if (k < sec.decimalIndex) {
                    const qsizetype place = sec.decimalIndex - k;
                    if (!intDone)
                        putLeading(place);
                    else if (place <= len)
                        putInt(place);
                } else {
                    if (!intDone)
                        putLeading(1);
                    const qsizetype j = k - sec.decimalIndex;
                    // The locale's decimal point appears only when some fraction digit follows.
                    if (j == 0 && !fracStr.isEmpty())
                        out += point;
                    if (j < fracStr.size())
                        out += fracStr[j];
                }
                ++k;
                break;
            case Item::Exponent: {
                // Integer digits not yet printed come before the exponent letter.
                if (!intDone)
                    putLeading(1);
                out += item.text;
                if (exponent < 0)
                    out += u'-';
                else if (item.plus)
                    out += u'+';
                out += QString::number(std::abs(exponent)).rightJustified(item.expDigits, u'0');
                break;
            }
        }
    }
    return out;
}

struct Picture {
    std::vector<Section> sections;
    // Whether each section's text was empty, so formatNumber can fall back to the first section.
    std::vector<bool> empty;
};

// Grids format the same few pictures over and over; keep them parsed.
const Picture& picture(const QString& pattern) {
    // The cache is cleared whole once it holds more than 256 pictures; a returned reference stays
    // usable only until the next call on this thread, since inserting or clearing may move or drop
    // entries.
    thread_local QHash<QString, Picture> cache;
    auto it = cache.constFind(pattern);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 256)
        cache.clear();
    Picture p;
    for (const QString& text : splitSections(pattern)) {
        p.sections.push_back(scan(text));
        p.empty.push_back(text.isEmpty());
    }
    return *cache.insert(pattern, p);
}

}  // namespace

QString formatNumber(double value, const QString& pattern, const QLocale& locale) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Picture& pic = picture(pattern);
    // An empty first section, as from an empty pattern, means no picture at all.
    if (pic.empty[0]) {
        // No picture: general format, 15 significant digits, no grouping.
        QLocale plain(locale);
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value, 'g', 15);
    }
    auto pick = [&](int index) {
        return index < int(pic.sections.size()) && !pic.empty[size_t(index)] ? index : 0;
    };
    // Missing or empty sections fall back to the first through pick.
    int wanted = value > 0 ? 0 : value < 0 ? 1 : 2;
    int used = pick(wanted);
    const Section* sec = &pic.sections[size_t(used)];
    Decimal d = roundTo(value, *sec);
    // A value that rounds to nothing is shown as zero: -0.04 under "0.0;(0.0);zero" shows "zero"
    // rather than "(0.0)", and with no zero section it shows "0.0", not "-0.0".
    if (d.digits.isEmpty() && wanted != 2) {
        wanted = 2;
        used = pick(wanted);
        sec = &pic.sections[size_t(used)];
        d = {};
    }
    // A minus is written only when a negative value falls back to the first section; a negative
    // section writes its own signs as literals.
    const bool minus = value < 0 && wanted == 1 && used == 0;
    return render(d, *sec, minus, locale);
}

NumberShape numberShape(const QString& pattern) {
    // Only the first section is read.
    const Section sec = scan(splitSections(pattern)[0]);
    return {sec.grouping, sec.minInteger(), sec.minDecimals(), sec.maxDecimals(), sec.scientific};
}

std::vector<NumberSection> numberSections(const QString& pattern) {
    std::vector<NumberSection> out;
    for (const QString& text : splitSections(pattern)) {
        const Section sec = scan(text);
        NumberSection ns;
        ns.shape = {sec.grouping, sec.minInteger(), sec.minDecimals(), sec.maxDecimals(),
                    sec.scientific};
        ns.hasDigits = sec.digitCount > 0;
        ns.empty = text.isEmpty();
        // Literals before the first digit or exponent form the prefix; all later ones, those
        // between placeholders included, go to the suffix.
        bool digitSeen = false;
        for (const Item& item : sec.items) {
            if (item.kind == Item::Literal)
                (digitSeen ? ns.suffix : ns.prefix) += item.text;
            else
                digitSeen = true;
        }
        out.push_back(ns);
    }
    return out;
}

std::optional<double> parseNumber(const QString& input, const QLocale& locale) {
    QString text = input.trimmed();
    bool negative = false;
    // Takes one sign form only: enclosing parentheses, a leading '-' or the locale's negative
    // sign, or '+' or the positive sign; "(-5)" fails because the '-' is not a digit.
    if (text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')')) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    } else if (text.startsWith(u'-') || text.startsWith(locale.negativeSign())) {
        negative = true;
        text = text.mid(text.startsWith(u'-') ? 1 : locale.negativeSign().size());
    } else if (text.startsWith(u'+') || text.startsWith(locale.positiveSign())) {
        text = text.mid(text.startsWith(u'+') ? 1 : locale.positiveSign().size());
    }
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // With a space-like locale separator, any of space, no-break space or narrow no-break space
    // counts as a group separator.
    const bool spaceGroup = group == u"\u00a0" || group == u"\u202f" || group == u" ";
    auto isGroup = [&](qsizetype i) {
        if (text.mid(i, group.size()) == group)
            return true;
        return spaceGroup && (text[i] == u' ' || text[i] == u'\u00a0' || text[i] == u'\u202f');
    };

    QByteArray plain;
    qsizetype i = 0;
    // Digits between separators, checked below.
    std::vector<int> groups{0};
    bool grouped = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            plain += char(c.unicode());
            ++groups.back();
            ++i;
        } else if (text.mid(i, point.size()) == point) {
            break;
        } else if (isGroup(i)) {
            grouped = true;
            groups.push_back(0);
            i += spaceGroup ? 1 : group.size();
        } else {
            return std::nullopt;
        }
    }
    // With separators, the first group needs 1 to 3 digits and each later one exactly 3:
    // "1,234,567" passes, while "12,34" and "1,,234" fail.
    if (grouped) {
        if (groups.front() < 1 || groups.front() > 3)
            return std::nullopt;
        for (size_t g = 1; g < groups.size(); ++g)
            if (groups[g] != 3)
                return std::nullopt;
    }
    bool anyDigit = !plain.isEmpty();
    if (i < text.size()) {
        // The point must be followed by digits only, with no separators: "5." fails while ".5"
        // parses as 0.5.
        i += point.size();
        if (i >= text.size())
            return std::nullopt;
        plain += '.';
        for (; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c < u'0' || c > u'9')
                return std::nullopt;
            plain += char(c.unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // The collected text has only ASCII digits and '.', so the conversion does not depend on the
    // locale.
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -value : value;
}

}  // namespace format
