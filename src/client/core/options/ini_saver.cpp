/*
 * Writes an INI document on a second thread with repeated tries and hands the outcome back through
 * a future that the caller waits on.
 */
#include "client/core/options/ini_saver.h"

#include <chrono>
#include <thread>

#include "common/files/ini_file.h"
#include "common/logging/kx_assert.h"
#include "common/logging/logger.h"

namespace kx {

namespace {

bool SaveRetrying(const TIniDocument& doc, const std::string& fileName, int tries, int pauseMs) {
    for (int attempt = 1; attempt <= tries; ++attempt) {
        try {
            doc.Save(fileName);
            return true;
        } catch (const EIniError& e) {
            // Only EIniError is retried; another exception ends the tries and comes out of WaitFor
            // through the future.
            if (attempt == tries) {
                LogMsg("INI save of " + fileName + " failed after " + std::to_string(tries) + " tries: " + e.what());
                return false;
            }
            // Pauses lie between tries only: 10 tries at 100 ms mean at most 9 pauses, about 900
            // ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
    }
    return false;
}

}  // namespace

TThrSaveINI::TThrSaveINI(const TIniDocument& doc, std::string fileName, int retries, int pauseMs) {
    KxAssert(retries >= 1 && retries <= 255, "TThrSaveINI: retries out of range");
    KxAssert(pauseMs > 15, "TThrSaveINI: pause too short");
    done_ = std::async(std::launch::async, [&doc, fileName = std::move(fileName), retries, pauseMs] {
        return SaveRetrying(doc, fileName, retries, pauseMs);
    });
}

TThrSaveINI::~TThrSaveINI() {
    // The thread still refers to doc, so this object must not go before the save has ended.
    if (done_.valid()) done_.wait();
}

bool TThrSaveINI::WaitFor() {
    // get() empties the future, so a second call returns false whatever the first one gave.
    return done_.valid() ? done_.get() : false;
}

bool SaveIniInBackground(const TIniDocument& doc, const std::string& fileName) {
    return TThrSaveINI(doc, fileName).WaitFor();
}

}  // namespace kx
