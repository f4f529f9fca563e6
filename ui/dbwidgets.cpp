/*
 * Binds widgets to a dataset: a line edit and a lookup combo for one field of the current row, a
 * record navigator with tool buttons, and a helper that selects date-edit sections on click. Each
 * widget re-reads its state from the dataset on every row, state and reset signal through
 * followDataset, and writes back through Dataset::setValue or the dataset's navigation calls.
 * Exceptions become editFailed or failed signals, while db::Aborted is dropped without a message.
 * A showing_ flag keeps a widget from writing to the dataset while it is filling itself from it.
 */
#include "ui/dbwidgets.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "db/dataset.h"
#include "db/error.h"

namespace ui {

namespace {

bool editableRow(const db::Dataset* ds) {
    if (!ds || !ds->isActive() || ds->isReadOnly())
        return false;
    const auto s = ds->state();
    // In browse state a row is editable only when one is current; an inactive or read-only dataset
    // never is.
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert || ds->currentRow() >= 0;
}

template <typename Widget, typename Fn>
void followDataset(Widget* widget, db::Dataset* ds, Fn fn) {
    // With no dataset nothing is connected and the widget never refreshes; the widget as context
    // ends the connections when it is destroyed.
    if (!ds)
        return;
    QObject::connect(ds, &db::Dataset::rowsReset, widget, fn);
    QObject::connect(ds, &db::Dataset::currentRowChanged, widget, fn);
    QObject::connect(ds, &db::Dataset::rowChanged, widget, fn);
    QObject::connect(ds, &db::Dataset::stateChanged, widget, fn);
    QObject::connect(ds, &db::Dataset::rowInserted, widget, fn);
    QObject::connect(ds, &db::Dataset::rowRemoved, widget, fn);
}

}  // namespace

DbEdit::DbEdit(db::Dataset* dataset, const QString& field, QWidget* parent)
    : QLineEdit(parent), dataset_(dataset), field_(field) {
    followDataset(this, dataset, [this] { showValue(); });
    connect(this, &QLineEdit::textEdited, this, &DbEdit::store);
    showValue();
}

void DbEdit::setAlwaysReadOnly(bool readOnly) {
    alwaysReadOnly_ = readOnly;
    showValue();
}

void DbEdit::showValue() {
    // Guards against re-entry while the widget is being refreshed.
    if (showing_)
        return;
    showing_ = true;
    const db::Dataset* ds = dataset_;
    const bool hasField = ds && ds->fieldIndex(field_) >= 0;
    const bool hasRow = ds && ds->isActive() && ds->currentRow() >= 0;
    const QString text = hasField && hasRow ? ds->displayText(ds->currentRow(), field_) : QString();
    const QString current = hasField && hasRow ? ds->value(field_).toString() : QString();
    // While editing show the raw value so that typing does not fight the display pattern.
    const bool editing =
        ds && (ds->state() == db::DatasetState::Edit || ds->state() == db::DatasetState::Insert);
    const QString shown = editing ? current : text;
    // Typing calls setValue, which calls back here; the raw value then equals the typed text, so
    // nothing is reset and the cursor stays where the user is typing.
    if (this->text() != shown) {
        setText(shown);
        setCursorPosition(0);  // long texts show their beginning
    }
    // A field marked read-only in the dataset overrides everything else.
    bool readOnly = alwaysReadOnly_ || !hasField || !editableRow(ds);
    if (hasField && ds->field(field_).readOnly)
        readOnly = true;
    setReadOnly(readOnly);
    showing_ = false;
}

void DbEdit::store(const QString& text) {
    if (!dataset_ || isReadOnly())
        return;
    try {
        // Empty text is stored as a null value, not as an empty string.
        dataset_->setValue(field_, text.isEmpty() ? QVariant() : QVariant(text));
    } catch (const db::Aborted&) {
        // Re-shows the dataset's value, so the refused text disappears from the edit.
        showValue();
    } catch (const std::exception& e) {
        showValue();
        emit editFailed(QString::fromUtf8(e.what()));
    }
}

DbLookupCombo::DbLookupCombo(db::Dataset* dataset, const QString& field, db::Dataset* list,
                             const QString& listKey, const QString& listText, QWidget* parent)
    : QComboBox(parent),
      dataset_(dataset),
      field_(field),
      list_(list),
      listKey_(listKey),
      listText_(listText) {
    setEditable(false);
    followDataset(this, dataset, [this] { showValue(); });
    if (list)
        connect(list, &db::Dataset::rowsReset, this, &DbLookupCombo::reloadItems);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // showing_ blocks writes made while the items are refilled or the selection is set from
        // the dataset.
        if (!dataset_ || index < 0 || showing_)
            return;
        try {
            dataset_->setValue(field_, itemData(index));
        } catch (const db::Aborted&) {
            showValue();
        } catch (const std::exception& e) {
            showValue();
            emit editFailed(QString::fromUtf8(e.what()));
        }
    });
    reloadItems();
}

