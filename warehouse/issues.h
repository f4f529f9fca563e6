#pragma once

#include "documents/documentdefinition.h"
#include "documents/documentwindow.h"

#include <QString>

class QLineEdit;
class TDMFrm;

namespace documents {
class EntryController;
}

namespace warehouse {

// The issue windows of the coloured-yarn warehouse.
enum class Issue {
    Keluar,      // 682 to 687, 689 (TValidasiKeluarBBFrm)
    Persiapan,   // 681 (TPengeluaranPCSFrm): stock from the work table, recipe check
    Mitra,       // 688 (TValidasiKeluarKeMitraFrm): springs and gross weight
    OrderCelup,  // 687 dyeing order (TOrderCelupFrm)
};

inline const QString kAboveStock = QStringLiteral("Tidak boleh lebih dari Stok Gudang !");
inline const QString kQtyRequired = QStringLiteral("QTY harus diisi !");
inline const QString kRecipeRequired = QStringLiteral("NO RESEP harus diisi !");
inline const QString kNoStockKg =
    QStringLiteral("Stok Gudang baris ini tidak punya KG, PCS tidak bisa dihitung dari KG !");
inline const QString kAbovePcsTaken =
    QStringLiteral("QTY PCS (Ambil Stok) Tidak boleh lebih dari Stok Gudang !");
inline const QString kAboveKgTaken =
    QStringLiteral("QTY KG (Ambil Stok) Tidak boleh lebih dari Stok Gudang !");

// Keys of the window memory the checks read (set by the window's boxes and fields).
inline const QString kEditKg = QStringLiteral("edit_kg");
inline const QString kSpringWeight = QStringLiteral("berat_spring");  // text, decimal comma
inline const QString kSacks = QStringLiteral("jml_karung");
inline const QString kSackWeight = QStringLiteral("berat_karung");
inline const QString kItemFilter = QStringLiteral("filter_item");
inline const QString kColourFilter = QStringLiteral("filter_warna");

// Quantities of one line: K and P taken, SK and SP of the picked stock row, R kg per piece.
struct LineQuantities {
    double kg = 0, pcs = 0, stockKg = 0, stockPcs = 0, ratio = 0;
};

// Rules (a), (b), (c) of the issue line save. (b) derives the pieces from the picked stock
// row (stock pieces x kg / stock kg, whole pieces) and the kilograms then follow the pieces.
LineQuantities issueQuantities(LineQuantities q);
// The dyeing order's rules: quantities follow the proportion of the picked stock row.
LineQuantities orderQuantities(LineQuantities q);

// 688: kilograms sent for `pieces` springs, rounded to the hundredth.
struct Shipment {
    double gross = 0, springs = 0, springWeight = 0, sacks = 0, sackWeight = 0;
};
double partnerKilograms(double pieces, const Shipment& s);

documents::DocumentDefinition issueDefinition(TDMFrm& dm, Issue kind);

// Whether the clerk types the kilograms taken (DIAMBIL "Kg"): in 688 only with "Edit KG"; in
// 686 with the kind "KOREKSI", whose quantities are not computed (or with "Edit KG"); elsewhere
// always.
bool takenKgEditable(Issue kind, const QString& code, const QString& headerKind, bool editKg);

// "NO RESEP" of a line. In 681 the recipe is picked once the document has its kind: "KELUAR
// PROSES" needs a recipe not yet issued by a posted 681, "TAMBAHAN" may carry any (the same
// recipe again included); before a document the column is read-only. Elsewhere always picked.
bool recipeEditable(Issue kind, const QString& headerKind);
// Whether the line save requires a recipe and refuses one a posted 681 already issued.
bool recipeIssuedOnce(Issue kind, const QString& headerKind);

// The message with which an end date picked before the start date is put back on the start
// date (none: the window refuses such a period only when it browses).
QString periodResetMessage(Issue kind);

// The stock list of a window (binds :vjns_brg, :tgl, :fitem, :fwarna; 681 reads the work table
// that ivarto_db3.proc_temp_lookup_gw filled and binds only the filters).
QString stockListSql(Issue kind);

// "Urut No. Resep": the lines ordered by recipe, or as entered.
void orderLinesByRecipe(documents::EntryController& entry, bool byRecipe);
// "Filter &Item" / "Filter &Warna" of the stock list: asks for the text (the last one proposed)
// and reopens the list. False when cancelled.
bool filterStock(documents::EntryController& entry, bool colour);

class IssueWindow : public documents::DocumentWindow {
    Q_OBJECT
public:
    IssueWindow(Issue kind, TDMFrm& dm, const char* name, QWidget* parent);

private:
    // DIAMBIL "Kg" typed or computed, as the kind and "Edit KG" say; "NO RESEP" as the kind
    // says.
    void updateTakenKg();

    Issue kind_;
};

class TValidasiKeluarBBFrm : public IssueWindow {
    Q_OBJECT
public:
    explicit TValidasiKeluarBBFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TPengeluaranPCSFrm : public IssueWindow {
    Q_OBJECT
public:
    explicit TPengeluaranPCSFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TValidasiKeluarKeMitraFrm : public IssueWindow {
    Q_OBJECT
public:
    explicit TValidasiKeluarKeMitraFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

class TOrderCelupFrm : public IssueWindow {
    Q_OBJECT
public:
    explicit TOrderCelupFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace warehouse
