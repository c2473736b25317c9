#pragma once
// The suite's products as installed on this desktop: a product ("Tabulyn",
// "Scrivane", "Slidora") is installed when its key "Software\Orvanex\<product>"
// holds a "Version" that is not empty. The window offers the file modes of
// the products installed.
#include <string_view>

namespace brevora::frontend {

// Whether `product` is installed; false also when the registry can't be read.
bool ProductInstalled(std::string_view product);

// Records `product` as installed (version "1.0"). Errors raise.
void RecordProductInstalled(std::string_view product);

}  // namespace brevora::frontend
