/*
 * Repeats a failing INI save until it succeeds or the tries run out.
 */
#include "client/core/ini_saver.h"

#include <chrono>
#include <thread>

#include "common/files/ini_file.h"

namespace kx {

bool SaveIniRetrying(const TIniDocument& doc, const std::string& fileName, int tries, int pauseMs) {
    for (int attempt = 1; attempt <= tries; ++attempt) {
        try {
            doc.Save(fileName);
            return true;
        } catch (const EIniError&) {
            // No pause follows the last try. Exceptions other than EIniError pass to the caller.
            if (attempt < tries) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
    }
    return false;
}

}  // namespace kx
