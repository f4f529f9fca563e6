#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

// Column values of one document line for transferenv::postDocument.
inline QVariantMap line(std::initializer_list<std::pair<const char*, QVariant>> values) {
    QVariantMap m;
    for (const auto& [k, v] : values) {
        m.insert(QString::fromLatin1(k), v);
    }
    return m;
}
