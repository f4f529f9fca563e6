#pragma once

#include <QString>

#include <vector>

#include "core/menudefinition.h"
#include "core/rightswindow.h"

class QMdiArea;
class QLineEdit;

namespace core {

// Datasets and rules of the menu-type window, without widgets: the list of types, one type
// with its menu rows, and the menu builder.
class TipeMenuData : public RightsData {
    Q_OBJECT
public:
    explicit TipeMenuData(db::Connection* connection, QObject* parent = nullptr);

    // Input page shown: the browse row's type (none when the list is closed) and its rows.
    void showInput() override;
    // "&Buat Menu": false when the user answered No (nothing changed).
    bool buildMenu(const Question& ask, const std::vector<FlatMenuItem>& items = flattenedMenu());
};

}  // namespace core

// "Tipe Menu": menu types and the rights template of every main-menu item.
class TTipeMenuFrm : public core::RightsWindow {
    Q_OBJECT
public:
    explicit TTipeMenuFrm(db::Connection* connection, QWidget* parent = nullptr);

    core::TipeMenuData* data() const { return data_; }

    void BtnBuatMenuClick();

private:
    TTipeMenuFrm(core::TipeMenuData* rights, QWidget* parent);

    core::TipeMenuData* data_;
    QLineEdit* EdTipe;
    QLineEdit* EdKeterangan;
};

// Opens (or shows again) the single "Tipe Menu" window; rightsKey is the menu item's name.
// With an MDI area the window becomes its child, else a top-level window.
TTipeMenuFrm* openTipeMenuFrm(const QString& rightsKey, QMdiArea* area = nullptr);
