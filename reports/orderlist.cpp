/*
 * Turns the user's "Urut menurut" text into an order clause, checking every comma-separated part
 * against the allowed column list before any SQL is built. Each part must be a column name,
 * optionally followed by ASC or DESC. Any other shape throws through refuse, so a bad entry never
 * reaches the server.
 */
#include "reports/orderlist.h"

#include "db/error.h"

#include <QRegularExpression>

namespace reports {

namespace {

// Marked noreturn, so the compiler knows a check that calls refuse does not fall through to the
// code after it.
[[noreturn]] void refuse(const QString& word) {
    throw db::CheckFailed(QStringLiteral("Maaf, tidak bisa Urut menurut ") + word +
                          QStringLiteral(" !"));
}

}  // namespace

db::SqlFragment orderListClause(const QString& text, const QStringList& columns) {
    if (text.trimmed().isEmpty()) {
        return {};
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<db::SqlFragment::OrderKey> keys;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QStringList words = part.trimmed().split(blanks, Qt::SkipEmptyParts);
        // An empty part comes from a doubled or trailing comma, for example "a,,b" or "a,", so the
        // message names the comma itself.
        if (words.isEmpty()) {
            refuse(QStringLiteral("\",\""));
        }
        // The match ignores case, but the key keeps the user's spelling; orderByKeys is given the
        // column list again.
        if (!columns.contains(words[0], Qt::CaseInsensitive)) {
            refuse(QStringLiteral("kolom ") + words[0]);
        }
        db::SqlFragment::OrderKey key{words[0], false};
        if (words.size() > 1) {
            const QString dir = words[1].toUpper();
            if (dir != QStringLiteral("ASC") && dir != QStringLiteral("DESC")) {
                refuse(words[1]);
            }
            key.descending = dir == QStringLiteral("DESC");
        }
        if (words.size() > 2) {
            refuse(words[2]);
        }
        keys << key;
    }
    return db::SqlFragment::orderByKeys(keys, columns);
}

}  // namespace reports
