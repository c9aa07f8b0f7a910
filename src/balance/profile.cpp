/*
 * Turns a player description of key = value lines into a Profile, stopping at the first thing
 * wrong with a message and its line. The table behind Keys() drives it: ParseProfile cuts a line
 * into key and value, finds the key's entry and lets that entry's reader check and store the
 * value. The built-in players take the same path, parsed once on first use and then looked up by
 * name. A key added to the table is thereby also covered by the error texts and the check for
 * missing keys.
 */
#include "balance/profile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>

namespace balance {

namespace {

// The built-in players, in the file format a designer uses for their own.
struct BuiltIn {
  const char* name;
  const char* text;
};

constexpr BuiltIn kBuiltIns[] = {
    {"active",
     "# Plays ten minutes twice an hour, keeps the meter in its best band without\n"
     "# burning it out, buys the cheapest useful upgrade whenever it can and\n"
     "# declines videos.\n"
     "session = 10m\ngap = 20m\nhold = best\nbuy = cheapest\nvideos = no\n"},
    {"casual",
     "# Opens the game five times a day for two minutes, collects what it earned\n"
     "# while away and buys greedily.\n"
     "session = 2m\ngap = 286m\nhold = none\nbuy = greedy\nvideos = no\n"},
    {"ads",
     "# Like casual, but takes every rewarded video and every doubled tournament\n"
     "# offer.\n"
     "session = 2m\ngap = 286m\nhold = none\nbuy = greedy\nvideos = yes\n"},
};

constexpr double kMaxSession = 86400;        // one visit of a day at most
constexpr double kMaxGap = 30 * 86400.0;     // a month away at most

// Strips spaces, tabs and carriage returns from both ends, so files with Windows line ends read
// the same. The result is a view into the caller's text, which must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// True only when the whole text is one finite number: "5x" stops at the x and fails, and "inf"
// parses but is refused. A failed call may still have written to out, so callers look at the
// result first.
bool ParseNumber(std::string_view s, double& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// One key of the file: how its value is read into the profile; returns what is wrong, or empty.
struct Key {
  const char* name;
  bool required;
  std::function<std::string(std::string_view, Profile&)> read;
};

// Gathers the accepted words while comparing, so a value that matches none gets a message with the
// full list, such as "hold takes one of none, best, always".
template <typename E, size_t N>
std::string ReadChoice(std::string_view v, E& out, const char* key, const std::pair<const char*, E> (&choices)[N]) {
  std::string names;
  for (const auto& [text, value] : choices) {
    if (v == text) {
      out = value;
      return "";
    }
    names += names.empty() ? text : std::string(", ") + text;
  }
  return std::string(key) + " takes one of " + names;
}

// max is in seconds and maxText is the same bound as the user reads it, so the two must change
// together. With positive set, 0s is refused: a visit needs some length, while a gap may be 0s.
std::string ReadDuration(std::string_view v, double& out, const char* key, bool positive, double max,
                         const char* maxText) {
  const std::optional<double> d = ParseDuration(v);
  if (!d) return std::string(key) + " takes a duration such as 90s, 10m, 1.5h or 2d";
  if ((positive && *d <= 0) || *d > max)
    return std::string(key) + (positive ? " takes more than 0s and at most " : " takes 0s to ") + maxText;
  out = *d;
  return "";
}

// The keys in a fixed order, built on the first call. ParseProfile uses an entry's position as its
// index into seenAt, and the error for an unknown key lists the names in this order.
const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = {
      {"name", false,
       [](std::string_view v, Profile& p) -> std::string {
         for (char c : v)
           if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
             return "name takes letters, digits, - and _ only";
         p.name = std::string(v);
         return "";
       }},
      {"session", true,
       [](std::string_view v, Profile& p) {
         return ReadDuration(v, p.sessionSeconds, "session", true, kMaxSession, "1d");
       }},
      {"gap", true,
       [](std::string_view v, Profile& p) { return ReadDuration(v, p.gapSeconds, "gap", false, kMaxGap, "30d"); }},
      {"hold", true,
       [](std::string_view v, Profile& p) {
         static const std::pair<const char*, HoldPolicy> c[] = {
             {"none", HoldPolicy::none}, {"best", HoldPolicy::best}, {"always", HoldPolicy::always}};
         return ReadChoice(v, p.hold, "hold", c);
       }},
      {"buy", true,
       [](std::string_view v, Profile& p) {
         static const std::pair<const char*, BuyPolicy> c[] = {{"cheapest", BuyPolicy::cheapest},
                                                               {"greedy", BuyPolicy::greedy}};
         return ReadChoice(v, p.buy, "buy", c);
       }},
      {"videos", true,
       [](std::string_view v, Profile& p) {
         static const std::pair<const char*, bool> c[] = {{"yes", true}, {"no", false}};
         return ReadChoice(v, p.videos, "videos", c);
       }},
      {"gems", false,
       [](std::string_view v, Profile& p) {
         static const std::pair<const char*, GemPolicy> c[] = {{"none", GemPolicy::none},
                                                               {"boosts", GemPolicy::boosts}};
         return ReadChoice(v, p.gems, "gems", c);
       }},
      {"taps", false,
       [](std::string_view v, Profile& p) -> std::string {
         if (!ParseNumber(v, p.tapsPerSecond) || p.tapsPerSecond < 0.1 || p.tapsPerSecond > 20)
           return "taps takes taps per second, 0.1 to 20";
         return "";
       }},
      {"vary", false,
       [](std::string_view v, Profile& p) -> std::string {
         if (v.empty() || v.back() != '%' || !ParseNumber(v.substr(0, v.size() - 1), p.vary) || p.vary < 0 || p.vary > 90)
           return "vary takes a percentage, 0% to 90%";
         // The range was checked in percent; the profile keeps a fraction, so "25%" is read as 25
         // and stored as 0.25.
         p.vary /= 100;
         return "";
       }},
  };
  return keys;
}

}  // namespace

// The last character is the unit and must be there: "1.5h" gives 1.5 * 3600 = 5400, while "90"
// ends in no unit and is refused. A space between number and unit fails too, because ParseNumber
// does not trim.
std::optional<double> ParseDuration(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  double unit = 1;
  switch (text.back()) {
    case 's': unit = 1; break;
    case 'm': unit = 60; break;
    case 'h': unit = 3600; break;
    case 'd': unit = 86400; break;
    default: return std::nullopt;
  }
  double n;
  if (!ParseNumber(text.substr(0, text.size() - 1), n) || n < 0) return std::nullopt;
  return n * unit;
}

std::optional<Profile> ParseProfile(std::string_view text, const std::string& name, ProfileError& error) {
  Profile p;
  p.name = name;
  // For each key the line that set it, counted from 1, so that 0 can mean not set yet.
  std::vector<int> seenAt(Keys().size(), 0);
  int lineNo = 0;
  size_t pos = 0;
  // With <= a text without a final line break still gets its last line: end becomes the size, pos
  // one more, and the loop ends. An empty text passes once as a blank line and then fails for its
  // missing keys.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // A comment may follow a value on the same line, so no value can contain a #.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      error = {lineNo, "expected key = value"};
      return std::nullopt;
    }
    const std::string_view key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    size_t k = 0;
    while (k < Keys().size() && key != Keys()[k].name) ++k;
    if (k == Keys().size()) {
      std::string known;
      for (const Key& each : Keys()) known += known.empty() ? each.name : std::string(", ") + each.name;
      error = {lineNo, "unknown key \"" + std::string(key) + "\" (the keys are " + known + ")"};
      return std::nullopt;
    }
    if (seenAt[k]) {
      error = {lineNo, std::string(Keys()[k].name) + " is already set on line " + std::to_string(seenAt[k])};
      return std::nullopt;
    }
    if (std::string e = Keys()[k].read(value, p); !e.empty()) {
      error = {lineNo, e};
      return std::nullopt;
    }
    seenAt[k] = lineNo;
  }
  for (size_t k = 0; k < Keys().size(); ++k)
    if (Keys()[k].required && !seenAt[k]) {
      error = {0, std::string("the key ") + Keys()[k].name + " is missing"};
      return std::nullopt;
    }
  // Reached when the caller gave no name, or when the file has "name =" with nothing after it,
  // which the reader of that key accepts.
  if (p.name.empty()) {
    error = {0, "the profile has no name"};
    return std::nullopt;
  }
  return p;
}

