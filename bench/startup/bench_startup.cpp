// Client start to the logon dialog, without the splash: a child process starts, creates the
// session module and the main window and writes a line when the logon dialog is on screen.
// The floor is a child that shows a bare main window with a menu bar. Median of N runs each,
// run alternately; `bench_startup [N]`, under the offscreen platform unless one is set.
#include "app/dialogs.h"
#include "app/pembelianfrm.h"
#include "core/dmfrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void signalShown() {
    std::fputs("SHOWN\n", stdout);
    std::fflush(stdout);
}

int childKalimbo(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir dir;
    TDMFrm dm(TDMFrm::Options{dir.path(), QStringLiteral("kalimbo"), dir.filePath("cfg")});
    app::FrameHooks hooks;
    hooks.askLogon = [](const QString& user,
                        const QString& alias) -> std::optional<app::LogonInput> {
        app::LogonDialog dlg(user, alias);
        dlg.show();
        QApplication::processEvents();
        signalShown();
        return std::nullopt;
    };
    app::TPembelianFrm frame(hooks);
    frame.startUp();
    return 0;
}

int childBare(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Keluar"));
    window.show();
    QApplication::processEvents();
    signalShown();
    return 0;
}

double runChild(const QString& program, const QString& mode) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, {mode});
    p.waitForStarted();
    double ms = -1;
    while (p.waitForReadyRead(30000)) {
        if (p.readAll().contains("SHOWN")) {
            ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
            break;
        }
    }
    p.waitForFinished(30000);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--child-kalimbo") == 0) {
        return childKalimbo(argc, argv);
    }
    if (argc > 1 && qstrcmp(argv[1], "--child-bare") == 0) {
        return childBare(argc, argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 11;
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> bare, kalimbo;
    runChild(self, QStringLiteral("--child-bare"));  // warm the file cache
    runChild(self, QStringLiteral("--child-kalimbo"));
    for (int i = 0; i < runs; ++i) {
        bare.push_back(runChild(self, QStringLiteral("--child-bare")));
        kalimbo.push_back(runChild(self, QStringLiteral("--child-kalimbo")));
    }
    const double b = median(bare);
    const double k = median(kalimbo);
    std::printf("| way | relative |\n|---|---|\n");
    std::printf("| bare main window with a menu bar shown (floor) | 1.00 |\n");
    std::printf("| session module + main window + logon dialog shown | %.2f |\n", k / b);
    std::printf("\nfloor %.1f ms, client %.1f ms (median of %d runs, %s platform)\n", b, k, runs,
                qgetenv("QT_QPA_PLATFORM").constData());
    return 0;
}
