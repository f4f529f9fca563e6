#pragma once

#include "db/connection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QDialog;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBox();

    int delayMs_;
    int depth_ = 0;
    bool cancel_ = false;
    QElapsedTimer clock_;
    QPointer<QDialog> box_;
};

}  // namespace ui
