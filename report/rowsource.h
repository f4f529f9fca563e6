#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

// What a report reads its rows from. Datasets and plain tables both fit behind it,
// so the engine never touches the database.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    // Invalid QVariant for an unknown field or a null value.
    virtual QVariant value(int row, const QString& field) const = 0;
};

// Rows held in memory: tests, single-record pipelines (company, header) and small lists.
class TableSource : public RowSource {
public:
    TableSource() = default;
    explicit TableSource(QStringList fields);

    void addRow(const QVariantList& values);
    // One record built from field -> value pairs (fields are added as met).
    static TableSource record(const QVariantHash& values);

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    QVariant value(int row, const QString& field) const override;
    const QStringList& fields() const { return fields_; }

private:
    QStringList fields_;
    QHash<QString, int> index_;  // upper-case field name -> column
    std::vector<QVariantList> rows_;
};

}  // namespace report
