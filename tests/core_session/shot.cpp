// kalimbo_shot SERVICE USER PASSWORD OUT.png [SECONDS [MENU [TAB [STEP]]]]: logs on through the
// service, shows the main window maximised, saves a picture of it and stays on screen for SECONDS
// (default 4) so that a screen grab can be taken as well; MENU (a menu component name) is shown
// open, or, for a command, chosen; TAB (a page caption such as "Input") is then shown in the new
// window, after its list was read ("Oke", or "Refresh" in the master windows). STEP, in the
// document window: "browse" lists this month, "document" shows its first row on the entry page,
// "pick:FIELD" starts a document and a line and opens the field's list, "tile" opens the 792 and
// 793 windows as well and tiles them side by side. With the password "-" the logon fails on purpose
// and its message box stays on screen.
#include "app/pembelianfrm.h"
#include "core/dmfrm.h"
#include "documents/documentwindow.h"
#include "ui/datagrid.h"
#include "ui/qttexts.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: kalimbo_shot SERVICE USER PASSWORD OUT.png [SECONDS]\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    ui::QtTexts::install();  // as the program does
    const QString service = QString::fromLocal8Bit(argv[1]);
    const QString user = QString::fromLocal8Bit(argv[2]);
    const QString password = QString::fromLocal8Bit(argv[3]);
    const QString out = QString::fromLocal8Bit(argv[4]);
    const int seconds = argc > 5 ? QString::fromLocal8Bit(argv[5]).toInt() : 4;

    TDMFrm dm(TDMFrm::Options{QDir::tempPath(), QStringLiteral("kalimbo"), QString()});
    app::FrameHooks hooks;
    hooks.askLogon = [&](const QString&, const QString&) -> std::optional<app::LogonInput> {
        return app::LogonInput{user, password, service};
    };
    if (password != QLatin1String("-")) {
        hooks.inform = [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); };
    }
    hooks.logonAttempts = 1;
    app::TPembelianFrm frame(hooks);
    frame.startUp();
    if (frame.hasEnded() || !dm.OS->isConnected()) {
        return 1;
    }
    // Without a window manager a maximised window keeps its size: give it the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        frame.setGeometry(screen->availableGeometry());
    }
    frame.showMaximized();
    if (argc > 6) {
        const QString item = QString::fromLocal8Bit(argv[6]);
        if (QAction* a = frame.menuAction(item); a && a->menu()) {
            QTimer::singleShot(
                500, [&frame, a] { a->menu()->popup(frame.mapToGlobal(QPoint(120, 20))); });
        } else {
            // Any other menu item is chosen, so that its window shows.
            QTimer::singleShot(300, [&frame, item] { frame.dispatch(item); });
        }
    }
    if (argc > 7) {
        const QString tab = QString::fromLocal8Bit(argv[7]);
        // A page other than the list shows the listed row: list the period first ("Oke").
        QTimer::singleShot(700, [&frame] {
            for (QPushButton* b : frame.findChildren<QPushButton*>()) {
                const QString text = b->text().remove(QLatin1Char('&'));
                if ((text == QLatin1String("Oke") || text == QLatin1String("Refresh")) &&
                    b->isVisible())
                    b->click();
            }
        });
        QTimer::singleShot(900, [&frame, tab] {
            for (QTabWidget* pages : frame.findChildren<QTabWidget*>()) {
                for (int i = 0; i < pages->count(); ++i) {
                    if (pages->tabText(i).remove(QLatin1Char('&')) == tab)
                        pages->setCurrentIndex(i);
                }
            }
        });
    }
    if (argc > 8) {
        const QString step = QString::fromLocal8Bit(argv[8]);
        QTimer::singleShot(1200, [&frame, step] {
            if (step == QLatin1String("tile")) {
                frame.dispatch(QStringLiteral("HasilPencelupan1"));
                frame.dispatch(QStringLiteral("HasilPengeringan1"));
                frame.dispatch(QStringLiteral("ile1"));
                return;
            }
            auto* w = frame.findChild<documents::DocumentWindow*>();
            if (!w) {
                return;
            }
            if (step == QLatin1String("browse") || step == QLatin1String("document")) {
                auto dates = w->findChildren<QDateEdit*>();
                QDate first = QDate::currentDate();
                dates.first()->setDate(QDate(first.year(), first.month(), 1));
                w->browseController().setStartDate(QDate(first.year(), first.month(), 1));
                for (QPushButton* b : w->findChildren<QPushButton*>()) {
                    if (b->text() == QLatin1String("Oke")) {
                        b->click();
                    }
                }
                if (step == QLatin1String("document")) {
                    ui::DataGrid* g = w->browseGrid();
                    g->setCurrentIndex(g->model()->index(0, 0));
                    emit g->doubleClicked(g->currentIndex());
                }
                return;
            }
            if (step.startsWith(QLatin1String("pick:"))) {
                const QString field = step.mid(5);
                documents::EntryController& e = w->entryController();
                w->showEntryPage();
                e.newDocument();
                e.setHeaderValue(QStringLiteral("SHIFT"), QStringLiteral("1"));
                e.setHeaderValue(QStringLiteral("GRUP"), QStringLiteral("A"));
                e.newLine();
                if (field != QLatin1String("NO_MESIN")) {
                    // The item list follows the machine's yarn group.
                    e.enterPickList(QStringLiteral("NO_MESIN"));
                    if (db::Dataset* m = e.pickList(QStringLiteral("NO_MESIN"));
                        m && m->rowCount() > 0) {
                        e.choosePick(QStringLiteral("NO_MESIN"), 0);
                    }
                }
                ui::DataGrid* g = w->lineGrid();
                g->reload();
                g->setFocus();
                g->setCurrentIndex(g->model()->index(e.lines().currentRow(), g->columnOf(field)));
                for (QAction* a : g->actions()) {
                    if (a->text() == QLatin1String("Daftar Pilihan")) {
                        a->trigger();
                    }
                }
            }
        });
    }
    QTimer::singleShot(1500, [&] { frame.grab().save(out); });
    QTimer::singleShot(seconds * 1000, &application, &QApplication::quit);
    const int rc = QApplication::exec();
    dm.logoff();
    return rc;
}
