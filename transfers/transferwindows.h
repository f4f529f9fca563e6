#pragma once

namespace core {
class Dispatcher;
}

namespace transfers {

// Registers the openers of the handover, correction and toll-processing windows.
void registerOpeners(core::Dispatcher& dispatcher);

}  // namespace transfers
