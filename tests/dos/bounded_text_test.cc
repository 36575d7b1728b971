/*
 * Checks how text is cut to a fixed maximum, and how numbers become two characters.
 */
#include "dos/bounded_text.h"

#include <gtest/gtest.h>

TEST(BoundedText, AssignmentKeepsOnlyTheFirstCharactersUpToTheMaximum) {
  BoundedText<4> text = "012345";
  EXPECT_EQ(text.view(), "0123");
  text = "";
  EXPECT_TRUE(text.empty());
  // The explicit length matters: read as a C string, this would end after the a.
  text = std::string_view("a\0b", 3);  // any bytes, NUL included
  EXPECT_EQ(text.size(), 3u);
}

TEST(TwoDigitText, PadsOneCharacterAndCutsToTwo) {
  EXPECT_EQ(TwoDigitText(0), "00");
  EXPECT_EQ(TwoDigitText(7), "07");
  EXPECT_EQ(TwoDigitText(42), "42");
  EXPECT_EQ(TwoDigitText(123), "12");
  // The minus sign counts as a character.
  EXPECT_EQ(TwoDigitText(-1420), "-1");
  EXPECT_EQ(TwoDigitText(-5), "-5");
}
