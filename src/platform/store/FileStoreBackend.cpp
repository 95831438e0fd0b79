#include "platform/store/FileStoreBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

namespace {

std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string& folder) {
  std::string partial;
  std::stringstream ss(folder);
  std::string part;
  if (!folder.empty() && folder[0] == '/') partial = "/";
  while (std::getline(ss, part, '/')) {
    if (part.empty()) continue;
    partial += part + "/";
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Moves a damaged file aside under a name that does not exist yet.
std::string SetAside(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    std::string backup = path + ".damaged-" + std::to_string(n);
    struct stat st;
    if (::stat(backup.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), backup.c_str()) == 0) return backup;
    break;
  }
  return {};
}

}  // namespace

FileStoreBackend::FileStoreBackend(std::string path) : path_(std::move(path)) {}

StoreLoad FileStoreBackend::Load() {
  StoreLoad out;
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0) {
    if (errno == ENOENT) return out;  // first launch: nothing stored yet
    out.problems.push_back("progress file " + path_ + " cannot be read (" + std::strerror(errno) +
                           "); starting from empty progress");
    return out;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in || !S_ISREG(st.st_mode)) {
    out.problems.push_back("progress file " + path_ + " cannot be read; starting from empty progress");
    return out;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  in.close();
  std::string why;
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(ss.str());
    if (!j.is_object()) why = "it is not a JSON object";
  } catch (const nlohmann::json::parse_error& e) {
    why = std::string("it is not valid JSON (") + e.what() + ")";
  }
  if (!why.empty()) {
    std::string backup = SetAside(path_);
    out.problems.push_back("progress file " + path_ + " is damaged: " + why + "; kept as " +
                           (backup.empty() ? "(could not be moved)" : backup) +
                           ", starting from empty progress");
    return out;
  }
  std::vector<std::string> rejected;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    if (!v.is_number_integer()) {
      rejected.push_back("\"" + it.key() + "\" (not an integer)");
      continue;
    }
    bool fits = v.is_number_unsigned()
                    ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                    : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                          v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) {
      rejected.push_back("\"" + it.key() + "\" (outside the 32-bit range)");
      continue;
    }
    out.values[it.key()] = static_cast<int32_t>(v.get<int64_t>());
  }
  if (!rejected.empty()) {
    // Keep a copy as it was: the next save rewrites the file without the rejected keys.
    std::string backup = path_ + ".damaged-copy";
    std::ofstream(backup, std::ios::binary) << ss.str();
    std::string list;
    for (const std::string& r : rejected) list += (list.empty() ? "" : ", ") + r;
    out.problems.push_back("progress file " + path_ + ": rejected " + list +
                           "; the other keys are kept, the file as it was is in " + backup);
  }
  return out;
}

std::string FileStoreBackend::Save(const StoreValues& values) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values) j[k] = v;
  // Keys are arbitrary text: a replacement character stands in for bytes that are not UTF-8.
  std::string data = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::string folder = Folder(path_);
  if (!MakeFolders(folder)) return "progress folder " + folder + " cannot be made: " + std::strerror(errno);
  std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "progress file " + temp + " cannot be created: " + std::strerror(errno);
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(temp.c_str());
    return "progress file " + temp + " cannot be written: " + std::strerror(err);
  }
  if (::rename(temp.c_str(), path_.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    return "progress file " + path_ + " cannot be replaced: " + std::strerror(err);
  }
  // The rename itself must reach the disk too.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::string DefaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/squadrun/progress.json";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/squadrun/progress.json";
  return "squadrun-progress.json";
}

}  // namespace platform
