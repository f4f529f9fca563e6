/*
 * Builds both error types, storing each message as UTF-8 so that message() reads it back
 * unchanged.
 */
#include "db/error.h"

namespace db {

DbError::DbError(const QString& message, const QString& sqlState)
    : std::runtime_error(message.toStdString()), sqlState_(sqlState) {}

CheckFailed::CheckFailed(const QString& message) : std::runtime_error(message.toStdString()) {}

}  // namespace db
