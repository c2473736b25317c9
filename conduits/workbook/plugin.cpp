// The product the plug-in libtabrel.so carries.
#include "conduits/framework/plugin.h"
#include "conduits/workbook/tabrel_product.h"

const brevora::conduit::Product& brevora::conduit::PluginProduct() {
  return tabrel::TabulynProduct();
}
