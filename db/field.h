#pragma once

#include "db/result.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace db {

class Dataset;

enum class FieldKind { Data, Lookup, Calculated };

// One field of a dataset. Data fields are columns of the query; lookup fields show a value
// of another dataset found by key; calculated fields are computed on access.
struct FieldDef {
    QString name;            // column name, matched case-insensitively
    QString displayLabel;    // grid title; the name when empty
    QString displayPattern;  // number or date pattern ("#,0.00;-#,0.00;-", "dd mmm yyyy")
    int displayWidth = 0;    // characters; 0 = from size or type
    int size = 0;            // maximum length of a string
    bool required = false;
    bool readOnly = false;
    bool visible = true;
    FieldKind kind = FieldKind::Data;
    // Filled on open from the server's column type (Lookup/Calculated: as declared).
    ColumnType type = ColumnType::String;

    // Lookup: the row of lookupDataset whose lookupKeyField equals this dataset's keyFields
    // gives lookupResultField. Several keys are separated by ";" in both lists.
    Dataset* lookupDataset = nullptr;
    QString lookupKeyField;
    QString lookupResultField;
    QString keyFields;

    // Calculated.
    std::function<QVariant(const Dataset&, int row)> calculate;

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }

    static FieldDef data(const QString& name, const QString& label = {}, int size = 0);
    static FieldDef lookup(const QString& name, const QString& label, Dataset* source,
                           const QString& sourceKey, const QString& sourceResult,
                           const QString& keyFields);
    static FieldDef calculated(const QString& name, const QString& label, ColumnType type,
                               std::function<QVariant(const Dataset&, int row)> fn);
};

}  // namespace db
