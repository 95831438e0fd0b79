/*
 * Parses JSON text and reads whole files, putting what went wrong into error strings.
 * ReadRegularFile opens the path and examines the open descriptor, so the type and size it checks
 * belong to the very file it then reads. ParseJsonText works on text in memory and watches the
 * parser's events for depth and repeated keys. The two share no state; a file's JSON comes from
 * passing the first one's text to the second. File errors are predicates, such as "is a folder,
 * not a file", to be read after a name.
 */
#include "platform/core/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace platform {

namespace {

using nlohmann::json;

// Thrown from the parse callback to abandon the parse, since returning false there would only
// discard a value and read on.
struct TooDeep {};

const char* Kind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

std::string TextPlace(const std::string& text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

JsonRead ParseJsonText(const std::string& text) {
  JsonRead out;
  // One set of keys per open object, to catch a key given twice.
  std::vector<std::set<std::string>> open;
  auto watch = [&](int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        // The outermost container has depth 0, so 64 nested ones pass and the 65th, at depth 64,
        // stops the parse.
        if (depth >= kMaxJsonDepth) throw TooDeep{};
        open.emplace_back();
        break;
      case json::parse_event_t::array_start:
        if (depth >= kMaxJsonDepth) throw TooDeep{};
        break;
      case json::parse_event_t::object_end:
        if (!open.empty()) open.pop_back();
        break;
      case json::parse_event_t::key:
        // A key given three times in one object is listed twice, and the list stops growing at 20
        // entries.
        if (!open.empty() && parsed.is_string() && !open.back().insert(parsed.get<std::string>()).second &&
            out.duplicateKeys.size() < 20)
          out.duplicateKeys.push_back("\"" + parsed.get<std::string>() + "\"");
        break;
      default:
        break;
    }
    return true;
  };
  try {
    out.value = json::parse(text, watch);
  } catch (const TooDeep&) {
    out.value = nullptr;
    out.error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  } catch (const json::parse_error& e) {
    out.value = nullptr;
    out.error = std::string("not valid JSON (") + e.what() + ")";
  } catch (const json::out_of_range& e) {
    // The library names the number but not where it is; find it in the text.
    out.value = nullptr;
    std::string what = e.what();
    // The number stands between the message's first two quote marks; if either is missing, the
    // sentence says "the number in it".
    size_t q = what.find('\'');
    size_t q2 = q == std::string::npos ? q : what.find('\'', q + 1);
    std::string number = q2 == std::string::npos ? std::string() : what.substr(q + 1, q2 - q - 1);
    size_t at = number.empty() ? std::string::npos : text.find(number);
    out.error = "the number " + (number.empty() ? std::string("in it") : number) +
                (at == std::string::npos ? std::string() : " at " + TextPlace(text, at)) +
                " is too large for a number";
  } catch (const json::exception& e) {
    out.value = nullptr;
    out.error = std::string("not readable as JSON (") + e.what() + ")";
  } catch (const std::bad_alloc&) {
    out.value = nullptr;
    out.error = "too large to read into memory";
  }
  return out;
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
  // Not blocking: opening a FIFO would otherwise wait for a writer forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // The message is built before close, which may change errno.
    error = std::string("cannot be examined (") + std::strerror(errno) + ")";
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = std::string("is ") + Kind(st.st_mode) + ", not a file";
    ::close(fd);
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = "is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
            " it may hold";
    ::close(fd);
    return false;
  }
  // Cleared only now, so the refusals above leave the caller's text alone; a failure further down
  // leaves what was read so far.
  text.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("cannot be read (") + std::strerror(errno) + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > maxBytes) {  // grew while being read
      error = "is more than the " + std::to_string(maxBytes) + " bytes it may hold";
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace platform
