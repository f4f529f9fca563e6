/*
 * Rules shared by the two rights windows, plus the lookup of one menu item's rights. It decides
 * when a rights cell grants and finds a user's row by component name. It also builds the banner
 * and refusal texts, checks the column a title click may order by, colours rows without the browse
 * right, and saves a master while combining the failure reason with a fixed message.
 */
#include "core/rights.h"

#include <algorithm>

#include "db/dataset.h"
#include "db/error.h"
#include "format/number.h"

namespace core {

bool grants(const QVariant& value) {
    // An integer 1 and the text "1" grant; null, "0", "true" and "11" do not.
    return value.isValid() && !value.isNull() && value.toString() == QLatin1String("1");
}

namespace {
QVariant column(const db::Dataset& ds, int row, const QString& name) {
    // A missing column gives an invalid value, which never grants.
    return ds.fieldIndex(name) < 0 ? QVariant() : ds.value(row, name);
}
}  // namespace

MenuRights lookupRights(const db::Dataset& menuUser, const QString& rightsKey) {
    MenuRights rights;
    // A closed dataset, or one without NAMA_COMPONENT, yields no rights at all.
    if (!menuUser.isActive() || menuUser.fieldIndex(QStringLiteral("NAMA_COMPONENT")) < 0)
        return rights;
    for (int row = 0; row < menuUser.rowCount(); ++row) {
        // Linear scan in which the first matching row wins.
        if (menuUser.value(row, QStringLiteral("NAMA_COMPONENT")).toString() != rightsKey)
            continue;
        rights.browse = grants(column(menuUser, row, QStringLiteral("HAK_BROWSE")));
        rights.input = grants(column(menuUser, row, QStringLiteral("HAK_INPUT")));
        rights.design = grants(column(menuUser, row, QStringLiteral("HAK_DESIGN")));
        rights.exportData = grants(column(menuUser, row, QStringLiteral("HAK_EXPORT")));
        break;
    }
    return rights;
}

QString noBrowseRightMessage(const QString& caption) {
    return QStringLiteral("Maaf, Anda tidak berhak membuka menu %1 !").arg(caption);
}

QString indentedCaption(const QString& caption, int level) {
    // Level 2 gives 6 blanks, level 7 (21) is clamped to 20, and a negative level gives 0.
    const int blanks = std::clamp(level * 3, 0, 20);
    return QString(blanks, QLatin1Char(' ')) + caption;
}

QString countBanner(int count) {
    return QStringLiteral("Data : ") + format::formatNumber(count, QStringLiteral("#,#")) +
           QStringLiteral(" Records");
}

QString positionBanner(int position, int count) {
    return QStringLiteral("Record ke ") + QString::number(position) + QStringLiteral(" dari ") +
           format::formatNumber(count, QStringLiteral("#,#")) + QStringLiteral(" Records");
}

QString orderRefusal(const QString& column) {
    return QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") + column + QStringLiteral(" !");
}

db::SqlFragment orderClauseFor(const db::Dataset& list, const QString& column,
                               const QString& prefix) {
    const int f = list.fieldIndex(column);
    // Unknown columns, and fields that are not plain data such as lookups, are refused.
    if (f < 0 || list.fields().at(static_cast<size_t>(f)).kind != db::FieldKind::Data)
        throw db::CheckFailed(orderRefusal(column));
    return db::SqlFragment::orderBy(column, list.fieldNames(), prefix);
}

bool isRightsColumn(const QString& field) {
    static const QStringList rights = {QStringLiteral("HAK_BROWSE"), QStringLiteral("HAK_INPUT"),
                                       QStringLiteral("HAK_EXPORT"), QStringLiteral("HAK_DESIGN")};
    return rights.contains(field, Qt::CaseInsensitive);
}

std::optional<ui::CellColors> rightsRowColors(const QVariant& hakBrowse, const QString& field,
                                              const QColor& shadow) {
    // Only the exact text "0" paints the row; a null value's empty text does not.
    if (hakBrowse.toString() != QLatin1String("0"))
        return std::nullopt;
    if (isRightsColumn(field))
        return ui::CellColors{QColor(Qt::red), QColor()};
    return ui::CellColors{shadow, QColor()};
}

QString masterSaveFailedMessage() {
    return QStringLiteral("Maaf, ada masalah di pengisian MASTER !");
}

void saveMasterOrExplain(db::Dataset& master) {
    const auto state = master.state();
    // Outside Edit and Insert there is nothing to post, and the call does nothing.
    if (state != db::DatasetState::Edit && state != db::DatasetState::Insert)
        return;
    try {
        master.post();
    } catch (const db::Aborted&) {
        // Aborted passes through unwrapped, so a cancelled save is not shown as a failure.
        throw;
    } catch (const std::exception& e) {
        // The user learns why the master was refused as well as what it stops.
        throw db::CheckFailed(QString::fromUtf8(e.what()) + QLatin1Char('\n') +
                              masterSaveFailedMessage());
    }
}

}  // namespace core
