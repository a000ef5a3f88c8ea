#pragma once
// The worker's configuration and security commands: getConf and setConf on
// the configuration store, getSecurity and updateSecurity on the security
// engine.
namespace kx {

class TWorkerCommandTable;

void AddSecurityConfCommands(TWorkerCommandTable& table);

}  // namespace kx
