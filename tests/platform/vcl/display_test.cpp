#include <gtest/gtest.h>
TEST(Display, Placeholder) {}
