// The handler a call of a pure virtual function ends in (one made from a constructor or a
// destructor of an abstract class). The program defines its own, as the C++ runtime's does: every
// vtable of an abstract class names it, and one of the program's own is bound when the program is
// linked, where the runtime's would leave some seven thousand symbol relocations in the program's
// tables for the dynamic loader to apply, each dirtying its page, before main.

#include <cstdio>
#include <exception>

extern "C" [[noreturn]] void __cxa_pure_virtual() {
  fputs("pure virtual method called\n", stderr);
  std::terminate();
}
