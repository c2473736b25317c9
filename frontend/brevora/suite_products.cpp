#include "frontend/brevora/suite_products.h"

#include "core/registry_helpers.h"
#include "platform/error/error.h"
#include "platform/text/codepage.h"

namespace brevora::frontend::program {

std::string RecordSuiteProducts() {
  try {
    for (const char* product : kSuiteProducts) {
      const std::string key = std::string("Software\\Orvanex\\") + product;
      if (!core::GetRegistryString(key, "Version").empty()) continue;
      core::SetRegistryString(key, "Version", Variant(std::string("1.0")));
    }
  } catch (...) {
    return text::CpToUtf8(CurrentError().description());
  }
  return {};
}

}  // namespace brevora::frontend::program
