/*
 * Formats and reads dates through one picture language. tokenize splits a picture into typed
 * tokens and tokens keeps them per thread; formatDateTime then walks the tokens, writing each
 * field of a QDateTime in the locale's words, and parseDate walks the same tokens while consuming
 * typed text. Both take the date separator from the locale's short date format and always use ':'
 * for time. The locale-layout tokens (ddddd, t, c) only format, so parseDate refuses any picture
 * holding them. Letters are read case-insensitively, and whether m means minutes depends on the
 * letter before it.
 */
#include "format/datetime.h"

#include <QHash>

#include <vector>

namespace format {
namespace {

// One picture element. count is the letter's run length, capped at 2 for hour, minute and second
// and at 3 for milliseconds, so hhh formats like hh; for Year, Month and Day it chooses between
// numbers and names.
struct Token {
    enum Kind {
        Literal,
        Year,
        Month,
        Day,
        Hour,
        Minute,
        Second,
        Milli,
        AmPm,
        DateSep,
        TimeSep,
        LocaleDate,  // ddddd / dddddd
        LocaleTime,  // t / tt
        Combined,    // c
    } kind = Literal;
    int count = 0;
    QString text;         // Literal text; AmPm: the am and pm words as written, "" for ampm
    bool twelve = false;  // Hour: 12-hour clock

    static Token of(Kind kind, int count = 0, const QString& text = {}) {
        Token t;
        t.kind = kind;
        t.count = count;
        t.text = text;
        return t;
    }
};

std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    // Neighbouring literal pieces are merged into one token, so ", " between two fields stays a
    // single Literal.
    auto literal = [&](const QString& t) {
        if (!out.empty() && out.back().kind == Token::Literal)
            out.back().text += t;
        else
            out.push_back(Token::of(Token::Literal, 0, t));
    };
    // The last letter seen; separators and blanks do not reset it, so in "hh:mm" and "h mm" the m
    // still follows an hour.
    QChar lastLetter;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote runs to the end of the
        // picture.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = s.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            literal(s.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == u'/') {
            out.push_back(Token::of(Token::DateSep));
            ++i;
            continue;
        }
        if (c == u':') {
            out.push_back(Token::of(Token::TimeSep));
            ++i;
            continue;
        }
        if (!c.isLetter()) {
            literal(QString(c));
            ++i;
            continue;
        }
        // The am/pm pair keeps the case it was written in ("AM/PM" prints "PM", "am/pm" prints
        // "pm"). ampm leaves text empty so the locale's words are used, and an a that starts none
        // of these is literal text.
        if (lc == u'a') {
            Token t = Token::of(Token::AmPm);
            if (s.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
                t.text = s.mid(i, 2) + u'/' + s.mid(i + 3, 2);
                i += 5;
            } else if (s.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
                t.text = s.mid(i, 1) + u'/' + s.mid(i + 2, 1);
                i += 3;
            } else if (s.mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0) {
                i += 4;
            } else {
                literal(QString(c));
                ++i;
                lastLetter = lc;
                continue;
            }
            out.push_back(t);
            lastLetter = lc;
            continue;
        }
        // A run of one letter in any mix of cases is one token, so "YyYy" is a four-letter year.
        qsizetype n = 1;
        while (i + n < s.size() && s[i + n].toLower() == lc) ++n;
        const int count = int(n);
        Token t = Token::of(Token::Literal, count);
        switch (lc.unicode()) {
            case u'y':
                t.kind = Token::Year;
                break;
            case u'm':
                // m or mm is minutes only when the previous letter was h: "dd mm" is a month but
                // "hh mm" is minutes.
                t.kind = lastLetter == u'h' ? Token::Minute : Token::Month;
                if (t.kind == Token::Minute)
                    t.count = std::min(count, 2);
                break;
            case u'd':
                // Five or more d's are the locale's whole date rather than a day.
                t.kind = count >= 5 ? Token::LocaleDate : Token::Day;
                break;
            case u'h':
                t.kind = Token::Hour;
                t.count = std::min(count, 2);
                break;
            case u'n':
                t.kind = Token::Minute;
                t.count = std::min(count, 2);
                break;
            case u's':
                t.kind = Token::Second;
                t.count = std::min(count, 2);
                break;
            case u'z':
                t.kind = Token::Milli;
                t.count = std::min(count, 3);
                break;
            case u't':
                t.kind = Token::LocaleTime;
                break;
            case u'c':
                t.kind = Token::Combined;
                break;
            default:
                t.text = s.mid(i, n);
                break;
        }
        lastLetter = lc;
        if (t.kind == Token::Literal)
            literal(t.text);
        else
            out.push_back(t);
        i += n;
    }
    // An am/pm anywhere after an hour puts that hour on the 12-hour clock.
    for (size_t k = 0; k < out.size(); ++k) {
        if (out[k].kind != Token::Hour)
            continue;
        for (size_t j = k + 1; j < out.size(); ++j)
            if (out[j].kind == Token::AmPm)
                out[k].twelve = true;
    }
    return out;
}

