#pragma once

#include "app/dialogs.h"
#include "app/rules.h"
#include "core/dispatch.h"
#include "core/menudefinition.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;

namespace app {

class BannerText;

// What the frame asks of the outside world; tests replace the dialogs and the program end.
struct FrameHooks {
    // Shows the logon dialog; nothing when cancelled.
    std::function<std::optional<LogonInput>(const QString& user, const QString& alias)> askLogon;
    // Connects the session and runs its after-logon sequence; throws db::DbError.
    std::function<void(const LogonInput&)> connect;
    std::function<void(const QString&)> inform;
    // Errors (warning icon); without it, inform.
    std::function<void(const QString&)> warn;
    // Ends the program.
    std::function<void()> endProgram;
    QDateTime programFileDate;
    int inactivityMs = InactivityWatch::kDefaultTimeoutMs;
    int logonAttempts = 3;
};

// The frame: MDI parent, menu, banner strip, status bar, logon, inactivity logout.
class TPembelianFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPembelianFrm(FrameHooks hooks = {}, QWidget* parent = nullptr);
    ~TPembelianFrm() override;

    // Runs the logon sequence (part of the frame's creation).
    void startUp();

    // Logon sequence: dialog, session, clock datasets, status bar, banner, release check,
    // inactivity timer. Returns true when logged on.
    bool logonSequence();
    // The Login command: refused while child windows are open.
    void Login1Click();
    void ResetGridClick();
    void runResetGrid();
    void GantiPasswordClick();
    void InfoGlobalClick();
    void AboutClick();

    // Runs a menu item by its component name (as choosing it does).
    core::Dispatcher::Outcome dispatch(const QString& itemName);
    core::Dispatcher& dispatcher() { return *dispatcher_; }

    QMdiArea* mdiArea() const { return mdi_; }
    QAction* menuAction(const QString& itemName) const { return actions_.value(itemName); }
    QMenu* windowMenu() const { return windowMenu_; }
    QLabel* statusPanel(int i) const { return panels_[i]; }
    BannerText* banner() const { return banner_; }
    QPushButton* loginButton() const { return loginButton_; }
    QPushButton* resetGridButton() const { return resetButton_; }
    InactivityWatch* inactivity() const { return inactivity_; }
    bool hasEnded() const { return ended_; }

    static QString caption() { return QStringLiteral("Aplikasi - KALIMBO - PT. TORAVELA"); }

protected:
    // Status tips (the keys of the focused grid, menu hints) go to the second panel, so the
    // other panels stay in view.
    bool event(QEvent* event) override;
    // Closing the program closes every child window through its own close rule first (the
    // unsaved-document question, the grid settings) and stops when one of them stays open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void addMenuNodes(QMenu* menu, const std::vector<core::MenuNode>& nodes);
    void buildBannerStrip(QWidget* host);
    void buildStatusBar();
    void registerCommands();
    void fillWindowMenu();
    void afterLogon(const LogonInput& in);
    void inactivityExpired();
    void endProgram();
    void inform(const QString& message);

    FrameHooks hooks_;
    std::unique_ptr<core::Dispatcher> dispatcher_;
    QMdiArea* mdi_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QHash<QString, QAction*> actions_;
    QLabel* panels_[4] = {};
    BannerText* banner_ = nullptr;
    QPushButton* loginButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    InactivityWatch* inactivity_ = nullptr;
    QString lastUser_;
    bool ended_ = false;
};

// Openers of the windows built so far, registered on the frame's dispatcher.
void registerOpeners(TPembelianFrm& frame);

// The program file's date-time (for the release check and the status bar).
QDateTime programFileDate();

}  // namespace app
