// The option table that the headless player, the desktop game and the web build read their
// command lines with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sim/Args.h"

namespace sim {

// A command line read against a table of options: a switch takes no value, a number a whole
// number in a range, a text a word (a path). The first fault stops the reading with one line
// naming the option, "<option> takes <what>", or the word, "unknown <kind> "<word>"". An
// option given twice keeps its last value.
class ArgParser {
 public:
  // `kind` is what the command line's words are called in messages ("argument", "setting");
  // `bareNames` shows options without their leading dashes (the web page's come from its address).
  explicit ArgParser(std::string kind = "argument", bool bareNames = false)
      : kind_(std::move(kind)), bareNames_(bareNames) {}

  ArgParser& Switch(const char* name, bool& on) {
    options_.push_back({name, "", false, [&on](const char*) { return on = true; }});
    return *this;
  }
  template <class T>
  ArgParser& Number(const char* name, long long lo, long long hi, const char* what, T& out) {
    options_.push_back({name, what, true, [lo, hi, &out](const char* v) {
                          long long n = 0;
                          if (!ParseInt(v, lo, hi, n)) return false;
                          out = static_cast<T>(n);
                          return true;
                        }});
    return *this;
  }
  // An empty text is refused unless `mayBeEmpty`.
  ArgParser& Text(const char* name, const char* what, std::string& out, bool mayBeEmpty = false) {
    options_.push_back({name, what, true, [mayBeEmpty, &out](const char* v) {
                          if (!*v && !mayBeEmpty) return false;
                          out = v;
                          return true;
                        }});
    return *this;
  }

  bool Parse(int argc, char** argv, std::string& error) const {
    for (int i = 1; i < argc; ++i) {
      std::string word = argv[i];
      const Option* o = nullptr;
      for (const Option& c : options_)
        if (word == c.name) o = &c;
      if (!o) {
        error = "unknown " + kind_ + " \"" + word + "\"";
        return false;
      }
      const char* value = nullptr;
      if (o->takesValue) {
        if (i + 1 >= argc) return Fault(*o, error);
        value = argv[++i];
      }
      if (!o->take(value)) return Fault(*o, error);
    }
    return true;
  }

 private:
  struct Option {
    std::string name;
    const char* what;
    bool takesValue;
    std::function<bool(const char*)> take;
  };
  bool Fault(const Option& o, std::string& error) const {
    std::string shown = bareNames_ && o.name.rfind("--", 0) == 0 ? o.name.substr(2) : o.name;
    error = shown + " takes " + o.what;
    return false;
  }

  std::string kind_;
  bool bareNames_;
  std::vector<Option> options_;
};

}  // namespace sim
