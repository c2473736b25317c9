#include "frontend/installed_products.h"

#include <string>

#include "core/registry_helpers.h"
#include "platform/registry/registry.h"

namespace brevora::frontend {
namespace {

std::string ProductKey(std::string_view product) {
  return "Software\\Orvanex\\" + std::string(product);
}

}  // namespace

bool ProductInstalled(std::string_view product) {
  try {
    return !core::GetRegistryString(ProductKey(product), "Version").empty();
  } catch (...) {
    return false;
  }
}

void RecordProductWhereMissing(std::string_view product) {
  const std::string key = ProductKey(product);
  // Every start asks: a value that is there is seen by a read, without the
  // hive's locked rewrite.
  if (registry::QueryValue(registry::Hive::CurrentUser, key, "Version")) return;
  registry::SetValueIfMissing(registry::Hive::CurrentUser, key, "Version",
                              registry::Value::String("1.0"));
}

}  // namespace brevora::frontend
