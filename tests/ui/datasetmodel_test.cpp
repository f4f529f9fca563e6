/*
 * Tests ui::DatasetModel and ui::GridDelegate over a db::Dataset of two literal rows. Fixture
 * opens those rows with a VALUES query on a test connection and declares the fields: KODE
 * read-only, QTY with a display pattern, and PANJANG calculated. It then gives the model six
 * columns, including a check-box column, a column marked read-only and one with no dataset field.
 * The tests cover which cells can be edited and how they are coloured, displayed text and check
 * states, header roles, the single criteria row of search mode, and fixed-list and per-field
 * editors in the delegate.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include "db/dataset.h"

#include "tests/support/testenv.h"
#include "ui/datasetmodel.h"
#include "ui/griddelegate.h"

namespace {

// Row A has hak '1' and qty 1234.5; row B has hak '0' and qty 0. The tests rely on both values.
const char* const kRows =
    "select * from (values ('A', '1', 'satu', 1234.5::numeric), ('B', '0', 'dua', 0::numeric))"
    " as t(kode, hak, nama, qty)";

struct Fixture {
    // Members are initialised in declaration order, so the connection exists before ds is built on
    // it and outlives it on destruction.
    std::unique_ptr<db::Connection> conn = testenv::connect();
    db::Dataset ds{conn.get()};
    ui::DatasetModel model;

    Fixture() {
        ds.setSql(QString::fromLatin1(kRows));
        db::FieldDef kode = db::FieldDef::data(QStringLiteral("KODE"));
        kode.readOnly = true;
        ds.addField(kode);
        ds.addField(db::FieldDef::data(QStringLiteral("HAK")));
        ds.addField(db::FieldDef::data(QStringLiteral("NAMA")));
        db::FieldDef qty = db::FieldDef::data(QStringLiteral("QTY"));
        // Three sections apply to positive, negative and zero values: row A shows "1.234,50" and
        // row B's 0 shows "-".
        qty.displayPattern = QStringLiteral("#,0.00;-#,0.00;-");
        ds.addField(qty);
        // PANJANG is the length of NAMA; "dua" gives 3.
        ds.addField(db::FieldDef::calculated(
            QStringLiteral("PANJANG"), QString(), db::ColumnType::Integer,
            [](const db::Dataset& d, int row) -> QVariant {
                return d.value(row, QStringLiteral("NAMA")).toString().size();
            }));
        ds.open();
        ui::GridColumn hak(QStringLiteral("HAK"), QStringLiteral("Lihat"));
        hak.checkBox = true;
        hak.group = QStringLiteral("HAK");
        model.setDataset(&ds);
        // The Col enum mirrors this order. TIDAKADA names no dataset field, so its cells have no
        // data and cannot be edited.
        model.setColumns(
            {ui::GridColumn(QStringLiteral("KODE"), QStringLiteral("Kode")), hak,
             ui::GridColumn(QStringLiteral("NAMA"), QStringLiteral("Nama~Barang"), 0, true),
             ui::GridColumn(QStringLiteral("QTY"), QStringLiteral("Kg")),
             ui::GridColumn(QStringLiteral("PANJANG")),
             ui::GridColumn(QStringLiteral("TIDAKADA"))});
    }
    QVariant at(int row, int col, int role) const {
        return model.data(model.index(row, col), role);
    }
};

enum Col { Kode, Hak, Nama, Qty, Panjang, TidakAda };

TEST(DatasetModel, ReadOnlyColumnsGetTheReadPairEditableOnesTheEditPair) {
    Fixture f;
    const ui::GridColors colors;
    f.model.setColors(colors);
    // A cell is editable only when its field exists, is not calculated and is not read-only, and
    // its column is not marked read-only. Editable cells get the edit colour pair and the others
    // get the read pair.
    const struct {
        Col col;
        bool editable;
    } cases[] = {{Kode, false},                       // read-only field
                 {Hak, true},      {Nama, false},     // column marked read-only
                 {Qty, true},      {Panjang, false},  // calculated
                 {TidakAda, false}};
    for (int row = 0; row < 2; ++row) {
        for (const auto& c : cases) {
            EXPECT_EQ(f.model.isEditable(row, c.col), c.editable) << c.col;
            EXPECT_EQ(f.at(row, c.col, Qt::BackgroundRole).value<QColor>(),
                      c.editable ? colors.edit : colors.read)
                << c.col;
            EXPECT_EQ(f.at(row, c.col, Qt::ForegroundRole).value<QColor>(),
                      c.editable ? colors.editFont : colors.readFont)
                << c.col;
        }
    }
    // A read-only dataset (no input right, a posted document) edits nothing, but the colours
    // still follow the columns' read-only marks.
    f.ds.setReadOnly(true);
    for (const auto& c : cases) {
        EXPECT_FALSE(f.model.isEditable(0, c.col)) << c.col;
        EXPECT_EQ(f.at(0, c.col, Qt::BackgroundRole).value<QColor>(),
                  c.editable ? colors.edit : colors.read)
            << c.col;
    }
}

TEST(DatasetModel, WithoutColourPairsOnlyTheTextColourApplies) {
    Fixture f;
    // No colour pair is set, so the model gives no colours at all, and setTextColor supplies only
    // the foreground.
    EXPECT_FALSE(f.at(0, Qty, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(f.at(0, Qty, Qt::ForegroundRole).isValid());
    f.model.setTextColor(QColor(Qt::blue));
    EXPECT_EQ(f.at(0, Qty, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
}

TEST(DatasetModel, WindowCellColoursWinOverThePairs) {
    Fixture f;
    f.model.setColors(ui::GridColors());
    // The hook answers only for HAK in row 1; its invalid text colour lets the edit pair's text
    // colour stand, and nullopt elsewhere keeps the pairs.
    f.model.setCellColorHook([](int row, const ui::GridColumn& c) -> std::optional<ui::CellColors> {
        if (row == 1 && c.field == QLatin1String("HAK"))
            return ui::CellColors{QColor(Qt::red), QColor()};
        return std::nullopt;
    });
    EXPECT_EQ(f.at(1, Hak, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    // The window gave no text colour: the edit pair's stays.
    EXPECT_EQ(f.at(1, Hak, Qt::ForegroundRole).value<QColor>(), ui::GridColors().editFont);
    EXPECT_EQ(f.at(0, Hak, Qt::BackgroundRole).value<QColor>(), ui::GridColors().edit);
}

TEST(DatasetModel, DisplayThroughPatternsAndCheckBoxes) {
    Fixture f;
    EXPECT_EQ(f.at(0, Qty, Qt::DisplayRole).toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(f.at(1, Qty, Qt::DisplayRole).toString(), QStringLiteral("-"));
    EXPECT_EQ(f.at(0, Kode, Qt::DisplayRole).toString(), QStringLiteral("A"));
    EXPECT_EQ(f.at(1, Panjang, Qt::DisplayRole).toString(), QStringLiteral("3"));
    EXPECT_FALSE(f.at(0, TidakAda, Qt::DisplayRole).isValid());
    // Check-box columns show a tick, not the text.
    EXPECT_FALSE(f.at(0, Hak, Qt::DisplayRole).isValid());
    EXPECT_EQ(f.at(0, Hak, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(f.at(1, Hak, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(f.at(0, Nama, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(f.model.flags(f.model.index(0, Hak)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(f.model.flags(f.model.index(0, Hak)) & Qt::ItemIsEditable);
    EXPECT_TRUE(f.model.flags(f.model.index(0, Qty)) & Qt::ItemIsEditable);
    EXPECT_FALSE(f.model.flags(f.model.index(0, Nama)) & Qt::ItemIsEditable);
}

TEST(DatasetModel, TickingWritesOneOrZero) {
    Fixture f;
    const struct {
        int row;
        Qt::CheckState state;
        const char* stored;
    } cases[] = {{0, Qt::Unchecked, "0"}, {0, Qt::Checked, "1"}, {1, Qt::Checked, "1"}};
    for (const auto& c : cases) {
        // Ticking moves the dataset to that row, puts it into edit and writes "1" or "0". cancel()
        // restores each row before the next case.
        ASSERT_TRUE(f.model.setData(f.model.index(c.row, Hak), c.state, Qt::CheckStateRole));
        EXPECT_EQ(f.ds.currentRow(), c.row);
        EXPECT_EQ(f.ds.value(QStringLiteral("HAK")).toString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(f.at(c.row, Hak, Qt::CheckStateRole).toInt(), c.state);
        f.ds.cancel();
    }
    // Read-only cells refuse, and nothing enters edit.
    EXPECT_FALSE(f.model.setData(f.model.index(0, Nama), QStringLiteral("x"), Qt::EditRole));
    EXPECT_FALSE(f.model.setData(f.model.index(0, Kode), QStringLiteral("x"), Qt::EditRole));
    // Refused writes leave the dataset in Browse, with NAMA unchanged.
    EXPECT_EQ(f.ds.state(), db::DatasetState::Browse);
    EXPECT_EQ(f.ds.value(0, QStringLiteral("NAMA")).toString(), QStringLiteral("satu"));
}

TEST(DatasetModel, TitlesBreakLinesAndCarryGroups) {
    Fixture f;
    EXPECT_EQ(f.model.headerData(Nama, Qt::Horizontal).toString(), QStringLiteral("Nama\nBarang"));
    // PANJANG's column has no title, so the header falls back to the field name.
    EXPECT_EQ(f.model.headerData(Panjang, Qt::Horizontal).toString(), QStringLiteral("PANJANG"));
    EXPECT_EQ(f.model.headerData(Hak, Qt::Horizontal, ui::DatasetModel::GroupRole).toString(),
              QStringLiteral("HAK"));
    EXPECT_EQ(f.model.headerData(Qty, Qt::Horizontal, ui::DatasetModel::FieldRole).toString(),
              QStringLiteral("QTY"));
}

TEST(DatasetModel, SearchModeShowsOneCriteriaRow) {
    Fixture f;
    f.ds.enterSearch();
    // In search mode the model shows one row of criteria instead of data. A value written there
    // becomes the field's criterion, and executing the search leaves only B, whose nama "dua"
    // matches "d%".
    ASSERT_EQ(f.model.rowCount(), 1);
    EXPECT_TRUE(f.model.setData(f.model.index(0, Nama), QStringLiteral("d%"), Qt::EditRole));
    EXPECT_EQ(f.ds.criterion(QStringLiteral("NAMA")), QStringLiteral("d%"));
    EXPECT_EQ(f.at(0, Nama, Qt::DisplayRole).toString(), QStringLiteral("d%"));
    f.ds.executeSearch();
    ASSERT_EQ(f.model.rowCount(), 1);
    EXPECT_EQ(f.at(0, Kode, Qt::DisplayRole).toString(), QStringLiteral("B"));
}

}  // namespace

namespace {

TEST(GridDelegate, FixedListsAndOwnEditors) {
    Fixture f;
    ui::GridColumns cols = f.model.columns();
    // Giving QTY fixed items makes the delegate edit it with a combo box.
    cols[Qty].fixedItems = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    f.model.setColumns(cols);
    ui::GridDelegate delegate;
    QWidget parent;
    const QStyleOptionViewItem option;

    // A fixed list offers its items, shows the cell's value and writes the choice.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, option, f.model.index(1, Qty)));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    // Index 2 is "3", which is written to row 1 and makes that row current.
    combo->setCurrentIndex(2);
    delegate.setModelData(combo, &f.model, f.model.index(1, Qty));
    EXPECT_EQ(f.ds.currentRow(), 1);
    EXPECT_EQ(f.ds.value(QStringLiteral("QTY")).toDouble(), 3.0);
    f.ds.cancel();

    // A window's own editor replaces the plain one for its field only.
    QStringList calls;
    // The lower-case "hak" still reaches the HAK column. The create, load and store callbacks run
    // in that order, each given the cell's index.
    delegate.setCellEditor(QStringLiteral("hak"),
                           {[&calls](QWidget* p, const QModelIndex&) -> QWidget* {
                                calls << QStringLiteral("create");
                                return new QLineEdit(p);
                            },
                            [&calls](QWidget*, const QModelIndex& i) {
                                calls << QStringLiteral("load %1").arg(i.row());
                            },
                            [&calls](QWidget*, ui::DatasetModel&, const QModelIndex& i) {
                                calls << QStringLiteral("store %1").arg(i.row());
                            }});
    // The unique_ptrs are declared after parent, so they delete the editors before parent would
    // delete them as children.
    std::unique_ptr<QWidget> own(delegate.createEditor(&parent, option, f.model.index(0, Hak)));
    delegate.setEditorData(own.get(), f.model.index(0, Hak));
    delegate.setModelData(own.get(), &f.model, f.model.index(0, Hak));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("create"), QStringLiteral("load 0"),
                                  QStringLiteral("store 0")}));
    std::unique_ptr<QWidget> plain(delegate.createEditor(&parent, option, f.model.index(0, Kode)));
    EXPECT_EQ(qobject_cast<QComboBox*>(plain.get()), nullptr);
    // KODE has no fixed list and no own editor, so it gets a plain editor, and none of HAK's
    // callbacks run.
    EXPECT_EQ(calls.size(), 3);
}

}  // namespace
