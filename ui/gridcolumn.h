#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// One column of a data grid, bound to a dataset field by name (case-insensitive).
struct GridColumn {
    GridColumn() = default;
    GridColumn(QString fieldName, QString titleText = {}, int widthChars = 0,
               bool readOnlyColumn = false)
        : field(std::move(fieldName)),
          title(std::move(titleText)),
          width(widthChars),
          readOnly(readOnlyColumn) {}

    QString field;
    QString title;           // "~" starts a new line in the title
    int width = 0;           // in characters; 0 takes the field's display width
    bool readOnly = false;   // read-only columns get the read colour pair
    bool checkBox = false;   // shows '1' ticked and '0' not ticked
    QString group;           // group title drawn over adjacent columns sharing it
    QStringList fixedItems;  // in-cell fixed pick list (empty: free text)

    // Title as shown: the "~" line breaks turned into real ones.
    QString shownTitle() const;
};

using GridColumns = QList<GridColumn>;

}  // namespace ui
