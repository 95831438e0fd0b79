// Any bytes as the progress file: damaged, or values with everything dropped accounted for.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/FileStoreBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  platform::StoreText parsed = platform::ParseStoreText(text);
  if (!parsed.damaged.empty() && (!parsed.values.empty() || !parsed.rejected.empty())) std::abort();
  // What loads saves: the values round-trip through the writer's format.
  if (parsed.damaged.empty()) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : parsed.values) j[k] = v;
    platform::StoreText again =
        platform::ParseStoreText(j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!again.damaged.empty() || !again.rejected.empty() || again.values.size() > parsed.values.size())
      std::abort();
  }
  return 0;
}