const std::vector<Profile>& BuiltInProfiles() {
  // Built once and never changed afterwards, so the pointers FindBuiltInProfile returns stay
  // valid.
  static const std::vector<Profile> profiles = [] {
    std::vector<Profile> all;
    for (const BuiltIn& b : kBuiltIns) {
      ProfileError ignored;
      // The result is used without a check, so each text in kBuiltIns must parse; a new required
      // key has to be added to those texts as well.
      all.push_back(*ParseProfile(b.text, b.name, ignored));
    }
    return all;
  }();
  return profiles;
}

// Prints the leading "# " lines of each built-in text and stops at the first line that is none.
// Such a line must end in a line break, since the cut below relies on finding one.
std::string BuiltInProfilesHelp(size_t column) {
  std::string out;
  for (const BuiltIn& b : kBuiltIns) {
    std::string line = std::string("  ") + b.name;
    for (std::string_view text = b.text; text.rfind("# ", 0) == 0;) {
      const size_t end = text.find('\n');
      // Pads up to the column, or by one space when the name already reaches it. "  active" is 8
      // long, so column 12 adds 4 spaces; the description's later lines start empty and get all
      // 12.
      line.append(line.size() < column ? column - line.size() : 1, ' ');
      line += text.substr(2, end - 2);
      out += line + "\n";
      line.clear();
      text.remove_prefix(end + 1);
    }
  }
  return out;
}

const Profile* FindBuiltInProfile(std::string_view name) {
  for (const Profile& p : BuiltInProfiles())
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace balance
