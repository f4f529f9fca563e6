#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>

namespace app {

// The banner scrolls while it has text and today is not later than its last day
// (whole days compared); without a last day it stands still.
bool bannerShouldScroll(const QDateTime& now, const QVariant& tglBanner, const QString& text);

// The message that ends the program when the user must update: only checked when IUPDATE is
// exactly "1" and the program file is older than the current release. Nothing otherwise.
std::optional<QString> releaseCheckMessage(const QDateTime& fileDate, const QVariant& tglAplikasi,
                                           const QString& iupdate,
                                           const QLocale& locale = QLocale());

// Status-bar texts after a logon.
QString statusUserText(const QString& user, const QString& alias);
QString statusProgramDateText(const QDateTime& fileDate, const QLocale& locale = QLocale());
QString statusLoginText(const QVariant& vnow, const QLocale& locale = QLocale());

// A new logon is refused while child windows are open.
std::optional<QString> loginRefusal(int openChildWindows);

// The message of a failed logon: the common failures in the program's words with the
// server's own text beneath, any other failure as the server said it.
QString logonFailureText(const QString& serverText, const QString& alias);

extern const char* const kInactivityMessage;
extern const char* const kResetDoneMessage;
extern const char* const kLoginRefusedMessage;

// Logs the user out after a period without a key press or mouse move in any window of the
// application: watches every event the application delivers and restarts its timer on input.
class InactivityWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 60 * 60 * 1000;

    explicit InactivityWatch(int timeoutMs = kDefaultTimeoutMs, QObject* parent = nullptr);
    ~InactivityWatch() override;

    // Starts (or restarts) the timer and installs the watch on the application.
    void start();
    void stop();
    bool isActive() const { return timer_.isActive(); }
    // Time left of the period on the watch's clock; -1 when stopped.
    int remainingMs() const;
    int timeoutMs() const { return timer_.interval(); }

    // The clock remainingMs() reads, in milliseconds (a steady clock unless replaced).
    void setClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }

signals:
    void expired();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restartPeriod();

    QTimer timer_;
    bool installed_ = false;
    std::function<qint64()> nowMs_;
    qint64 periodStartMs_ = 0;
};

}  // namespace app
