#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace mastertest {

// The message an action failed with; empty when it succeeded.
inline QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace mastertest
