#pragma once
// The object, class and property pickers of the scripts' host functions on
// a connection: each opens at its Sender (argument 0), and on OK hands the
// chosen record back through the call's variables; a cancel, or no
// connection, changes nothing and answers false.
#include "common/script/script_nodes.h"

namespace kx {

struct TConnectionRec;

// SelectAnObject(Sender, InitDB, InitID, Title, var GuidDB, GuidID, ObjectName,
// ClassesName); with places the default and filter places follow.
void ScriptSelectAnObject(TScriptCall& c, TConnectionRec* connection, bool places);
// SelectAnClass(Sender, InitDB, InitID, Title, var GuidDB, GuidID, ClassesName).
void ScriptSelectAnClass(TScriptCall& c, TConnectionRec* connection);
// SelectAnProperty(Sender, InitDB, InitID, Title, var GuidDB, GuidID, PropertyName);
// ofClass: limited to the class of arguments 7 and 8.
void ScriptSelectAnProperty(TScriptCall& c, TConnectionRec* connection, bool ofClass);

}  // namespace kx
