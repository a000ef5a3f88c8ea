#pragma once
// The scheduler's status text for the worker threads (getServerLog): the
// daemon names its scheduler while it runs; a worker asks without holding
// the scheduler, which may end at any time.
#include <functional>
#include <string>

namespace kx {

// source: returns the status text; empty: no scheduler runs.
void SetSchedulerStatusSource(std::function<std::string()> source);
// The current text, empty when no scheduler runs.
std::string SchedulerStatusText();

}  // namespace kx
