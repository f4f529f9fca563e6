#pragma once

#include "documents/documentdefinition.h"
#include "documents/documentwindow.h"

#include <QString>
#include <QStringList>

class TDMFrm;

namespace db {
class Dataset;
}

namespace documents {
class EntryController;
}

namespace transfers {

// Kilograms of raw yarn in one bale.
inline constexpr double kKgPerBale = 181.44;

// The two kinds of the softcone correction window.
inline const QString kDalamProses = QStringLiteral("DALAM_PROSES");
inline const QString kHasilProses = QStringLiteral("HASIL_PROSES");

// The correction kinds a window kind offers, in list order (incoming, outgoing, ...).
QStringList softconeCorrectionKinds(const QString& windowKind);

// Raw yarn at the softcone station up to the first instant of the day of :psysdate, in
// kilograms and bales: requisitions to the softcone section plus returns and positive
// corrections, less what softcone results took and negative corrections.
QString rawYarnSql();

// Bales of a kilogram correction (not rounded); 0 for 0 kg.
double balesOf(double kg);

// The line checks of 799 for a window kind, in order: the item not on a stored line, positive
// quantities, the stock after by the document's kind (an outgoing correction within the stock),
// item and sub-location given.
void checkSoftconeCorrectionLine(db::Dataset& line, documents::EntryController& entry,
                                 const QString& windowKind);

// "799. Koreksi Dalam Proses" / "799. Koreksi Hasil Proses" stated for one window kind.
documents::DocumentDefinition permintaanKoreksiDefinition(TDMFrm& dm, const QString& windowKind);

class TPermintaanKoreksiFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    TPermintaanKoreksiFrm(TDMFrm& dm, const QString& windowKind, QWidget* parent = nullptr);
};

}  // namespace transfers
