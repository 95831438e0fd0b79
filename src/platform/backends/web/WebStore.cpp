#include "platform/backends/web/WebStore.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/store/StorageEntries.h"

namespace platform {

namespace {

// Local storage can be missing or refuse access (privacy modes, blocked site data): every
// call is guarded and reports that instead of throwing into the game. The script bodies use
// == and != only: the C++ formatter would split === into tokens the browser cannot read.

// The entries under a prefix as a JSON array of [key, text] pairs, kept for sq_storage_take;
// returns its length in bytes, or -1 when storage cannot be read.
EM_JS(int, sq_storage_list, (const char* prefix), {
  try {
    var p = UTF8ToString(prefix);
    var out = [];
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k != null && k.startsWith(p)) out.push([ k.substring(p.length), localStorage.getItem(k) ]);
    }
    Module.sqStorageText = JSON.stringify(out);
    return lengthBytesUTF8(Module.sqStorageText);
  } catch (e) {
    Module.sqStorageText = String(e && e.name ? e.name : e);
    return -1;
  }
});

// Copies the text kept by the last call into a buffer of `size` bytes (terminator included).
EM_JS(void, sq_storage_take, (char* buffer, int size), {
  stringToUTF8(Module.sqStorageText || "", buffer, size);
  Module.sqStorageText = "";
});

EM_JS(int, sq_storage_error_length, (), { return lengthBytesUTF8(Module.sqStorageText || ""); });

// Applies a JSON object of key -> text (null removes): 0 done, 1 storage is not available,
// 2 storage is full.
EM_JS(int, sq_storage_apply, (const char* prefix, const char* changes), {
  try {
    var p = UTF8ToString(prefix);
    var c = JSON.parse(UTF8ToString(changes));
    for (var k in c) {
      if (c[k] == null)
        localStorage.removeItem(p + k);
      else
        localStorage.setItem(p + k, c[k]);
    }
    return 0;
  } catch (e) {
    return e && (e.name == "QuotaExceededError" || e.code == 22) ? 2 : 1;
  }
});

std::string TakeText(int length) {
  std::string text(static_cast<size_t>(length) + 1, '\0');
  sq_storage_take(text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string DamagedPrefix(const std::string& prefix) {
  // "squadrun:" -> "squadrun-damaged:"
  if (!prefix.empty() && (prefix.back() == ':' || prefix.back() == '.' || prefix.back() == '/'))
    return prefix.substr(0, prefix.size() - 1) + "-damaged" + prefix.back();
  return prefix + "damaged-";
}

}  // namespace

LocalStorageBackend::LocalStorageBackend(std::string prefix) : prefix_(std::move(prefix)) {}

StoreLoad LocalStorageBackend::Load() {
  StoreLoad out;
  stored_.clear();
  int length = sq_storage_list(prefix_.c_str());
  if (length < 0) {
    available_ = false;
    std::string why = TakeText(sq_storage_error_length());
    out.problems.push_back("browser storage cannot be read (" + EscapeForLog(why) +
                           "); progress lasts only until the page is closed");
    return out;
  }
  available_ = true;
  StorageEntries entries = ParseStorageEntries(TakeText(length));
  if (!entries.error.empty()) {
    out.problems.push_back("browser storage gave an unreadable list of entries (" +
                           EscapeForLog(entries.error) + "); starting from empty progress");
    return out;
  }
  out.values = std::move(entries.values);
  const nlohmann::json& setAside = entries.setAside;
  nlohmann::json removed = nlohmann::json::object();
  for (auto it = setAside.begin(); it != setAside.end(); ++it) removed[it.key()] = nullptr;
  const std::vector<std::string>& rejected = entries.rejected;
  if (!rejected.empty()) {
    std::string damaged = DamagedPrefix(prefix_);
    // Kept under another prefix for inspection; the game's key starts again from its default.
    const auto replace = nlohmann::json::error_handler_t::replace;
    sq_storage_apply(damaged.c_str(), setAside.dump(-1, ' ', false, replace).c_str());
    sq_storage_apply(prefix_.c_str(), removed.dump(-1, ' ', false, replace).c_str());
    std::string list;
    for (const std::string& r : rejected) list += (list.empty() ? "" : ", ") + r;
    out.problems.push_back("browser storage: rejected " + list +
                           " (not a 32-bit integer); the other keys are kept, the rejected text is under \"" +
                           damaged + "\"");
  }
  stored_ = out.values;
  return out;
}

std::string LocalStorageBackend::Save(const StoreValues& values) {
  nlohmann::json changes = nlohmann::json::object();
  for (const auto& [k, v] : values) {
    auto it = stored_.find(k);
    if (it == stored_.end() || it->second != v) changes[k] = std::to_string(v);
  }
  for (const auto& [k, v] : stored_)
    if (!values.count(k)) changes[k] = nullptr;
  if (changes.empty()) return {};
  int rc = sq_storage_apply(prefix_.c_str(),
                            changes.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  if (rc == 2) return "browser storage is full: progress is not saved";
  if (rc != 0) return "browser storage is not available: progress is not saved";
  stored_ = values;
  return {};
}

FrameStoreWriter::FrameStoreWriter(ProgressStore& store, std::unique_ptr<StoreBackend> backend, Log& log)
    : store_(store), backend_(std::move(backend)), log_(log) {
  StoreLoad load = backend_->Load();
  for (const std::string& p : load.problems) log_.Error(p);
  for (const auto& [k, v] : load.values) store_.Write(k, v);
  saved_ = store_.Values();
}

void FrameStoreWriter::AfterFrame() {
  if (store_.Values() == saved_) return;
  std::string error = backend_->Save(store_.Values());
  ++saves_;
  if (error.empty()) {
    saved_ = store_.Values();
    lastError_.clear();
    return;
  }
  // Said once per kind of failure; the next change tries again.
  if (error != lastError_) log_.Error(error);
  lastError_ = error;
  saved_ = store_.Values();
}

}  // namespace platform
