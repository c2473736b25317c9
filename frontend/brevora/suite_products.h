#pragma once
// The suite's three products as the window finds them installed
// (frontend/installed_products.h). An installer recorded them; here every
// start of the program does, where its key or value is missing, so that the
// window's three file modes work whichever program of the suite ran first (a
// HotSync that set up the HotSync folder before the first window, say). A
// "Version" that is there is the user's: one that says a product is not
// installed (empty, or not a string) stays so.
#include <string>

namespace brevora::frontend::program {

// Records each product whose key or "Version" is missing as installed,
// version "1.0"; a "Version" that is there is left as it is. "" when done;
// otherwise why the registry could not be written. Raises nothing.
std::string RecordSuiteProducts();

}  // namespace brevora::frontend::program
