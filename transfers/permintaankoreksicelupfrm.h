#pragma once

#include "documents/documentdefinition.h"
#include "documents/documentwindow.h"

#include <QDate>
#include <QString>

class TDMFrm;

namespace db {
class Dataset;
}

namespace documents {
class EntryController;
}

namespace transfers {

// Stock of the dyeing or drying station per item, sub-location, colour and batch at :tgl, for
// the item kind :vjns_brg and location :vjns_lokasi, narrowed by the filter :pfilter (colour,
// item name or batch containing it); rows whose kilograms and pieces add up to zero are left
// out. From 1 January 2017 every sub-location of the location, before it its storage places.
QString dyeingStockSql(const QDate& documentDay);

// The sub-location a correction line takes for the document's kind: '21-10000' for
// 'KOREKSI1', '22-10000' for 'KOREKSI3', the stock row's own otherwise.
QString correctionSubLocation(const QString& kind, const QString& rowSubLocation);

// 804 and 807: the stock after is the stock before plus the signed correction; item and
// sub-location required.
void checkDyeingCorrectionLine(db::Dataset& line, documents::EntryController& entry);

// "804. Koreksi" and "807. Koreksi" stated.
documents::DocumentDefinition permintaanKoreksiCelupDefinition(TDMFrm& dm);

class TPermintaanKoreksiCelupFrm : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TPermintaanKoreksiCelupFrm(TDMFrm& dm, QWidget* parent = nullptr);
};

}  // namespace transfers
