/*
 * Keeps TableSource rows in memory as value lists in field order. Field names are looked up
 * case-insensitively through an upper-cased index. addRow pads short rows with invalid values, and
 * value returns an invalid QVariant for an out-of-range row or an unknown field.
 */
#include "report/rowsource.h"

namespace report {

TableSource::TableSource(QStringList fields) : fields_(std::move(fields)) {
    for (int i = 0; i < fields_.size(); ++i) index_.insert(fields_[i].toUpper(), i);
}

void TableSource::addRow(const QVariantList& values) {
    QVariantList row = values;
    while (row.size() < fields_.size()) row.append(QVariant());
    rows_.push_back(std::move(row));
}

TableSource TableSource::record(const QVariantHash& values) {
    QStringList names = values.keys();
    // Sorted names give the single record a fixed column order, whatever order the hash returns
    // its keys in.
    names.sort();
    TableSource t(names);
    QVariantList row;
    for (const QString& n : names) row.append(values.value(n));
    t.addRow(row);
    return t;
}

QVariant TableSource::value(int row, const QString& field) const {
    if (row < 0 || row >= rowCount())
        return {};
    const auto it = index_.constFind(field.toUpper());
    if (it == index_.constEnd())
        return {};
    return rows_[static_cast<size_t>(row)].value(*it);
}

}  // namespace report
