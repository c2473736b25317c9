/*
 * Converts the main database's category block between its bytes and CategoryBlock, with the 16-bit
 * fields big-endian and each label in a fixed slot ended by NUL. Every lookup by name goes through
 * SlotOf, a case-insensitive match against non-empty labels. FindCategory adds a missing name,
 * RemoveCategory clears one, and NameOf and IndexOf map between IDs, slots and names. None of
 * these calls changes a slot's ID, only its label.
 */
#include "conduits/framework/category_block.h"

#include <algorithm>

#include "conduits/framework/main_db_format.h"
#include "platform/text/case.h"

namespace brevora::conduit {

CategoryBlock CategoryBlock::Defaults() {
  CategoryBlock block;
  block.renamed = 6;
  block.labels[0] = "Unfiled";
  block.labels[1] = "Business";
  block.labels[2] = "Personal";
  // Each slot's ID is its own index, so in the defaults IDs and slots coincide.
  for (std::size_t i = 0; i < conduit_format::kCategoryCount; ++i)
    block.ids[i] = static_cast<uint8_t>(i);
  block.lastId = 2;
  return block;
}

std::optional<CategoryBlock> CategoryBlock::Parse(std::span<const uint8_t> bytes) {
  // Extra padding bytes after the block are accepted, up to the limit, and are not kept.
  if (bytes.size() < conduit_format::kCategoryBlockSize ||
      bytes.size() > conduit_format::kCategoryBlockSize + conduit_format::kMaxPadding) {
    return std::nullopt;
  }
  const uint8_t* p = bytes.data();
  CategoryBlock block;
  block.renamed = static_cast<uint16_t>(p[conduit_format::kRenamedOffset] << 8 |
                                        p[conduit_format::kRenamedOffset + 1]);
  for (std::size_t i = 0; i < conduit_format::kCategoryCount; ++i) {
    const uint8_t* label = p + conduit_format::kLabelsOffset + i * conduit_format::kLabelSize;
    // A label with no NUL in its first 15 bytes is cut at 15.
    const uint8_t* end = std::find(label, label + conduit_format::kMaxLabelLength, 0);
    block.labels[i].assign(label, end);
    block.ids[i] = p[conduit_format::kIdsOffset + i];
  }
  block.lastId = p[conduit_format::kLastIdOffset];
  block.padding = p[conduit_format::kPaddingOffset];
  block.reserved = static_cast<uint16_t>(p[conduit_format::kReservedOffset] << 8 |
                                         p[conduit_format::kReservedOffset + 1]);
  return block;
}

std::vector<uint8_t> CategoryBlock::Bytes() const {
  // Zero-filled, so shorter labels end with NUL; a longer label loses everything past byte 15, and
  // extra padding that Parse accepted is not written back.
  std::vector<uint8_t> bytes(conduit_format::kCategoryBlockSize, 0);
  bytes[conduit_format::kRenamedOffset] = static_cast<uint8_t>(renamed >> 8);
  bytes[conduit_format::kRenamedOffset + 1] = static_cast<uint8_t>(renamed);
  for (std::size_t i = 0; i < conduit_format::kCategoryCount; ++i) {
    const std::size_t length = std::min(labels[i].size(), conduit_format::kMaxLabelLength);
    std::copy_n(labels[i].begin(), length,
                bytes.begin() + static_cast<std::ptrdiff_t>(conduit_format::kLabelsOffset +
                                                            i * conduit_format::kLabelSize));
    bytes[conduit_format::kIdsOffset + i] = ids[i];
  }
  bytes[conduit_format::kLastIdOffset] = lastId;
  bytes[conduit_format::kPaddingOffset] = padding;
  bytes[conduit_format::kReservedOffset] = static_cast<uint8_t>(reserved >> 8);
  bytes[conduit_format::kReservedOffset + 1] = static_cast<uint8_t>(reserved);
  return bytes;
}

std::optional<std::size_t> CategoryBlock::SlotOf(std::string_view name) const {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // Empty labels are skipped, so an empty name matches nothing; the first matching slot wins.
    if (!labels[i].empty() && text::EqualsNoCase(labels[i], name)) return i;
  }
  return std::nullopt;
}

std::optional<uint8_t> CategoryBlock::FindCategory(std::string_view name) {
  if (const auto slot = SlotOf(name)) return ids[*slot];
  if (name.empty() || name.size() > conduit_format::kMaxLabelLength) return std::nullopt;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The new label takes the slot's existing ID and lastId is left alone: on the defaults,
    // "Travel" goes into slot 3 and gets ID 3.
    if (labels[i].empty()) {
      labels[i] = std::string(name);
      return ids[i];
    }
  }
  return std::nullopt;
}

bool CategoryBlock::RemoveCategory(std::string_view name) {
  const auto slot = SlotOf(name);
  if (!slot || *slot == 0) return false;
  // Only the label is cleared; the slot keeps its ID for FindCategory to reuse.
  labels[*slot].clear();
  return true;
}

std::string CategoryBlock::NameOf(uint8_t id, bool unnamedIsFirst) const {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (ids[i] == id && !labels[i].empty()) return labels[i];
  }
  // On the defaults ID 5 has no label: with unnamedIsFirst it names "Unfiled", without it
  // labels[5], which is empty; an ID of 16 or more gives "".
  if (unnamedIsFirst) return labels[0];
  return id < labels.size() ? labels[id] : std::string();
}

// A missing name and slot 0's label both give 0.
std::size_t CategoryBlock::IndexOf(std::string_view name) const { return SlotOf(name).value_or(0); }

}  // namespace brevora::conduit
