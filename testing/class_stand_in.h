#pragma once
// Test support: a class of a test's own put under a ProgID for the object's
// life, in place of the class this process registered there (or of none),
// which is registered again, under both its names, when the object ends. A
// stand-in without a factory leaves no class there meanwhile.
#include <optional>
#include <string>
#include <utility>

#include "platform/automation/class_registry.h"

namespace brevora::testing {

class ClassStandIn {
 public:
  ClassStandIn(std::string progId, Factory standIn)
      : progId_(std::move(progId)), replaced_(FindRegisteredClass(progId_)) {
    if (standIn) {
      RegisterClass(progId_, "", std::move(standIn));
    } else {
      UnregisterClass(progId_);
    }
  }
  ~ClassStandIn() {
    if (replaced_) {
      RegisterClass(replaced_->progId, replaced_->clsid, replaced_->factory);
    } else {
      UnregisterClass(progId_);
    }
  }
  ClassStandIn(const ClassStandIn&) = delete;
  ClassStandIn& operator=(const ClassStandIn&) = delete;

 private:
  std::string progId_;
  std::optional<RegisteredClass> replaced_;
};

}  // namespace brevora::testing
