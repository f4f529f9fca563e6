#pragma once

#include "db/connection.h"
#include "db/field.h"
#include "db/params.h"
#include "db/result.h"
#include "db/sqlfragment.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace db {

class Dataset;

enum class DatasetState { Inactive, Browse, Edit, Insert, Search };

// Handlers run in the order added. A before-handler that throws CheckFailed or Aborted
// abandons the operation and leaves the dataset as it was.
class EventList {
public:
    using Handler = std::function<void(Dataset&)>;
    void add(Handler handler) { handlers_.push_back(std::move(handler)); }
    EventList& operator+=(Handler handler) {
        add(std::move(handler));
        return *this;
    }
    void clear() { handlers_.clear(); }
    bool isEmpty() const { return handlers_.empty(); }
    void fire(Dataset& dataset) const;

private:
    std::vector<Handler> handlers_;
};

// A query result with cursor, edit buffer and events. Rows stay in the server's result and
// are converted when read; edited, inserted and re-read rows are kept beside it.
class Dataset : public QObject {
    Q_OBJECT
public:
    // connection may be set later; it must outlive the dataset's use.
    explicit Dataset(Connection* connection = nullptr, QObject* parent = nullptr);
    ~Dataset() override;

    void setConnection(Connection* connection) { connection_ = connection; }
    Connection* connection() const { return connection_; }

    // SQL with ":name" binds and substitution variables. Setting it closes the dataset.
    void setSql(const QString& sql);
    void setSql(const QStringList& lines) { setSql(lines.join(QLatin1Char('\n'))); }
    const QString& sql() const { return sql_; }

    void setParam(const QString& name, const QVariant& value, ParamType type = ParamType::String);
    QVariant param(const QString& name) const;
    const Params& params() const { return params_; }
    // Declares a substitution variable and its text.
    void setSubstitution(const QString& name, const SqlFragment& fragment);

    // Field definitions, set before open. When any data field is defined, result columns
    // without a definition are kept but hidden. Returns the stored definition.
    FieldDef& addField(const FieldDef& field);
    // Definition by name (case-insensitive); throws CheckFailed when unknown.
    FieldDef& field(const QString& name);
    const FieldDef& field(const QString& name) const;
    const std::vector<FieldDef>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;  // -1 when unknown
    QStringList fieldNames() const;             // data fields, for SqlFragment::orderBy

    // Locale for display patterns, typed values and criteria; unless set, the default locale
    // at the time of use (so a default set after construction applies).
    void setLocale(const QLocale& locale) { locale_ = locale; }
    QLocale locale() const { return locale_ ? *locale_ : QLocale(); }

