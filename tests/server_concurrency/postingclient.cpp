// A clerk at the dyeing-result window (792), without a screen: logs on, enters documents of a
// given number of lines through the window's entry controller and posts each, as the window
// does. For every post the controller reported as done it prints one line
//   <ibukti> <no_nota> <no_bukti> <microseconds of the posting save>
// at once, so a caller knows which posts were acknowledged even if the server dies meanwhile.
// Ends after the given seconds or posts, or when the connection is gone.
//
// posting_client CONNINFO USER PASSWORD DAY(yyyy-mm-dd) TAG SECONDS MAX_POSTS LINES [ITEM]
#include "core/dmfrm.h"
#include "db/connection.h"
#include "documents/entrycontroller.h"
#include "documents/prompter.h"
#include "production/hasilcelupfrm.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <unistd.h>
#include <cstdio>

namespace {

// Drops an unposted document when asked; every message goes to the error stream.
class ClerkPrompter : public documents::Prompter {
public:
    void inform(const QString& message) override {
        fprintf(stderr, "posting_client %d: %s\n", int(getpid()), message.toUtf8().constData());
        ++messages;
    }
    bool askYesNo(const QString&) override { return true; }
    bool askOkCancel(const QString&) override { return true; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString askSaveFileName(const QString&, const QStringList&, const QString&,
                            const QString&) override {
        return {};
    }
    bool openFile(const QString&) override { return false; }

    int messages = 0;
};

bool enterDocument(documents::EntryController& entry, const QDate& day, const QString& reference,
                   int lines, const QString& item) {
    if (!entry.newDocument() || !entry.setHeaderValue("TGL", QDateTime(day, {8, 0})) ||
        !entry.setHeaderValue("NO_BUKTI", reference) || !entry.setHeaderValue("SHIFT", "1") ||
        !entry.setHeaderValue("GRUP", "A")) {
        return false;
    }
    for (int i = 0; i < lines; ++i) {
        if (!entry.newLine() || !entry.setLineValue("KD_ITEM", item) ||
            !entry.setLineValue("KETERANGAN", "BENANG CD 20S CELUP") ||
            !entry.setLineValue("KD_WARNA", "W0001") ||
            !entry.setLineValue("NO_BATCH", QStringLiteral("B%1").arg(i + 1)) ||
            !entry.setLineValue("KD_ITEM2", "LOT1") || !entry.setLineValue("RASIO", 1.25) ||
            !entry.setLineValue("QTY8", 100000) || !entry.setLineValue("QTY2", 2 + i) ||
            !entry.saveLine()) {
            return false;
        }
    }
    return entry.setHeaderValue("ISPOST", "1");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 9 && argc != 10) {
        fprintf(stderr,
                "usage: posting_client CONNINFO USER PASSWORD DAY TAG SECONDS MAX_POSTS "
                "LINES [ITEM]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString conninfo = QString::fromUtf8(argv[1]);
    const QString user = QString::fromUtf8(argv[2]);
    const QString password = QString::fromUtf8(argv[3]);
    const QDate day = QDate::fromString(QString::fromUtf8(argv[4]), Qt::ISODate);
    const QString tag = QString::fromUtf8(argv[5]);
    const qint64 limitMs = QString::fromUtf8(argv[6]).toLongLong() * 1000;
    const int maxPosts = QString::fromUtf8(argv[7]).toInt();
    const int lines = QString::fromUtf8(argv[8]).toInt();
    const QString item = argc == 10 ? QString::fromUtf8(argv[9]) : QStringLiteral("21.00001");

    QTemporaryDir settings;
    TDMFrm::Options options;
    options.programDirectory = settings.path();
    options.title = QStringLiteral("KALIMBO");
    options.fallbackDirectory = settings.path();
    TDMFrm dm(options);
    try {
        dm.logonWith(conninfo, user, password);
    } catch (const std::exception& e) {
        fprintf(stderr, "posting_client: logon failed: %s\n", e.what());
        return 1;
    }
    const documents::DocumentDefinition definition = production::hasilCelupDefinition(dm);
    ClerkPrompter prompter;
    documents::EntryController entry(definition, dm, prompter);
    entry.setCodes(QStringLiteral("792"), {"21", "21", "21"});
    entry.openTransaction();

    QElapsedTimer clock;
    clock.start();
    for (int n = 1; n <= maxPosts && clock.elapsed() < limitMs; ++n) {
        const QString reference = QStringLiteral("%1-%2-%3").arg(tag).arg(getpid()).arg(n);
        if (!enterDocument(entry, day, reference, lines, item)) {
            break;
        }
        QElapsedTimer posting;
        posting.start();
        const bool saved = entry.save();
        const qint64 micros = posting.nsecsElapsed() / 1000;
        if (!saved || !entry.isPosted()) {
            break;
        }
        printf("%lld %s %s %lld\n", entry.header().value("IBUKTI").toLongLong(),
               entry.header().value("NO_NOTA").toString().toUtf8().constData(),
               reference.toUtf8().constData(), micros);
        fflush(stdout);
    }
    // A lost connection ends the run; any other refusal is a failure of the client.
    return dm.OS->isConnected() && dm.OS->connection().isOk() && prompter.messages > 0 ? 1 : 0;
}
