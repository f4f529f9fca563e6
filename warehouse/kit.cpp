#include "warehouse/kit.h"

#include "core/dmfrm.h"
#include "db/dataset.h"
#include "db/sqlfragment.h"
#include "documents/entrycontroller.h"

namespace warehouse::kit {

documents::PickListDef colourList(TDMFrm& dm) {
    documents::PickListDef colours;
    colours.field = QStringLiteral("KD_WARNA");
    colours.keyField = QStringLiteral("KD_WARNA");
    colours.shared = [&dm] { return dm.QWarna; };
    colours.prepare = [](db::Dataset& list, documents::EntryController&) {
        list.setSubstitution(QStringLiteral("myparam"),
                             db::SqlFragment::fixed("ivarto_db3.warna_baru a"));
    };
    return colours;
}

documents::PickListDef storageList(const char* field) {
    documents::PickListDef list;
    list.field = QString::fromLatin1(field);
    list.keyField = QStringLiteral("KD_SUB_LOKASI");
    list.sql = {
        QStringLiteral("select * from ivarto_db3.sub_lokasi where jns_lokasi='LOKASI' "
                       "and kd_lokasi=:vjns_lokasi order by kd_sub_lokasi")};
    list.fields = {db::FieldDef::data(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI")),
                   db::FieldDef::data(QStringLiteral("JNS_LOKASI"), QStringLiteral("JENIS"))};
    list.prepare = [](db::Dataset& rows, documents::EntryController& e) {
        rows.setParam(QStringLiteral("vjns_lokasi"), e.locationCode());
    };
    return list;
}

void setHeaderDefaults(db::Dataset& header, const QString& kind) {
    header.setValue(QStringLiteral("SHIFT"), QStringLiteral("0"));
    header.setValue(QStringLiteral("GRUP"), QStringLiteral("E"));
    header.setValue(QStringLiteral("KD_DIV"), QStringLiteral("220"));
    header.setValue(QStringLiteral("NO_RESEP"), kind.isEmpty() ? QVariant() : QVariant(kind));
}

bool below(double value, double limit) {
    return value < limit - 1e-9;
}

}  // namespace warehouse::kit
