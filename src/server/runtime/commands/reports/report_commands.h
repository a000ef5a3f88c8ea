#pragma once
// Worker commands that run report templates on the server: a given or
// stored report, and the preview report of an object.
namespace kx {

class TWorkerCommandTable;

void AddReportCommands(TWorkerCommandTable& table);

}  // namespace kx
