/*
 * Wraps a libpq result whose cells are read as the server's text and converted only when asked.
 * value() checks for NULL, maps the column's type OID to a ColumnType through typeOfOid, and hands
 * the text to convert. convert parses integers and numbers with from_chars, dates and timestamps
 * with a small hand parser, and booleans by their first letter. Text that fails to parse, or whose
 * type is not known, comes back as a QString. The PGresult is freed by PQclear when the owning
 * Result is destroyed or reassigned.
 */
#include "db/result.h"

#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <charconv>
#include <cstdlib>

namespace db {
namespace {

// Server type OIDs (pg_type.dat); fixed across versions.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184,
              kText = 25, kVarchar = 1043, kBpchar = 1042, kName = 19;

// Reads exactly count decimal digits as an int; any other character gives -1, which makes the
// QDate or QTime built from it invalid.
int digits(const char* p, int count) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "YYYY-MM-DD[ HH:MM:SS[.ffffff][+TZ]]" as the server sends it (ISO DateStyle).
QDateTime parseTimestamp(const char* p, int len) {
    // Text not shaped like YYYY-MM-DD falls back to Qt's ISO parser.
    if (len < 10 || p[4] != '-' || p[7] != '-') {
        return QDateTime::fromString(QString::fromUtf8(p, len), Qt::ISODateWithMs);
    }
    const QDate d(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    int h = 0, m = 0, s = 0, ms = 0;
    // A bare date (length 10) leaves the time at midnight.
    if (len >= 19 && (p[10] == ' ' || p[10] == 'T')) {
        h = digits(p + 11, 2);
        m = digits(p + 14, 2);
        s = digits(p + 17, 2);
        if (len > 20 && p[19] == '.') {
            // Fraction digits are weighted 100, 10, 1 and then 0: ".123456" gives 123 ms, and
            // digits past the third add nothing.
            int scale = 100;
            for (int i = 20; i < len && p[i] >= '0' && p[i] <= '9'; ++i, scale /= 10)
                ms += (p[i] - '0') * scale;
        }
    }
    return QDateTime(d, QTime(h, m, s, ms));
}

}  // namespace

void Result::Clear::operator()(pg_result* r) const {
    PQclear(r);
}

Result::Result(pg_result* res) : res_(res) {}

int Result::rowCount() const {
    // A default-constructed Result counts as zero rows and columns; the per-cell accessors below
    // expect a non-null result.
    return res_ ? PQntuples(res_.get()) : 0;
}
int Result::columnCount() const {
    return res_ ? PQnfields(res_.get()) : 0;
}

QString Result::columnName(int c) const {
    return QString::fromUtf8(PQfname(res_.get(), c));
}

int Result::columnIndex(const QString& name) const {
    const int n = columnCount();
    for (int c = 0; c < n; ++c)
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

unsigned int Result::columnTypeOid(int c) const {
    return PQftype(res_.get(), c);
}
ColumnType Result::columnType(int c) const {
    return typeOfOid(columnTypeOid(c));
}

int Result::columnSize(int c) const {
    // Example: varchar(20) arrives with modifier 24 and gives 20; text and unlimited varchar have
    // modifier -1 and give 0.
    const Oid oid = PQftype(res_.get(), c);
    const int mod = PQfmod(res_.get(), c);
    // The type modifier of varchar(n)/char(n) is n plus the 4-byte length header.
    return (oid == kVarchar || oid == kBpchar) && mod > 4 ? mod - 4 : 0;
}

long long Result::affectedRows() const {
    if (!res_)
        return 0;
    const char* t = PQcmdTuples(res_.get());
    // PQcmdTuples gives an empty string for commands that report no count, which maps to 0.
    return t && *t ? std::atoll(t) : 0;
}

bool Result::isNull(int r, int c) const {
    return PQgetisnull(res_.get(), r, c) != 0;
}

QString Result::text(int r, int c) const {
    return QString::fromUtf8(PQgetvalue(res_.get(), r, c), PQgetlength(res_.get(), r, c));
}

const char* Result::rawText(int r, int c) const {
    return PQgetvalue(res_.get(), r, c);
}
int Result::rawLength(int r, int c) const {
    return PQgetlength(res_.get(), r, c);
}

QVariant Result::value(int r, int c) const {
    if (PQgetisnull(res_.get(), r, c))
        return {};
    return convert(PQgetvalue(res_.get(), r, c), PQgetlength(res_.get(), r, c), columnType(c));
}

ColumnType Result::typeOfOid(unsigned int oid) {
    switch (oid) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return ColumnType::Integer;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return ColumnType::Number;
        case kDate:
            return ColumnType::Date;
        case kTimestamp:
        case kTimestampTz:
            return ColumnType::DateTime;
        case kBool:
            return ColumnType::Boolean;
        case kText:
        case kVarchar:
        case kBpchar:
        case kName:
            return ColumnType::String;
        default:
            return ColumnType::Other;
    }
}

QVariant Result::convert(const char* text, int length, ColumnType type) {
    switch (type) {
        case ColumnType::Integer: {
            long long v = 0;
            // from_chars stops at the first non-digit; only a failure to read any number falls
            // through to the QString at the end.
            auto [ptr, ec] = std::from_chars(text, text + length, v);
            if (ec == std::errc())
                return QVariant::fromValue<qlonglong>(v);
            break;
        }
        case ColumnType::Number: {
            double v = 0;
            auto [ptr, ec] = std::from_chars(text, text + length, v);
            if (ec == std::errc())
                return v;
            if (length == 3 && std::string_view(text, 3) == "NaN")
                return qQNaN();
            break;
        }
        case ColumnType::Date:
        case ColumnType::DateTime:
            return parseTimestamp(text, length);
        case ColumnType::Boolean:
            // The server sends booleans as "t" or "f"; any other text, including empty text, gives
            // false.
            return length > 0 && text[0] == 't';
        default:
            break;
    }
    // String, Other and unparsable numbers all end here as the raw text.
    return QString::fromUtf8(text, length);
}

}  // namespace db