// Grids format the same few patterns over and over; keep them tokenized.
const std::vector<Token>& tokens(const QString& pattern) {
    // Each thread has its own cache, so no locking is needed. The returned reference must be used
    // before the next call on the same thread, because a clear or a rehashing insert can drop or
    // move it.
    thread_local QHash<QString, std::vector<Token>> cache;
    auto it = cache.constFind(pattern);
    if (it != cache.constEnd())
        return *it;
    // Past 256 patterns the whole cache is dropped rather than evicting single entries.
    if (cache.size() > 256)
        cache.clear();
    return *cache.insert(pattern, tokenize(pattern));
}

// Returns the first character of a Qt date or time format that is not a letter, a quote or inside
// quotes, e.g. "/" from "dd/MM/yyyy" and "." from "HH.mm". A blank before any such character, or
// no such character at all, gives the fallback, as for "d MMMM yyyy".
QString separatorIn(const QString& qtFormat, const char16_t fallback) {
    bool quoted = false;
    for (QChar c : qtFormat) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c.isLetter() || c == u'\'')
            continue;
        if (c.isSpace())
            break;
        return QString(c);
    }
    return QString(QChar(fallback));
}

QString qtTimeFormat(const QLocale& locale, QLocale::FormatType type) {
    // Time zones belong to date-times; a bare time of day shows none. Hours and minutes are
    // parted by ":" as everywhere else (see timeSeparator).
    QString f = locale.timeFormat(type);
    f.remove(u't');
    // Every occurrence of the short format's separator becomes ':', so a locale writing "HH.mm.ss"
    // yields "HH:mm:ss". trimmed then drops the blank left where the zone was.
    f.replace(separatorIn(locale.timeFormat(QLocale::ShortFormat), u':'), QStringLiteral(":"));
    return f.trimmed();
}

// Zero-pads to width but never cuts: number(7, 2) is "07", while number(123, 2) stays "123".
QString number(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

}  // namespace

// Cached per thread and locale. A locale whose short date has no separator before its first blank
// gives "/".
QString dateSeparator(const QLocale& locale) {
    thread_local QHash<QLocale, QString> cache;
    auto it = cache.constFind(locale);
    if (it != cache.constEnd())
        return *it;
    return *cache.insert(locale, separatorIn(locale.dateFormat(QLocale::ShortFormat), u'/'));
}

QString timeSeparator(const QLocale&) {
    // Always ":": the server's own stamps (hh24:mi) print beside the client's, and some locale
    // data (Indonesian among them) would give "." and make the two disagree on one page.
    return QStringLiteral(":");
}

