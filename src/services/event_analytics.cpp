/*
 * Turns analytics events into lines of JSON, keeps the latest in memory and appends the lines to a
 * size-bounded file. Initialize just marks a start as wanted; the next Frame completes it, and
 * until then LogEvent and ActivateApp do nothing. LogEvent builds the line and hands it to Append,
 * which keeps fileBytes_ in step with the file.
 */
#include "services/event_analytics.h"

#include <sys/stat.h>

#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/datetime.h"
#include "platform/digits.h"
#include "platform/utf8.h"

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // A positive result is the length of a well-formed sequence, a negative one the count of
      // ill-formed bytes that one U+FFFD replaces.
      const int n = platform::Utf8Sequence(s.substr(i));
      if (n > 0)
        out.append(s.substr(i, static_cast<size_t>(n)));
      else
        out += "\xEF\xBF\xBD";  // U+FFFD
      i += static_cast<size_t>(n > 0 ? n : -n);
      continue;
    }
    ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u" + platform::Digits(c, 4, 16);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

FileAnalytics::FileAnalytics(std::string dataDir, uintmax_t maxBytes)
    : dir_(std::move(dataDir)), maxBytes_(maxBytes) {
  struct stat st;
  fileBytes_ = ::stat(filePath().c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uintmax_t>(st.st_size) : 0;
}

void FileAnalytics::Initialize(std::function<void()> done) {
  if (done) pendingDone_.push_back(std::move(done));
  if (!initialized_) initializing_ = true;
}

void FileAnalytics::Frame() {
  // Callbacks handed in after initialisation also wait for this call, so a clear initializing_
  // alone doesn't end it.
  if (!initializing_ && pendingDone_.empty()) return;
  initializing_ = false;
  initialized_ = true;
  // A callback may ask again: it is served at the next frame.
  std::vector<std::function<void()>> done;
  done.swap(pendingDone_);
  for (auto& f : done) f();
}

void FileAnalytics::ActivateApp() {
  if (initialized_) ++activations_;
}

void FileAnalytics::LogEvent(const std::string& name, const platform::AnalyticsParams& params) {
  if (!initialized_) return;
  sent_.emplace_back(name, params);
  if (sent_.size() > kHistory) sent_.pop_front();
  const int64_t now = clock_ ? clock_->NowLocalTicks() : platform::LocalNowTicks().localTicks;
  // The members in name order, as a JSON object keeps them.
  std::string line = "{\"name\":";
  AppendJsonString(line, name);
  line += ",\"params\":{";
  for (const auto& [key, value] : params) {
    // A written value ends in a quote or a digit, so a last '{' means no member has been added
    // yet.
    if (line.back() != '{') line += ',';
    AppendJsonString(line, key);
    line += ':';
    if (const auto* text = std::get_if<std::string>(&value))
      AppendJsonString(line, *text);
    else
      line += std::to_string(std::get<int32_t>(value));
  }
  line += "},\"time\":";
  AppendJsonString(line, platform::FormatIsoDateTime(now));
  line += "}\n";
  Append(line);
}

void FileAnalytics::Append(const std::string& line) {
  if (dir_.empty()) return;
  // With a bound of 1000, a file of 900 bytes still takes a line of 100, but one of 101 rotates
  // it. An empty file isn't rotated, so a line longer than the bound still gets written.
  if (fileBytes_ > 0 && fileBytes_ + line.size() > maxBytes_) {
    std::rename(filePath().c_str(), rotatedFilePath().c_str());
    fileBytes_ = 0;
  }
  // The log is best effort: a full or read-only folder loses the line, never the game.
  std::FILE* out = std::fopen(filePath().c_str(), "ab");
  if (!out) return;
  const bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
  // Buffered bytes may reach the file as late as fclose, so its result counts too.
  if (std::fclose(out) == 0 && written) fileBytes_ += line.size();
}
