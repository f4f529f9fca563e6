#pragma once

#include "db/dataset.h"

#include <QString>
#include <QVariant>

#include "db/sqlfragment.h"
#include "ui/gridcolors.h"

#include <optional>

namespace db {
class Dataset;
}

namespace core {

// The rights of one menu item for the logged-on user.
struct MenuRights {
    bool browse = false;
    bool input = false;
    bool design = false;
    bool exportData = false;  // HAK_EXPORT

    bool operator==(const MenuRights&) const = default;
};

// A rights column grants only when it holds exactly the one-character text "1".
bool grants(const QVariant& value);

// Rights of rightsKey from the user's rights rows (NAMA_COMPONENT, HAK_BROWSE, HAK_INPUT,
// HAK_EXPORT, HAK_DESIGN): the first row whose NAMA_COMPONENT equals the key; none when the
// key has no row.
MenuRights lookupRights(const db::Dataset& menuUser, const QString& rightsKey);

// The message shown when a menu item's window may not be opened for lack of the browse right.
QString noBrowseRightMessage(const QString& caption);

// --- Shared rules of the two rights windows ("Tipe Menu" and "Otoritas User") ---

// Menu caption indented by three blanks per level, at most twenty blanks.
QString indentedCaption(const QString& caption, int level);

// "Data : " + count as "#,#" + " Records" (no rows: nothing between the two blanks).
QString countBanner(int count);
// "Record ke " + position (1-based) + " dari " + count as "#,#" + " Records".
QString positionBanner(int position, int count);

// Order clause for a title click: only plain data columns of the list may order it; any other
// column is refused with the window's message (CheckFailed).
db::SqlFragment orderClauseFor(const db::Dataset& list, const QString& column,
                               const QString& prefix = {});
QString orderRefusal(const QString& column);

bool isRightsColumn(const QString& field);
// Rows whose browse right is '0' are painted: the rights cells red, the others in the shadow
// colour; other rows keep the grid's own colours (nothing returned).
std::optional<ui::CellColors> rightsRowColors(const QVariant& hakBrowse, const QString& field,
                                              const QColor& shadow);

// The message of a failed master save on entering the lines or building the menu.
QString masterSaveFailedMessage();
// Saves a master being edited or inserted; a refusal of the server or of a check comes back as
// one CheckFailed holding the reason, then the master message. The master stays in edit.
void saveMasterOrExplain(db::Dataset& master);

}  // namespace core
