/*
 * Checks label text, rich-text parsing and the fill bar against ordinary and awkward input,
 * without creating a Runtime. Label tests compare the raw text with what remains once tags are
 * removed, while parser tests look at both the plain string and the styled runs. The fill bar is
 * given each value twice, through its setter and through its reflected field, and both ways must
 * end in the same clamped result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Runtime.h"
#include "platform/ui/FillBar.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLabel.h"

namespace {
using namespace platform;

TEST(TextLabel, ReadsBackExactlyWhatWasSet) {
  TextLabel label;
  struct Case {
    int value;
    const char* text;
  };
  for (Case c : {Case{0, "0"}, Case{42, "42"}, Case{-7, "-7"}, Case{2147483647, "2147483647"}}) {
    label.SetText(c.value);
    EXPECT_EQ(label.Text(), c.text);
  }
  const std::string rich = "<b><color=#ff8800>12</color></b> left";
  label.SetText(rich);
  EXPECT_EQ(label.Text(), rich);
  EXPECT_EQ(label.PlainText(), "12 left");
  label.SetText("");
  EXPECT_EQ(label.Text(), "");
  EXPECT_EQ(label.PlainText(), "");
}

// A start tag counts even when it is never closed, but an end tag with nothing open stays as text.
// A tag with a bad value also stays whole: a colour name, five hex digits, size zero or a size
// with a unit.
TEST(RichText, PlainTextDropsOnlyTheTagsItUnderstands) {
  struct Case {
    const char* in;
    const char* plain;
  };
  const Case cases[] = {
      {"<b>5</b>", "5"},
      {"<i>a</i><b>b</b>", "ab"},
      {"<size=48>10</size>x", "10x"},
      {"<color=#00ff00>go</color>", "go"},
      {"unclosed <b>bold", "unclosed bold"},
      // Not ours or malformed: shown as typed.
      {"<u>x</u>", "<u>x</u>"},
      {"a < b > c", "a < b > c"},
      {"</b>stray", "</b>stray"},
      {"<color=red>x</color>", "<color=red>x</color>"},
      {"<color=#12345>x", "<color=#12345>x"},
      {"<size=0>x</size>", "<size=0>x</size>"},
      {"<size=12px>x", "<size=12px>x"},
      {"<b", "<b"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripRichText(c.in), c.plain) << c.in;
}

TEST(RichText, RunsCarryNestedStyles) {
  auto runs = ParseRichText("<b>a<i>b</i></b><color=#102030><size=20>c</size>d</color>e");
  // Stops the test here on a wrong count, since the lines below index into runs.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (TextRun{"a", true, false, false, 0, 0}));
  EXPECT_EQ(runs[1], (TextRun{"b", true, true, false, 0, 0}));
  // A run takes the styles of all tags open around it: "c" has the outer colour and size 20. Once
  // the size tag closes, "d" keeps the colour and its size returns to 0, the value for no size
  // tag.
  EXPECT_EQ(runs[2], (TextRun{"c", false, false, true, 0x102030, 20}));
  EXPECT_EQ(runs[3], (TextRun{"d", false, false, true, 0x102030, 0}));
  EXPECT_EQ(runs[4], (TextRun{"e", false, false, false, 0, 0}));

  // Inner colours win and the outer one comes back after the end tag.
  runs = ParseRichText("<color=#ff0000>r<color=#0000ff>b</color>r</color>");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].colour, 0xff0000u);
  EXPECT_EQ(runs[1].colour, 0x0000ffu);
  EXPECT_EQ(runs[2].colour, 0xff0000u);
}

TEST(TextLabel, RichTextOffShowsTagsAndReparsesOnChange) {
  TextLabel label("<b>9</b>");
  EXPECT_EQ(label.PlainText(), "9");
  // This is a plain field, so no setter runs when it flips; the next read must still reflect it
  // although the text has not changed.
  label.richText = false;
  EXPECT_EQ(label.PlainText(), "<b>9</b>");
  label.richText = true;
  label.SetText("<i>10</i>");
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_TRUE(label.Runs()[0].italic);
  EXPECT_EQ(label.Runs()[0].text, "10");
}

// Writes one float field by name, as a level file override would.
class SetFloat : public FieldsIgnoring {
 public:
  SetFloat(const char* name, float v) : name_(name), v_(v) {}
  void Float(const char* name, float& f) override {
    // Compares contents, as two char pointers would compare addresses. A name that matches no
    // field changes nothing and raises no error.
    if (std::string(name) == name_) f = v_;
  }

 private:
  std::string name_;
  float v_;
};

TEST(FillBar, FillIsClampedToZeroToOne) {
  struct Case {
    float in, out;
  };
  // NaN compares false with everything, so it can slip through a clamp built on comparisons; here
  // it must come out as 0, while infinity becomes 1.
  const Case cases[] = {{0.5f, 0.5f},
                        {0, 0},
                        {1, 1},
                        {-0.2f, 0},
                        {7, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 1}};
  for (const Case& c : cases) {
    FillBar bar;
    bar.SetFill(c.in);
    EXPECT_FLOAT_EQ(bar.Fill(), c.out) << c.in;
    // A fresh bar, so the result cannot come from the SetFill call above. Reflect hands out the
    // float itself and SetFloat writes the raw value, so 7 must still read back as 1 without the
    // setter.
    FillBar viaField;
    SetFloat set("fillAmount", c.in);
    viaField.Reflect(set);
    EXPECT_FLOAT_EQ(viaField.Fill(), c.out) << c.in << " through the field";
  }
}

}  // namespace
