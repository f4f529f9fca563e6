#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>
#include <vector>

namespace db {

// How a bind value travels: String -> text, Date -> timestamp, Integer -> int8,
// Number -> numeric.
enum class ParamType { String, Date, Integer, Number };

struct Param {
    QVariant value;  // invalid QVariant = NULL
    ParamType type = ParamType::String;

    Param() = default;
    Param(QVariant v, ParamType t = ParamType::String) : value(std::move(v)), type(t) {}
};

// Named bind values in the order they were set. Names are matched case-insensitively and
// without the leading colon, as in the SQL text (":PAWAL" and "pawal" are one variable).
class Params {
public:
    using Entry = std::pair<QString, Param>;

    Params() = default;
    Params(std::initializer_list<Entry> entries);

    void set(const QString& name, const QVariant& value, ParamType type = ParamType::String);
    void remove(const QString& name);
    void clear() { entries_.clear(); }
    bool contains(const QString& name) const { return find(name) != nullptr; }
    const Param* find(const QString& name) const;
    Param* find(const QString& name);
    // Inserts a NULL string parameter when missing.
    Param& operator[](const QString& name);

    int size() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    static QString normalizedName(const QString& name);

private:
    std::vector<Entry> entries_;
};

}  // namespace db
