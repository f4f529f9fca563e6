/*
 * Inspects a printed PDF by running the pdftotext and pdfinfo command-line tools through QProcess
 * and parsing their standard output. run is shared by the three readers. If a tool cannot be
 * started or prints nothing, the readers fall back to an empty list, a default QSizeF or -1.
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "report/engine.h"
#include "report/output.h"

namespace testutil {

// Blocks until the program exits, with no timeout; standard error is not read, and standard output
// is decoded as UTF-8.
inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page as pdftotext lays it out.
inline QStringList pdfPages(const QString& pdf) {
    // pdftotext ends each page with a form feed, so splitting leaves an empty last piece: "A\fB\f"
    // gives "A", "B", "", and the blank tail is dropped below.
    QStringList pages =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// "Page size: 595.28 x 396.85 pts" -> {595.28, 396.85}
inline QSizeF pdfPageSizePt(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(info);
    // When the line is missing, a default QSizeF comes back and the caller's size checks fail.
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

inline int pdfPageCount(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Lines of a page with runs of blanks between cells shown as " | ".
inline QStringList cells(const QString& page) {
    QStringList out;
    // Two or more whitespace characters mark a column gap, so "KODE    NAMA" becomes "KODE | NAMA"
    // while single spaces inside a cell stay.
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    for (const QString& line : page.split(QChar('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            out << QString(t).replace(gap, QStringLiteral(" | "));
    }
    return out;
}

}  // namespace testutil
