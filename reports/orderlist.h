#pragma once

#include "db/sqlfragment.h"

#include <QString>
#include <QStringList>

namespace reports {

// "Urut menurut :": a comma-separated list of the result's own columns, each optionally
// followed by ASC or DESC. Returns the order clause (empty text: no ordering); anything else
// throws CheckFailed with a message naming the offending word, before the server is asked.
db::SqlFragment orderListClause(const QString& text, const QStringList& columns);

}  // namespace reports
