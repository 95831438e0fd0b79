// The persistent store of signed 32-bit integers under exact-case keys; 0 for absent keys.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform {

class ProgressStore {
 public:
  int32_t Read(const std::string& key, int32_t fallback = 0) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void Write(const std::string& key, int32_t value) { values_[key] = value; }
  bool Has(const std::string& key) const { return values_.count(key) != 0; }

 private:
  std::map<std::string, int32_t> values_;
};

}  // namespace platform
