#include <gtest/gtest.h>

#include "lib/mdlTypesUtils.h"
#include "support/TestSupport.h"

using rt::Variant;

namespace {

bool IsRussianUser() { return ::GetUserDefaultLCID() == 0x0419; }

double D(const Variant& v) { return v.As<double>(); }

}  // namespace

TEST(Rounding, RoundsHalfAwayFromZeroAndUpTowardPlusInfinity) {
  struct Case {
    double value;
    int16_t digits;
    double halfUp, up;
  } cases[] = {
      {2.5, 0, 3, 3},         {-2.5, 0, -3, -2},      {1.005, 2, 1.01, 1.01},
      {-0.5, 0, -1, -0.0},    {1.231, 2, 1.23, 1.24}, {-1.236, 2, -1.24, -1.23},
      {0.125, 0, 0, 1},       {2.0001, 2, 2, 2.01},   {2, 2, 2, 2},
      {100.995, 2, 101, 101}, {1234.5678, 3, 1234.568, 1234.568},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " digits " << c.digits);
    EXPECT_EQ(D(mdlTypesUtils::RoundHalfUp(c.value, c.digits)), c.halfUp);
    EXPECT_EQ(D(mdlTypesUtils::RoundUp(c.value, c.digits)), c.up);
    EXPECT_EQ(D(mdlTypesUtils::RoundUp(c.value, c.digits, true)), c.halfUp);
  }
  EXPECT_TRUE(mdlTypesUtils::RoundHalfUp(Variant::Null(), 2).IsNull());
  EXPECT_TRUE(mdlTypesUtils::RoundUp(Variant::Null(), 2).IsNull());
}

TEST(Rounding, FailureShowsTheMessageAndGivesNull) {
  tavtest::MessageBoxRecorder boxes;
  EXPECT_TRUE(mdlTypesUtils::RoundHalfUp(Variant(L"abc"), 2).IsNull());
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка округления.");
  EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_OK));
}

TEST(Arrays, MinAndMaxSkipWhatIsNotNumeric) {
  rt::VariantArray values{true, 0, {Variant(L"x"), Variant(int16_t{3}), Variant(7.5),
                                   Variant::Null(), Variant(int32_t{7}), Variant(7.5f), Variant(-2.0)}};
  EXPECT_EQ(mdlTypesUtils::MaxOfArray(values), Variant(7.5));
  EXPECT_EQ(mdlTypesUtils::MinOfArray(values), Variant(-2.0));
  EXPECT_EQ(mdlTypesUtils::MaxOfArray(rt::VariantArray{true, 0, {Variant(L"x")}}), Variant(int16_t{0}));
}
