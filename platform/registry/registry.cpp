/*
 * Provides the registry calls on top of the hive store. Reads query the cached tree ReadHive
 * returns. Each write runs a lambda on the freshly loaded tree inside UpdateHive, and the lambda
 * reports its outcome through a captured flag. Writes that may create keys check the path's depth
 * and control characters first, and QueryValue expands the data folder variable in expandable
 * strings before answering.
 */
#include "platform/registry/registry.h"

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/registry/data_folder.h"
#include "platform/registry/hive_store.h"
#include "platform/registry/key_tree.h"
#include "platform/registry/regedit_format.h"

namespace brevora::registry {
namespace {

[[noreturn]] void RaiseInvalidArgument() {
  throw AutomationError(kInvalidProcedureCall, "Registry", "Invalid procedure call or argument");
}

bool HasControlCharacter(std::string_view name) {
  for (char c : name) {
    // The cast keeps bytes from 0x80 up, which a signed char makes negative, from counting as
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20) return true;
  }
  return false;
}

// The parts of a key path that a write may create.
std::vector<std::string> WritablePath(std::string_view key) {
  std::vector<std::string> path = SplitKeyPath(key);
  // A path that is too deep, or a part with a control character, raises the invalid-argument error
  // before the hive file is opened or locked.
  if (path.size() > kMaxKeyDepth) RaiseInvalidArgument();
  for (const auto& part : path) {
    if (HasControlCharacter(part)) RaiseInvalidArgument();
  }
  return path;
}

}  // namespace

bool KeyExists(Hive hive, std::string_view key) {
  return FindKey(*ReadHive(hive), SplitKeyPath(key)) != nullptr;
}

void CreateKey(Hive hive, std::string_view key) {
  const auto path = WritablePath(key);
  UpdateHive(hive, [&](KeyNode& root) { FindOrCreateKey(root, path); });
}

bool DeleteKey(Hive hive, std::string_view key) {
  const auto path = SplitKeyPath(key);
  if (path.empty()) RaiseInvalidArgument();  // a hive's root stays
  bool removed = false;
  UpdateHive(hive, [&](KeyNode& root) { removed = RemoveKey(root, path); });
  return removed;
}

std::optional<Value> QueryValue(Hive hive, std::string_view key, std::string_view name) {
  const auto tree = ReadHive(hive);
  const KeyNode* node = FindKey(*tree, SplitKeyPath(key));
  if (!node) return std::nullopt;
  const Value* stored = node->FindValue(name);
  if (!stored) return std::nullopt;
  Value value = *stored;
  // Only the copy is expanded; the stored tree keeps the variable, so the value follows a moved
  // data folder.
  if (value.type == ValueType::ExpandString) value.text = ExpandDataFolder(value.text);
  return value;
}

void SetValue(Hive hive, std::string_view key, std::string_view name, const Value& value) {
  const auto path = WritablePath(key);
  if (HasControlCharacter(name)) RaiseInvalidArgument();
  UpdateHive(hive, [&](KeyNode& root) { FindOrCreateKey(root, path).SetValue(name, value); });
}

bool ReplaceValue(Hive hive, std::string_view key, std::string_view name, const Value& expected,
                  const Value& value) {
  // No key is created here, so the path is not checked as a writable one. A missing key or value,
  // or a value unequal to expected, leaves the hive as it was and answers false.
  const auto path = SplitKeyPath(key);
  bool replaced = false;
  UpdateHive(hive, [&](KeyNode& root) {
    KeyNode* node = FindKey(root, path);
    const Value* stored = node ? node->FindValue(name) : nullptr;
    if (!stored || *stored != expected) return;
    node->SetValue(name, value);
    replaced = true;
  });
  return replaced;
}

bool SetValueIfMissing(Hive hive, std::string_view key, std::string_view name, const Value& value) {
  const auto path = WritablePath(key);
  if (HasControlCharacter(name)) RaiseInvalidArgument();
  bool set = false;
  UpdateHive(hive, [&](KeyNode& root) {
    KeyNode& node = FindOrCreateKey(root, path);
    // An existing value is kept even when it differs, and the call then answers false.
    if (node.FindValue(name)) return;
    node.SetValue(name, value);
    set = true;
  });
  return set;
}

bool DeleteValue(Hive hive, std::string_view key, std::string_view name) {
  const auto path = SplitKeyPath(key);
  bool removed = false;
  UpdateHive(hive, [&](KeyNode& root) {
    // A missing key answers false and is not created.
    if (KeyNode* node = FindKey(root, path)) removed = node->RemoveValue(name);
  });
  return removed;
}

std::vector<std::string> SubKeys(Hive hive, std::string_view key) {
  const auto tree = ReadHive(hive);
  std::vector<std::string> names;
  if (const KeyNode* node = FindKey(*tree, SplitKeyPath(key))) {
    // Names come in the order the key node stores its children.
    for (const auto& child : node->children) names.push_back(child.name);
  }
  return names;
}

std::vector<std::string> ValueNames(Hive hive, std::string_view key) {
  const auto tree = ReadHive(hive);
  std::vector<std::string> names;
  if (const KeyNode* node = FindKey(*tree, SplitKeyPath(key))) {
    for (const auto& entry : node->values) names.push_back(entry.first);
  }
  return names;
}

void ImportRegedit(std::string_view regeditText) {
  const auto sections = ParseRegedit(regeditText, "REGEDIT4 text");
  // Each hive that some section names is updated in its own UpdateHive, under its own lock, in
  // this order; a hive that no section names is neither locked nor written.
  for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine, Hive::Users, Hive::ClassesRoot}) {
    bool touched = false;
    for (const auto& section : sections) touched = touched || section.hive == hive;
    if (!touched) continue;
    UpdateHive(hive, [&](KeyNode& root) { ApplySections(root, hive, sections, "REGEDIT4 text"); });
  }
}

}  // namespace brevora::registry
