#include "frontend/installed_products.h"

#include <string>

#include "core/registry_helpers.h"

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

void RecordProductInstalled(std::string_view product) {
  core::SetRegistryString(ProductKey(product), "Version", Variant(std::string("1.0")));
}

}  // namespace brevora::frontend
