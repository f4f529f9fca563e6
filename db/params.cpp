/*
 * Keeps bind values in a vector of name/value pairs, each name stored in normalized form so that
 * any spelling finds the same entry. set and operator[] reuse an existing entry, so a name appears
 * at most once and keeps the position where it was first set.
 */
#include "db/params.h"

namespace db {

Params::Params(std::initializer_list<Entry> entries) {
    for (const auto& [name, param] : entries) set(name, param.value, param.type);
}

// Example: " :PAWAL " becomes "pawal"; only one leading colon is removed.
QString Params::normalizedName(const QString& name) {
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    return n.toLower();
}

void Params::set(const QString& name, const QVariant& value, ParamType type) {
    if (Param* p = find(name)) {
        *p = Param(value, type);
        return;
    }
    entries_.emplace_back(normalizedName(name), Param(value, type));
}

void Params::remove(const QString& name) {
    const QString n = normalizedName(name);
    std::erase_if(entries_, [&](const Entry& e) { return e.first == n; });
}

const Param* Params::find(const QString& name) const {
    const QString n = normalizedName(name);
    for (const auto& e : entries_)
        if (e.first == n)
            return &e.second;
    return nullptr;
}

Param* Params::find(const QString& name) {
    // Reuses the const search and casts the result back, since this overload is reached only
    // through a non-const object.
    return const_cast<Param*>(std::as_const(*this).find(name));
}

Param& Params::operator[](const QString& name) {
    if (Param* p = find(name))
        return *p;
    entries_.emplace_back(normalizedName(name), Param());
    return entries_.back().second;
}

}  // namespace db
