#include "platform/rtl/lazylib.h"

#include <gtest/gtest.h>

#include <string>

// A library is loaded on the first function asked for; what cannot be had
// gives null and a reason that names it.
TEST(LazyLibrary, BindsOnFirstUseAndNamesWhatIsMissing) {
  TLazyLibrary missing("libvexa-no-such-library.so.0");
  int (*absFn)(int) = nullptr;
  EXPECT_FALSE(missing.Bind(absFn, "abs"));
  EXPECT_EQ(absFn, nullptr);
  EXPECT_NE(missing.Error().find("libvexa-no-such-library.so.0"), std::string::npos) << missing.Error();

  TLazyLibrary libm("libm.so.6");
  double (*cosFn)(double) = nullptr;
  ASSERT_TRUE(libm.Bind(cosFn, "cos"));
  EXPECT_EQ(cosFn(0.0), 1.0);
  EXPECT_EQ(libm.Error(), "");
  void (*none)() = nullptr;
  EXPECT_FALSE(libm.Bind(none, "vexa_no_such_function"));
  EXPECT_NE(libm.Error().find("vexa_no_such_function"), std::string::npos) << libm.Error();
}
