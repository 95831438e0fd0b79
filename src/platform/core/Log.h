// The diagnostic log. The game writes fixed lines; sinks (stderr, a test) read them.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  void Write(LogLevel level, std::string line);
  void Debug(std::string line) { Write(LogLevel::Debug, std::move(line)); }
  void Info(std::string line) { Write(LogLevel::Info, std::move(line)); }
  void Warning(std::string line) { Write(LogLevel::Warning, std::move(line)); }
  void Error(std::string line) { Write(LogLevel::Error, std::move(line)); }

  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  // Sends every line at `minLevel` or above to stderr.
  void AddStderrSink(LogLevel minLevel);

  // The last lines written (bounded), for tests and diagnostics.
  const std::deque<std::string>& Recent() const { return recent_; }
  size_t CountContaining(std::string_view text) const;
  bool Contains(std::string_view text) const { return CountContaining(text) > 0; }
  void ClearRecent() { recent_.clear(); }
  size_t TotalLines() const { return total_; }

  static constexpr size_t kRecentLimit = 4096;

 private:
  std::vector<Sink> sinks_;
  std::deque<std::string> recent_;
  size_t total_ = 0;
};

}  // namespace platform