    void open();
    void close();
    // Reopens with the same statement, criteria and parameters; keeps the current row
    // position when possible. In search mode the list is re-read and search mode stays on.
    void refresh();
    bool isActive() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }

    int rowCount() const;
    int currentRow() const { return current_; }  // -1 when empty
    void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void last() { setCurrentRow(rowCount() - 1); }
    void next();
    void prior();
    bool isEmpty() const { return rowCount() == 0; }

    QVariant value(int row, int field) const;
    QVariant value(int row, const QString& field) const;
    QVariant value(const QString& field) const;  // current row (edit buffer while editing)
    bool isNull(int row, int field) const { return !value(row, field).isValid(); }
    QString displayText(int row, int field) const;
    QString displayText(int row, const QString& field) const;
    QString displayText(const QString& field) const;

    // Finds the first row whose fields equal the values (Lookup). -1 when none.
    int locate(const QStringList& fields, const QVariantList& values) const;

    // Puts a value into the current row, entering edit first when browsing (in search mode it
    // sets the criterion). Typed text is converted to the column's type; a value that does not
    // fit throws CheckFailed. A field's readOnly flag binds the grid, not the code.
    void setValue(const QString& field, const QVariant& value);

    void insert();  // new row before the current one
    void append();  // new row at the end
    void edit();
    void post();
    void cancel();
    void remove();
    // Posts when editing or inserting; does nothing otherwise.
    void checkBrowse();

    // Table written by post and remove; keyFields identify the row (original values). For a
    // table without a key, select "a.ctid" and name "CTID" as the key (the row address).
    void setUpdateTable(const QString& table, const QStringList& keyFields);
    // Draws nextval(sequence) into field when a new row is created.
    void setKeySequence(const QString& field, const QString& sequence);
    // Detail link: each pair is (master field, this dataset's bind variable); the bind
    // variable names this dataset's field that new rows take from the master. An open detail
    // re-reads when the master's key changes and closes with the master.
    void setMaster(Dataset* master, const QList<QPair<QString, QString>>& links);
    Dataset* master() const { return master_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Opened often with the same text (pick lists): prepared once per connection.
    void setPrepared(bool prepared) { prepared_ = prepared; }
    bool isReadOnly() const { return readOnly_; }

    // Query by example: one criteria row per search.
    void enterSearch();
    void setCriterion(const QString& field, const QString& text);
    QString criterion(const QString& field) const;
    void clearCriteria();
    // Runs the last statement with the criteria joined by AND; leaves search mode.
    void executeSearch();
    // Leaves search mode without running (back to Browse or Inactive).
    void cancelSearch();
    // Conditions of the last executeSearch, kept on refresh, dropped on close.
    bool hasActiveCriteria() const { return !activeCriteria_.isEmpty(); }

    EventList beforeOpen, afterOpen, beforeClose, afterClose;
    EventList beforeInsert, onNewRecord, afterInsert;
    EventList beforeEdit, afterEdit, beforePost, afterPost;
    // Fired by post() right after the row was written and before the dataset leaves editing:
    // work that must share the write's transaction (and may still refuse it) goes here. When
    // it throws, the row keeps the values that were typed and stays in edit.
    EventList afterSave;
    EventList beforeDelete, afterDelete, beforeCancel, afterCancel;
    EventList beforeScroll, afterScroll;
    // Runs after setValue put a value into a field of the edit buffer (the field's OnChange):
    // rules such as "kilograms follow pieces" that hold whoever sets the field.
    using FieldHandler = std::function<void(Dataset&, const QString& field)>;
    void onFieldChange(FieldHandler handler) { fieldHandlers_.push_back(std::move(handler)); }

signals:
    void stateChanged(db::DatasetState state);
    void rowsReset();           // opened, closed, refreshed, searched
    void rowInserted(int row);  // new row placed in the index
    void rowRemoved(int row);   // deleted or cancelled insert
    void rowChanged(int row);   // values changed (edit buffer or saved)
    void currentRowChanged(int row);
    void criteriaChanged();  // the search row was typed into or cleared

private:
    struct RowRef {
        int source = -1;   // row of result_, -1 for rows only in the overlay
        int overlay = -1;  // index into overlay_, -1 when unchanged
    };
    struct TableColumn {
        QString name;
        QString type;  // server type name, without modifiers
    };

    void requireConnection() const;
    void requireActive() const;
    void requireWritable() const;
    bool editing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    void load(bool keepPosition);
    void unload();
    void bindFields();
    int dataColumn(const QString& name) const;  // result column of a data field, -1 if none
    QVariant storedValue(int row, int column) const;
    QVariant lookupValue(int row, const FieldDef& def) const;
    void startRow(bool append);
    void setState(DatasetState state);
    void scrollTo(int row);
    void notifyDetails();
    void postDetails();
    void masterChanged();
    Params masterParams() const;
    const std::vector<TableColumn>& tableColumns();
    std::vector<QVariant> rowValues(int row) const;
    void saveRow();
    void deleteRow();
    QString keyCondition(int row, Params& params);
    QVariant toFieldValue(const FieldDef& def, const QVariant& v) const;
    QString buildCriteria(Params& out) const;

    std::vector<FieldHandler> fieldHandlers_;
    Connection* connection_ = nullptr;
    QString sql_;
    Params params_;
    QHash<QString, SqlFragment> substitutions_;
    std::optional<QLocale> locale_;

    std::vector<FieldDef> fields_;
    std::vector<int> fieldColumn_;  // field -> result column, -1 for lookup/calculated
    std::size_t definedCount_ = 0;
    mutable QHash<QString, int> fieldCache_;  // name as asked -> field, -1 unknown

    Result result_;
    std::vector<RowRef> rows_;
    std::vector<std::vector<QVariant>> overlay_;
    int current_ = -1;
    DatasetState state_ = DatasetState::Inactive;

    std::vector<QVariant> buffer_;  // edit/insert buffer, one per result column
    QSet<int> changed_;             // result columns changed in buffer_
    int editRow_ = -1;

    QString updateTable_;
    QStringList updateKeys_;
    std::vector<TableColumn> tableColumns_;
    QString keyField_, keySequence_;
    bool readOnly_ = false;
    bool prepared_ = false;

    QPointer<Dataset> master_;
    QList<QPair<QString, QString>> masterLinks_;
    QList<QPointer<Dataset>> details_;
    Params lastMasterParams_;

    QHash<QString, QString> criteria_;  // normalised field name -> typed text
    QString activeCriteria_;
    Params activeCriteriaParams_;
    DatasetState stateBeforeSearch_ = DatasetState::Inactive;
};

}  // namespace db
