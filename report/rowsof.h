#pragma once

#include "report/rowsource.h"

namespace report {

// Feeds a report from anything with `int rowCount() const` and
// `QVariant value(int row, const QString& field) const` (a dataset, a model wrapper),
// without the report layer depending on it. The rows must outlive the report's layout.
template <class Rows>
class RowsOf : public RowSource {
public:
    explicit RowsOf(const Rows& rows) : rows_(rows) {}
    int rowCount() const override { return rows_.rowCount(); }
    QVariant value(int row, const QString& field) const override { return rows_.value(row, field); }

private:
    const Rows& rows_;
};

}  // namespace report
