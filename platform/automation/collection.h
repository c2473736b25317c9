#pragma once
// Collection<T>: Visual Basic's keyed collection. Items keep the order they were
// added in (or the place given by before/after); each may have a key, unique
// without regard to case. Item and Remove take a 1-based position or a key.
// Errors: 457 duplicate key, 5 unknown key (or a bad before/after place), 9 a
// position outside 1..Count, 13 a Variant that is neither number nor string.
// Position and key lookups are O(1); Add at the end is O(1); Remove and Add
// with before/after are O(n). Adding or removing while iterating invalidates
// the iteration. An item stays where it is in memory until it is removed (a
// reference to it outlives other items' adding and removing); the items lie in
// blocks the collection allocates a few at a time (SlotPool). The keys of items
// added by AddWithNewKey are indexed when a key is next looked up (the first
// lookup after a reader filled the collection pays for the index, a caller
// that never looks one up pays nothing); so even the const lookups change the
// collection, which like every object here belongs to one thread.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/automation/convert.h"
#include "platform/automation/slot_pool.h"
#include "platform/automation/variant.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/text/case.h"

namespace brevora {

template <class T>
class Collection {
  struct Node {
    T item;
    std::string key;  // folded once indexed; empty when the item has none
  };
  using Nodes = std::vector<Node*>;  // in order; each made by pool_

 public:
  template <class It, class V>
  class Iter {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = V&;
    Iter() = default;
    explicit Iter(It it) : it_(it) {}
    V& operator*() const { return (*it_)->item; }
    V* operator->() const { return &(*it_)->item; }
    Iter& operator++() {
      ++it_;
      return *this;
    }
    Iter operator++(int) {
      Iter old = *this;
      ++it_;
      return old;
    }
    bool operator==(const Iter& other) const { return it_ == other.it_; }

   private:
    It it_{};
  };
  using iterator = Iter<typename Nodes::iterator, T>;
  using const_iterator = Iter<typename Nodes::const_iterator, const T>;

  Collection() = default;
  Collection(const Collection&) = delete;
  Collection& operator=(const Collection&) = delete;
  Collection(Collection&& other) noexcept
      : pool_(std::move(other.pool_)),
        nodes_(std::move(other.nodes_)),
        keys_(std::move(other.keys_)),
        indexed_(std::exchange(other.indexed_, 0)) {}
  // The items held before go after the new ones are in place.
  Collection& operator=(Collection&& other) noexcept {
    Collection old(std::move(*this));
    pool_ = std::move(other.pool_);
    nodes_ = std::exchange(other.nodes_, {});
    keys_ = std::exchange(other.keys_, {});
    indexed_ = std::exchange(other.indexed_, 0);
    return *this;
  }
  ~Collection() {
    for (Node* node : nodes_) pool_.Destroy(node);
  }

  // Adds `item` under `key` ("" for none) at the end.
  T& Add(T item, std::string_view key = {}) { return Insert(nodes_.size(), std::move(item), key); }
  // The same before or after the item named by a position or key (Empty or
  // Missing: not given; both given: 5).
  T& Add(T item, std::string_view key, const Variant& before, const Variant& after = {}) {
    const bool hasBefore = Given(before), hasAfter = Given(after);
    if (hasBefore && hasAfter) RaiseRuntimeError(kInvalidProcedureCall);
    size_t at = nodes_.size();
    if (hasBefore) at = PlaceOf(before);
    if (hasAfter) at = PlaceOf(after) + 1;
    return Insert(at, std::move(item), key);
  }

  // Adds `item` at the end under `key`, which the caller knows no item holds (a
  // reader whose keys are new by construction): it is not looked up now, only
  // folded and indexed with the next lookup. Were it held after all, the item
  // added later would hold no key from then on.
  T& AddWithNewKey(T item, std::string_view key) {
    Node* node = pool_.Make(std::move(item), std::string(key));
    try {
      nodes_.push_back(node);
    } catch (...) {
      pool_.Destroy(node);
      throw;
    }
    return node->item;
  }

  // Makes room for `count` items in all, so that adding up to that many at the
  // end allocates nothing but what the items themselves need.
  void Reserve(size_t count) {
    pool_.Reserve(count - std::min(count, nodes_.size()));
    nodes_.reserve(count);
  }

  int32_t Count() const { return static_cast<int32_t>(nodes_.size()); }

