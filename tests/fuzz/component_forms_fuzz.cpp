// Fuzzes reading stored component texts into live widgets and writing them
// back: whatever the text, reading either raises the notation's error or
// builds a form (placeholders, skipped values and notes included) that
// writes back and reads again, never crashing.
#include <QApplication>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/files/component_text.h"
#include "common/ui/components/component_factory.h"

namespace {

const char* const kSeed = R"(object f: TForm
  ClientWidth = 100
  Font.Height = -11
  object p: TPanel
    Align = alClient
    Caption = 'x'
    object b: TButton
      Anchors = [akRight]
      OnClick = PostChanges
    end
  end
end
)";

}  // namespace

// Font look-ups of new family names fill fontconfig's lasting caches.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    // Fonts, styles and the class tables are made once, here.
    QWidget root;
    kx::LoadComponentText(&root, kSeed);
    kx::SaveComponentText(&root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kx::TComponentText parsed;
    try {
        parsed = kx::ParseComponentText(text);
    } catch (const kx::EComponentTextError&) {
        return 0;
    }
    // The notation's own round trip settles after one writing.
    const std::string written = kx::WriteComponentText(parsed);
    try {
        if (kx::WriteComponentText(kx::ParseComponentText(written)) != written) std::abort();
    } catch (const kx::EComponentTextError&) {
        std::abort();
    }
    QWidget root;
    kx::LoadComponentText(&root, parsed);
    const std::string saved = kx::SaveComponentText(&root);
    // What was written reads again.
    QWidget again;
    try {
        kx::LoadComponentText(&again, saved);
    } catch (const kx::EComponentTextError&) {
        std::abort();
    }
    return 0;
}
