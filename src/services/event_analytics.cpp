#include "services/event_analytics.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/datetime.h"

namespace fs = std::filesystem;

FileAnalytics::FileAnalytics(std::string dataDir, uintmax_t maxBytes)
    : dir_(std::move(dataDir)), maxBytes_(maxBytes) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(filePath(), ec);
  fileBytes_ = ec ? 0 : size;
}

void FileAnalytics::Initialize(std::function<void()> done) {
  if (done) pendingDone_.push_back(std::move(done));
  if (!initialized_) initializing_ = true;
}

void FileAnalytics::Frame() {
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
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [key, value] : params) {
    if (const auto* s = std::get_if<std::string>(&value)) {
      p[key] = *s;
    } else {
      p[key] = std::get<int32_t>(value);
    }
  }
  nlohmann::json event = {{"name", name}, {"params", p}};
  sent_.push_back(event);
  if (sent_.size() > kHistory) sent_.pop_front();
  const int64_t now = clock_ ? clock_->NowLocalTicks() : platform::LocalNowTicks().localTicks;
  event["time"] = platform::FormatIsoDateTime(now);
  // Invalid UTF-8 in a name is replaced rather than refused: the event still counts.
  Append(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void FileAnalytics::Append(const std::string& line) {
  if (dir_.empty()) return;
  if (fileBytes_ > 0 && fileBytes_ + line.size() > maxBytes_) {
    std::error_code ec;
    fs::rename(filePath(), rotatedFilePath(), ec);
    fileBytes_ = 0;
  }
  // The log is best effort: a full or read-only folder loses the line, never the game.
  std::FILE* out = std::fopen(filePath().c_str(), "ab");
  if (!out) return;
  const bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
  if (std::fclose(out) == 0 && written) fileBytes_ += line.size();
}
