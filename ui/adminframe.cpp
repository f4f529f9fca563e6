/*
 * Builds the two-page frame: a navy caption header above a tab widget. The Input page stacks a
 * field grid, a navigator row, the line grid and a bottom row. The Browse page stacks a button
 * row, a banner and a read-only, row-selecting grid. The windows fill the exposed layouts
 * afterwards, and `addField` appends label/editor rows under a running row counter. Both Close
 * buttons forward to `closeRequested`.
 */
#include "ui/adminframe.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/datagrid.h"
#include "ui/spinbox.h"

namespace ui {

namespace {

// The spin boxes are created through the reference parameters, so the caller's members point at
// them. The row-height box spans 100 to 400 and the font box 8 to 12.
QHBoxLayout* spinRow(SpinBox*& rowHeight, SpinBox*& fontSize, QWidget* parent) {
    auto* row = new QHBoxLayout;
    rowHeight = new SpinBox(100, 400, 100, parent);
    fontSize = new SpinBox(8, 12, 2, parent);
    row->addWidget(new QLabel(QStringLiteral("Spasi (%)"), parent));
    row->addWidget(rowHeight);
    row->addWidget(new QLabel(QStringLiteral("Font"), parent));
    row->addWidget(fontSize);
    return row;
}

}  // namespace

AdminFrame::AdminFrame(const QString& caption, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The caption is shown upper-cased, in the label's default font made bold and four points
    // larger.
    headerPanel = new QLabel(caption.toUpper(), this);
    headerPanel->setAlignment(Qt::AlignCenter);
    headerPanel->setMinimumHeight(36);
    QFont hf = headerPanel->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 4);
    headerPanel->setFont(hf);
    // Without auto-fill the palette's Window colour would not paint behind the label text.
    headerPanel->setAutoFillBackground(true);
    QPalette hp = headerPanel->palette();
    hp.setColor(QPalette::Window, QColor(0, 0, 128));
    hp.setColor(QPalette::WindowText, Qt::white);
    headerPanel->setPalette(hp);
    outer->addWidget(headerPanel);

    pages = new QTabWidget(this);
    // Stretch factor 1 gives all extra height to the tab widget, and the header keeps its minimum
    // height.
    outer->addWidget(pages, 1);

    // Input page.
    inputPage = new QWidget(pages);
    auto* in = new QVBoxLayout(inputPage);
    fields = new QGridLayout;
    // Editors in column 1 and the optional widgets beside them in column 2 share the extra width
    // 2:3. The label column gets none.
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(2, 3);
    in->addLayout(fields);
    navigatorRow = new QHBoxLayout;
    in->addLayout(navigatorRow);
    inputGrid = new DataGrid(inputPage);
    in->addWidget(inputGrid, 1);
    auto* inBottom = new QHBoxLayout;
    inputButtons = new QHBoxLayout;
    inBottom->addLayout(inputButtons);
    // The stretch pushes the spin boxes and Close to the right edge, while the window's own
    // buttons stay left.
    inBottom->addStretch();
    inBottom->addLayout(spinRow(inputRowHeight, inputFontSize, inputPage));
    inputClose = new QPushButton(QStringLiteral("&Close"), inputPage);
    setPicture(inputClose, QStringLiteral("CLOSE.Bmp"));
    inBottom->addWidget(inputClose);
    in->addLayout(inBottom);
    // Tab indices follow insertion order, so kInputPage (0) and kBrowsePage (1) hold only while
    // Input is added before Browse.
    pages->addTab(inputPage, QStringLiteral("Input"));

    // Browse page.
    browsePage = new QWidget(pages);
    auto* br = new QVBoxLayout(browsePage);
    auto* top = new QHBoxLayout;
    refreshButton = new QPushButton(QStringLiteral("&Refresh"), browsePage);
    top->addWidget(refreshButton);
    browseButtons = new QHBoxLayout;
    top->addLayout(browseButtons);
    top->addStretch();
    top->addLayout(spinRow(browseRowHeight, browseFontSize, browsePage));
    br->addLayout(top);
    banner = new QLabel(browsePage);
    br->addWidget(banner);
    browseGrid = new DataGrid(browsePage);
    // These settings override the grid's own item selection and edit triggers, which makes the
    // list read-only with whole-row selection.
    browseGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    browseGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    br->addWidget(browseGrid, 1);
    auto* brBottom = new QHBoxLayout;
    brBottom->addStretch();
    browseClose = new QPushButton(QStringLiteral("&Close"), browsePage);
    setPicture(browseClose, QStringLiteral("CLOSE.Bmp"));
    brBottom->addWidget(browseClose);
    br->addLayout(brBottom);
    pages->addTab(browsePage, QStringLiteral("Browse"));

    connect(inputClose, &QPushButton::clicked, this, &AdminFrame::closeRequested);
    connect(browseClose, &QPushButton::clicked, this, &AdminFrame::closeRequested);
}

void AdminFrame::addField(const QString& label, QWidget* editor, QWidget* beside) {
    auto* l = new QLabel(label, inputPage);
    // The buddy lets the label's mnemonic move focus to the editor.
    l->setBuddy(editor);
    fields->addWidget(l, fieldRows_, 0);
    fields->addWidget(editor, fieldRows_, 1);
    if (beside)
        fields->addWidget(beside, fieldRows_, 2);
    // The counter only grows, so fields appear in call order, one grid row per call.
    ++fieldRows_;
}

void AdminFrame::setPicture(QPushButton* button, const QString& fileName) {
    // The path is relative to the process's current directory. A missing file leaves the button
    // without an icon and raises no error.
    const QString path = QDir::current().filePath(QStringLiteral("Images/") + fileName);
    if (QFileInfo::exists(path))
        button->setIcon(QIcon(path));
}

}  // namespace ui
