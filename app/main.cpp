#include "app/pembelianfrm.h"
#include "app/splash.h"
#include "core/dmfrm.h"
#include "ui/busyindicator.h"
#include "ui/qttexts.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalimbo"));
    // The caption of every message box.
    QApplication::setApplicationDisplayName(QStringLiteral("KALIMBO"));
    // The mill's workstations run Indonesian settings; a bare POSIX locale gets them too.
    if (QLocale().language() == QLocale::C) {
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    }
    // Qt's own dialogs and context menus in Indonesian.
    ui::QtTexts::install();

    auto splash = std::make_unique<app::TSplashFrm>();
    splash->showAndWait();

    TDMFrm dataModule;
    // A statement that runs long shows that it is working and can be cancelled.
    ui::BusyIndicator busy;
    dataModule.OS->setWaitObserver(&busy);
    app::TPembelianFrm frame;
    frame.startUp();
    splash.reset();
    if (frame.hasEnded()) {
        dataModule.logoff();
        return 0;
    }
    // Without a window manager a maximised window keeps its size: give it the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        frame.setGeometry(screen->availableGeometry());
    }
    frame.showMaximized();
    const int rc = QApplication::exec();
    dataModule.logoff();
    return rc;
}
