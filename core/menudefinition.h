#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace core {

enum class MenuKind { Item, Submenu, Separator };

// One component of the main menu. Names are the component names that serve as rights keys.
struct MenuNode {
    QString name;
    QString caption;
    MenuKind kind = MenuKind::Item;
    bool visible = true;
    std::vector<MenuNode> children;
};

// One menu component in component order (depth first), as the menu-type builder lists them.
struct FlatMenuItem {
    QString name;
    QString caption;
    MenuKind kind = MenuKind::Item;
    bool visible = true;
    int level = 0;  // depth below the menu bar: 0 for the bar's own menus
    QString parentName;
};

// The main window's menu bar: File, Master, Transaksi, Laporan, Window.
const std::vector<MenuNode>& mainMenu();

// Every component of the menu tree, separators, sub-menu headings and hidden items included.
const std::vector<FlatMenuItem>& flattenedMenu();

// The component of that name, or nullptr.
const FlatMenuItem* findMenuItem(const QString& name);

// The caption with its first accelerator mark removed ("C&lose" -> "Close").
QString stripAccelerator(const QString& caption);

}  // namespace core
