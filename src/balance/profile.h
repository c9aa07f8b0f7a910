#pragma once
// Simulated players: how often and how long they play, and what they do with their finger, their
// energy and their gems. A profile is a small text file of `key = value` lines; the built-in ones
// are written in the same form.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace balance {

// What the player does with the power meter while playing.
enum class HoldPolicy {
  none,    // only taps to start play
  best,    // holds the needle in the top band and lets go for a moment before it burns out
  always,  // keeps the finger down (burns the meter out again and again)
};

// Which energy purchase the player makes next while something is affordable.
enum class BuyPolicy {
  cheapest,  // the cheapest useful purchase, as soon as it is affordable
  greedy,    // the purchase that adds the most income for its price; unlocks and the skills
             // they need first
};

// What the player spends gems on.
enum class GemPolicy {
  none,
  boosts,  // keeps every boost running while playing
};

struct Profile {
  std::string name;
  double sessionSeconds = 0;  // game time of one visit
  double gapSeconds = 0;      // time away between visits (the game in the background)
  HoldPolicy hold = HoldPolicy::none;
  BuyPolicy buy = BuyPolicy::cheapest;
  bool videos = false;        // takes rewarded videos and the doubled tournament offer
  GemPolicy gems = GemPolicy::boosts;
  double tapsPerSecond = 5;   // how fast the player presses buttons and taps in a tournament
  double vary = 0.25;         // each visit and each time away is longer or shorter by up to this
                              // fraction, drawn from the run's seed
};

struct ProfileError {
  int line = 0;  // 0: the file as a whole
  std::string message;
};

// Reads a profile file. `name` is used unless the file sets `name`. Every key but `name`,
// `gems`, `taps` and `vary` must be given once; an unknown key, a value out of its range or a repeated
// key stops at its line.
std::optional<Profile> ParseProfile(std::string_view text, const std::string& name, ProfileError& error);

// The profiles `tumble balance` knows by name: active, casual and ads.
const std::vector<Profile>& BuiltInProfiles();
const Profile* FindBuiltInProfile(std::string_view name);
// The built-in profiles for `tumble balance --help`: each name beside the comment of its text,
// the description column starting at `column`.
std::string BuiltInProfilesHelp(size_t column);

// "90s", "10m", "1.5h", "2d": seconds; nullopt when the text is not a duration.
std::optional<double> ParseDuration(std::string_view text);

}  // namespace balance
