/*
 * Factories that fill a FieldDef for each of the three kinds and leave every member not passed at
 * its declared default. Lookup and calculated fields are always made read-only, because their
 * value comes from another dataset or from the calculate function rather than from a column of the
 * query.
 */
#include "db/field.h"

namespace db {

FieldDef FieldDef::data(const QString& name, const QString& label, int size) {
    FieldDef f;
    f.name = name;
    f.displayLabel = label;
    f.size = size;
    return f;
}

FieldDef FieldDef::lookup(const QString& name, const QString& label, Dataset* source,
                          const QString& sourceKey, const QString& sourceResult,
                          const QString& keyFields) {
    FieldDef f;
    f.name = name;
    f.displayLabel = label;
    f.kind = FieldKind::Lookup;
    f.readOnly = true;
    f.lookupDataset = source;
    f.lookupKeyField = sourceKey;
    f.lookupResultField = sourceResult;
    f.keyFields = keyFields;
    return f;
}

FieldDef FieldDef::calculated(const QString& name, const QString& label, ColumnType type,
                              std::function<QVariant(const Dataset&, int row)> fn) {
    FieldDef f;
    f.name = name;
    f.displayLabel = label;
    f.kind = FieldKind::Calculated;
    f.readOnly = true;
    f.type = type;
    f.calculate = std::move(fn);
    return f;
}

}  // namespace db
