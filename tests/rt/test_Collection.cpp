/*
 * Checks rt::Collection. Items keep their order, positions count from 1 and keys match without
 * regard to case. Failures set the run-time error number and change nothing. A collection held in
 * a Variant is shared rather than copied.
 */
#include <gtest/gtest.h>

#include "rt/Collection.h"
#include "rt/Error.h"

TEST(Collection, KeepsOrderAndFindsKeysWithoutRegardToCase) {
  rt::Collection c;
  ASSERT_TRUE(c.Add(L"a", L"Ключ"));
  ASSERT_TRUE(c.Add(L"c"));
  // Adding before position 2 puts "b" ahead of "c", giving a, b, c. Then "d" goes after position
  // 3, at the end.
  ASSERT_TRUE(c.Add(L"b", L"second", /*before=*/2));
  ASSERT_TRUE(c.Add(L"d", std::nullopt, 0, /*after=*/3));
  ASSERT_EQ(c.Count(), 4);
  std::wstring order;
  for (const rt::Variant& v : c) order += v.As<std::wstring>();
  EXPECT_EQ(order, L"abcd");
  ASSERT_NE(c.Item(L"КЛЮЧ"), nullptr);
  EXPECT_EQ(c.Item(L"ключ")->As<std::wstring>(), L"a");
  EXPECT_EQ(c.Item(L"SECOND")->As<std::wstring>(), L"b");

  // Removing shifts the positions and keeps the keys right.
  ASSERT_TRUE(c.Remove(1));
  EXPECT_EQ(c.Item(1)->As<std::wstring>(), L"b");
  EXPECT_EQ(c.Item(L"second")->As<std::wstring>(), L"b");
  ASSERT_TRUE(c.Remove(L"Second"));
  EXPECT_EQ(c.Count(), 2);
  EXPECT_FALSE(c.HasKey(L"second"));
}

TEST(Collection, RefusesWithTheRunTimesErrorsAndStaysAsItWas) {
  rt::Collection c;
  ASSERT_TRUE(c.Add(1.5, L"k"));
  rt::ClearError();
  // The numbers are 457 for a key that differs only in case, 5 for a position past the end, 9 for
  // position 0, and 5 for an unknown key.
  EXPECT_FALSE(c.Add(2.5, L"K"));
  EXPECT_EQ(rt::ErrorState().Number, 457);
  EXPECT_FALSE(c.Add(2.5, std::nullopt, 5));
  EXPECT_EQ(rt::ErrorState().Number, 5);
  EXPECT_EQ(c.Item(0), nullptr);
  EXPECT_EQ(rt::ErrorState().Number, 9);
  EXPECT_EQ(c.Item(L"missing"), nullptr);
  EXPECT_EQ(rt::ErrorState().Number, 5);
  EXPECT_FALSE(c.Remove(2));
  EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, IsSharedByReferenceThroughVariants) {
  rt::CollectionRef c = rt::NewCollection();
  rt::Variant held{rt::ObjectRef(c)};
  c->Add(L"x");
  ASSERT_NE(rt::AsCollection(held), nullptr);
  EXPECT_EQ(rt::AsCollection(held)->Count(), 1);
  EXPECT_EQ(rt::AsCollection(rt::Variant(1.0)), nullptr);
}
