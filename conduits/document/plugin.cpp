// The product the plug-in libscriv.so carries.
#include "conduits/framework/plugin.h"
#include "conduits/document/scriv_product.h"

const brevora::conduit::Product& brevora::conduit::PluginProduct() {
  return scriv::ScrivaneProduct();
}
