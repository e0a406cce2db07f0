// The registry stand-in over a damaged file: every key and value reads without harm.

#include <fstream>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "rtl/Exceptions.h"
#include "rtl/Registry.h"
#include "rtl/StringList.h"

namespace {

// Each descent moves the one shared registry to another key, so this key's values are read and its
// subkey names collected first.
void ReadKey(TRegistry& registry, const String& path, int depth) {
  if (depth > 8 || !registry.OpenKeyReadOnly(path)) return;
  TStringList values, keys;
  registry.GetValueNames(&values);
  registry.GetKeyNames(&keys);
  for (Integer i = 0; i < values.GetCount(); ++i) {
    const String name = values.GetStrings(i);
    registry.GetDataType(name);
    registry.ReadString(name);
    // A throw from ReadInteger also skips ReadBool for this value; the loop goes on with the next.
    try {
      registry.ReadInteger(name);
      registry.ReadBool(name);
    } catch (const Exception&) {
    }
  }
  // The root gives "\Software", the next level "\Software\Tavren", with no doubled separator.
  const String prefix = path == "\\" ? path : path + "\\";
  for (Integer i = 0; i < keys.GetCount(); ++i) ReadKey(registry, prefix + keys.GetStrings(i), depth + 1);
}

}  // namespace

TAVREN_FUZZ_TARGET(Registry) {
  // The temporary stream closes as this statement ends, flushing the input before a TRegistry is
  // made; truncation drops a longer earlier input's tail.
  std::ofstream(FuzzRegistryFile(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    TRegistry registry(KEY_READ);
    registry.SetRootKey(root);
    ReadKey(registry, "\\", 0);
    ReadKey(registry, "\\Software\\Tavren", 0);  // the program's own key, even without its parents
  }
}