void DbLookupCombo::reloadItems() {
    // Set before clear() so that selection changes during the refill write nothing; showValue()
    // then re-selects the field's key.
    showing_ = true;
    clear();
    if (list_ && list_->isActive()) {
        for (int r = 0; r < list_->rowCount(); ++r) {
            const QString key = list_->value(r, listKey_).toString();
            const QString text = listText_.isEmpty() ? QString() : list_->displayText(r, listText_);
            // The key is the item data; e.g. key "A1" with text "Box" shows "A1  -  Box", and
            // without text just "A1".
            addItem(text.isEmpty() ? key : key + QStringLiteral("  -  ") + text, key);
        }
    }
    showing_ = false;
    showValue();
}

void DbLookupCombo::showValue() {
    if (showing_)
        return;
    showing_ = true;
    const db::Dataset* ds = dataset_;
    const bool hasRow =
        ds && ds->isActive() && ds->currentRow() >= 0 && ds->fieldIndex(field_) >= 0;
    const QString key = hasRow ? ds->value(field_).toString() : QString();
    // An empty key selects nothing (index -1).
    int index = key.isEmpty() ? -1 : findData(key);
    if (index < 0 && !key.isEmpty()) {
        // The added item stays until the next reloadItems().
        addItem(key, key);  // a value missing from the list still shows
        index = count() - 1;
    }
    setCurrentIndex(index);
    setEnabled(editableRow(ds));
    showing_ = false;
}

Navigator::Navigator(db::Dataset* dataset, int buttons, QWidget* parent)
    : QWidget(parent), dataset_(dataset) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    struct Spec {
        Button which;
        QStyle::StandardPixmap icon;
        const char* tip;
        std::function<void(db::Dataset&)> action;
    };
    // The order here is the order of the buttons from left to right; a bit missing from buttons
    // leaves that button out.
    const Spec specs[] = {
        {Prior, QStyle::SP_ArrowBack, "Sebelumnya", [](db::Dataset& d) { d.prior(); }},
        {Next, QStyle::SP_ArrowForward, "Berikutnya", [](db::Dataset& d) { d.next(); }},
        {Cancel, QStyle::SP_DialogCancelButton, "Batal", [](db::Dataset& d) { d.cancel(); }},
        {Insert, QStyle::SP_FileDialogNewFolder, "Tambah", [](db::Dataset& d) { d.insert(); }},
        {Post, QStyle::SP_DialogSaveButton, "Simpan", [](db::Dataset& d) { d.post(); }},
        {Delete, QStyle::SP_TrashIcon, "Hapus",
         [this](db::Dataset& d) {
             // Nothing is deleted without a current row or when the confirmation says no.
             if (d.currentRow() < 0 || (confirm_ && !confirm_()))
                 return;
             d.remove();
         }},
    };
    for (const Spec& s : specs) {
        if (!(buttons & s.which))
            continue;
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(s.icon));
        b->setToolTip(QString::fromLatin1(s.tip));
        b->setAutoRaise(false);
        // Copied so that the click handler owns the action after specs goes out of scope.
        auto action = s.action;
        connect(b, &QToolButton::clicked, this,
                [this, action] { run([this, action] { action(*dataset_); }); });
        layout->addWidget(b);
        buttons_.append({s.which, b});
    }
    layout->addStretch();
    followDataset(this, dataset, [this] { updateButtons(); });
    updateButtons();
}

QToolButton* Navigator::button(Button which) const {
    for (const auto& [w, b] : buttons_) {
        if (w == which)
            return b;
    }
    return nullptr;
}

void Navigator::run(const std::function<void()>& action) {
    // An inactive dataset ignores every button.
    if (!dataset_ || !dataset_->isActive())
        return;
    try {
        action();
    } catch (const db::Aborted&) {
    } catch (const std::exception& e) {
        emit failed(QString::fromUtf8(e.what()));
    }
}

void Navigator::updateButtons() {
    const db::Dataset* ds = dataset_;
    const bool active = ds && ds->isActive();
    const bool editing = active && (ds->state() == db::DatasetState::Edit ||
                                    ds->state() == db::DatasetState::Insert);
    const bool writable = active && !ds->isReadOnly();
    const int row = active ? ds->currentRow() : -1;
    // E.g. with 5 rows and row 0 current, Prior is off and Next on; on row 4, Next is off.
    for (const auto& [which, b] : buttons_) {
        bool on = active;
        switch (which) {
            case Prior:
                on = active && row > 0;
                break;
            case Next:
                on = active && row >= 0 && row < ds->rowCount() - 1;
                break;
            case Cancel:
            case Post:
                on = editing;
                break;
            case Insert:
                on = writable;
                break;
            case Delete:
                on = writable && row >= 0;
                break;
        }
        b->setEnabled(on);
    }
}

void selectSectionOnClick(QDateTimeEdit* edit) {
    class Selector : public QObject {
    public:
        explicit Selector(QDateTimeEdit* edit) : QObject(edit), edit_(edit) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonRelease) {
                // After the line edit has placed its cursor.
                QTimer::singleShot(0, edit_,
                                   [e = edit_] { e->setSelectedSection(e->currentSection()); });
            }
            // The click is not consumed, so the line edit still places its cursor.
            return false;
        }

    private:
        QDateTimeEdit* edit_;
    };
    // Without an inner line edit nothing is installed; the filter is owned by the edit and dies
    // with it.
    if (auto* line = edit->findChild<QLineEdit*>()) {
        line->installEventFilter(new Selector(edit));
    }
}

}  // namespace ui
