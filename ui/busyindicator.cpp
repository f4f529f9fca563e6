/*
 * Implements the wait observer that brackets a running statement. `started` and `finished` nest
 * through a depth counter, and only the outermost pair installs and removes an application-wide
 * event filter. The cancel box appears only when `cancelRequested` is called after the delay has
 * passed; the same call reports whether "Batal" was pressed. While the depth is above zero, the
 * filter swallows user input aimed anywhere but the box.
 */
#include "ui/busyindicator.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// Close is included, so a window cannot be closed while a statement runs.
bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

}  // namespace

BusyIndicator::BusyIndicator(int delayMs, QObject* parent)
    : QObject(parent),
      delayMs_(delayMs),
      nowMs_([] { return QDeadlineTimer::current().deadline(); }) {}

BusyIndicator::~BusyIndicator() {
    // The filter is installed only while depth_ is above zero, so it needs removing only then.
    if (depth_ > 0 && qApp)
        qApp->removeEventFilter(this);
    delete box_;
}

void BusyIndicator::started() {
    // The post-increment lets only the 0 to 1 step continue. Nested calls only count, and the
    // start time stays that of the outermost call.
    if (depth_++ > 0)
        return;
    cancel_ = false;
    startMs_ = nowMs_();
    if (qApp)
        qApp->installEventFilter(this);
}

void BusyIndicator::finished() {
    // A surplus `finished` at depth zero is ignored, so the depth never goes negative. Only the 1
    // to 0 step tears down.
    if (depth_ == 0 || --depth_ > 0)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    if (box_) {
        // This pairs with the override cursor set in `showBox`, which exists only when the box was
        // shown.
        QApplication::restoreOverrideCursor();
        box_->deleteLater();
        box_ = nullptr;
    }
}

bool BusyIndicator::cancelRequested() {
    // With a delay of 300 and a start at 1000, a call at 1299 shows nothing and a call at 1300
    // shows the box. It is shown once per outermost run.
    if (!box_ && depth_ > 0 && nowMs_() - startMs_ >= delayMs_)
        showBox();
    return cancel_;
}

void BusyIndicator::showBox() {
    auto* box = new QDialog(QApplication::activeWindow(),
                            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box->setWindowTitle(QStringLiteral("Mohon Tunggu"));
    box->setModal(true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(QStringLiteral("Sedang memproses..."), box));
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("&Batal"), box);
    cancel->setObjectName(QStringLiteral("BtnBatal"));
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The box is the connection's context, so the connection ends with the box. cancel_ stays true
    // until the next outermost `started` resets it.
    connect(cancel, &QPushButton::clicked, box, [this, cancel] {
        cancel_ = true;
        cancel->setEnabled(false);
    });
    box_ = box;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    box->show();
}

bool BusyIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (depth_ == 0 || !isUserInput(event->type()))
        return false;
    // Native windows hand their input on to the widgets, where it is filtered.
    if (watched->isWindowType())
        return false;
    // Only the box itself takes input while a statement runs.
    for (QObject* o = watched; o; o = o->parent()) {
        // Walking up the parent chain lets the box's own children, such as its button, receive
        // input. Everything else is swallowed.
        if (box_ && o == box_)
            return false;
    }
    return true;
}

}  // namespace ui
