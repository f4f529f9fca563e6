#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace core {

// What a menu command hands to a window's opener.
struct OpenRequest {
    QString rightsKey;  // the menu item's component name
    QString caption;    // the menu item's caption as the menu shows it ("&" included)
    QStringList args;  // the further opener arguments in menu-table order (code, caption, stations)
};

using Opener = std::function<void(const OpenRequest&)>;

// One row of the dispatch table: menu item -> opener id and its arguments.
// In args the text "{caption}" stands for the item's caption and "{caption:2,3}" for the
// second and third characters of it.
struct MenuAction {
    QString itemName;
    QString opener;  // empty: the item does nothing
    QStringList args;
    bool browseChecked = true;  // commands of the frame itself (Login, Keluar, ...) are not
};

// Every menu item with its opener and arguments. Opener ids are the window class names of the
// windows they create; the frame's own commands use ids starting with "cmd:".
const std::vector<MenuAction>& dispatchTable();
const MenuAction* findMenuAction(const QString& itemName);

// The opener arguments of a table row with the caption substituted.
QStringList expandArgs(const MenuAction& action, const QString& caption);

QString refusalMessage(const QString& caption);
QString notAvailableMessage(const QString& caption);

// Runs menu commands: checks the browse right, sets the window rights and calls the opener
// registered for the item's opener id. Openers not registered yet get a clear message.
class Dispatcher {
public:
    enum class Outcome { Opened, Refused, NotAvailable, NoAction, UnknownItem };

    struct Hooks {
        std::function<bool(const QString& rightsKey)> mayBrowse;
        std::function<void(const QString& rightsKey)> prepareRights;  // sets the rights flags
        std::function<void(const QString& message)> inform;
    };

    explicit Dispatcher(Hooks hooks);

    void setOpener(const QString& openerId, const Opener& opener);
    bool hasOpener(const QString& openerId) const;

    Outcome dispatch(const QString& itemName);

private:
    Hooks hooks_;
    QHash<QString, Opener> openers_;
};

}  // namespace core

class QMdiArea;
class QWidget;

namespace core {

// Where openers put their windows: the main window's MDI area, set by the main window.
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

// Shows window as an MDI child of the main window (a top-level window when there is none);
// the window frees itself when closed.
void showChild(QWidget* window);
// The same in a given area; a top-level window when area is null.
void showChild(QWidget* window, QMdiArea* area);
// Brings an open window (of area, or top-level) to the front again.
void showAgain(QWidget* window, QMdiArea* area);
// A window's own "Close": closes the MDI frame around it (which asks the window's close rule
// first), or the window itself when it has no frame.
void closeChild(QWidget* window);

// The open MDI child window with that object name, or nullptr (single-instance windows).
QWidget* findChildWindow(const QString& objectName);

}  // namespace core
