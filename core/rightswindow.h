#pragma once

// What the two rights windows ("Tipe Menu" and "Otoritas User") share: the browse list with its
// ordering and banners, the master and its rights rows, the window frame with both pages, the
// menu list report and the single-window opener.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

#include "core/dispatch.h"
#include "db/sqlfragment.h"
#include "report/engine.h"
#include "ui/gridcolumn.h"

class QCloseEvent;
class QMdiArea;
class QPushButton;

namespace db {
class Connection;
class Dataset;
struct FieldDef;
}  // namespace db

namespace ui {
class AdminFrame;
class DataGrid;
}  // namespace ui

namespace core {

// A Yes/No question put to the user; true means Yes.
using Question = std::function<bool(const QString& text)>;
using Inform = std::function<void(const QString& message)>;

// Datasets and rules both windows have, without widgets: the browse list ordered through its
// substitution variable, the master of the input page and its rights rows.
class RightsData : public QObject {
    Q_OBJECT
public:
    db::Dataset* QBrowse;
    db::Dataset* QMaster;
    db::Dataset* QDetail;

    // Browse page.
    void refresh();
    // Title click: orders by a data column and refreshes; other columns throw CheckFailed.
    void orderBy(const QString& column);
    QString browseBanner() const;
    QString scrollBanner() const;

    // Input page shown: the browse row's master and its rows.
    virtual void showInput() = 0;
    // Posts a master in edit or insert; CheckFailed with the master message when it fails.
    void saveMaster();

protected:
    // orderVariable names the browse statement's substitution variable; defaultOrder fills it
    // until a title is clicked.
    RightsData(db::Connection* connection, const char* orderVariable, db::SqlFragment defaultOrder,
               QObject* parent);

    db::Connection* connection_;

private:
    QString orderVariable_;
    db::SqlFragment order_;
};

// A field of the rights windows' datasets with its label and display width.
db::FieldDef rightsField(const char* name, const char* text, int width = 0);

// The frame of both windows. A window adds its input fields and buttons in its constructor
// and calls finish() last.
class RightsWindow : public QWidget {
    Q_OBJECT
public:
    ~RightsWindow() override;

    ui::DataGrid* browseGrid() const { return wwDBGrid2; }
    ui::DataGrid* detailGrid() const { return wwDBGrid1; }
    // Replaces both message boxes: the notices' and the failures'.
    void setInform(const Inform& inform) {
        inform_ = inform;
        fail_ = inform;
    }

    void BtnRefreshClick();
    void wwDBGrid2TitleButtonClick(const QString& field);
    void showInputPage();
    void showBrowsePage();
    // Entering the rights grid saves the master first; a refusal returns to its first field.
    void wwDBGrid1Enter();
    void BtnPrintClick();

protected:
    // The browse grid shows browseColumns; the rights grid shows captionField and the four
    // check boxes.
    RightsWindow(RightsData* rights, const QString& title, const QString& objectName,
                 const ui::GridColumns& browseColumns, const QString& captionField,
                 QWidget* parent);

    // A button of the input page.
    QPushButton* addInputButton(const QString& text, const char* objectName);
    // Without the input right the datasets become read-only and inputButtons disabled; then
    // the appearance spin boxes, closing and the browse page first.
    void finish(QWidget* firstField, std::initializer_list<QWidget*> inputButtons);
    void inform(const QString& message) const { inform_(message); }
    void fail(const QString& message) const { fail_(message); }

    void closeEvent(QCloseEvent* event) override;

    ui::AdminFrame* frame_;
    ui::DataGrid* wwDBGrid1;  // the rights rows of the master
    ui::DataGrid* wwDBGrid2;  // the browse list
    Question ask_;
    Inform inform_;  // notices: the information icon
    Inform fail_;    // refusals and server errors: the warning icon

private:
    RightsData* data_;
    QWidget* firstField_ = nullptr;
};

// Input right of the window being opened (set by its opener); true without a session module.
bool windowInputRight();
// Rights lookup of the opener: sets the session module's flags for rightsKey.
void prepareWindowRights(const QString& rightsKey);
// The administration windows' grid-layout file "LunarestaPurchasing.INI".
QString adminLayoutFile();
// Runs one command of a window: a refusal or server error is told, a silent abandon is not.
// False when the command did not complete.
bool runCommand(const Inform& inform, const std::function<void()>& command);

// The "MENU" list of a type's or user's rows; nothing when there are no rows.
std::optional<report::RenderedReport> renderMenuList(const db::Dataset& rows,
                                                     const QStringList& company,
                                                     const QString& printStamp);
QString noDataMessage();

// The session's connection, which every window shares.
db::Connection* sessionConnection();
// Gives a rights window its size before it is shown.
void sizeRightsWindow(QWidget* window);

// Opens (or shows again) the single window of its kind; rightsKey is the menu item's name.
// With an MDI area the window becomes its child, else a top-level window.
template <class Window>
Window* openSingleRightsWindow(QPointer<Window>& single, const QString& rightsKey, QMdiArea* area) {
    prepareWindowRights(rightsKey);
    if (single) {
        showAgain(single, area);
        return single;
    }
    auto* window = new Window(sessionConnection());
    sizeRightsWindow(window);
    showChild(window, area);
    single = window;
    return window;
}

}  // namespace core
