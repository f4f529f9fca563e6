/*
 * Keeps a client-side copy of a query result that can be browsed, edited and written back to one
 * table. Defined fields are bound to result columns by name at each load, and unused columns
 * become extra fields. Each visible row points to a result row or, after a post, to an overlay
 * copy; the row being edited lives in buffer_ until post or cancel. Saves and deletes build
 * insert, update and delete statements whose values and keys are cast to the table's column types.
 * Detail datasets re-read when their master's linked values change, and search mode wraps the
 * query in typed criteria.
 */
#include "db/dataset.h"

#include "db/error.h"
#include "db/sqltext.h"

#include "format/datetime.h"
#include "format/number.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <optional>

namespace db {
namespace {

const QString kReadOnly = QStringLiteral("Data hanya dapat dibaca, tidak dapat diubah");
const QString kNotOpen = QStringLiteral("Data belum dibuka");

// Covers the integer and floating types Qt can hold; text holding digits does not count.
bool isNumeric(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

bool isBlank(const QVariant& v) {
    // An empty string counts as blank, so it equals null in comparisons and fails the
    // required-field check.
    return !v.isValid() || v.isNull() ||
           (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

// Values from different sources (typed text, server result, code) compare by meaning.
bool sameValue(const QVariant& a, const QVariant& b) {
    // Two blanks are equal and a blank never equals a value.
    if (isBlank(a) || isBlank(b))
        return isBlank(a) && isBlank(b);
    // Numbers compare as doubles, so an int 5 equals a double 5.0.
    if (isNumeric(a) && isNumeric(b))
        return a.toDouble() == b.toDouble();
    // If either side is text, both compare as text with trailing spaces removed. So "AB  " equals
    // "AB", and the text "5" equals the int 5.
    if (a.metaType().id() == QMetaType::QString || b.metaType().id() == QMetaType::QString) {
        QString x = a.toString(), y = b.toString();
        while (x.endsWith(QLatin1Char(' '))) x.chop(1);  // char(n) padding
        while (y.endsWith(QLatin1Char(' '))) y.chop(1);
        return x == y;
    }
    return a == b;
}

ParamType paramTypeOf(ColumnType t) {
    // Both Date and DateTime bind as Date. Every other column type, strings included, binds as
    // String.
    switch (t) {
        case ColumnType::Integer:
            return ParamType::Integer;
        case ColumnType::Number:
            return ParamType::Number;
        case ColumnType::Date:
        case ColumnType::DateTime:
            return ParamType::Date;
        default:
            return ParamType::String;
    }
}

QString quoted(const QString& name) {
    // Embedded double quotes are doubled, so my"col becomes "my""col".
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// "schema.table" as two quoted identifiers (names fold to lower case, as unquoted SQL does).
QString quotedTable(const QString& name) {
    QStringList parts;
    // Every dot splits the name, and each part is trimmed and lower-cased. So ivarto_db3.Menu_Tipe
    // becomes "ivarto_db3"."menu_tipe".
    for (const QString& p : name.split(QLatin1Char('.'))) parts << quoted(p.trimmed().toLower());
    return parts.join(QLatin1Char('.'));
}

std::optional<QDateTime> parseTypedDate(const QString& text, const QLocale& locale, bool* hasTime) {
    static const char* const withTime[] = {"dd/mm/yyyy hh:nn:ss", "dd/mm/yyyy hh:nn",
                                           "yyyy/mm/dd hh:nn:ss", "yyyy/mm/dd hh:nn"};
    static const char* const dateOnly[] = {"dd/mm/yyyy", "yyyy/mm/dd", "dd mmm yyyy", "dd/mm/yy"};
    // The first pattern that parses wins. The with-time patterns come first, and hasTime reports
    // which list matched so callers can treat a bare day differently.
    for (const char* p : withTime) {
        if (auto d = format::parseDate(text, QString::fromLatin1(p), locale)) {
            *hasTime = true;
            return d;
        }
    }
    for (const char* p : dateOnly) {
        if (auto d = format::parseDate(text, QString::fromLatin1(p), locale)) {
            *hasTime = false;
            return d;
        }
    }
    return std::nullopt;
}

QString badValue(const QString& text, const QString& field) {
    return QStringLiteral("Nilai '%1' tidak sesuai untuk kolom %2").arg(text, field.toUpper());
}

}  // namespace

void EventList::fire(Dataset& dataset) const {
    // A copy, so a handler may add handlers without invalidating the loop.
    const auto handlers = handlers_;
    // Each handler receives this dataset, and an exception from any handler stops the remaining
    // ones and reaches the caller.
    for (const auto& h : handlers) h(dataset);
}

Dataset::Dataset(Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection) {}

Dataset::~Dataset() {
    // The pointer is removed from the master's list so that later notifications do not reach this
    // object.
    if (master_)
        master_->details_.removeAll(QPointer<Dataset>(this));
}

void Dataset::setSql(const QString& sql) {
    // Closing first means the next open runs the new text. The cached column list is dropped as
    // well.
    close();
    sql_ = sql;
    tableColumns_.clear();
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

// ---- fields

FieldDef& Dataset::addField(const FieldDef& f) {
    // Fields can only be defined while closed. The check for an existing field ignores case, so
    // "tipe" and "TIPE" collide.
    if (isActive())
        throw CheckFailed(
            QStringLiteral("Kolom %1 harus didefinisikan sebelum data dibuka").arg(f.name));
    if (fieldIndex(f.name) >= 0)
        throw CheckFailed(QStringLiteral("Kolom %1 sudah didefinisikan").arg(f.name));
    fields_.push_back(f);
    // The cache may hold -1 for this name from an earlier lookup, so it is dropped.
    fieldCache_.clear();
    fieldColumn_.push_back(-1);
    // definedCount_ separates defined fields from those bindFields appends for unused columns;
    // unload and each load trim back to it.
    definedCount_ = fields_.size();
    return fields_.back();
}

FieldDef& Dataset::field(const QString& name) {
    return const_cast<FieldDef&>(std::as_const(*this).field(name));
}

const FieldDef& Dataset::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw CheckFailed(QStringLiteral("Kolom %1 tidak dikenal").arg(name.toUpper()));
    return fields_[std::size_t(i)];
}

int Dataset::fieldIndex(const QString& name) const {
    // Grids and footers ask by name for every cell; remember each spelling asked for.
    const auto hit = fieldCache_.constFind(name);
    if (hit != fieldCache_.constEnd())
        return *hit;
    int found = -1;
    for (std::size_t i = 0; i < fields_.size() && found < 0; ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            found = int(i);
    fieldCache_.insert(name, found);
    return found;
}

QStringList Dataset::fieldNames() const {
    QStringList names;
    // Only data fields are listed, including those appended automatically for unused columns.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].kind == FieldKind::Data)
            names << fields_[i].name;
    return names;
}

int Dataset::dataColumn(const QString& name) const {
    const int f = fieldIndex(name);
    return f < 0 ? -1 : fieldColumn_[std::size_t(f)];
}

void Dataset::bindFields() {
    fieldCache_.clear();
    // Fields appended by the previous load are removed before binding again.
    fields_.resize(definedCount_);
    fieldColumn_.assign(definedCount_, -1);
    const int columns = result_.columnCount();
    std::vector<bool> used(std::size_t(columns), false);
    bool anyData = false;
    for (std::size_t i = 0; i < definedCount_; ++i) {
        FieldDef& f = fields_[i];
        if (f.kind != FieldKind::Data)
            continue;
        anyData = true;
        const int c = result_.columnIndex(f.name);
        if (c < 0)
            throw DbError(QStringLiteral("Kolom %1 tidak ada dalam hasil query").arg(f.name));
        fieldColumn_[i] = c;
        used[std::size_t(c)] = true;
        // The type always comes from the result. A size set at definition wins, and only a zero
        // size takes the result's size.
        f.type = result_.columnType(c);
        if (f.size == 0)
            f.size = result_.columnSize(c);
    }
    for (int c = 0; c < columns; ++c) {
        if (used[std::size_t(c)])
            continue;
        FieldDef f;
        f.name = result_.columnName(c).toUpper();
        f.type = result_.columnType(c);
        f.size = result_.columnSize(c);
        // Unused columns become extra fields. They are visible only when no data field was
        // defined, so a dataset with defined fields shows just those.
        f.visible = !anyData;
        fields_.push_back(f);
        fieldColumn_.push_back(c);
    }
}

// ---- open, close

void Dataset::requireConnection() const {
    if (!connection_)
        throw DbError(QStringLiteral("Belum login ke database"));
}

void Dataset::requireActive() const {
    if (state_ == DatasetState::Inactive)
        throw CheckFailed(kNotOpen);
}

void Dataset::requireWritable() const {
    requireActive();
    if (readOnly_)
        throw CheckFailed(kReadOnly);
}

Params Dataset::masterParams() const {
    Params p;
    // Each link pairs a master field with a bind name, for example TIPE with tipe.
    for (const auto& [masterField, bind] : masterLinks_) {
        QVariant v;
        ParamType t = ParamType::String;
        // With the master closed or on no row, the value stays invalid and is bound as a NULL
        // string.
        if (master_ && master_->isActive() && master_->currentRow() >= 0) {
            v = master_->value(masterField);
            const int f = master_->fieldIndex(masterField);
            if (f >= 0)
                t = paramTypeOf(master_->fields_[std::size_t(f)].type);
        }
        p.set(bind, v, t);
    }
    return p;
}

void Dataset::load(bool keepPosition) {
    requireConnection();
    const int oldRow = current_;
    QString text = substitute(sql_, substitutions_);
    Params all = params_;
    Params fromMaster;
    if (master_) {
        fromMaster = masterParams();
        // A master link overrides the dataset's own parameter of the same name, and search
        // criteria parameters override both.
        for (const auto& [name, p] : fromMaster) all.set(name, p.value, p.type);
    }
    if (!activeCriteria_.isEmpty()) {
        // Criteria filter the whole query as a subselect aliased q, which is why buildCriteria
        // writes conditions on q columns.
        text = QStringLiteral("select * from (\n") + text + QStringLiteral("\n) q where ") +
               activeCriteria_;
        for (const auto& [name, p] : activeCriteriaParams_) all.set(name, p.value, p.type);
    }
    // execPrepared is used when prepared_ is set, otherwise a plain exec.
    Result r = prepared_ ? connection_->execPrepared(text, all) : connection_->exec(text, all);
    result_ = std::move(r);
    try {
        bindFields();
    } catch (...) {
        // A defined field missing from the result: nothing of this result stays.
        unload();
        setState(DatasetState::Inactive);
        emit rowsReset();
        throw;
    }
    lastMasterParams_ = fromMaster;
    overlay_.clear();
    // Every visible row starts out pointing at the result row of the same index, with no overlay.
    rows_.assign(std::size_t(result_.rowCount()), RowRef{});
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].source = int(i);
    buffer_.clear();
    changed_.clear();
    editRow_ = -1;
    const int n = rowCount();
    // With keepPosition the old row index is clamped: row 7 of a result that now has 5 rows
    // becomes row 4. An empty result gives -1.
    current_ = n == 0 ? -1 : (keepPosition ? std::clamp(oldRow, 0, n - 1) : 0);
}

void Dataset::unload() {
    result_ = Result();
    rows_.clear();
    overlay_.clear();
    buffer_.clear();
    changed_.clear();
    editRow_ = -1;
    current_ = -1;
    fieldCache_.clear();
    fields_.resize(definedCount_);
    fieldColumn_.assign(definedCount_, -1);
}

void Dataset::open() {
    // Opening an open dataset does nothing; refresh re-reads it instead.
    if (isActive())
        return;
    beforeOpen.fire(*this);
    load(false);
    setState(DatasetState::Browse);
    emit rowsReset();
    afterOpen.fire(*this);
    // scrollTo also notifies details, so they load for the first row.
    scrollTo(current_);
}

void Dataset::close() {
    if (!isActive())
        return;
    beforeClose.fire(*this);
    unload();
    // Closing also drops any active search criteria, so the next open reads the whole query.
    activeCriteria_.clear();
    activeCriteriaParams_.clear();
    setState(DatasetState::Inactive);
    emit rowsReset();
    afterClose.fire(*this);
    // Open details close in response, since their master is no longer active.
    notifyDetails();
}

void Dataset::refresh() {
    if (!isActive()) {
        open();
        return;
    }
    // A pending edit here, and in every detail, is posted before the re-read. A failed post throws
    // and leaves the data as it was.
    checkBrowse();
    postDetails();
    // Search mode stays on; the typed criteria wait for executeSearch().
    load(true);
    if (state_ != DatasetState::Search)
        setState(DatasetState::Browse);
    emit rowsReset();
    scrollTo(current_);
}

// ---- navigation

int Dataset::rowCount() const {
    return int(rows_.size());
}

void Dataset::setCurrentRow(int row) {
    requireActive();
    if (rows_.empty())
        return;
    // Out-of-range rows are clamped to the first or last row.
    row = std::clamp(row, 0, rowCount() - 1);
    if (row == current_)
        return;
    // The pending edit is posted before moving away; if that throws, the current row does not
    // change.
    checkBrowse();
    postDetails();
    beforeScroll.fire(*this);
    current_ = row;
    scrollTo(row);
}

void Dataset::scrollTo(int row) {
    current_ = row;
    emit currentRowChanged(row);
    afterScroll.fire(*this);
    // Details compare their linked values and re-read only when these changed.
    notifyDetails();
}

void Dataset::next() {
    if (current_ + 1 < rowCount())
        setCurrentRow(current_ + 1);
}

void Dataset::prior() {
    if (current_ > 0)
        setCurrentRow(current_ - 1);
}

// ---- values

QVariant Dataset::storedValue(int row, int column) const {
    const RowRef& ref = rows_[std::size_t(row)];
    // A posted row's overlay copy takes precedence over the result. A row with neither, an insert
    // not yet posted, reads as null.
    if (ref.overlay >= 0)
        return overlay_[std::size_t(ref.overlay)][std::size_t(column)];
    if (ref.source >= 0)
        return result_.value(ref.source, column);
    return {};
}

std::vector<QVariant> Dataset::rowValues(int row) const {
    std::vector<QVariant> v(std::size_t(result_.columnCount()));
    for (int c = 0; c < int(v.size()); ++c) v[std::size_t(c)] = storedValue(row, c);
    return v;
}

QVariant Dataset::lookupValue(int row, const FieldDef& def) const {
    const Dataset* src = def.lookupDataset;
    if (!src || !src->isActive())
        return {};
    // keyFields and lookupKeyField are ';'-separated lists matched position by position; unequal
    // counts find nothing.
    const QStringList keys = def.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList srcKeys = def.lookupKeyField.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVariantList values;
    for (const QString& k : keys) values << value(row, k.trimmed());
    const int found = src->locate(srcKeys, values);
    return found < 0 ? QVariant() : src->value(found, def.lookupResultField);
}

QVariant Dataset::value(int row, int field) const {
    if (row < 0 || row >= rowCount() || field < 0 || field >= int(fields_.size()))
        return {};
    const FieldDef& def = fields_[std::size_t(field)];
    switch (def.kind) {
        case FieldKind::Lookup:
            return lookupValue(row, def);
        case FieldKind::Calculated:
            return def.calculate ? def.calculate(*this, row) : QVariant();
        case FieldKind::Data:
            break;
    }
    const int column = fieldColumn_[std::size_t(field)];
    if (column < 0)
        return {};
    // The row being edited shows buffered values, including typed but unposted ones.
    if (editing() && row == editRow_)
        return buffer_[std::size_t(column)];
    return storedValue(row, column);
}

QVariant Dataset::value(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (f < 0)
        throw CheckFailed(QStringLiteral("Kolom %1 tidak dikenal").arg(field.toUpper()));
    return value(row, f);
}

QVariant Dataset::value(const QString& field) const {
    return value(current_, field);
}

QString Dataset::displayText(int row, int field) const {
    const QVariant v = value(row, field);
    if (isBlank(v))
        return {};
    const FieldDef& def = fields_[std::size_t(field)];
    const int id = v.metaType().id();
    // A display pattern wins. Without one, doubles show up to 15 significant digits with no group
    // separator, for example 1234.5 with the locale's decimal sign. Integers show as plain digits.
    if (isNumeric(v)) {
        if (!def.displayPattern.isEmpty())
            return format::formatNumber(v.toDouble(), def.displayPattern, locale());
        if (id == QMetaType::Double || id == QMetaType::Float) {
            QLocale plain = locale();
            plain.setNumberOptions(QLocale::OmitGroupSeparator);
            return plain.toString(v.toDouble(), 'g', 15);
        }
        return QString::number(v.toLongLong());
    }
    if (id == QMetaType::QDateTime || id == QMetaType::QDate) {
        const QDateTime dt = id == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        QString pattern = def.displayPattern;
        // A DateTime value with a time other than midnight shows seconds; all other dates show the
        // day alone.
        if (pattern.isEmpty())
            pattern = def.type == ColumnType::DateTime && dt.time() != QTime(0, 0)
                          ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                          : QStringLiteral("dd/mm/yyyy");
        return format::formatDateTime(dt, pattern, locale());
    }
    return v.toString();
}

QString Dataset::displayText(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (f < 0)
        throw CheckFailed(QStringLiteral("Kolom %1 tidak dikenal").arg(field.toUpper()));
    return displayText(row, f);
}

QString Dataset::displayText(const QString& field) const {
    return displayText(current_, field);
}

int Dataset::locate(const QStringList& fieldList, const QVariantList& values) const {
    std::vector<int> idx;
    for (const QString& f : fieldList) {
        const int i = fieldIndex(f.trimmed());
        // An unknown field, an empty field list or a value count that does not match returns -1.
        // Otherwise the first matching row is returned.
        if (i < 0)
            return -1;
        idx.push_back(i);
    }
    if (idx.empty() || idx.size() != std::size_t(values.size()))
        return -1;
    for (int r = 0; r < rowCount(); ++r) {
        bool all = true;
        for (std::size_t k = 0; k < idx.size() && all; ++k)
            all = sameValue(value(r, idx[k]), values[qsizetype(k)]);
        if (all)
            return r;
    }
    return -1;
}

QVariant Dataset::toFieldValue(const FieldDef& def, const QVariant& v) const {
    if (isBlank(v))
        return {};
    const bool text = v.metaType().id() == QMetaType::QString;
    switch (def.type) {
        case ColumnType::Integer: {
            // Values from code keep their number. Text is parsed with the locale, so "12" gives 12
            // and "12.5" throws for an integer field.
            if (!text && isNumeric(v))
                return QVariant::fromValue<qlonglong>(v.toLongLong());
            const auto d = format::parseNumber(v.toString().trimmed(), locale());
            if (!d || *d != std::trunc(*d))
                throw CheckFailed(badValue(v.toString(), def.name));
            return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(*d));
        }
        case ColumnType::Number: {
            if (!text && isNumeric(v))
                return v.toDouble();
            const auto d = format::parseNumber(v.toString().trimmed(), locale());
            if (!d)
                throw CheckFailed(badValue(v.toString(), def.name));
            return *d;
        }
        case ColumnType::Date:
        case ColumnType::DateTime: {
            // A QDate becomes midnight of that day, so date columns always hold date-times in the
            // buffer.
            if (v.metaType().id() == QMetaType::QDate)
                return v.toDate().startOfDay();
            if (v.metaType().id() == QMetaType::QDateTime)
                return v;
            bool hasTime = false;
            const auto d = parseTypedDate(v.toString().trimmed(), locale(), &hasTime);
            if (!d)
                throw CheckFailed(badValue(v.toString(), def.name));
            return *d;
        }
        default:
            return v;
    }
}

void Dataset::setValue(const QString& name, const QVariant& v) {
    if (state_ == DatasetState::Search) {
        // In search mode a typed value becomes criterion text and is not converted.
        setCriterion(name, v.toString());
        return;
    }
    requireWritable();
    const int f = fieldIndex(name);
    if (f < 0)
        throw CheckFailed(QStringLiteral("Kolom %1 tidak dikenal").arg(name.toUpper()));
    const FieldDef& def = fields_[std::size_t(f)];
    const int column = fieldColumn_[std::size_t(f)];
    if (def.kind != FieldKind::Data || column < 0)
        throw CheckFailed(QStringLiteral("Kolom %1 tidak dapat diubah").arg(def.label()));
    // The value is converted before editing starts, so a bad value throws without putting the
    // dataset into edit state.
    const QVariant converted = toFieldValue(def, v);
    if (!editing())
        edit();
    buffer_[std::size_t(column)] = converted;
    // Marks the column so saveRow includes it; unmarked columns are left out of the statement.
    changed_.insert(column);
    emit rowChanged(editRow_);
    for (const FieldHandler& handler : fieldHandlers_) {
        handler(*this, def.name);
    }
}

// ---- editing

void Dataset::setState(DatasetState s) {
    if (s == state_)
        return;
    state_ = s;
    emit stateChanged(s);
}

void Dataset::checkBrowse() {
    if (editing())
        post();
}

void Dataset::edit() {
    requireWritable();
    if (editing())
        return;
    // In search mode values go to criteria, so editing never starts.
    if (state_ == DatasetState::Search)
        return;
    if (rows_.empty()) {
        // Editing an empty dataset starts a new row instead.
        append();
        return;
    }
    beforeEdit.fire(*this);
    editRow_ = current_;
    // The buffer starts as a full copy of the row, so post can store it whole as the overlay.
    buffer_ = rowValues(current_);
    changed_.clear();
    setState(DatasetState::Edit);
    afterEdit.fire(*this);
}

void Dataset::insert() {
    startRow(false);
}
void Dataset::append() {
    startRow(true);
}

void Dataset::startRow(bool atEnd) {
    requireWritable();
    checkBrowse();
    postDetails();
    beforeInsert.fire(*this);
    // The sequence value is drawn before the row exists, so a failure leaves nothing behind.
    std::vector<QVariant> values(std::size_t(result_.columnCount()));
    QSet<int> changed;
    if (!keySequence_.isEmpty()) {
        const int c = dataColumn(keyField_);
        if (c < 0)
            throw CheckFailed(QStringLiteral("Kolom %1 tidak dikenal").arg(keyField_.toUpper()));
        requireConnection();
        values[std::size_t(c)] = connection_->scalar(
            QStringLiteral("select nextval(cast(:seq as regclass))"), {{"seq", {keySequence_}}});
        changed.insert(c);
    }
    if (master_) {
        for (const auto& [name, p] : masterParams()) {
            // Link bind names match fields regardless of case: the link bind tipe fills the TIPE
            // column of the new row.
            const int c = dataColumn(name);
            if (c < 0)
                continue;
            values[std::size_t(c)] = p.value;
            changed.insert(c);
        }
    }
    // insert places the row at the current position, append places it at the end. An empty dataset
    // always uses the end.
    const int at = atEnd || current_ < 0 ? rowCount() : current_;
    rows_.insert(rows_.begin() + at, RowRef{});
    editRow_ = at;
    current_ = at;
    buffer_ = std::move(values);
    changed_ = changed;
    setState(DatasetState::Insert);
    emit rowInserted(at);
    try {
        onNewRecord.fire(*this);
    } catch (...) {
        rows_.erase(rows_.begin() + at);
        buffer_.clear();
        changed_.clear();
        editRow_ = -1;
        current_ = rows_.empty() ? -1 : std::min(at, rowCount() - 1);
        setState(DatasetState::Browse);
        emit rowRemoved(at);
        emit currentRowChanged(current_);
        throw;
    }
    afterInsert.fire(*this);
    scrollTo(at);
}

void Dataset::post() {
    if (!editing())
        return;
    beforePost.fire(*this);
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const FieldDef& def = fields_[f];
        const int column = fieldColumn_[f];
        // Only data fields bound to a column are checked; blank includes an empty string.
        if (def.required && column >= 0 && isBlank(buffer_[std::size_t(column)]))
            throw CheckFailed(QStringLiteral("Kolom %1 harus diisi").arg(def.label()));
    }
    // An edit with no changed column is not sent to the server, but it still goes into the
    // overlay.
    if (state_ == DatasetState::Insert || !changed_.isEmpty()) {
        const std::vector<QVariant> typed = buffer_;
        try {
            saveRow();
            afterSave.fire(*this);
        } catch (...) {
            // Restores the typed values when afterSave throws after saveRow has copied in the
            // server's values. The dataset stays in edit state either way.
            buffer_ = typed;
            throw;
        }
    }
    RowRef& ref = rows_[std::size_t(editRow_)];
    // The first post of a row adds an overlay copy, and later posts overwrite that copy.
    if (ref.overlay < 0) {
        overlay_.push_back(std::move(buffer_));
        ref.overlay = int(overlay_.size()) - 1;
    } else {
        overlay_[std::size_t(ref.overlay)] = std::move(buffer_);
    }
    const int row = editRow_;
    buffer_.clear();
    changed_.clear();
    editRow_ = -1;
    setState(DatasetState::Browse);
    emit rowChanged(row);
    afterPost.fire(*this);
    notifyDetails();
}

void Dataset::cancel() {
    if (state_ == DatasetState::Search) {
        cancelSearch();
        return;
    }
    if (!editing())
        return;
    beforeCancel.fire(*this);
    const int row = editRow_;
    const bool inserted = state_ == DatasetState::Insert;
    buffer_.clear();
    changed_.clear();
    editRow_ = -1;
    // A cancelled insert removes its row, and the position moves to the same index or to the new
    // last row.
    if (inserted) {
        rows_.erase(rows_.begin() + row);
        current_ = rows_.empty() ? -1 : std::min(row, rowCount() - 1);
    }
    setState(DatasetState::Browse);
    if (inserted)
        emit rowRemoved(row);
    else
        emit rowChanged(row);
    afterCancel.fire(*this);
    if (inserted)
        scrollTo(current_);
}

void Dataset::remove() {
    requireWritable();
    // A row being inserted was never saved, so removing it only cancels.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DatasetState::Edit)
        cancel();
    if (rows_.empty() || current_ < 0)
        return;
    postDetails();
    beforeDelete.fire(*this);
    // The server delete runs first; if it throws, the row stays in the list.
    deleteRow();
    const int row = current_;
    rows_.erase(rows_.begin() + row);
    current_ = rows_.empty() ? -1 : std::min(row, rowCount() - 1);
    emit rowRemoved(row);
    afterDelete.fire(*this);
    scrollTo(current_);
}

const std::vector<Dataset::TableColumn>& Dataset::tableColumns() {
    if (!tableColumns_.empty())
        return tableColumns_;
    requireConnection();
    // The regclass cast resolves the table name as the server does. format_type gives the full
    // type text, such as character varying(50), later used in casts.
    const Result r = connection_->exec(
        QStringLiteral("select attname::text, format_type(atttypid, null) from pg_attribute "
                       "where attrelid = cast(:t as regclass) and attnum > 0 and not attisdropped "
                       "order by attnum"),
        {{"t", {updateTable_}}});
    for (int i = 0; i < r.rowCount(); ++i) tableColumns_.push_back({r.text(i, 0), r.text(i, 1)});
    return tableColumns_;
}

void Dataset::saveRow() {
    if (updateTable_.isEmpty())
        throw CheckFailed(QStringLiteral("Data ini tidak dapat disimpan"));
    const auto& columns = tableColumns();
    auto tableColumn = [&](const QString& name) -> const TableColumn* {
        for (const auto& c : columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    };
    // Every value is cast to the column's own type, so text travels into any column.
    Params params;
    QStringList names, values, sets;
    int n = 0;
    // Only changed columns that exist in the table are written. Bind names run v0, v1 and so on in
    // column order.
    for (int c = 0; c < result_.columnCount(); ++c) {
        if (!changed_.contains(c))
            continue;
        const TableColumn* tc = tableColumn(result_.columnName(c));
        if (!tc)
            continue;  // joined or computed column: not part of the table
        const QString bind = QStringLiteral("v%1").arg(n++);
        params.set(bind, buffer_[std::size_t(c)], paramTypeOf(result_.columnType(c)));
        names << quoted(tc->name);
        values << QStringLiteral("cast(:%1 as %2)").arg(bind, tc->type);
        sets << quoted(tc->name) + QStringLiteral(" = ") + values.back();
    }
    const QString table = quotedTable(updateTable_);
    QString sql;
    // A new row with nothing changed inserts the table defaults.
    if (state_ == DatasetState::Insert) {
        sql = names.isEmpty()
                  ? QStringLiteral("insert into %1 default values returning *").arg(table)
                  : QStringLiteral("insert into %1 (%2) values (%3) returning *")
                        .arg(table, names.join(QStringLiteral(", ")),
                             values.join(QStringLiteral(", ")));
    } else {
        if (sets.isEmpty())
            return;
        const QString where = keyCondition(editRow_, params);
        if (where.isEmpty())
            throw CheckFailed(QStringLiteral("Data ini tidak dapat disimpan"));
        sql = QStringLiteral("update %1 set %2 where %3 returning *")
                  .arg(table, sets.join(QStringLiteral(", ")), where);
    }
    // The row address changes with every update; re-read it with the row.
    if (updateKeys_.contains(QStringLiteral("ctid"), Qt::CaseInsensitive))
        sql += QStringLiteral(", ctid");
    const Result r = connection_->exec(sql, params);
    // An update whose key no longer matches returns no row and throws here.
    if (r.rowCount() == 0)
        throw CheckFailed(QStringLiteral(
            "Data tidak ditemukan lagi; mungkin sudah diubah atau dihapus pengguna lain"));
    // Values the server filled (defaults, triggers) replace what was typed.
    for (int c = 0; c < r.columnCount(); ++c) {
        // Returned columns are matched to the result by name; columns the result lacks are
        // ignored.
        const int mine = result_.columnIndex(r.columnName(c));
        if (mine >= 0)
            buffer_[std::size_t(mine)] = r.value(0, c);
    }
}

QString Dataset::keyCondition(int row, Params& params) {
    const auto& columns = tableColumns();
    QStringList where;
    for (int k = 0; k < updateKeys_.size(); ++k) {
        const QString& key = updateKeys_[k];
        const int c = dataColumn(key);
        const TableColumn* tc = nullptr;
        for (const auto& t : columns)
            if (t.name.compare(key, Qt::CaseInsensitive) == 0)
                tc = &t;
        // "ctid" stands for the row address of a table without a key (selected as a.ctid).
        const bool address = key.compare(QLatin1String("ctid"), Qt::CaseInsensitive) == 0;
        if (c < 0 || (!tc && !address))
            throw CheckFailed(QStringLiteral("Kolom kunci %1 tidak dikenal").arg(key.toUpper()));
        // Keys use the stored value, not the buffer, so the condition finds the row as it was read
        // even when the key itself was edited.
        const QVariant original = storedValue(row, c);
        const QString col = address ? QStringLiteral("ctid") : quoted(tc->name);
        // A blank key becomes "is null". Otherwise it becomes a bind named after the key's
        // position, so key TIPE first in the list gives "tipe" = cast(:k0 as <column type>).
        if (isBlank(original)) {
            where << col + QStringLiteral(" is null");
        } else {
            const QString bind = QStringLiteral("k%1").arg(k);
            params.set(bind, original, paramTypeOf(result_.columnType(c)));
            where << QStringLiteral("%1 = cast(:%2 as %3)")
                         .arg(col, bind, address ? QStringLiteral("tid") : tc->type);
        }
    }
    // No keys gives an empty condition, which callers refuse.
    return where.join(QStringLiteral(" and "));
}

void Dataset::deleteRow() {
    if (updateTable_.isEmpty())
        throw CheckFailed(QStringLiteral("Data ini tidak dapat dihapus"));
    Params params;
    const QString where = keyCondition(current_, params);
    if (where.isEmpty())
        throw CheckFailed(QStringLiteral("Data ini tidak dapat dihapus"));
    const QString table = quotedTable(updateTable_);
    const Result r =
        connection_->exec(QStringLiteral("delete from %1 where %2").arg(table, where), params);
    // Zero deleted rows means the row is gone or its key changed, and the call throws.
    if (r.affectedRows() == 0)
        throw CheckFailed(QStringLiteral(
            "Data tidak ditemukan lagi; mungkin sudah diubah atau dihapus pengguna lain"));
}

void Dataset::setUpdateTable(const QString& table, const QStringList& keyFields) {
    updateTable_ = table.trimmed();
    updateKeys_ = keyFields;
    // The cached column list belongs to the old table, so it is dropped.
    tableColumns_.clear();
}

void Dataset::setKeySequence(const QString& f, const QString& sequence) {
    keyField_ = f;
    keySequence_ = sequence;
}

// ---- master-detail

void Dataset::setMaster(Dataset* m, const QList<QPair<QString, QString>>& links) {
    // The dataset leaves the old master's list first, so only one master ever notifies it.
    if (master_)
        master_->details_.removeAll(QPointer<Dataset>(this));
    master_ = m;
    masterLinks_ = links;
    if (m)
        m->details_.append(QPointer<Dataset>(this));
}

// Pending detail rows are saved before the master moves away from them.
void Dataset::postDetails() {
    // Works depth first: a detail's own details post before that detail does. The list is copied
    // so a handler may change it.
    const auto details = details_;
    for (const QPointer<Dataset>& d : details)
        if (d) {
            d->postDetails();
            d->checkBrowse();
        }
}

void Dataset::notifyDetails() {
    const auto details = details_;
    for (const QPointer<Dataset>& d : details)
        if (d)
            d->masterChanged();
}

void Dataset::masterChanged() {
    if (!isActive())
        return;  // a closed detail stays closed until its window opens it
    if (!master_ || !master_->isActive()) {
        if (editing())
            cancel();
        close();
        return;
    }
    // Same key as shown: nothing to re-read.
    const Params p = masterParams();
    bool same = true;
    for (const auto& [name, mp] : p) {
        const Param* mine = lastMasterParams_.find(name);
        // Values must match by sameValue and also in validity, so a NULL from a closed master
        // never equals an empty value.
        same = same && mine && sameValue(mine->value, mp.value) &&
               mine->value.isValid() == mp.value.isValid();
    }
    if (same)
        return;
    // A pending edit is dropped, not posted, and search mode and its criteria are cleared before
    // re-reading from the first row.
    if (editing())
        cancel();
    if (state_ == DatasetState::Search)
        setState(stateBeforeSearch_);
    activeCriteria_.clear();
    activeCriteriaParams_.clear();
    load(false);
    setState(DatasetState::Browse);
    emit rowsReset();
    scrollTo(current_);
}

// ---- query by example

void Dataset::enterSearch() {
    if (state_ == DatasetState::Search)
        return;
    const bool wasActive = isActive();
    if (!wasActive) {
        // Only the columns: the criteria row starts empty and nothing is read before
        // executeSearch().
        activeCriteria_ = QStringLiteral("false");
        activeCriteriaParams_.clear();
        open();
    }
    checkBrowse();
    // Inactive here tells cancelSearch to close the dataset again.
    stateBeforeSearch_ = wasActive ? state_ : DatasetState::Inactive;
    setState(DatasetState::Search);
}

void Dataset::setCriterion(const QString& name, const QString& text) {
    const int f = fieldIndex(name);
    if (f < 0)
        throw CheckFailed(QStringLiteral("Kolom %1 tidak dikenal").arg(name.toUpper()));
    // Criteria are keyed by the field's own name in lower case, whatever spelling the caller used.
    // Blank text removes the criterion.
    const QString key = fields_[std::size_t(f)].name.toLower();
    if (text.trimmed().isEmpty())
        criteria_.remove(key);
    else
        criteria_.insert(key, text);
    emit criteriaChanged();
}

QString Dataset::criterion(const QString& name) const {
    return criteria_.value(name.toLower());
}

void Dataset::clearCriteria() {
    criteria_.clear();
    emit criteriaChanged();
}

QString Dataset::buildCriteria(Params& out) const {
    QStringList conditions;
    int n = 0;
    // Fields in their own order, so the statement does not depend on hash order.
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const FieldDef& def = fields_[f];
        const auto it = criteria_.constFind(def.name.toLower());
        if (it == criteria_.constEnd())
            continue;
        const int column = fieldColumn_[f];
        if (def.kind != FieldKind::Data || column < 0)
            throw CheckFailed(QStringLiteral("Kolom %1 tidak dapat dicari").arg(def.label()));
        QString text = it->trimmed();
        QString op = QStringLiteral("=");
        // Two-character operators are tried before one-character ones, so ">= 10" gives op >= and
        // text 10 rather than op > and "= 10".
        for (const char* candidate : {"<=", ">=", "<>", "<", ">", "="}) {
            if (text.startsWith(QLatin1String(candidate))) {
                op = QString::fromLatin1(candidate);
                text = text.mid(op.size()).trimmed();
                break;
            }
        }
        // An operator with nothing after it adds no condition.
        if (text.isEmpty())
            continue;
        const QString col = QStringLiteral("q.") + quoted(result_.columnName(column));
        const QString bind = QStringLiteral("qbe_%1").arg(n++);
        // A % with = or <> becomes like or not like; non-string columns are compared as text.
        if (text.contains(QLatin1Char('%')) &&
            (op == QLatin1String("=") || op == QLatin1String("<>"))) {
            const QString target =
                def.type == ColumnType::String ? col : col + QStringLiteral("::text");
            conditions << QStringLiteral("%1 %2 :%3")
                              .arg(target,
                                   op == QLatin1String("=") ? QStringLiteral("like")
                                                            : QStringLiteral("not like"),
                                   bind);
            out.set(bind, text, ParamType::String);
            continue;
        }
        switch (def.type) {
            case ColumnType::Integer:
            case ColumnType::Number: {
                const auto d = format::parseNumber(text, locale());
                // On an integer field "5" is accepted and "5.5" throws, before any statement is
                // built.
                if (!d || (def.type == ColumnType::Integer && *d != std::trunc(*d)))
                    throw CheckFailed(badValue(text, def.name));
                if (def.type == ColumnType::Integer)
                    out.set(bind, QVariant::fromValue<qlonglong>(qlonglong(*d)),
                            ParamType::Integer);
                else
                    out.set(bind, *d, ParamType::Number);
                conditions << QStringLiteral("%1 %2 :%3").arg(col, op, bind);
                break;
            }
            case ColumnType::Date:
            case ColumnType::DateTime: {
                bool hasTime = false;
                const auto d = parseTypedDate(text, locale(), &hasTime);
                if (!d)
                    throw CheckFailed(badValue(text, def.name));
                // A value with a time, or any value on a plain date column, compares as typed.
                if (hasTime || def.type == ColumnType::Date) {
                    out.set(bind, *d, ParamType::Date);
                    conditions << QStringLiteral("%1 %2 :%3").arg(col, op, bind);
                    break;
                }
                // A day typed against a column with times means the whole day.
                const QString next = QStringLiteral("qbe_%1").arg(n++);
                out.set(bind, d->date().startOfDay(), ParamType::Date);
                out.set(next, d->date().addDays(1).startOfDay(), ParamType::Date);
                if (op == QLatin1String("="))
                    conditions << QStringLiteral("(%1 >= :%2 and %1 < :%3)").arg(col, bind, next);
                else if (op == QLatin1String("<>"))
                    conditions << QStringLiteral("(%1 < :%2 or %1 >= :%3)").arg(col, bind, next);
                else if (op == QLatin1String("<"))
                    conditions << QStringLiteral("%1 < :%2").arg(col, bind);
                else if (op == QLatin1String("<="))
                    conditions << QStringLiteral("%1 < :%2").arg(col, next);
                else if (op == QLatin1String(">"))
                    conditions << QStringLiteral("%1 >= :%2").arg(col, next);
                else
                    conditions << QStringLiteral("%1 >= :%2").arg(col, bind);
                break;
            }
            case ColumnType::String:
                out.set(bind, text, ParamType::String);
                conditions << QStringLiteral("%1 %2 :%3").arg(col, op, bind);
                break;
            default:
                out.set(bind, text, ParamType::String);
                // Other column types are compared through their text form.
                conditions << QStringLiteral("%1::text %2 :%3").arg(col, op, bind);
                break;
        }
    }
    return conditions.join(QStringLiteral(" and "));
}

void Dataset::executeSearch() {
    requireActive();
    Params p;
    // The criteria are built before any state changes, so a typing error leaves search mode and
    // the criteria in place.
    const QString where = buildCriteria(p);  // may throw: search mode and criteria stay
    const DatasetState before = state_;
    const QString oldCriteria = activeCriteria_;
    const Params oldParams = activeCriteriaParams_;
    activeCriteria_ = where;
    activeCriteriaParams_ = p;
    beforeOpen.fire(*this);
    try {
        load(false);
    } catch (...) {
        // A failed read restores the previous criteria and the state, so the dataset stays in
        // search mode.
        activeCriteria_ = oldCriteria;
        activeCriteriaParams_ = oldParams;
        setState(before);
        throw;
    }
    setState(DatasetState::Browse);
    emit rowsReset();
    afterOpen.fire(*this);
    scrollTo(current_);
}

void Dataset::cancelSearch() {
    if (state_ != DatasetState::Search)
        return;
    // Opened only for the criteria row: the state goes back to browse, then the dataset is closed.
    if (stateBeforeSearch_ == DatasetState::Inactive) {
        // Opened only for the criteria row.
        setState(DatasetState::Browse);
        close();
        return;
    }
    setState(stateBeforeSearch_);
}

}  // namespace db
