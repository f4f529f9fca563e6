#include "db/dataset.h"

#include "db/error.h"

namespace db {

void EventList::fire(Dataset& dataset) const {
    for (const auto& h : handlers_) h(dataset);
}

Dataset::Dataset(Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection) {}
Dataset::~Dataset() = default;
void Dataset::setSql(const QString& sql) {
    sql_ = sql;
}
void Dataset::setParam(const QString& name, const QVariant& value, ParamType type) {
    params_.set(name, value, type);
}
QVariant Dataset::param(const QString& name) const {
    const Param* p = params_.find(name);
    return p ? p->value : QVariant();
}
void Dataset::setSubstitution(const QString& name, const SqlFragment& fragment) {
    substitutions_.insert(Params::normalizedName(name), fragment);
}
FieldDef& Dataset::addField(const FieldDef& f) {
    fields_.push_back(f);
    return fields_.back();
}
FieldDef& Dataset::field(const QString& name) {
    int i = fieldIndex(name);
    if (i < 0)
        throw CheckFailed(name);
    return fields_[std::size_t(i)];
}
const FieldDef& Dataset::field(const QString& name) const {
    int i = fieldIndex(name);
    if (i < 0)
        throw CheckFailed(name);
    return fields_[std::size_t(i)];
}
int Dataset::fieldIndex(const QString& name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
QStringList Dataset::fieldNames() const {
    return {};
}
void Dataset::open() {}
void Dataset::close() {}
void Dataset::refresh() {}
int Dataset::rowCount() const {
    return 0;
}
void Dataset::setCurrentRow(int) {}
void Dataset::next() {}
void Dataset::prior() {}
QVariant Dataset::value(int, int) const {
    return {};
}
QVariant Dataset::value(int, const QString&) const {
    return {};
}
QVariant Dataset::value(const QString&) const {
    return {};
}
QString Dataset::displayText(int, int) const {
    return {};
}
QString Dataset::displayText(int, const QString&) const {
    return {};
}
QString Dataset::displayText(const QString&) const {
    return {};
}
int Dataset::locate(const QStringList&, const QVariantList&) const {
    return -1;
}
void Dataset::setValue(const QString&, const QVariant&) {}
void Dataset::insert() {}
void Dataset::append() {}
void Dataset::edit() {}
void Dataset::post() {}
void Dataset::cancel() {}
void Dataset::remove() {}
void Dataset::checkBrowse() {}
void Dataset::setUpdateTable(const QString& table, const QStringList& keyFields) {
    updateTable_ = table;
    updateKeys_ = keyFields;
}
void Dataset::setKeySequence(const QString& f, const QString& s) {
    keyField_ = f;
    keySequence_ = s;
}
void Dataset::setMaster(Dataset* m, const QList<QPair<QString, QString>>& links) {
    master_ = m;
    masterLinks_ = links;
}
void Dataset::enterSearch() {}
void Dataset::setCriterion(const QString& f, const QString& t) {
    criteria_.insert(f.toLower(), t);
}
QString Dataset::criterion(const QString& f) const {
    return criteria_.value(f.toLower());
}
void Dataset::clearCriteria() {
    criteria_.clear();
}
void Dataset::executeSearch() {}
void Dataset::cancelSearch() {}

}  // namespace db
