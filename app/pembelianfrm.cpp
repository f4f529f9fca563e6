/*
 * Builds and runs the main window: a banner strip, an MDI area for child windows, a menu built
 * from the menu table, and four status panels. Menu items and commands go through a dispatcher to
 * openers registered by name, with rights looked up in the data module's menu dataset. The logon
 * sequence asks for credentials through replaceable hooks, connects, re-reads the user's data, and
 * fills the panels and the banner. A failed release check, or the inactivity watch started after
 * logon, ends the program through endProgram(), which closes every child without questions.
 */
#include "app/pembelianfrm.h"

#include "app/splash.h"
#include "core/dmfrm.h"
#include "core/menudefinition.h"
#include "core/rights.h"
#include "core/settings.h"
#include "db/error.h"
#include "documents/documentwindow.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace app {

// The executable file's last modification time. It serves as the program date in the status bar
// and in the release check unless the hooks supply one.
QDateTime programFileDate() {
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
}

namespace {

// The MDI background: one gradient over the whole area, however its parts are repainted.
class GradientMdiArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    // The gradient is rebuilt on every resize so that its diagonal always spans the current
    // viewport from top-left to bottom-right.
    void resizeEvent(QResizeEvent* event) override {
        QMdiArea::resizeEvent(event);
        const QSize s = viewport()->size();
        QLinearGradient g(0, 0, s.width(), s.height());
        g.setColorAt(0, QColor(0xd4, 0xd4, 0xd4));
        g.setColorAt(1, QColor(0x80, 0x80, 0x80));
        setBackground(QBrush(g));
    }
};

}  // namespace

TPembelianFrm::TPembelianFrm(FrameHooks hooks, QWidget* parent)
    : QMainWindow(parent), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("PembelianFrm"));
    setWindowTitle(caption());

    if (!hooks_.askLogon) {
        hooks_.askLogon = [this](const QString& user,
                                 const QString& alias) -> std::optional<LogonInput> {
            LogonDialog dlg(user, alias, this);
            if (!isVisible()) {
                // The frame is not on screen yet at start-up: centre on the screen instead.
                dlg.adjustSize();
                if (QScreen* screen = QGuiApplication::primaryScreen()) {
                    dlg.move(screen->availableGeometry().center() - dlg.rect().center());
                }
            }
            if (dlg.exec() != QDialog::Accepted) {
                return std::nullopt;
            }
            return dlg.take();
        };
    }
    if (!hooks_.connect) {
        hooks_.connect = [](const LogonInput& in) { DMFrm->logon(in.user, in.password, in.alias); };
    }
    if (!hooks_.warn) {
        // Order matters: warn is defaulted while inform may still be empty. A caller that supplies
        // only inform therefore gets its warnings through inform too. With neither supplied,
        // warnings use the error box and messages use the plain box, and both have no parent while
        // the frame is hidden.
        hooks_.warn = hooks_.inform ? hooks_.inform : [this](const QString& message) {
            ui::showError(isVisible() ? this : nullptr, message);
        };
    }
    if (!hooks_.inform) {
        hooks_.inform = [this](const QString& message) {
            ui::showMessage(isVisible() ? this : nullptr, message);
        };
    }
    if (!hooks_.programFileDate.isValid()) {
        hooks_.programFileDate = programFileDate();
    }

    // The hooks answer whether the user's menu rights allow browsing a key, store those rights in
    // the data module, and report through warn. Without a data module every key is refused.
    dispatcher_ = std::make_unique<core::Dispatcher>(core::Dispatcher::Hooks{
        [](const QString& key) {
            return DMFrm != nullptr && core::lookupRights(*DMFrm->QMenuUser, key).browse;
        },
        [](const QString& key) {
            if (DMFrm != nullptr) {
                DMFrm->setRights(core::lookupRights(*DMFrm->QMenuUser, key));
            }
        },
        [this](const QString& message) { hooks_.warn(message); }});

    auto* host = new QWidget(this);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The strip is added before the MDI area so that it sits above it, and the area takes the
    // remaining height. The destructor clears the published area only if it still points here.
    buildBannerStrip(host);
    mdi_ = new GradientMdiArea(host);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    layout->addWidget(mdi_, 1);
    setCentralWidget(host);
    core::setMdiArea(mdi_);

    buildMenu();
    buildStatusBar();
    registerCommands();

    inactivity_ = new InactivityWatch(hooks_.inactivityMs, this);
    connect(inactivity_, &InactivityWatch::expired, this, &TPembelianFrm::inactivityExpired);
}

