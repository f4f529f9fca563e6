#pragma once

// Pieces the handover, correction and toll-processing windows share.

#include "documents/documentdefinition.h"

#include <QString>

#include <vector>

class TDMFrm;

namespace db {
class Dataset;
}

namespace documents {
class EntryController;
}

namespace transfers {

inline const QString kKg4 = QStringLiteral("#,0.0000;-#,0.0000;-");
inline const QString kPcs4 = QStringLiteral("#,0.0000;-#,0.0000;-");
inline const QString kPrintQty = QStringLiteral("#,##0.##;(#,##0.##)");
// The half sheet the correction documents print on (210 mm wide).
inline constexpr double kHalfSheetMm = 139.7;
inline const QString kSerahTerima = QStringLiteral("SERAH TERIMA");
inline const QString kDuplicateItem = QStringLiteral(
    "Kode Item SUDAH DI-PILIH, Silahkan PILIH Kode Item lainnya ! [ untuk menghapus sebaris, "
    "tekan CTRL+DEL ]");

// The first day from which the newer browse views and stock lists apply.
inline const QDate kFrom2017(2017, 1, 1);

// Availability of softcone results at location :pkd_lokasi up to the end of the day of
// :psysdate: results (791) and the incoming correction kinds (799) add, handovers (794) and the
// outgoing kinds take off. Kilograms and pieces to four decimals; every row at '10-00000' with
// the item's kilograms per piece (RASIO2). Items without stock are listed too.
QString softconeResultSql();

// A LIKE pattern matching the filter :pfilter anywhere, its own % and _ taken literally, as a
// SQL expression (no text of the user ever enters the statement).
QString containsPattern();

// Throws the duplicate-item refusal when a stored line of the document holds the line's item.
void refuseStoredItem(const db::Dataset& line, documents::EntryController& entry);

// The quantity checks of a handover line after its kilograms were computed, in order: item,
// destination given and different, kilograms, kilograms within the source (`allowance` over
// it is accepted), source stock, source sub-location.
void checkHandoverQuantities(const db::Dataset& line, double allowance);

// The shared colour list (codes of `ivarto_db3.warna_baru`) for KD_WARNA.
documents::PickListDef colourList(TDMFrm& dm);

// Browse source by the first day of the period: `from2017` on or after 1 January 2017, else
// the view named after the window.
std::function<QString(const QDate&)> browseViewSince2017(const QString& from2017,
                                                         const QString& before);

// "shift/group" of a browse row, for the printed list.
db::FieldDef divisionShiftGroup();

// The signature block of the browse lists printed for the dyeing office: "Mengetahui," over the
// name the installation file gives (company section, key MENGETAHUI) and "Sub Dept Head Dyeing",
// "Dibuat Oleh," over the logged-on user and "Adm Dyeing".
std::vector<report::Signature> dyeingOfficeSignatures(TDMFrm& dm);

}  // namespace transfers
