/*
 * Reads progress from a JSON file into 32-bit integers and writes it back by way of a temporary
 * file. Load comes first: it resolves links, sorts out damaged or partly usable files and decides
 * through refusal_ whether later saves may replace the file. Save obeys that decision and reuses
 * the target Load resolved. Failures travel as text, in the problems of a load or the result of a
 * save, where an empty string means success.
 */
#include "platform/store/FileStoreBackend.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/JsonText.h"

namespace platform {

namespace {

// "/a/b.json" gives "/a", "/b.json" gives "/" and a bare "b.json" gives ".", so the result can be
// opened as a folder.
std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string& folder) {
  std::string partial;
  std::stringstream ss(folder);
  std::string part;
  if (!folder.empty() && folder[0] == '/') partial = "/";
  while (std::getline(ss, part, '/')) {
    // A leading or doubled slash yields an empty part.
    if (part.empty()) continue;
    partial += part + "/";
    // An existing folder is the usual case and no failure. New ones are open to the owner only.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// A write may take only part of the data, so it goes on from where the last one ended; a signal's
// interruption is retried. On false, errno still tells the reason.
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

std::string KeptName(const std::string& path, int n) {
  return path + ".damaged-" + std::to_string(n);
}

// Moves a damaged file aside under a name that does not exist yet; a hard link never replaces
// an earlier copy, where a rename would.
std::string SetAside(const std::string& path) {
  for (int n = 1; n < 10000; ++n) {
    std::string backup = KeptName(path, n);
    if (::link(path.c_str(), backup.c_str()) == 0) {
      ::unlink(path.c_str());
      return backup;
    }
    if (errno == EEXIST) continue;
    struct stat st;
    // The link failed for another reason than a taken name, for instance on a file system without
    // hard links. Rename is the fallback, and since it would replace an existing file, the name is
    // checked first.
    if (::lstat(backup.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), backup.c_str()) == 0) return backup;
    break;
  }
  // Empty tells the caller that nothing was moved.
  return {};
}

// Writes a copy of the text under the first free kept name.
std::string KeepCopy(const std::string& path, const std::string& text) {
  for (int n = 1; n < 10000; ++n) {
    std::string backup = KeptName(path, n);
    // O_EXCL makes creation fail on a taken name, so an earlier copy is not overwritten.
    int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    // Flushed before success is reported, because the next save drops the entries that only this
    // copy still holds.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (ok) return backup;
    ::unlink(backup.c_str());
    return {};
  }
  return {};
}

// The process id keeps two running games from writing to the same temporary file.
std::string TempName(const std::string& target) {
  return target + ".tmp-" + std::to_string(::getpid());
}

// Removes "<file>.tmp-<pid>" files left by saves that were killed; a live process's is left.
void RemoveLeftoverTemps(const std::string& target) {
  std::string folder = Folder(target), prefix = BaseName(target) + ".tmp-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string digits = name.substr(prefix.size());
    // Nine digits at most keep the number within a 32-bit pid_t.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    long pid = std::strtol(digits.c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 sends nothing and only tests for the process. Just ESRCH proves it gone; EPERM, for
    // one, means it runs under another user.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running
    std::string full = folder + "/" + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
  }
  ::closedir(dir);
}

std::string Join(const std::vector<std::string>& items) {
  std::string list;
  for (const std::string& r : items) list += (list.empty() ? "" : ", ") + r;
  return list;
}

}  // namespace

// Unusable text sets `damaged` and leaves the values empty, while a single bad entry only lands in
// `rejected` and the rest are kept.
StoreText ParseStoreText(const std::string& text) {
  StoreText out;
  JsonRead read = ParseJsonText(text);
  if (!read.error.empty()) {
    out.damaged = "it is " + read.error;
    // Mends the grammar for this one kind of error: "it is the number ..." becomes "it holds the
    // number ...".
    if (out.damaged.rfind("it is the number", 0) == 0) out.damaged = "it holds" + out.damaged.substr(5);
    return out;
  }
  const nlohmann::json& j = read.value;
  if (!j.is_object()) {
    out.damaged = "it is not a JSON object";
    return out;
  }
  out.duplicates = read.duplicateKeys;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    // Strings, booleans and fractions are refused, and so is 1.0, which JSON for Modern C++ stores
    // as a float.
    if (!v.is_number_integer()) {
      out.rejected.push_back("\"" + it.key() + "\" (not an integer)");
      continue;
    }
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would be -1
    // and pass the range check.
    bool fits = v.is_number_unsigned()
                    ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                    : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                          v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) {
      out.rejected.push_back("\"" + it.key() + "\" (outside the 32-bit range)");
      continue;
    }
    out.values[it.key()] = static_cast<int32_t>(v.get<int64_t>());
  }
  return out;
}

FileStoreBackend::FileStoreBackend(std::string path) : path_(std::move(path)) {}

