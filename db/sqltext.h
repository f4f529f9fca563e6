#pragma once

#include "db/sqlfragment.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace db {

// SQL text with ":name" bind variables rewritten to $1..$n. The same name twice gets the same
// number; string literals, "quoted identifiers", comments, "::" casts and dollar-quoted
// bodies are left alone.
struct BoundSql {
    QString sql;
    QStringList names;  // normalised (lower case, no colon); index i is $(i+1)
};

// Substitution variables are replaced by their fragment text first (fragments may hold
// binds of their own). Keys of substitutions are normalised names.
BoundSql bindSql(const QString& sql, const QHash<QString, SqlFragment>& substitutions = {});

// Only replaces substitution variables; binds stay ":name".
QString substitute(const QString& sql, const QHash<QString, SqlFragment>& substitutions);

// The ":name" variables of a text, in order of first appearance, normalised.
QStringList variableNames(const QString& sql);

}  // namespace db
