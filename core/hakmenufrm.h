#pragma once

#include <QString>

#include "core/rightswindow.h"

class QMdiArea;
class QLineEdit;

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace ui {
class DbLookupCombo;
}  // namespace ui

namespace core {

// Datasets and rules of the user-rights window, without widgets: the list of users, one user
// with his menu type, division and rights rows, the rights rebuild and account creation.
class HakMenuData : public RightsData {
    Q_OBJECT
public:
    explicit HakMenuData(db::Connection* connection, QObject* parent = nullptr);

    db::Dataset* QTipe;    // menu types for the pick list
    db::Dataset* QDivisi;  // divisions for the pick list
    db::Dataset* QMenu;    // the menu rows of the user's type

    // Input page shown: pick lists, the browse row's user, his type's menu and his rights.
    void showInput() override;
    // "&Buat Menu": false when the user answered No. The server rebuilds the rights rows from
    // the type's template; the window only reads them again.
    bool buildMenu(const Question& ask);
    // "Buat &User": creates the login of vuser with the user name as its first password, sent
    // as a SCRAM verifier. Server errors (existing account, bad name, no privilege) propagate.
    void createUser(const QString& vuser);

private:
    void reloadMenu();
};

}  // namespace core

// "Otoritas User": each user's menu type, division and own rights per menu item.
class THakMenuFrm : public core::RightsWindow {
    Q_OBJECT
public:
    explicit THakMenuFrm(db::Connection* connection, QWidget* parent = nullptr);

    core::HakMenuData* data() const { return data_; }

    void BtnBuatMenuClick();
    void BtnBuatUserClick();

private:
    THakMenuFrm(core::HakMenuData* rights, QWidget* parent);

    core::HakMenuData* data_;
    QLineEdit* EdUser;
    ui::DbLookupCombo* CbTipe;
    ui::DbLookupCombo* CbDivisi;
};

// Opens (or shows again) the single "Otoritas User" window.
THakMenuFrm* openHakMenuFrm(const QString& rightsKey, QMdiArea* area = nullptr);