TPembelianFrm::~TPembelianFrm() {
    if (core::mdiArea() == mdi_) {
        core::setMdiArea(nullptr);
    }
}

void TPembelianFrm::inform(const QString& message) {
    hooks_.inform(message);
}

void TPembelianFrm::buildMenu() {
    for (const core::MenuNode& top : core::mainMenu()) {
        QMenu* menu = menuBar()->addMenu(top.caption);
        menu->setObjectName(top.name);
        menu->menuAction()->setObjectName(top.name);
        actions_.insert(top.name, menu->menuAction());
        addMenuNodes(menu, top.children);
        if (top.name == QLatin1String("Window1")) {
            windowMenu_ = menu;
            connect(menu, &QMenu::aboutToShow, this, &TPembelianFrm::fillWindowMenu);
        }
    }
}

namespace {

// A menu hidden as built is shown where the installation file switches it on: a site that dyes
// fabric writes "JetDyeing1=1" in its section [MENU] once.
bool switchedOnBySite(const QString& name) {
    return DMFrm != nullptr && core::IniFile(DMFrm->settingsLocation().installFile)
                                   .readBool(QStringLiteral("MENU"), name, false);
}

}  // namespace

// Recurses into submenus and stores every action, separators included, under its node name. Items
// dispatch their own name when triggered. A node hidden in the table is shown when the
// installation file switches it on, and that file is read again for each hidden node.
void TPembelianFrm::addMenuNodes(QMenu* menu, const std::vector<core::MenuNode>& nodes) {
    for (const core::MenuNode& n : nodes) {
        QAction* action = nullptr;
        switch (n.kind) {
            case core::MenuKind::Separator:
                action = menu->addSeparator();
                break;
            case core::MenuKind::Submenu: {
                QMenu* sub = menu->addMenu(n.caption);
                sub->setObjectName(n.name);
                action = sub->menuAction();
                addMenuNodes(sub, n.children);
                break;
            }
            case core::MenuKind::Item: {
                action = menu->addAction(n.caption);
                const QString name = n.name;
                connect(action, &QAction::triggered, this, [this, name] { dispatch(name); });
                break;
            }
        }
        action->setObjectName(n.name);
        action->setVisible(n.visible || switchedOnBySite(n.name));
        actions_.insert(n.name, action);
    }
}

void TPembelianFrm::buildBannerStrip(QWidget* host) {
    auto* strip = new QWidget(host);
    strip->setObjectName(QStringLiteral("PanelBanner"));
    // The buttons take no focus, so clicking them does not pull keyboard focus away from the
    // active child window.
    strip->setFixedHeight(25);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x00, 0x80));
    strip->setPalette(pal);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 2, 0);
    row->setSpacing(2);
    banner_ = new BannerText(strip);
    row->addWidget(banner_, 1);
    loginButton_ = new QPushButton(QStringLiteral("&Login"), strip);
    loginButton_->setObjectName(QStringLiteral("BtnLogin"));
    resetButton_ = new QPushButton(QStringLiteral("Reset Grid"), strip);
    resetButton_->setObjectName(QStringLiteral("BtnResetGrid"));
    for (QPushButton* b : {loginButton_, resetButton_}) {
        b->setFixedHeight(23);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    }
    connect(loginButton_, &QPushButton::clicked, this, &TPembelianFrm::Login1Click);
    connect(resetButton_, &QPushButton::clicked, this, &TPembelianFrm::ResetGridClick);
    static_cast<QVBoxLayout*>(host->layout())->addWidget(strip);
}

