#pragma once

#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace ui {

class DataGrid;
class SpinBox;

// Frame of the two-page administration windows: a header panel with the caption, an "Input"
// page (fields, navigator, line grid, buttons) and a "Browse" page (refresh, banner, list).
// Each page has its own row-height and font-size spin boxes for its grid.
class AdminFrame : public QWidget {
    Q_OBJECT
public:
    explicit AdminFrame(const QString& caption, QWidget* parent = nullptr);

    QLabel* headerPanel;
    QTabWidget* pages;
    QWidget* inputPage;
    QWidget* browsePage;

    // Input page.
    QGridLayout* fields;        // label/editor rows filled by the window
    QHBoxLayout* navigatorRow;  // the window puts its navigator here
    DataGrid* inputGrid;
    QHBoxLayout* inputButtons;  // window buttons, left of the spin boxes
    SpinBox* inputRowHeight;
    SpinBox* inputFontSize;
    QPushButton* inputClose;

    // Browse page.
    QPushButton* refreshButton;
    QHBoxLayout* browseButtons;  // window buttons right of "Refresh"
    QLabel* banner;
    DataGrid* browseGrid;
    SpinBox* browseRowHeight;
    SpinBox* browseFontSize;
    QPushButton* browseClose;

    static constexpr int kInputPage = 0;
    static constexpr int kBrowsePage = 1;

    // Adds a labelled editor to the input page's field area.
    void addField(const QString& label, QWidget* editor, QWidget* beside = nullptr);
    // A picture from the "Images" folder of the current directory, when it is there.
    static void setPicture(QPushButton* button, const QString& fileName);

signals:
    void closeRequested();

private:
    int fieldRows_ = 0;
};

}  // namespace ui
