#pragma once
// Connects the engines to the data platform's hooks. Call once at start-up.
namespace kx {

void InstallServerEngines();

}  // namespace kx
