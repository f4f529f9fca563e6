/*
 * Rewrites ":name" bind variables in SQL text to numbered "$n" placeholders and copies everything
 * else through. skipLength measures stretches that must pass untouched: quoted text, line
 * comments, nested block comments and dollar-quoted bodies. scan walks the text, copying those
 * stretches, "::" and ":=" pairs and plain characters, and gives each new lower-cased name the
 * next number in order of first appearance. A substitution fragment is expanded by a recursive
 * scan into the same output and name list, so its binds share one numbering. The public functions
 * differ only in whether substitutions are given and whether binds are numbered or kept as
 * written.
 */
#include "db/sqltext.h"

#include "db/params.h"

namespace db {
namespace {

bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Length of the quoted or commented stretch starting at i, 0 when none starts there.
qsizetype skipLength(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    // A doubled quote inside is an escaped quote, not the end, so 'it''s' is one 7-character
    // stretch; an unterminated quote runs to the end of the text.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // E'...' strings take backslash escapes.
        const bool backslash = c == QLatin1Char('\'') && i > 0 &&
                               (s[i - 1] == QLatin1Char('E') || s[i - 1] == QLatin1Char('e')) &&
                               (i < 2 || !isIdentChar(s[i - 2]));
        qsizetype j = i + 1;
        while (j < n) {
            // In an E'...' string a backslash also skips the next character, so E'a\'b' does not
            // end at the escaped quote; the check on s[i-2] keeps a word ending in E, like
            // NAME'x', from counting as the prefix.
            if (backslash && s[j] == QLatin1Char('\\')) {
                j += 2;
                continue;
            }
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return n - i;
    }
    // The stretch stops before the newline, which is then copied as an ordinary character.
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        qsizetype j = s.indexOf(QLatin1Char('\n'), i);
        return (j < 0 ? n : j) - i;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        int depth = 0;
        qsizetype j = i;
        while (j < n) {
            if (s[j] == QLatin1Char('/') && j + 1 < n && s[j + 1] == QLatin1Char('*')) {
                ++depth;
                j += 2;
            } else if (s[j] == QLatin1Char('*') && j + 1 < n && s[j + 1] == QLatin1Char('/')) {
                j += 2;
                if (--depth == 0)
                    return j - i;
            } else {
                ++j;
            }
        }
        return n - i;
    }
    // A tag is "$$" or "$word$", and the body ends after the next copy of that same tag; "$1" is
    // no tag, since a digit cannot start a word and is not '$', so it falls through to 0.
    if (c == QLatin1Char('$') && (i == 0 || !isIdentChar(s[i - 1]))) {
        qsizetype j = i + 1;
        if (j < n && isIdentStart(s[j]))
            while (j < n && isIdentChar(s[j])) ++j;
        if (j < n && s[j] == QLatin1Char('$')) {
            const QString tag = s.mid(i, j + 1 - i);
            const qsizetype end = s.indexOf(tag, j + 1);
            return (end < 0 ? n : end + tag.size()) - i;
        }
    }
    return 0;
}

void scan(const QString& s, const QHash<QString, SqlFragment>* subs, QString& out,
          QStringList& names, bool number = true) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        // Strings and comments are tested first, so a colon inside them never becomes a bind.
        if (const qsizetype skip = skipLength(s, i)) {
            out += QStringView(s).mid(i, skip);
            i += skip;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // Copied as a pair so that x::int does not turn ":int" into a bind.
            if (i + 1 < n && (s[i + 1] == QLatin1Char(':') || s[i + 1] == QLatin1Char('='))) {
                out += QStringView(s).mid(i, 2);
                i += 2;
                continue;
            }
            // A name starts with a letter, so array slices (a[1:2]) stay as they are.
            qsizetype j = i + 1;
            if (j < n && isIdentStart(s[j]))
                while (j < n && isIdentChar(s[j])) ++j;
            if (j > i + 1) {
                // Lower-casing makes :Name and :NAME one variable and matches the normalised keys
                // of subs.
                const QString name = s.mid(i + 1, j - i - 1).toLower();
                if (subs) {
                    auto it = subs->constFind(name);
                    if (it != subs->constEnd()) {
                        // Fragments may carry binds but no further substitutions.
                        scan(it->text(), nullptr, out, names, number);
                        i = j;
                        continue;
                    }
                }
                // For ":a, :b, :a" this yields "$1, $2, $1" with names [a, b].
                qsizetype index = names.indexOf(name);
                if (index < 0) {
                    names.append(name);
                    index = names.size() - 1;
                }
                if (number)
                    out += QLatin1Char('$') + QString::number(index + 1);
                else
                    out += QStringView(s).mid(i, j - i);
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
}

}  // namespace

BoundSql bindSql(const QString& sql, const QHash<QString, SqlFragment>& substitutions) {
    BoundSql b;
    b.sql.reserve(sql.size());
    scan(sql, &substitutions, b.sql, b.names);
    return b;
}

QString substitute(const QString& sql, const QHash<QString, SqlFragment>& substitutions) {
    QString out;
    QStringList names;
    out.reserve(sql.size());
    scan(sql, &substitutions, out, names, false);
    return out;
}

// No substitutions are passed, so every ":name", including one that would be a substitution
// elsewhere, is listed as a bind.
QStringList variableNames(const QString& sql) {
    QString out;
    QStringList names;
    scan(sql, nullptr, out, names);
    return names;
}

}  // namespace db
