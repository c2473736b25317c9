/*
 * Gives the block collection its automation members and builds blocks into it; every member
 * forwards to the keyed collection items_, whose errors pass through unchanged.
 */
#include "document/document_block_collection.h"

#include "platform/automation/convert.h"

namespace brevora::doc {

const MemberTable<DocumentBlockCollection>& DocumentBlockCollection::Members() {
  using M = CallKind;
  using C = DocumentBlockCollection;
  static const MemberTable<DocumentBlockCollection> table{
      {"Add", M::Method,
       [](C& c, Args a) {
         // A missing second argument adds the block without a collection key.
         const std::string collectionKey = a[1].IsMissing() ? std::string() : CStr(a[1]);
         return Variant(Ref<DocumentBlock>(&c.Add(CStr(a[0]), collectionKey)));
       },
       1, 2},
      {"Item", M::Get, [](C& c, Args a) { return Variant(Ref<DocumentBlock>(&c.Item(a[0]))); }, 1},
      {"", M::Get, [](C& c, Args a) { return Variant(Ref<DocumentBlock>(&c.Item(a[0]))); }, 1},
      {"BlockFactor", M::Get, [](C&, Args) { return Variant(BlockFactor()); }},
      {"Count", M::Get, [](C& c, Args) { return Variant(c.Count()); }},
      {"Remove", M::Method, [](C& c, Args a) { c.Remove(a[0]); }, 1},
      {"NewEnum", M::Get, [](C& c, Args) {
         // NewEnum returns a list of the blocks as they are at the call, not a live view.
         std::vector<Variant> items;
         for (const Ref<DocumentBlock>& block : c) items.emplace_back(block);
         return Variant(std::move(items));
       }}};
  return table;
}

DocumentBlockCollection::~DocumentBlockCollection() = default;

DocumentBlock& DocumentBlockCollection::Add(std::string_view key, std::string_view collectionKey) {
  Ref<DocumentBlock> block = MakeRef<DocumentBlock>();
  block->SetKey(key);
  // The returned reference is to the block now held by items_.
  return *items_.Add(std::move(block), collectionKey);
}

std::vector<std::string_view> DocumentBlockCollection::Texts() const {
  std::vector<std::string_view> texts;
  // Reserves Count entries so the loop fills the vector without reallocating.
  texts.reserve(static_cast<size_t>(Count()));
  for (const Ref<DocumentBlock>& block : items_) texts.emplace_back(block->Text());
  return texts;
}

}  // namespace brevora::doc
