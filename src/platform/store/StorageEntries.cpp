/*
 * Turns the page's JSON list into store values, sorting each text entry into accepted values or
 * rejected ones that are both logged and set aside. An unreadable list yields only an error.
 */
#include "platform/store/StorageEntries.h"

#include <limits>

#include "platform/core/JsonText.h"
#include "platform/services/Services.h"

namespace platform {

bool ParseStoredInt(const std::string& text, int32_t& out) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') negative = true, ++i;
  // Ten digits are enough for any 32-bit value and cannot overflow the 64-bit sum; a lone minus or
  // empty text fails here too.
  if (i == text.size() || text.size() - i > 10) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  // Tested after the sign is applied, so -2147483648 passes while 2147483648 does not.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

StorageEntries ParseStorageEntries(const std::string& listJson) {
  StorageEntries out;
  JsonRead read = ParseJsonText(listJson);
  if (!read.error.empty() || !read.value.is_array()) {
    out.error = read.error.empty() ? "not a list of entries" : read.error;
    return out;
  }
  for (const auto& e : read.value) {
    // Items that are not a pair of strings are skipped without a report.
    if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string()) continue;
    std::string key = e[0].get<std::string>(), text = e[1].get<std::string>();
    int32_t v = 0;
    if (ParseStoredInt(text, v)) {
      // When a key occurs twice with valid text, the later entry wins.
      out.values[key] = v;
      continue;
    }
    out.rejected.push_back("\"" + EscapeForLog(key, 80) + "\" = \"" + EscapeForLog(text, 40) + "\"");
    out.setAside[key] = text;
  }
  return out;
}

}  // namespace platform
