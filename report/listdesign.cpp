/*
 * Keeps a window's default columns and an editable copy of them, saved as a compact JSON array of
 * field, title, width and visibility. load rebuilds the copy from such a string, matching fields
 * against the defaults case-insensitively. Each setter checks the index before changing anything
 * and returns a message instead of throwing.
 */
#include "report/listdesign.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace report {

namespace {

const QString kBadColumn = QStringLiteral("Kolom tidak ada !");

}  // namespace

ListDesign::ListDesign(QList<ListColumn> defaults)
    : defaults_(std::move(defaults)), columns_(defaults_) {}

void ListDesign::reset() {
    columns_ = defaults_;
}

QString ListDesign::save() const {
    QJsonArray arr;
    for (const ListColumn& c : columns_) {
        QJsonObject o;
        o.insert(QStringLiteral("field"), c.field);
        o.insert(QStringLiteral("title"), c.title);
        o.insert(QStringLiteral("width"), c.widthMm);
        o.insert(QStringLiteral("visible"), c.visible);
        arr.append(o);
    }
    return QString::fromUtf8(QJsonDocument(arr).toJson(QJsonDocument::Compact));
}

// Builds into a local list and assigns it only at the end, so a failure midway never leaves a
// half-loaded layout.
bool ListDesign::load(const QString& saved) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(saved.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray()) {
        reset();
        return false;
    }
    QList<ListColumn> out;
    QSet<QString> taken;
    for (const auto& v : doc.array()) {
        if (!v.isObject()) {
            reset();
            return false;
        }
        const QJsonObject o = v.toObject();
        const QString field = o.value(QStringLiteral("field")).toString().toUpper();
        // The first entry for a field wins; later duplicates, and fields that no default has, are
        // skipped.
        if (taken.contains(field))
            continue;
        for (const ListColumn& d : defaults_) {
            if (d.field.toUpper() != field)
                continue;
            ListColumn c = d;
            const QString title = o.value(QStringLiteral("title")).toString();
            if (!title.isEmpty())
                c.title = title;
            // A missing, unreadable or out-of-range width keeps the default; a missing visible
            // flag means visible.
            const double w = o.value(QStringLiteral("width")).toDouble(-1);
            if (w >= kMinWidthMm && w <= kMaxWidthMm)
                c.widthMm = w;
            c.visible = o.value(QStringLiteral("visible")).toBool(true);
            out.append(c);
            taken.insert(field);
            break;
        }
    }
    // Defaults absent from the string follow in their default order.
    for (const ListColumn& d : defaults_)
        if (!taken.contains(d.field.toUpper()))
            out.append(d);
    columns_ = out;
    return true;
}

QString ListDesign::setVisible(int index, bool visible) {
    if (index < 0 || index >= count())
        return kBadColumn;
    columns_[index].visible = visible;
    return {};
}

QString ListDesign::setTitle(int index, const QString& title) {
    if (index < 0 || index >= count())
        return kBadColumn;
    columns_[index].title = title;
    return {};
}

QString ListDesign::setWidth(int index, double widthMm) {
    if (index < 0 || index >= count())
        return kBadColumn;
    // The negated range test rejects NaN as well.
    if (!(widthMm >= kMinWidthMm && widthMm <= kMaxWidthMm))
        return QStringLiteral("Lebar kolom harus antara %1 dan %2 mm !")
            .arg(kMinWidthMm)
            .arg(kMaxWidthMm);
    columns_[index].widthMm = widthMm;
    return {};
}

QString ListDesign::move(int index, int delta) {
    // delta is relative, and both the column and its target must exist, so moving the first column
    // by -1 fails.
    const int to = index + delta;
    if (index < 0 || index >= count() || to < 0 || to >= count())
        return kBadColumn;
    columns_.move(index, to);
    return {};
}

}  // namespace report
