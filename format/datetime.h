#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace format {

// Formats a date-time with a picture made of: d dd (day), ddd dddd (day name), ddddd dddddd
// (the locale's short and long date), m mm (month), mmm mmmm (month name), yy yyyy (year),
// h hh (hour), n nn (minute), s ss (second), z zzz (millisecond), t tt (the locale's short and
// long time), c (short date, plus long time when not midnight), am/pm a/p ampm (12-hour clock
// for the hours before it), "/" (the locale's date separator), ":" (the time separator,
// always ":") and quoted text '...' or "...". m or mm right after an hour means minutes. Letters
// are case-insensitive
// ("HH:MM" is "hh:mm"); any other character is copied. Names come from the locale.
QString formatDateTime(const QDateTime& value, const QString& pattern,
                       const QLocale& locale = QLocale());
QString formatDate(const QDate& value, const QString& pattern, const QLocale& locale = QLocale());

// Reads a typed date (and time) laid out as `pattern`: numbers of one or two digits (four for
// yyyy), month names of the locale (either length), separators "/", "-", "." or the locale's
// own, any run of blanks for a blank. Two-digit years fall within 50 years of the current year.
// Returns nothing when the text does not fit or names no real date.
std::optional<QDateTime> parseDate(const QString& text, const QString& pattern,
                                   const QLocale& locale = QLocale());

// The separators written for "/" (the locale's date separator, "/" where it has none) and
// ":" (always ":", so that the client's times match the server's hh24:mi stamps).
QString dateSeparator(const QLocale& locale);
QString timeSeparator(const QLocale& locale);

}  // namespace format
