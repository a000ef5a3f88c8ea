#pragma once
// Worker commands of object forms: an object's user form filled with its
// data, and the forms of a class.
namespace kx {

class TWorkerCommandTable;

void AddFormCommands(TWorkerCommandTable& table);

}  // namespace kx