bool TPembelianFrm::event(QEvent* event) {
    // Status tips go to panel 1 and are consumed. Left to QMainWindow, they would show as a
    // temporary status-bar message covering the panels.
    if (event->type() == QEvent::StatusTip) {
        panels_[1]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        panels_[1]->setToolTip(panels_[1]->text());
        return true;
    }
    return QMainWindow::event(event);
}

void TPembelianFrm::buildStatusBar() {
    // Panel 0 shows the user, panel 1 the status tips, panel 2 the program date and panel 3 the
    // login time.
    const int widths[4] = {300, 300, 300, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(statusBar());
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        if (i < 3) {
            panels_[i]->setFixedWidth(widths[i]);
            statusBar()->addWidget(panels_[i]);
        } else {
            // As usual for status bars, the last panel takes the rest of the width.
            panels_[i]->setMinimumWidth(widths[i]);
            statusBar()->addWidget(panels_[i], 1);
        }
    }
    panels_[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TPembelianFrm::registerCommands() {
    auto& d = *dispatcher_;
    d.setOpener(QStringLiteral("cmd:Login"), [this](const core::OpenRequest&) { Login1Click(); });
    d.setOpener(QStringLiteral("cmd:Keluar"), [this](const core::OpenRequest&) { close(); });
    d.setOpener(QStringLiteral("cmd:GantiPassword"),
                [this](const core::OpenRequest&) { GantiPasswordClick(); });
    d.setOpener(QStringLiteral("cmd:InfoGlobal"),
                [this](const core::OpenRequest&) { InfoGlobalClick(); });
    d.setOpener(QStringLiteral("cmd:About"), [this](const core::OpenRequest&) { AboutClick(); });
    d.setOpener(QStringLiteral("cmd:Cascade"),
                [this](const core::OpenRequest&) { mdi_->cascadeSubWindows(); });
    // Side by side (vertical dividing lines) and one above the other.
    auto tile = [this](bool sideBySide) {
        const auto subs = mdi_->subWindowList();
        const int n = static_cast<int>(subs.size());
        if (n == 0) {
            return;
        }
        const QRect area = mdi_->viewport()->rect();
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* s = subs[i];
            // The child is restored first so that a maximised or minimised one takes the geometry.
            // For example, with a viewport 1000 pixels wide and three children side by side, each
            // is 333 wide at x 0, 333 and 666, and integer division leaves the last pixel column
            // empty.
            s->showNormal();
            if (sideBySide) {
                const int w = area.width() / n;
                s->setGeometry(i * w, 0, w, area.height());
            } else {
                const int h = area.height() / n;
                s->setGeometry(0, i * h, area.width(), h);
            }
        }
    };
    d.setOpener(QStringLiteral("cmd:TileVertical"),
                [tile](const core::OpenRequest&) { tile(true); });
    d.setOpener(QStringLiteral("cmd:TileHorizontal"),
                [tile](const core::OpenRequest&) { tile(false); });
    d.setOpener(QStringLiteral("cmd:CloseChild"),
                [this](const core::OpenRequest&) { mdi_->closeActiveSubWindow(); });
    registerOpeners(*this);
}

void TPembelianFrm::fillWindowMenu() {
    // Entries from the previous showing are removed first, so the list is never doubled.
    for (QAction* a : windowListActions_) {
        windowMenu_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const auto subs = mdi_->subWindowList();
    if (subs.isEmpty()) {
        return;
    }
    // A separator is followed by one numbered, checkable entry per child. The active child's entry
    // is checked, and triggering an entry activates that child.
    windowListActions_ << windowMenu_->addSeparator();
    int number = 1;
    for (QMdiSubWindow* s : subs) {
        QAction* a =
            windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(s->windowTitle()));
        a->setCheckable(true);
        a->setChecked(s == mdi_->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, s] { mdi_->setActiveSubWindow(s); });
        windowListActions_ << a;
    }
}

