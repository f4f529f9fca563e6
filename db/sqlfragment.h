#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// Text put in place of a substitution variable (":porder", ":myparam"). It can only come from
// a string literal written in the code or from a column checked against a list of known
// names, so nothing the user types can reach the SQL. A fragment may itself hold ":name"
// bind variables; their values are set on the dataset like any other.
class SqlFragment {
public:
    // Accepts only compile-time text: SqlFragment::fixed(" order by a.tgl").
    struct Literal {
        consteval Literal(const char* t) : text(t) {}
        const char* text;
    };

    SqlFragment() = default;  // empty: adds nothing

    static SqlFragment fixed(Literal text);
    // " order by <prefix><column>[ desc]"; column must be one of knownColumns (any case) and
    // a plain identifier, prefix empty or an alias followed by a dot ("a.").
    // Throws CheckFailed otherwise.
    static SqlFragment orderBy(const QString& column, const QStringList& knownColumns,
                               const QString& prefix = {}, bool descending = false);
    // " order by a, b desc, ..." over several keys, each checked as orderBy checks one.
    struct OrderKey {
        QString column;
        bool descending = false;
    };
    static SqlFragment orderByKeys(const QList<OrderKey>& keys, const QStringList& knownColumns);
    // One of the fragments the code lists (table names chosen at run time).
    static SqlFragment oneOf(const QString& text, std::initializer_list<Literal> allowed);

    SqlFragment operator+(const SqlFragment& other) const;
    SqlFragment& operator+=(const SqlFragment& other);
    bool operator==(const SqlFragment& other) const = default;

    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }

private:
    explicit SqlFragment(QString text) : text_(std::move(text)) {}
    QString text_;
};

}  // namespace db
