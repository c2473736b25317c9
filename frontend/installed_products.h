#pragma once
// The suite's products as installed on this desktop: a product ("Tabulyn",
// "Scrivane", "Slidora") is installed when its key "Software\Orvanex\<product>"
// holds a "Version" string that is not empty; a value of another type (a
// double word, say) reads as an empty string. The window offers the file
// modes of the products installed.
#include <string_view>

namespace brevora::frontend {

// Whether `product` is installed; false also when the registry can't be read.
bool ProductInstalled(std::string_view product);

// Records `product` as installed (version "1.0") where its key or its
// "Version" is missing, in one locked step of the registry; a "Version" that
// is there stays as it is, whatever it holds (an empty one, or one that is no
// string, leaves the product not installed). Errors raise.
void RecordProductWhereMissing(std::string_view product);

}  // namespace brevora::frontend