// An Aborted exception is dropped without a message, and any other runtime_error is shown through
// warn. In both cases the reported outcome is Opened.
core::Dispatcher::Outcome TPembelianFrm::dispatch(const QString& itemName) {
    try {
        return dispatcher_->dispatch(itemName);
    } catch (const db::Aborted&) {
    } catch (const std::runtime_error& e) {
        hooks_.warn(QString::fromUtf8(e.what()));
    }
    return core::Dispatcher::Outcome::Opened;
}

void TPembelianFrm::startUp() {
    logonSequence();
}

bool TPembelianFrm::logonSequence() {
    // The alias offered is the current connection's, if a connected session has a non-empty one,
    // and the default otherwise.
    const QString alias = DMFrm && DMFrm->OS->isConnected() && !DMFrm->OS->alias().isEmpty()
                              ? DMFrm->OS->alias()
                              : QString::fromLatin1(TDMFrm::kDefaultAlias);
    // At least one try is made: logonAttempts 3 gives up to three dialogs, and 0 or a negative
    // value gives one. Cancelling returns false at once without ending the program, while running
    // out of tries ends it.
    for (int attempt = 1; attempt <= std::max(1, hooks_.logonAttempts); ++attempt) {
        std::optional<LogonInput> in = hooks_.askLogon(lastUser_, alias);
        if (!in) {
            return false;
        }
        if (in->alias.isEmpty()) {
            in->alias = QString::fromLatin1(TDMFrm::kDefaultAlias);
        }
        // The name is kept even when the logon fails, so the next dialog fills it in and focuses
        // the password.
        lastUser_ = in->user;
        try {
            hooks_.connect(*in);
            in->password.fill(QLatin1Char(' '));
            in->password.clear();
            afterLogon(*in);
            // afterLogon may end the program, so success is reported only if it did not.
            return !ended_;
        } catch (const db::DbError& e) {
            in->password.fill(QLatin1Char(' '));
            in->password.clear();
            hooks_.warn(logonFailureText(e.message(), in->alias));
            if (DMFrm != nullptr && DMFrm->OS->isConnected()) {
                // Connected, but the after-logon reading failed: the session stays usable.
                return false;
            }
        }
    }
    endProgram();
    return false;
}

void TPembelianFrm::afterLogon(const LogonInput& in) {
    if (DMFrm == nullptr) {
        // No session module (the frame on its own): only the status and the timer.
        panels_[0]->setText(statusUserText(in.user, in.alias));
        inactivity_->start();
        return;
    }
    TDMFrm& dm = *DMFrm;
    // Closing and reopening makes these four datasets run again for the user now logged on.
    for (db::Dataset* ds : {dm.QHak_jam, dm.QUserTime, dm.QUser, dm.QDateTime}) {
        ds->close();
        ds->open();
    }
    panels_[0]->setText(statusUserText(in.user, in.alias));
    panels_[1]->clear();
    panels_[2]->setText(statusProgramDateText(hooks_.programFileDate));
    panels_[3]->setText(statusLoginText(dm.QDateTime->value(QStringLiteral("VNOW"))));
    // The last panel is narrow; the full text stays readable as a tool tip.
    panels_[3]->setToolTip(panels_[3]->text());

    QString text =
        dm.QMyInfo->isActive() ? dm.QMyInfo->value(QStringLiteral("MYINFO")).toString() : QString();
    // Line breaks become spaces so that the banner shows one line. Whether it scrolls depends on
    // the server time, the banner date and this text.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    banner_->setText(text);
    banner_->setScrolling(bannerShouldScroll(
        dm.QDateTime->value(QStringLiteral("VNOW")).toDateTime(),
        dm.QMyInfo->isActive() ? dm.QMyInfo->value(QStringLiteral("TGL_BANNER")) : QVariant(),
        text));

    const auto release = releaseCheckMessage(
        hooks_.programFileDate,
        dm.QMyInfo->isActive() ? dm.QMyInfo->value(QStringLiteral("TGL_APLIKASI")) : QVariant(),
        dm.QUser->value(QStringLiteral("IUPDATE")).toString());
    // A release-check message ends the program before the inactivity watch starts.
    if (release) {
        inform(*release);
        endProgram();
        return;
    }
    inactivity_->start();
}

