#pragma once
// The numbers by which the form designer knows the control classes of user
// forms (its palette, hints and SQL entries), and the classes a form being
// designed may contain.
#include <string>
#include <vector>

namespace kx {

struct TComponentClass;

// The registered class of a type code; null for a code of no class.
const TComponentClass* ControlClassOfTypeCode(int code);
// The code of exactly that class (another class made from the same widget
// gives -1); the virtual string tree gives 28, never its second code 33.
int TypeCodeOfControlClass(const TComponentClass* cls);
int TypeCodeOfControlClass(const std::string& className);

// The classes a form loaded into the design host may hold, in the order
// they are registered (the virtual string tree twice, as registered).
const std::vector<std::string>& DesignHostClassNames();

}  // namespace kx
