#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>

class QDateTimeEdit;
class QToolButton;

namespace db {
class Dataset;
}

namespace ui {

// Line edit showing one field of a dataset's current row; typing puts the text into the
// field (the dataset enters edit). Read-only when the field or the dataset is, or when there
// is no row to edit.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    DbEdit(db::Dataset* dataset, const QString& field, QWidget* parent = nullptr);
    void setAlwaysReadOnly(bool readOnly);
    QString field() const { return field_; }

signals:
    void editFailed(const QString& message);

private:
    void showValue();
    void store(const QString& text);

    QPointer<db::Dataset> dataset_;
    QString field_;
    bool alwaysReadOnly_ = false;
    bool showing_ = false;
};

// Pick list for one field: the items are the key values of a list dataset, each shown with
// the list's description column; choosing one puts its key into the field.
class DbLookupCombo : public QComboBox {
    Q_OBJECT
public:
    DbLookupCombo(db::Dataset* dataset, const QString& field, db::Dataset* list,
                  const QString& listKey, const QString& listText, QWidget* parent = nullptr);
    // Re-reads the items from the list dataset (after it was reopened).
    void reloadItems();

signals:
    void editFailed(const QString& message);

private:
    void showValue();

    QPointer<db::Dataset> dataset_;
    QString field_;
    QPointer<db::Dataset> list_;
    QString listKey_;
    QString listText_;
    bool showing_ = false;
};

// Record navigator over a dataset: previous, next, cancel, insert, save and delete.
class Navigator : public QWidget {
    Q_OBJECT
public:
    enum Button { Prior = 1, Next = 2, Cancel = 4, Insert = 8, Post = 16, Delete = 32 };

    Navigator(db::Dataset* dataset, int buttons, QWidget* parent = nullptr);
    // Asked before a delete; without it the row is deleted at once.
    void setConfirmDelete(std::function<bool()> confirm) { confirm_ = std::move(confirm); }
    QToolButton* button(Button which) const;

signals:
    void failed(const QString& message);

private:
    void run(const std::function<void()>& action);
    void updateButtons();

    QPointer<db::Dataset> dataset_;
    std::function<bool()> confirm_;
    QList<QPair<Button, QToolButton*>> buttons_;
};

// A click into a date field selects the part under the mouse (day, month, year...), so that
// digits typed next replace it, as in any date field.
void selectSectionOnClick(QDateTimeEdit* edit);

}  // namespace ui
