#pragma once
// The suite's three products as the window finds them installed
// (frontend/installed_products.h). An installer recorded them; here every
// start of the program does, so that the window's three file modes work
// whichever program of the suite ran first (a HotSync that set up the HotSync
// folder before the first window, say).
#include <string>

namespace brevora::frontend::program {

// Records each product that is not installed (no "Version", or an empty one)
// as installed, version "1.0"; one that is installed is left as it is. "" when
// all three are installed (already, or now); otherwise why not. Raises nothing.
std::string RecordSuiteProducts();

}  // namespace brevora::frontend::program