// The answer is cached until the next Load clears it, so saves go to the file that was loaded even
// if the link changes meanwhile.
std::string FileStoreBackend::Target() {
  if (!target_.empty()) return target_;
  target_ = path_;
  // A link is followed to its file (the link stays, the file is what a save replaces); links
  // to links too, a few deep.
  for (int hops = 0; hops < 8; ++hops) {
    struct stat st;
    // A missing file ends the search too: its name is then where the first save creates it, also
    // behind a dangling link.
    if (::lstat(target_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(target_.c_str(), buf, sizeof buf - 1);
    if (n <= 0) break;
    std::string to(buf, static_cast<size_t>(n));
    // A relative link counts from the link's own folder: "../s/p.json" found in /home/a becomes
    // "/home/a/../s/p.json".
    target_ = to[0] == '/' ? to : Folder(target_) + "/" + to;
  }
  return target_;
}

StoreLoad FileStoreBackend::Load() {
  StoreLoad out;
  refusal_.clear();
  target_.clear();
  const std::string target = Target();
  const std::string shown = target == path_ ? path_ : path_ + " (a link to " + target + ")";
  // Reports the problem and blocks saving in one step; `why` has to read on after the file's name.
  auto leaveAlone = [&](const std::string& why) {
    out.problems.push_back("progress file " + shown + " " + why +
                           "; it is left as it is and progress is not saved");
    refusal_ = "progress is not saved: " + shown + " was left as it is at start (it " + why + ")";
  };
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) {  // first launch: nothing stored yet
      RemoveLeftoverTemps(target);
      return out;
    }
    leaveAlone(std::string("cannot be examined (") + std::strerror(errno) + ")");
    return out;
  }
  // Target gives up after eight hops, so a loop of links, too, ends here still being a link.
  if (S_ISLNK(st.st_mode)) {
    leaveAlone("is a chain of links too long to follow");
    return out;
  }
  std::string text, error;
  if (!ReadRegularFile(target, kMaxStoreFileBytes, text, error)) {
    leaveAlone(error);
    return out;
  }
  RemoveLeftoverTemps(target);
  StoreText parsed = ParseStoreText(text);
  if (!parsed.damaged.empty()) {
    // Once the file is moved aside, refusal_ stays empty and the next save starts a new one.
    std::string backup = SetAside(target);
    if (backup.empty()) {
      leaveAlone("is damaged (" + parsed.damaged + ") and cannot be moved aside");
      return out;
    }
    out.problems.push_back("progress file " + shown + " is damaged: " + parsed.damaged + "; kept as " +
                           backup + ", starting from empty progress");
    return out;
  }
  std::vector<std::string> notes;
  if (!parsed.rejected.empty()) notes.push_back("rejected " + Join(parsed.rejected));
  if (!parsed.duplicates.empty())
    notes.push_back("keys given twice " + Join(parsed.duplicates) + " (the last is kept)");
  if (!notes.empty()) {
    // Keep a copy as it was: the next save rewrites the file without what was dropped.
    std::string backup = KeepCopy(target, text);
    // Without a copy, a save would destroy the dropped entries for good, so saving is blocked,
    // though the game still gets the usable values.
    if (backup.empty()) {
      leaveAlone("has " + Join(notes) + ", and no copy of it could be kept");
      out.values = std::move(parsed.values);
      return out;
    }
    out.problems.push_back("progress file " + shown + ": " + Join(notes) +
                           "; the other keys are kept, the file as it was is in " + backup);
  }
  out.values = std::move(parsed.values);
  return out;
}

std::string FileStoreBackend::Save(const StoreValues& values) {
  if (!refusal_.empty()) return refusal_;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values) j[k] = v;
  // Keys are arbitrary text: a replacement character stands in for bytes that are not UTF-8.
  std::string data = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The same limit holds for reading, so a file too large to load again is not written.
  if (data.size() > kMaxStoreFileBytes)
    return "progress is " + std::to_string(data.size()) + " bytes, more than the " +
           std::to_string(kMaxStoreFileBytes) + " a progress file may hold: not saved";

  const std::string target = Target();
  struct stat st;
  // A file that does not exist yet passes; only something else in its place, such as a folder,
  // stops the save.
  if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return "progress file " + target + " is not a plain file: it is left as it is and progress is not saved";
  std::string folder = Folder(target);
  if (!MakeFolders(folder)) return "progress folder " + folder + " cannot be made: " + std::strerror(errno);
  std::string temp = TempName(target);
  ::unlink(temp.c_str());  // a leftover of an earlier process with this id
  // The temporary name must be new: with O_EXCL and O_NOFOLLOW a link planted there is not written
  // through.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return "progress file " + temp + " cannot be created: " + std::strerror(errno);
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  // Kept at once, since close and unlink may change errno before the message is built.
  int err = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(temp.c_str());
    return "progress file " + temp + " cannot be written: " + std::strerror(err);
  }
  // Up to here the old file is untouched; rename swaps in the complete new one in a single step.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    return "progress file " + target + " cannot be replaced: " + std::strerror(err);
  }
  // The rename itself must reach the disk too.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here is not reported, as the new content is already in place.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

// XDG_DATA_HOME counts only as an absolute path. With no HOME either, the file goes into the
// current folder.
std::string DefaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/squadrun/progress.json";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/squadrun/progress.json";
  return "squadrun-progress.json";
}

}  // namespace platform
