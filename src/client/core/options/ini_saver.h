#pragma once
// Saving a per-user INI file that another instance or a virus scanner may
// hold for a moment: a background thread makes a few tries with a pause
// between them while its caller waits. Each try writes a temporary file and
// renames it, so a failed save leaves the previous file whole.
#include <future>
#include <string>

namespace kx {

class TIniDocument;

class TThrSaveINI {
public:
    // retries 1..255, pauseMs above 15; the thread starts at once and only
    // reads doc, which the caller must not change until WaitFor returns.
    TThrSaveINI(const TIniDocument& doc, std::string fileName, int retries = 10, int pauseMs = 100);
    ~TThrSaveINI();
    // True once the file is written; false (and logged) when every try failed.
    bool WaitFor();

private:
    std::future<bool> done_;
};

// Starts a save with the usual 10 tries 100 ms apart and waits for it.
bool SaveIniInBackground(const TIniDocument& doc, const std::string& fileName);

}  // namespace kx
