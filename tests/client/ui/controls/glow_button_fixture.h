/*
 * Gives each glow button test a shown window of 400 by 200 pixels, adds shown buttons as its
 * children, and clicks them 20 pixels in from the corner unless told otherwise.
 */
#pragma once
// A shown host window for glow buttons under test.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "client/ui/controls/glow_button.h"

namespace kx {

struct GlowButtonFixture : ::testing::Test {
    GlowButtonFixture() {
        host.resize(400, 200);
        host.show();
    }
    TX2_GlowButton* Add(int x) {
        auto* button = new TX2_GlowButton(&host);
        button->move(x, 0);
        button->show();
        return button;
    }
    static void ClickAt(TX2_GlowButton* button, QPoint at = {20, 20}) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    }
    QWidget host;
};

}  // namespace kx
