/*
 * Defines guarded: it runs fn and returns true when fn finishes. Aborted returns false silently,
 * while caught check, database and runtime errors are warned first.
 */
#pragma once

#include "db/error.h"

namespace documents {

template <typename Fn>
bool guarded(Prompter& prompter, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const db::Aborted&) {
        return false;
    } catch (const db::CheckFailed& e) {
        prompter.warn(e.message());
    } catch (const db::DbError& e) {
        prompter.warn(e.message());
    } catch (const std::runtime_error& e) {
        prompter.warn(QString::fromUtf8(e.what()));
    }
    return false;
}

}  // namespace documents
