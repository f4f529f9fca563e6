#pragma once

#include <QList>
#include <QString>

#include "report/listreport.h"

namespace report {

// The editable layout of a list report: which columns print, in which order, with which
// titles and widths. Kept per window as a string.
class ListDesign {
public:
    explicit ListDesign(QList<ListColumn> defaults);

    // Restores a saved layout over the window's columns. Columns the window no longer has are
    // dropped, new ones are appended. A damaged string leaves the defaults and returns false.
    bool load(const QString& saved);
    QString save() const;
    void reset();

    const QList<ListColumn>& columns() const { return columns_; }
    int count() const { return static_cast<int>(columns_.size()); }

    // Each returns an error message (empty on success) and changes nothing on error.
    QString setVisible(int index, bool visible);
    QString setTitle(int index, const QString& title);
    QString setWidth(int index, double widthMm);
    QString move(int index, int delta);

    static constexpr double kMinWidthMm = 2.0;
    static constexpr double kMaxWidthMm = 400.0;

private:
    QList<ListColumn> defaults_;
    QList<ListColumn> columns_;
};

}  // namespace report
