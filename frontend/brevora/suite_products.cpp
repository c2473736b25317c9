/*
 * Records the three suite products in order through RecordProductWhereMissing; the first raised
 * error stops the loop, leaving later products unrecorded, and comes back as its description in
 * UTF-8.
 */
#include "frontend/brevora/suite_products.h"

#include "frontend/installed_products.h"
#include "platform/error/error.h"
#include "platform/text/codepage.h"

namespace brevora::frontend::program {
namespace {

constexpr const char* kSuiteProducts[] = {"Tabulyn", "Scrivane", "Slidora"};

}  // namespace

std::string RecordSuiteProducts() {
  try {
    for (const char* product : kSuiteProducts) RecordProductWhereMissing(product);
  } catch (...) {
    return text::CpToUtf8(CurrentError().description());
  }
  return {};
}

}  // namespace brevora::frontend::program
