/*
 * Builds and reads the application-info block that DocumentAppInfo holds as a fixed byte array in
 * big-endian order. Parse copies a current-size block whole. For an older size listed in
 * kOldBlocks, it copies the leading version and names, moves each remaining field from that
 * layout's offsets through the setters, and marks the result modified. The typed getters and
 * setters all go through Word, Text and their setters, which use the offsets of the current
 * layout.
 */
#include "formats/document/document_app_info.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes/big_endian.h"

namespace brevora::formats::document {

DocumentAppInfo DocumentAppInfo::Defaults() {
  DocumentAppInfo info;
  info.SetVersion(kDocumentVersion);
  return info;
}

std::optional<DocumentAppInfo> DocumentAppInfo::Parse(std::span<const uint8_t> block) {
  DocumentAppInfo info;
  if (block.size() == kBlockSize) {
    std::copy(block.begin(), block.end(), info.bytes_.begin());
    return info;
  }
  // Old layouts are told apart only by size, and the first entry whose size matches is used. Bytes
  // not copied stay zero from the default-initialized array, so reserved areas of an old block are
  // not carried over.
  for (const OldBlock& old : kOldBlocks) {
    if (block.size() != old.size) continue;
    const uint8_t* p = block.data();
    // The version and both names stand where they stand in the current block.
    std::copy(p, p + kSecondNameOffset + kNameSize, info.bytes_.begin());
    info.SetWordA(bytes::LoadBigEndian16(p + old.wordA));
    info.SetWordB(bytes::LoadBigEndian16(p + old.wordB));
    info.SetServerSync(p[old.serverSync]);
    std::copy(p + old.linkPath, p + old.linkPath + kLinkPathSize,
              info.bytes_.begin() + kLinkPathOffset);
    info.SetLinkMethod(bytes::LoadBigEndian16(p + old.linkMethod));
    info.SetLinkOption(bytes::LoadBigEndian16(p + old.linkOption));
    info.SetLinkDate(bytes::LoadBigEndian32(p + old.linkDate));
    // The converted bytes differ from what the handheld holds, and the flag records that.
    info.SetModified(true);
    return info;
  }
  return std::nullopt;
}

uint32_t DocumentAppInfo::linkDate() const {
  return bytes::LoadBigEndian32(bytes_.data() + kLinkDateOffset);
}
void DocumentAppInfo::SetLinkDate(uint32_t v) {
  bytes::StoreBigEndian32(bytes_.data() + kLinkDateOffset, v);
}

uint16_t DocumentAppInfo::Word(std::size_t offset) const {
  return bytes::LoadBigEndian16(bytes_.data() + offset);
}
void DocumentAppInfo::SetWord(std::size_t offset, uint16_t v) {
  bytes::StoreBigEndian16(bytes_.data() + offset, v);
}

std::string DocumentAppInfo::Text(std::size_t offset, std::size_t size) const {
  const char* p = reinterpret_cast<const char*>(bytes_.data() + offset);
  // strnlen stops at size - 1, so a field with no NUL still yields at most size - 1 bytes.
  return std::string(p, strnlen(p, size - 1));
}

void DocumentAppInfo::SetText(std::size_t offset, std::size_t size, std::string_view text) {
  // find gives npos when there is no NUL, so min picks size - 1: the text is cut at an embedded
  // NUL or at size - 1 bytes, whichever comes first.
  text = text.substr(0, std::min(text.find('\0'), size - 1));
  uint8_t* p = bytes_.data() + offset;
  // The whole field is zeroed first, so nothing of a longer earlier value survives and the field's
  // last byte is always NUL.
  std::fill(p, p + size, 0);
  std::copy(text.begin(), text.end(), p);
}

}  // namespace brevora::formats::document
