#pragma once
// The font of the widget tests that measure text: a fixed-pitch font kept
// with the tests, so that measured sizes are the same on every machine.
#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace kx::test {

inline QString TestFontFile() { return QString(KX_SOURCE_DIR) + "/tests/support/fonts/DejaVuSansMono.ttf"; }

inline QFont TestFont(int pixelSize = 12) {
    static const int id = QFontDatabase::addApplicationFont(TestFontFile());
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace kx::test