void TPembelianFrm::Login1Click() {
    if (const auto refused = loginRefusal(static_cast<int>(mdi_->subWindowList().size()))) {
        inform(*refused);
        return;
    }
    logonSequence();
}

void TPembelianFrm::ResetGridClick() {
    ResetGridDialog dlg(this);
    // The connection is queued, so the reset runs after the click handler has returned. The reset
    // then informs the user and calls Login1Click, which loginRefusal may refuse while child
    // windows are open.
    connect(&dlg, &ResetGridDialog::resetRequested, this, &TPembelianFrm::runResetGrid,
            Qt::QueuedConnection);
    dlg.exec();
}

void TPembelianFrm::runResetGrid() {
    if (DMFrm != nullptr) {
        DMFrm->resetGridSettings();
    }
    inform(QString::fromUtf8(kResetDoneMessage));
    Login1Click();
}

void TPembelianFrm::GantiPasswordClick() {
    ChangePasswordDialog dlg(
        DMFrm ? DMFrm->OS : nullptr, [this](const QString& m) { inform(m); }, this);
    dlg.exec();
}

void TPembelianFrm::InfoGlobalClick() {
    if (DMFrm == nullptr || !DMFrm->OS->isConnected()) {
        return;
    }
    // The record is opened here if needed so that the dialog has data to load. The data module's
    // input right decides whether editing is offered.
    if (!DMFrm->QMyInfo->isActive()) {
        DMFrm->QMyInfo->open();
    }
    InfoGlobalDialog dlg(DMFrm->QMyInfo, DMFrm->inputRight, this);
    // A post does not close the dialog. Any refusal message is shown, and the user may correct the
    // values and post again.
    connect(dlg.postButton(), &QPushButton::clicked, &dlg, [this, &dlg] {
        const QString message = dlg.postRecord();
        if (!message.isEmpty()) {
            inform(message);
        }
    });
    dlg.exec();
}

void TPembelianFrm::AboutClick() {
    AboutDialog dlg(this);
    dlg.exec();
}

void TPembelianFrm::inactivityExpired() {
    if (DMFrm != nullptr) {
        DMFrm->logoff();
    }
    inform(QString::fromUtf8(kInactivityMessage));
    endProgram();
}

void TPembelianFrm::closeEvent(QCloseEvent* event) {
    // An ended program (failed release check, inactivity logout) has no session left to ask for.
    if (!ended_) {
        // Children are closed one by one. The first that refuses is activated and the frame's
        // close is ignored, while the children before it have already closed.
        for (QMdiSubWindow* child : mdi_->subWindowList()) {
            if (!child->close()) {
                mdi_->setActiveSubWindow(child);
                event->ignore();
                return;
            }
        }
    }
    QMainWindow::closeEvent(event);
}

void TPembelianFrm::endProgram() {
    // The flag is set first so that the close() below passes through closeEvent without asking the
    // children again.
    ended_ = true;
    inactivity_->stop();
    // Nobody is there to answer: the child windows write their settings and go without their
    // questions; an unsaved document stays on the server.
    for (QMdiSubWindow* child : mdi_->subWindowList()) {
        // Only document windows are told to skip their questions. Other children close in the
        // usual way.
        if (auto* document = qobject_cast<documents::DocumentWindow*>(child->widget())) {
            document->askNothingOnClose();
        }
        child->close();
    }
    // A supplied endProgram hook replaces closing the frame and leaving the event loop.
    if (hooks_.endProgram) {
        hooks_.endProgram();
        return;
    }
    close();
    QCoreApplication::exit(0);
}

}  // namespace app
