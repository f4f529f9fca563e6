#pragma once

#include "db/connection.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

namespace ui {

// Shows that a statement is running and lets the user cancel it. While a statement waits,
// the session keeps the event loop going (windows repaint); this observer swallows the user's
// input to every other window meanwhile, so no second command can start half-way through the
// first. After `delayMs` a small modal box "Sedang memproses..." with "&Batal" appears.
class BusyIndicator : public QObject, public db::WaitObserver {
    Q_OBJECT
public:
    explicit BusyIndicator(int delayMs = 300, QObject* parent = nullptr);
    ~BusyIndicator() override;

    void started() override;
    void finished() override;
    bool cancelRequested() override;

    // The box, while it shows (tests press its button).
    QDialog* box() const { return box_; }

    // The clock the delay is measured on, in milliseconds (a steady clock unless replaced).
    void setClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBox();

    int delayMs_;
    int depth_ = 0;
    bool cancel_ = false;
    std::function<qint64()> nowMs_;
    qint64 startMs_ = 0;
    QPointer<QDialog> box_;
};

}  // namespace ui