  T& Item(int32_t index) { return nodes_[IndexOf(index)]->item; }
  T& Item(std::string_view key) { return NodeOf(key).item; }
  T& Item(const char* key) { return Item(std::string_view(key)); }
  T& Item(const std::string& key) { return Item(std::string_view(key)); }
  // A String is a key; anything else is converted to a position (CLng).
  T& Item(const Variant& indexOrKey) {
    if (indexOrKey.type() == VarType::String) return Item(std::string_view(indexOrKey.AsString()));
    return Item(CLng(indexOrKey));
  }
  const T& Item(int32_t index) const { return const_cast<Collection*>(this)->Item(index); }
  const T& Item(std::string_view key) const { return const_cast<Collection*>(this)->Item(key); }

  // The item under `key`, or null; raises only when memory runs out (the
  // first lookup after AddWithNewKey indexes the keys added since).
  T* Find(std::string_view key) {
    IndexAll();
    auto it = keys_.find(text::LCase(key));
    return it == keys_.end() ? nullptr : &it->second->item;
  }

  // True when an item is stored under `key` (any case).
  bool Contains(std::string_view key) const {
    IndexAll();
    return keys_.count(text::LCase(key)) != 0;
  }

  void Remove(int32_t index) { RemoveAt(IndexOf(index)); }
  void Remove(std::string_view key) {
    Node& node = NodeOf(key);
    for (size_t i = 0; i < nodes_.size(); ++i) {
      if (nodes_[i] == &node) return RemoveAt(i);
    }
  }
  void Remove(const char* key) { Remove(std::string_view(key)); }
  void Remove(const std::string& key) { Remove(std::string_view(key)); }
  void Remove(const Variant& indexOrKey) {
    if (indexOrKey.type() == VarType::String)
      return Remove(std::string_view(indexOrKey.AsString()));
    Remove(CLng(indexOrKey));
  }

  iterator begin() { return iterator(nodes_.begin()); }
  iterator end() { return iterator(nodes_.end()); }
  const_iterator begin() const { return const_iterator(nodes_.begin()); }
  const_iterator end() const { return const_iterator(nodes_.end()); }

 private:
  static bool Given(const Variant& v) { return !v.IsEmpty() && !v.IsMissing(); }

  // 0-based slot of a 1-based position; 9 when outside 1..Count.
  size_t IndexOf(int32_t index) const {
    if (index < 1 || index > Count()) RaiseRuntimeError(kSubscriptOutOfRange);
    return static_cast<size_t>(index - 1);
  }

  Node& NodeOf(std::string_view key) {
    IndexAll();
    auto it = keys_.find(text::LCase(key));
    if (it == keys_.end()) RaiseRuntimeError(kInvalidProcedureCall);
    return *it->second;
  }

  // 0-based slot of the item a before/after argument names; 5 when it names none.
  size_t PlaceOf(const Variant& where) {
    if (where.type() == VarType::String) {
      Node& node = NodeOf(where.AsString());
      for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i] == &node) return i;
      }
    }
    const int32_t index = CLng(where);
    if (index < 1 || index > Count()) RaiseRuntimeError(kInvalidProcedureCall);
    return static_cast<size_t>(index - 1);
  }

  void RemoveAt(size_t i) {
    // Take the item out first: its destructor may run code that looks at this collection.
    Node* node = nodes_[i];
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < indexed_) {
      --indexed_;
      if (!node->key.empty()) keys_.erase(node->key);
    }
    pool_.Destroy(node);
  }

  // Folds and indexes the keys of the items AddWithNewKey added since the last
  // lookup.
  void IndexAll() const {
    if (indexed_ == nodes_.size()) return;
    keys_.reserve(nodes_.size());
    for (; indexed_ < nodes_.size(); ++indexed_) {
      Node* node = nodes_[indexed_];
      if (node->key.empty()) continue;
      node->key = text::LCase(node->key);
      if (!keys_.try_emplace(node->key, node).second) node->key.clear();
    }
  }

  // Inserts at the 0-based slot `at`; nothing changes when it raises.
  T& Insert(size_t at, T item, std::string_view key) {
    IndexAll();
    std::string folded = text::LCase(key);
    Node* node = pool_.Make(std::move(item), std::move(folded));
    // The key is looked up once: its entry is made, or the one there refuses it.
    bool keyed = false;
    try {
      if (!node->key.empty()) {
        if (!keys_.try_emplace(node->key, node).second) RaiseRuntimeError(kKeyAlreadyAssociated);
        keyed = true;
      }
      nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(at), node);
    } catch (...) {
      if (keyed) keys_.erase(node->key);
      pool_.Destroy(node);
      throw;
    }
    ++indexed_;
    return node->item;
  }

  SlotPool<Node> pool_;
  Nodes nodes_;
  // The keys of the first `indexed_` nodes (the others were added by
  // AddWithNewKey since the last lookup), as views of the nodes' own.
  mutable std::unordered_map<std::string_view, Node*> keys_;
  mutable size_t indexed_ = 0;
};

}  // namespace brevora
