/*
 * Builds SqlFragment text only from string literals, from literal choices, or from order-by
 * columns matched against the caller's list, and throws CheckFailed for anything else. orderByKeys
 * reuses orderBy for each key and splices the results into one clause.
 */
#include "db/sqlfragment.h"

#include "db/error.h"

#include <QRegularExpression>

namespace db {

SqlFragment SqlFragment::fixed(Literal text) {
    return SqlFragment(QString::fromUtf8(text.text));
}

SqlFragment SqlFragment::orderBy(const QString& column, const QStringList& knownColumns,
                                 const QString& prefix, bool descending) {
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The prefix must be empty or one identifier with a trailing dot, such as "a."; "a" and "a.b."
    // are refused.
    static const QRegularExpression alias(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?$"));
    const QString col = column.trimmed();
    if (!ident.match(col).hasMatch() || !knownColumns.contains(col, Qt::CaseInsensitive))
        throw CheckFailed(
            QStringLiteral("Kolom '%1' tidak dapat dipakai untuk urutan").arg(column));
    if (!alias.match(prefix).hasMatch())
        throw CheckFailed(
            QStringLiteral("Awalan '%1' tidak dapat dipakai untuk urutan").arg(prefix));
    // The column is lowered, while the prefix keeps its case.
    QString text = QStringLiteral(" order by ") + prefix + col.toLower();
    if (descending)
        text += QStringLiteral(" desc");
    return SqlFragment(text);
}

SqlFragment SqlFragment::orderByKeys(const QList<OrderKey>& keys, const QStringList& knownColumns) {
    QString text;
    for (const OrderKey& k : keys) {
        const QString one = orderBy(k.column, knownColumns, {}, k.descending).text();
        // Example: keys tgl and nama desc give " order by tgl", then ", nama desc", because the
        // leading " order by" of each later key is dropped.
        text += text.isEmpty() ? one
                               : QStringLiteral(",") + one.mid(QStringLiteral(" order by").size());
    }
    return SqlFragment(text);
}

SqlFragment SqlFragment::oneOf(const QString& text, std::initializer_list<Literal> allowed) {
    // Compared exactly, with case and spaces included.
    for (const Literal& a : allowed)
        if (text == QString::fromUtf8(a.text))
            return SqlFragment(text);
    throw CheckFailed(QStringLiteral("Teks '%1' tidak dikenal").arg(text));
}

SqlFragment SqlFragment::operator+(const SqlFragment& other) const {
    return SqlFragment(text_ + other.text_);
}

SqlFragment& SqlFragment::operator+=(const SqlFragment& other) {
    text_ += other.text_;
    return *this;
}

}  // namespace db
