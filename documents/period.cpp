/*
 * Turns the browse period's dates into whole-day bounds, refuses a reversed period, and refuses
 * browsing while the current hour lies inside the input-hour window.
 */
#include "documents/period.h"

#include "db/error.h"

namespace documents {

QDate endOfMonth(const QDate& date) {
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QDateTime periodStart(const QDate& start) {
    return QDateTime(start, QTime(0, 0, 0));
}

// Gives the last second of the end day: the next day's midnight minus one second, so an end day D
// becomes D at 23:59:59.
QDateTime periodEnd(const QDate& end) {
    return QDateTime(end.addDays(1), QTime(0, 0, 0)).addSecs(-1);
}

// Equal dates pass; only a start after the end is refused.
std::optional<QString> periodRefusal(const QDate& start, const QDate& end) {
    if (start > end) {
        return kReversedPeriodMessage;
    }
    return std::nullopt;
}

namespace {

// Surrounding spaces are trimmed first; any other non-integer text throws CheckFailed, which
// accessHoursRefusal passes on to its caller.
int wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        throw db::CheckFailed(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    return value;
}

}  // namespace

// Both bounds are inclusive: with from 7, to 9 and now 9, browsing is refused. The message names
// fixedHour, or reading.to when fixedHour is empty.
std::optional<QString> accessHoursRefusal(const AccessReading& reading, const QString& fixedHour) {
    const int now = wholeNumber(reading.now);
    const int from = wholeNumber(reading.from);
    const int to = wholeNumber(reading.to);
    if (from <= now && now <= to) {
        return QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam ") +
               (fixedHour.isEmpty() ? reading.to : fixedHour);
    }
    return std::nullopt;
}

}  // namespace documents
