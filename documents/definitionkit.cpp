#include "documents/definitionkit.h"

#include "db/dataset.h"

#include <utility>

namespace documents::kit {

db::FieldDef field(const char* name, const char* label, const QString& pattern, bool readOnly,
                   int size) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), QString::fromUtf8(label), size);
    f.displayPattern = pattern;
    f.readOnly = readOnly;
    return f;
}

db::FieldDef hidden(const char* name, int size) {
    db::FieldDef f = db::FieldDef::data(QString::fromLatin1(name), {}, size);
    f.visible = false;
    return f;
}

db::FieldDef calculated(const char* name, const char* label, const QString& pattern,
                        std::function<QVariant(const db::Dataset&, int)> fn) {
    db::FieldDef f = db::FieldDef::calculated(QString::fromLatin1(name), QString::fromUtf8(label),
                                              db::ColumnType::Number, std::move(fn));
    f.displayPattern = pattern;
    f.readOnly = true;
    return f;
}

ui::GridColumn column(const char* name, const char* title, int width, bool readOnly,
                      const char* group) {
    ui::GridColumn c(QString::fromLatin1(name), QString::fromUtf8(title), width, readOnly);
    if (group) {
        c.group = QString::fromUtf8(group);
    }
    return c;
}

report::ListColumn printed(const char* name, const char* title, double width,
                           const QString& pattern, bool sum, const QString& sumPattern) {
    report::ListColumn c;
    c.field = QString::fromLatin1(name);
    c.title = QString::fromUtf8(title);
    c.widthMm = width;
    c.pattern = pattern;
    c.align = pattern.isEmpty() || pattern.startsWith(QLatin1Char('d')) ? report::Align::Left
                                                                        : report::Align::Right;
    c.sum = sum;
    c.sumPattern = sumPattern;
    return c;
}

}  // namespace documents::kit
