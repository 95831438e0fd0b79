// A UI text. The text reads back exactly as it was set (behaviours compare it before writing);
// drawing uses the styled runs of its rich-text tags, and PlainText() is what a reader sees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"
#include "platform/ui/RichText.h"

namespace platform {

class TextLabel final : public Component {
  SQ_COMPONENT(TextLabel)

 public:
  TextLabel() = default;
  explicit TextLabel(std::string text) : text_(std::move(text)) {}

  int fontSize = 36;
  Vec3 colour{1, 1, 1};
  // Off: tags are shown as typed.
  bool richText = true;

  void SetText(std::string text) { text_ = std::move(text); }
  void SetText(const char* text) { text_ = text ? text : ""; }
  // The decimal form, as the counters show it.
  void SetText(int value) { text_ = std::to_string(value); }
  const std::string& Text() const { return text_; }

  // The runs to draw; one plain run when rich text is off.
  const std::vector<TextRun>& Runs() const;
  std::string PlainText() const;

  void Reflect(Fields& f) override {
    f("text", text_);
    f("fontSize", fontSize);
    f("colour", colour);
    f("richText", richText);
  }

 private:
  std::string text_;
  // Parsed lazily and again whenever the text or the mode differs from what was parsed.
  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable bool parsedRich_ = false;
  mutable bool parsed_ = false;
};

}  // namespace platform
