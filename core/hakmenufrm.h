#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

#include "core/tipemenufrm.h"
#include "db/sqlfragment.h"

class QMdiArea;
class QLineEdit;

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace ui {
class AdminFrame;
class DataGrid;
class DbLookupCombo;
}  // namespace ui

namespace core {

// Datasets and rules of the user-rights window, without widgets: the list of users, one user
// with his menu type, division and rights rows, the rights rebuild and account creation.
class HakMenuData : public QObject {
    Q_OBJECT
public:
    explicit HakMenuData(db::Connection* connection, QObject* parent = nullptr);

    db::Dataset* QBrowse;
    db::Dataset* QTipe;    // menu types for the pick list
    db::Dataset* QDivisi;  // divisions for the pick list
    db::Dataset* QMaster;  // the user
    db::Dataset* QMenu;    // the menu rows of the user's type
    db::Dataset* QDetail;  // the user's rights rows

    void refresh();
    void orderBy(const QString& column);
    QString browseBanner() const;
    QString scrollBanner() const;

    // Input page shown: pick lists, the browse row's user, his type's menu and his rights.
    void showInput();
    void saveMaster();
    // "&Buat Menu": false when the user answered No. The server rebuilds the rights rows from
    // the type's template; the window only reads them again.
    bool buildMenu(const Question& ask);
    // "Buat &User": creates the login of vuser with the user name as its first password, sent
    // as a SCRAM verifier. Server errors (existing account, bad name, no privilege) propagate.
    void createUser(const QString& vuser);

private:
    void reloadMenu();

    db::Connection* connection_;
    db::SqlFragment order_;
};

}  // namespace core

// "Otoritas User": each user's menu type, division and own rights per menu item.
class THakMenuFrm : public QWidget {
    Q_OBJECT
public:
    explicit THakMenuFrm(db::Connection* connection, QWidget* parent = nullptr);
    ~THakMenuFrm() override;

    core::HakMenuData* data() const { return data_; }
    ui::DataGrid* browseGrid() const { return wwDBGrid2; }
    ui::DataGrid* detailGrid() const { return wwDBGrid1; }
    void setQuestion(core::Question ask) { ask_ = std::move(ask); }
    void setInform(core::Inform inform) { inform_ = std::move(inform); }

    void BtnRefreshClick();
    void BtnBuatMenuClick();
    void BtnBuatUserClick();
    void BtnPrintClick();
    void wwDBGrid2TitleButtonClick(const QString& field);
    void wwDBGrid1Enter();
    void showInputPage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();

    core::HakMenuData* data_;
    ui::AdminFrame* frame_;
    ui::DataGrid* wwDBGrid1;
    ui::DataGrid* wwDBGrid2;
    QLineEdit* EdUser;
    ui::DbLookupCombo* CbTipe;
    ui::DbLookupCombo* CbDivisi;
    core::Question ask_;
    core::Inform inform_;
};

// Opens (or shows again) the single "Otoritas User" window.
THakMenuFrm* openHakMenuFrm(const QString& rightsKey, QMdiArea* area = nullptr);
