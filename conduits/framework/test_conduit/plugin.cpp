// The product the plug-in libtexttest_conduit.so carries.
#include "conduits/framework/plugin.h"
#include "conduits/framework/test_conduit/text_conduit.h"

const brevora::conduit::Product& brevora::conduit::PluginProduct() {
  return texttest::TextTestProduct();
}
