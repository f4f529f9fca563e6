#pragma once

#include <QString>
#include <QVariant>

#include <memory>

struct pg_result;

namespace db {

// What a column holds, derived from its server type.
enum class ColumnType { String, Integer, Number, Date, DateTime, Boolean, Other };

// Owns one PGresult. Values stay as the server's text and are converted on access.
class Result {
public:
    Result() = default;
    explicit Result(pg_result* res);
    Result(Result&&) noexcept = default;
    Result& operator=(Result&&) noexcept = default;

    bool isNull() const { return !res_; }
    int rowCount() const;
    int columnCount() const;
    QString columnName(int c) const;
    int columnIndex(const QString& name) const;  // case-insensitive, -1 when missing
    unsigned int columnTypeOid(int c) const;
    ColumnType columnType(int c) const;
    // Declared length of a varchar/char column, 0 when unlimited or not text.
    int columnSize(int c) const;
    // Rows touched by INSERT/UPDATE/DELETE.
    long long affectedRows() const;

    bool isNull(int r, int c) const;
    QString text(int r, int c) const;         // raw text, empty for NULL
    const char* rawText(int r, int c) const;  // PQgetvalue, no copy
    int rawLength(int r, int c) const;
    // text -> QString, int -> qlonglong, numeric/float -> double, date/timestamp -> QDateTime,
    // bool -> bool; NULL -> invalid QVariant.
    QVariant value(int r, int c) const;

    pg_result* handle() const { return res_.get(); }

    static ColumnType typeOfOid(unsigned int oid);
    // Converts a server text of the given column type as value() does.
    static QVariant convert(const char* text, int length, ColumnType type);

private:
    struct Clear {
        void operator()(pg_result* r) const;
    };
    std::unique_ptr<pg_result, Clear> res_;
};

}  // namespace db
