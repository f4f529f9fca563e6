/*
 * Supplies the default Formatter for report values. Invalid or null values print as empty text,
 * and an empty pattern prints the value's plain string. Otherwise dates and date-times go to the
 * date formatters. Strings are tried first as a number, then as an ISO date-time. Any other type
 * is formatted as a number when it converts to double, and as plain text when it does not.
 */
#include <QDateTime>

#include "format/datetime.h"
#include "format/number.h"
#include "report/engine.h"

namespace report {

Formatter defaultFormatter() {
    return [](const QVariant& v, const QString& pattern) -> QString {
        if (!v.isValid() || v.isNull())
            return {};
        if (pattern.isEmpty())
            return v.toString();
        switch (v.typeId()) {
            case QMetaType::QDateTime:
                return format::formatDateTime(v.toDateTime(), pattern);
            case QMetaType::QDate:
                return format::formatDate(v.toDate(), pattern);
            case QMetaType::QString: {
                // Numbers and dates that arrive as text (raw result values) still take the
                // pattern.
                const QString s = v.toString();
                bool ok = false;
                // Example: the text "1500.5" converts to 1500.5 and gets the number pattern. Text
                // that is neither a number nor an ISO date-time comes back unchanged.
                const double d = s.toDouble(&ok);
                if (ok)
                    return format::formatNumber(d, pattern);
                const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
                return dt.isValid() ? format::formatDateTime(dt, pattern) : s;
            }
            default: {
                bool ok = false;
                const double d = v.toDouble(&ok);
                return ok ? format::formatNumber(d, pattern) : v.toString();
            }
        }
    };
}

}  // namespace report
