#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace documents {

// Last day of the month of date.
QDate endOfMonth(const QDate& date);
// First moment of the start day and last second of the end day.
QDateTime periodStart(const QDate& start);
QDateTime periodEnd(const QDate& end);

inline const QString kReversedPeriodMessage =
    QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !");

// The message for a start date after the end date; equal dates are allowed.
std::optional<QString> periodRefusal(const QDate& start, const QDate& end);

// Input hours as read from the server: the clock as "hhmm" and the two limits as stored.
struct AccessReading {
    QString now;   // VJAM
    QString from;  // JAM1
    QString to;    // JAM2
};

// The refusal message when the clock lies inside the input hours (both ends included);
// fixedHour, when set, replaces JAM2 in the message. Values that are not whole numbers throw
// CheckFailed with the conversion error.
std::optional<QString> accessHoursRefusal(const AccessReading& reading,
                                          const QString& fixedHour = {});

}  // namespace documents
