#pragma once
// Calls into plug-in code are guarded: whatever a plug-in throws stops at the
// host's side and is turned into a failure with the exception's class and
// message.
#include <exception>
#include <string>
#include <typeinfo>

#include "common/logging/class_name.h"

namespace kx {

struct TPlugInFailure {
    std::string ClassName;
    std::string Message;
};

// Runs call; true when it returned normally, else false with failure set.
template <class F>
bool GuardPlugInCall(F&& call, TPlugInFailure& failure) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        failure = {ClassNameOf(typeid(e)), e.what()};
    } catch (...) {
        failure = {"unknown", "a plug-in raised something that is no exception"};
    }
    return false;
}

}  // namespace kx