QString formatDateTime(const QDateTime& value, const QString& pattern, const QLocale& locale) {
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    // An empty pattern behaves as "c": the short date, with the time only when it is not midnight.
    const QString effective = pattern.isEmpty() ? QStringLiteral("c") : pattern;
    QString out;
    const QString dateSep = dateSeparator(locale);
    const QString timeSep = timeSeparator(locale);
    for (const Token& t : tokens(effective)) {
        switch (t.kind) {
            case Token::Literal:
                out += t.text;
                break;
            case Token::Year:
                // y and yy give the last two digits and three or more y's the full year, so 2007
                // prints "07" or "2007".
                out += t.count <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
                break;
            case Token::Month:
                // One or two m's give the number (m without padding), three give the short month
                // name, and four or more the long name.
                if (t.count <= 2)
                    out += number(date.month(), t.count);
                else
                    out += locale.monthName(
                        date.month(), t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                break;
            case Token::Day:
                if (t.count <= 2)
                    out += number(date.day(), t.count);
                else
                    out += locale.dayName(date.dayOfWeek(), t.count == 3 ? QLocale::ShortFormat
                                                                         : QLocale::LongFormat);
                break;
            case Token::Hour: {
                int h = time.hour();
                // Hour 0 becomes 12, 13..23 become 1..11, and 12 stays 12.
                if (t.twelve)
                    h = h == 0 ? 12 : h > 12 ? h - 12 : h;
                out += number(h, t.count);
                break;
            }
            case Token::Minute:
                out += number(time.minute(), t.count);
                break;
            case Token::Second:
                out += number(time.second(), t.count);
                break;
            case Token::Milli:
                out += number(time.msec(), t.count);
                break;
            case Token::AmPm: {
                const bool pm = time.hour() >= 12;
                // ampm takes the locale's words. A written pair gives the part before or after
                // '/', so "a/p" prints "a" before noon and "p" from noon on.
                if (t.text.isEmpty())
                    out += pm ? locale.pmText() : locale.amText();
                else
                    out += t.text.section(u'/', pm ? 1 : 0, pm ? 1 : 0);
                break;
            }
            case Token::DateSep:
                out += dateSep;
                break;
            case Token::TimeSep:
                out += timeSep;
                break;
            case Token::LocaleDate:
                // Only five d's give the short layout; six or more give the long one.
                out += locale.toString(date,
                                       t.count == 5 ? QLocale::ShortFormat : QLocale::LongFormat);
                break;
            case Token::LocaleTime:
                out += time.toString(qtTimeFormat(
                    locale, t.count == 1 ? QLocale::ShortFormat : QLocale::LongFormat));
                break;
            case Token::Combined:
                out += locale.toString(date, QLocale::ShortFormat);
                // Any nonzero time, even a few milliseconds past midnight, adds the long time
                // after a blank.
                if (time != QTime(0, 0))
                    out += u' ' + time.toString(qtTimeFormat(locale, QLocale::LongFormat));
                break;
        }
    }
    return out;
}

QString formatDate(const QDate& value, const QString& pattern, const QLocale& locale) {
    // The time is midnight, so "c" or an empty pattern prints the date alone.
    return formatDateTime(QDateTime(value, QTime(0, 0)), pattern, locale);
}

std::optional<QDateTime> parseDate(const QString& input, const QString& pattern,
                                   const QLocale& locale) {
    const QString text = input.trimmed();
    qsizetype pos = 0;
    // Fields the pattern omits keep these defaults: the first of January at 00:00. A missing year
    // (-1) becomes the current one.
    int year = -1, month = 1, day = 1, hour = 0, minute = 0, second = 0, milli = 0;
    bool twoDigitYear = false;
    int pm = -1;
    bool twelve = false;

    // Reads up to maxDigits digits greedily, so "d" and "dd" both accept one or two digits, and
    // "1203" under "ddmm" is day 12, month 3. It fails when no digit is at pos.
    auto readNumber = [&](int maxDigits, int* outValue) {
        qsizetype n = 0;
        while (n < maxDigits && pos + n < text.size() && text[pos + n].isDigit()) ++n;
        if (n == 0)
            return false;
        *outValue = text.mid(pos, n).toInt();
        pos += n;
        return true;
    };
    // Returns the index of the longest word matching at pos, ignoring case, and moves past it, so
    // a long name wins over a short one that is its prefix. When none fits it returns -1 and pos
    // does not move.
    auto matchWord = [&](const QStringList& words) {
        qsizetype best = -1;
        int bestLen = 0;
        for (qsizetype w = 0; w < words.size(); ++w) {
            const QString& word = words[w];
            if (!word.isEmpty() && word.size() > bestLen &&
                text.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
                best = w;
                bestLen = int(word.size());
            }
        }
        if (best >= 0)
            pos += bestLen;
        return best;
    };
    // Accepts the locale's separator string or any one character of others, advancing by the
    // length of whichever matched.
    auto matchSeparator = [&](const QString& own, const QString& others) {
        if (pos < text.size() && (text.mid(pos, own.size()) == own || others.contains(text[pos]))) {
            pos += text.mid(pos, own.size()) == own ? own.size() : 1;
            return true;
        }
        return false;
    };

    for (const Token& t : tokens(pattern)) {
        switch (t.kind) {
            case Token::Literal:
                // A blank in the pattern swallows any run of blanks, including none; any other
                // literal character must match, ignoring case.
                for (QChar c : t.text) {
                    if (c.isSpace()) {
                        while (pos < text.size() && text[pos].isSpace()) ++pos;
                    } else if (pos < text.size() && text[pos].toLower() == c.toLower()) {
                        ++pos;
                    } else {
                        return std::nullopt;
                    }
                }
                break;
            case Token::Year: {
                const qsizetype start = pos;
                if (!readNumber(4, &year))
                    return std::nullopt;
                // The digits actually read decide this, not the pattern, so "7" under yyyy is
                // still a two-digit year.
                twoDigitYear = pos - start <= 2;
                break;
            }
            case Token::Month:
                if (t.count <= 2) {
                    if (!readNumber(2, &month))
                        return std::nullopt;
                } else {
                    QStringList names;
                    for (int m = 1; m <= 12; ++m)
                        names << locale.monthName(m, QLocale::LongFormat)
                              << locale.monthName(m, QLocale::ShortFormat)
                              << locale.standaloneMonthName(m, QLocale::LongFormat)
                              << locale.standaloneMonthName(m, QLocale::ShortFormat);
                    const qsizetype found = matchWord(names);
                    if (found < 0)
                        return std::nullopt;
                    // Each month has four entries in the list (long, short and both standalone
                    // forms), so index 9 is month 3.
                    month = int(found / 4) + 1;
                }
                break;
            case Token::Day:
                if (t.count <= 2) {
                    if (!readNumber(2, &day))
                        return std::nullopt;
                } else {
                    QStringList names;
                    for (int d = 1; d <= 7; ++d)
                        names << locale.dayName(d, QLocale::LongFormat)
                              << locale.dayName(d, QLocale::ShortFormat);
                    // The day name is checked but neither kept nor compared with the date.
                    if (matchWord(names) < 0)
                        return std::nullopt;
                }
                break;
            case Token::Hour:
                if (!readNumber(2, &hour))
                    return std::nullopt;
                twelve = twelve || t.twelve;
                break;
            case Token::Minute:
                if (!readNumber(2, &minute))
                    return std::nullopt;
                break;
            case Token::Second:
                if (!readNumber(2, &second))
                    return std::nullopt;
                break;
            case Token::Milli:
                if (!readNumber(3, &milli))
                    return std::nullopt;
                break;
            case Token::AmPm: {
                const QStringList words = t.text.isEmpty()
                                              ? QStringList{locale.amText(), locale.pmText()}
                                              : t.text.split(u'/');
                const qsizetype found = matchWord(words);
                if (found < 0)
                    return std::nullopt;
                pm = int(found);
                break;
            }
            case Token::DateSep:
                if (!matchSeparator(dateSeparator(locale), QStringLiteral("/-.")))
                    return std::nullopt;
                break;
            case Token::TimeSep:
                if (!matchSeparator(timeSeparator(locale), QStringLiteral(":.")))
                    return std::nullopt;
                break;
            case Token::LocaleDate:
            case Token::LocaleTime:
            case Token::Combined:
                // The locale's own layouts are for display only.
                return std::nullopt;
        }
    }
    // Leftover characters reject the text, so "5x" under "d" fails.
    if (pos != text.size())
        return std::nullopt;
    if (year < 0)
        year = QDate::currentDate().year();
    // The current century is added, then the year moves a century back or forward to stay within
    // 49 years ahead and 50 behind. In 2010, "75" gives 2075, which is beyond 2059, so it becomes
    // 1975, while "30" gives 2030.
    if (twoDigitYear) {
        const int now = QDate::currentDate().year();
        year += now / 100 * 100;
        if (year > now + 49)
            year -= 100;
        if (year < now - 50)
            year += 100;
    }
    // This applies only when an hour token is on the 12-hour clock and an am/pm word was read: 12
    // am becomes 0, 12 pm stays 12, 3 pm becomes 15, and hours outside 1..12 are refused.
    if (twelve && pm >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (pm == 1 ? 12 : 0);
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, milli);
    // Values out of range, such as 31 February or minute 60, are refused here rather than rolled
    // over.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

}  // namespace format
