#pragma once
// The start of beamget: settings file, command line, the settings dialog,
// then one reading or the online mode.
#include <string>

#include "terminal/beamget/beamget_settings.h"

namespace kx::beamget {

// Whether RunReader shows the settings dialog.
bool ShowsSettingsDialog(const TBeamgetSettings& s, bool commandLineGiven);
// Starts the after-reading program, without waiting, when one is set.
void StartAfterReading(const TBeamgetSettings& s);
// The exit code: 2 for a command line over its limit, 1 after the work.
int BeamgetMain(int argc, char** argv);

}  // namespace kx::beamget
