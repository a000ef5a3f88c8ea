#include <gtest/gtest.h>
TEST(PimStorePlaceholder, Builds) {}
