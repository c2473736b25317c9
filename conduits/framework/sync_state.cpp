/*
 * Converts SyncState to and from its sort-info bytes: five 16-bit words, each stored low byte
 * first.
 */
#include "conduits/framework/sync_state.h"

#include "conduits/framework/main_db_format.h"

namespace brevora::conduit {

std::optional<SyncState> SyncState::Parse(std::span<const uint8_t> bytes) {
  if (bytes.size() < conduit_format::kSyncStateSize ||
      bytes.size() > conduit_format::kSyncStateSize + conduit_format::kMaxPadding) {
    return std::nullopt;
  }
  // Word i is byte 2i (low) plus byte 2i+1 (high), so the bytes 01 00 give 1. Padding bytes after
  // index 9 are never read.
  auto word = [&](std::size_t i) {
    return static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  };
  return SyncState{word(0), word(1), word(2), word(3), word(4)};
}

std::vector<uint8_t> SyncState::Bytes() const {
  std::vector<uint8_t> bytes;
  // Writes the words in the order Parse reads them, so Parse(Bytes()) returns the same state. The
  // output is always exactly 10 bytes, with no padding.
  for (const uint16_t w : {syncedBefore, pendingNewDesktop, pendingMode, pendingSlow, reserved}) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  return bytes;
}

}  // namespace brevora::conduit
