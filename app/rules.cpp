/*
 * Turns logon errors, banner and release dates and logon data into the texts and decisions the
 * frame shows, and watches the application for inactivity. The free functions take database values
 * as QVariants, which toDateTime turns into a QDateTime or an invalid one, so a missing date means
 * no scrolling and no release message. InactivityWatch runs a single-shot precise timer: start
 * installs it as an application-wide event filter, each key press or mouse move restarts the
 * period, and expiry stops the watch before emitting expired.
 */
#include "app/rules.h"

#include "format/datetime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <algorithm>

namespace app {

const char* const kInactivityMessage =
    "Aplikasi KALIMBO telah ditinggalkan selama 60 menit, sistem otomatis logout.";
const char* const kResetDoneMessage =
    "Reset Selesai, Silahkan Login Ulang Aplikasi Kalimbo - PT. Toravela";
const char* const kLoginRefusedMessage = "Tutup dulu semua Form !";

namespace {
// Shared by the release message and the status-bar program date, and read only by
// format::formatDateTime.
const QString kLongStamp = QStringLiteral("dd mmmm yyyy HH:MM");

// An invalid or null value gives an invalid QDateTime, which callers treat as no date; a plain
// QDate becomes midnight at the start of that day.
QDateTime toDateTime(const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        return {};
    }
    if (v.typeId() == QMetaType::QDate) {
        return v.toDate().startOfDay();
    }
    return v.toDateTime();
}
}  // namespace

QString logonFailureText(const QString& serverText, const QString& alias) {
    struct Known {
        const char* serverPart;
        QString message;
    };
    // Checked in order and the first case-insensitive substring match wins; for example "FATAL:
    // password authentication failed for user x" becomes "User atau password salah !", a blank
    // line, then the trimmed server text.
    const Known known[] = {
        {"password authentication failed", QStringLiteral("User atau password salah !")},
        {"role \"", QStringLiteral("User atau password salah !")},
        {"definition of service", QStringLiteral("Alias database %1 tidak dikenal !").arg(alias)},
        {"service file", QStringLiteral("Alias database %1 tidak dikenal !").arg(alias)},
        {"connection to server", QStringLiteral("Server database tidak dapat dihubungi !")},
    };
    for (const Known& k : known) {
        if (serverText.contains(QLatin1String(k.serverPart), Qt::CaseInsensitive)) {
            return k.message + QStringLiteral("\n\n") + serverText.trimmed();
        }
    }
    // Unmatched text comes back unchanged and untrimmed.
    return serverText;
}

bool bannerShouldScroll(const QDateTime& now, const QVariant& tglBanner, const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    const QDateTime last = toDateTime(tglBanner);
    if (!last.isValid()) {
        return false;
    }
    // Only calendar days are compared, so a banner whose last day is today still scrolls at 23:59
    // and stops the next day.
    return now.date() <= last.date();
}

std::optional<QString> releaseCheckMessage(const QDateTime& fileDate, const QVariant& tglAplikasi,
                                           const QString& iupdate, const QLocale& locale) {
    if (iupdate != QLatin1String("1")) {
        return std::nullopt;
    }
    const QDateTime release = toDateTime(tglAplikasi);
    // Equal dates give no message; the file must be strictly older than the release.
    if (!release.isValid() || !fileDate.isValid() || !(fileDate < release)) {
        return std::nullopt;
    }
    return QStringLiteral("Aplikasi anda tgl :") +
           format::formatDateTime(fileDate, kLongStamp, locale) + QLatin1Char('\n') +
           QStringLiteral("Ada Aplikasi Baru tgl : ") +
           format::formatDateTime(release, kLongStamp, locale) + QLatin1Char('\n') +
           QStringLiteral("Silahkan UPDATE Aplikasi !");
}

QString statusUserText(const QString& user, const QString& alias) {
    // For example "admin" and "demo" give "/ADMIN@DEMO".
    return QLatin1Char('/') + user.toUpper() + QLatin1Char('@') + alias.toUpper();
}

QString statusProgramDateText(const QDateTime& fileDate, const QLocale& locale) {
    return QStringLiteral("Aplikasi Tanggal : ") +
           format::formatDateTime(fileDate, kLongStamp, locale);
}

QString statusLoginText(const QVariant& vnow, const QLocale& locale) {
    const QDateTime t = toDateTime(vnow);
    // An invalid login time leaves "Login : " with nothing after it.
    return QStringLiteral("Login : ") +
           (t.isValid() ? format::formatDateTime(t, QStringLiteral("dd mmm yyyy hh:mm"), locale)
                        : QString());
}

std::optional<QString> loginRefusal(int openChildWindows) {
    // Zero or a negative count gives no refusal.
    if (openChildWindows > 0) {
        return QString::fromUtf8(kLoginRefusedMessage);
    }
    return std::nullopt;
}

InactivityWatch::InactivityWatch(int timeoutMs, QObject* parent)
    : QObject(parent), nowMs_([] { return QDeadlineTimer::current().deadline(); }) {
    timer_.setSingleShot(true);
    // Coarse timers round long periods; the remaining time must follow the last input.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(timeoutMs);
    // Stopping first removes the filter, so input arriving while expired's handlers run cannot
    // restart the period.
    connect(&timer_, &QTimer::timeout, this, [this] {
        stop();
        emit expired();
    });
}

InactivityWatch::~InactivityWatch() {
    stop();
}

void InactivityWatch::start() {
    // The filter is installed once; without an application instance the timer still runs but no
    // input can reset it.
    if (!installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
        installed_ = true;
    }
    restartPeriod();
}

void InactivityWatch::restartPeriod() {
    // Starting a running single-shot timer restarts it, and the period start is taken at the same
    // moment for remainingMs.
    timer_.start();
    periodStartMs_ = nowMs_();
}

int InactivityWatch::remainingMs() const {
    if (!timer_.isActive()) {
        return -1;
    }
    // For example an interval of 3,600,000 with 1,000,000 elapsed gives 2,600,000; a clock that
    // ran past the interval gives 0.
    return int(std::max<qint64>(0, timer_.interval() - (nowMs_() - periodStartMs_)));
}

void InactivityWatch::stop() {
    timer_.stop();
    if (installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    installed_ = false;
}

bool InactivityWatch::eventFilter(QObject* watched, QEvent* event) {
    // Key presses and mouse moves count as input, wherever they go (windows see every move).
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseMove:
            // Input counts only while the period runs, so it never revives a stopped or expired
            // watch.
            if (timer_.isActive()) {
                restartPeriod();
            }
            break;
        default:
            break;
    }
    // The base result does not consume events, so the watch only observes.
    return QObject::eventFilter(watched, event);
}

}  // namespace app
