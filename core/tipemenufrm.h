#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/menudefinition.h"
#include "db/sqlfragment.h"
#include "report/engine.h"

class QMdiArea;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace db {
class Connection;
class Dataset;
}  // namespace db

namespace ui {
class DataGrid;
class AdminFrame;
}  // namespace ui

namespace core {

// A Yes/No question put to the user; true means Yes.
using Question = std::function<bool(const QString& text)>;

// Datasets and rules of the menu-type window, without widgets: the list of types, one type
// with its menu rows, ordering, counts and the menu builder.
class TipeMenuData : public QObject {
    Q_OBJECT
public:
    explicit TipeMenuData(db::Connection* connection, QObject* parent = nullptr);

    db::Dataset* QBrowse;
    db::Dataset* QMaster;
    db::Dataset* QDetail;

    // Browse page.
    void refresh();
    // Title click: orders by a data column and refreshes; other columns throw CheckFailed.
    void orderBy(const QString& column);
    QString browseBanner() const;
    QString scrollBanner() const;

    // Input page shown: the browse row's type (none when the list is closed) and its rows.
    void showInput();
    // Posts a master in edit or insert; CheckFailed with the master message when it fails.
    void saveMaster();
    // "&Buat Menu": false when the user answered No (nothing changed).
    bool buildMenu(const Question& ask, const std::vector<FlatMenuItem>& items = flattenedMenu());

private:
    db::Connection* connection_;
    db::SqlFragment order_;
};

// --- Pieces shared by the two rights windows ("Tipe Menu" and "Otoritas User") ---

using Inform = std::function<void(const QString& message)>;
Question messageBoxQuestion(QWidget* parent);
Inform messageBoxInform(QWidget* parent);
QString deleteQuestion();
// Runs one command of a window: a refusal or server error is told, a silent abandon is not.
// False when the command did not complete.
bool runCommand(const Inform& inform, const std::function<void()>& command);

// Input right of the window being opened (set by its opener); true without a session module.
bool windowInputRight();
// Rights lookup of the opener: sets the session module's flags for rightsKey.
void prepareWindowRights(const QString& rightsKey);
// The administration windows' grid-layout file "LunarestaPurchasing.INI".
QString adminLayoutFile();

// The rights grid: indented caption and the four check boxes under "HAK", cell colours from
// the session module, rows without the browse right painted.
void setUpRightsGrid(ui::DataGrid* grid, db::Dataset* rows, const QString& captionField);
// Row height and font size spin boxes of both pages, held by the session module.
void bindAppearance(ui::AdminFrame* frame);
// The master navigator of the input page (previous, next, cancel, insert, save, delete after
// asking), placed in the frame's navigator row.
void addMasterNavigator(QWidget* window, ui::AdminFrame* frame, db::Dataset* master,
                        const Question& ask, const Inform& inform);
// What both windows do last: without the input right the datasets are read-only and the input
// buttons disabled; appearance spin boxes, closing, the input page reloading when shown; the
// browse page first.
void finishRightsWindow(QWidget* window, ui::AdminFrame* frame, bool input,
                        std::initializer_list<db::Dataset*> datasets,
                        std::initializer_list<QWidget*> inputButtons,
                        const std::function<void()>& showInputPage);
void storeAppearance(const ui::AdminFrame* frame);
// Saves rows still in edit before the window closes; false (message shown) keeps it open.
bool savePending(std::initializer_list<db::Dataset*> datasets, const Inform& inform);
// The "MENU" list of a type's or user's rows; nothing when there are no rows.
std::optional<report::RenderedReport> renderMenuList(const db::Dataset& rows,
                                                     const QStringList& company,
                                                     const QString& printStamp);
// Previews that list, or says "Tidak ada data!" when there are no rows.
void printMenuList(QWidget* parent, const db::Dataset& rows, const Inform& inform);
QString noDataMessage();

void showChild(QWidget* window, QMdiArea* area);
void showAgain(QWidget* window, QMdiArea* area);

}  // namespace core

// "Tipe Menu": menu types and the rights template of every main-menu item.
class TTipeMenuFrm : public QWidget {
    Q_OBJECT
public:
    explicit TTipeMenuFrm(db::Connection* connection, QWidget* parent = nullptr);
    ~TTipeMenuFrm() override;

    core::TipeMenuData* data() const { return data_; }
    ui::DataGrid* browseGrid() const { return wwDBGrid2; }
    ui::DataGrid* detailGrid() const { return wwDBGrid1; }

    // Replaces the Yes/No message box (tests answer without a screen).
    void setQuestion(core::Question ask) { ask_ = std::move(ask); }
    // Replaces the message box of failures and notices.
    void setInform(std::function<void(const QString&)> inform) { inform_ = std::move(inform); }

    void BtnRefreshClick();
    void BtnBuatMenuClick();
    void BtnPrintClick();
    void wwDBGrid2TitleButtonClick(const QString& field);
    void wwDBGrid1Enter();
    void showInputPage();
    void showBrowsePage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();

    core::TipeMenuData* data_;
    ui::AdminFrame* frame_;
    ui::DataGrid* wwDBGrid1;  // menu rows of one type
    ui::DataGrid* wwDBGrid2;  // list of types
    QLineEdit* EdTipe;
    QLineEdit* EdKeterangan;
    core::Question ask_;
    std::function<void(const QString&)> inform_;
};

// Opens (or shows again) the single "Tipe Menu" window; rightsKey is the menu item's name.
// With an MDI area the window becomes its child, else a top-level window.
TTipeMenuFrm* openTipeMenuFrm(const QString& rightsKey, QMdiArea* area = nullptr);
