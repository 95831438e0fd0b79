/*
 * Supplies a label's drawable runs from a cache, and its plain text by joining them.
 */
#include "platform/ui/TextLabel.h"

namespace platform {

const std::vector<TextRun>& TextLabel::Runs() const {
  // Compared on each call because richText is public and Reflect writes the text directly, so no
  // setter could mark the runs stale.
  if (parsed_ && parsedRich_ == richText && parsedText_ == text_) return runs_;
  if (richText) {
    runs_ = ParseRichText(text_);
  } else {
    runs_.clear();
    if (!text_.empty()) runs_.push_back(TextRun{text_});
  }
  parsedText_ = text_;
  parsedRich_ = richText;
  parsed_ = true;
  return runs_;
}

std::string TextLabel::PlainText() const {
  std::string out;
  for (const TextRun& r : Runs()) out += r.text;
  return out;
}

}  // namespace platform
