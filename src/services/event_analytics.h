#pragma once
// Analytics kept on the device: events are written as JSON lines to a bounded file in the data
// folder, and the start-up service only records that it was started.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services.h"

// Appends `s` to `out` as a JSON string: quoted, with the escapes JSON requires (control
// characters as \u00xx) and each ill-formed UTF-8 sequence as U+FFFD, as the analytics lines
// have always been written.
void AppendJsonString(std::string& out, std::string_view s);

// Event analytics that initialise one frame after they are asked to and then append each
// event, as {"name", "params", "time"} on one line, to "analytics.jsonl". When a line would
// take the file past its size bound, the file becomes "analytics.1.jsonl" (replacing the older
// one) and a new file is started. Events logged before initialisation are dropped.
class FileAnalytics : public platform::IAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kRotatedFileName = "analytics.1.jsonl";
  static constexpr uintmax_t kDefaultMaxBytes = 1u << 20;

  // Writes into `dataDir`, which must exist (empty: keeps the events in memory only);
  // `maxBytes` bounds the current file.
  explicit FileAnalytics(std::string dataDir, uintmax_t maxBytes = kDefaultMaxBytes);

  bool IsInitialized() override { return initialized_; }
  // Initialisation completes at the next Frame(), which then runs every pending `done`.
  void Initialize(std::function<void()> done) override;
  void ActivateApp() override;
  void LogEvent(const std::string& name, const platform::AnalyticsParams& params) override;

  // Completes a pending initialisation (main thread).
  void Frame();
  // The clock that stamps events; the machine's local time while none is set.
  void SetClock(platform::IClock* clock) { clock_ = clock; }

  // The most recent events sent since this object was created (at most kHistory), oldest first,
  // as {"name": .., "params": {..}}. The file keeps them all; memory keeps only these. (Made as
  // JSON only when asked for: the game itself writes its lines without a JSON library.)
  std::vector<nlohmann::json> sent() const {
    std::vector<nlohmann::json> out;
    for (const auto& [name, params] : sent_) {
      nlohmann::json p = nlohmann::json::object();
      for (const auto& [key, value] : params) {
        if (const auto* text = std::get_if<std::string>(&value))
          p[key] = *text;
        else
          p[key] = std::get<int32_t>(value);
      }
      out.push_back({{"name", name}, {"params", std::move(p)}});
    }
    return out;
  }
  static constexpr size_t kHistory = 512;
  int activations() const { return activations_; }
  std::string filePath() const { return dir_ + "/" + kFileName; }
  std::string rotatedFilePath() const { return dir_ + "/" + kRotatedFileName; }

 private:
  void Append(const std::string& line);

  std::string dir_;
  uintmax_t maxBytes_;
  uintmax_t fileBytes_ = 0;
  platform::IClock* clock_ = nullptr;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<std::function<void()>> pendingDone_;
  std::deque<std::pair<std::string, platform::AnalyticsParams>> sent_;
  int activations_ = 0;
};

// The start-up analytics service: receives nothing but its start.
class LocalStartupAnalytics : public platform::IStartupAnalytics {
 public:
  void Initialize() override { ++starts_; }
  int starts() const { return starts_; }

 private:
  int starts_ = 0;
};
