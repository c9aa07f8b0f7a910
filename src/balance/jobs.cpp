/*
 * Plays each profile and seed pair in a forked child, at most `jobs` at once, and builds one
 * report from their results. A child writes its files into the shared draft folder and sends
 * status lines through a pipe. The parent polls the pipes, takes end of file as the end of a game,
 * and then collects its exit code. When no job is left it reads the files back, writes the report
 * into the draft and publishes it. Cleanup on an early return rests on the destruction order of
 * RunBalance's locals. CompareReports starts no process.
 */
#include "balance/jobs.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <ostream>

#include "backends/headless/host.h"
#include "balance/player.h"
#include "balance/report.h"

namespace balance {

namespace {

using Clock = std::chrono::steady_clock;

// A job goes from waiting (pid and fd both -1) through playing (both set) to done (both -1 again).
// A positive pid means a child that still has to be waited for.
struct Job {
  const Profile* profile = nullptr;
  uint32_t seed = 1;
  std::unique_ptr<TemporaryFolder> folder;  // the game's data folder, while it plays
  pid_t pid = -1;
  int fd = -1;         // the child's progress pipe
  std::string buffer;  // what it wrote that is not a whole line yet
  std::string status = "waiting";
  Clock::time_point started, finished;
  bool done = false, failed = false;
};

// A pipe may accept only part of the text, so the rest is offered again; after a failed write the
// remainder is dropped and the caller is not told.
void WriteAll(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    const ssize_t n = ::write(fd, s.data() + off, s.size() - off);
    if (n <= 0) return;
    off += static_cast<size_t>(n);
  }
}

// The child: plays the run, writes its files into `dir`, reports progress as lines on `fd`.
[[noreturn]] void RunChild(const BalanceOptions& o, const Job& job, const std::string& dir, int fd) {
  RunOptions run;
  run.profile = *job.profile;
  run.seed = job.seed;
  run.dataDir = job.folder->path();
  run.prestiges = o.prestiges;
  run.maxGameSeconds = o.maxGameSeconds;
  run.challenge = o.challenge;
  Clock::time_point lastReport{};
  run.progress = [&](const Sample& s) {
    const Clock::time_point now = Clock::now();
    // Limits the reports by real time, not game time, to about five lines a second however fast
    // the game runs.
    if (now - lastReport < std::chrono::milliseconds(200)) return;
    lastReport = now;
    WriteAll(fd, "game time " + FormatGameTime(s.time) + ", level " + std::to_string(s.level) + ", prestige " +
                     std::to_string(s.prestige) + "\n");
  };
  RunData data{job.profile->name, job.seed, PlayRun(run)};
  std::string error = data.result.error;
  if (error.empty()) WriteRunFiles(dir, data, error);
  const Sample last = data.result.samples.empty() ? Sample{} : data.result.samples.back();
  // The parent shows this line as the job's final status and looks for the "error" prefix. The
  // process then leaves through _exit, because unwinding would run the destructors of the copied
  // Games and ReportDraft, and the former kills the sibling games.
  WriteAll(fd, error.empty() ? "done, " + std::to_string(last.prestige) + " prestiges in " +
                                   FormatGameTime(data.result.gameSeconds) + " of game time\n"
                             : "error: " + error + "\n");
  ::close(fd);
  ::_exit(error.empty() ? 0 : 1);
}

class Progress {
 public:
  Progress(std::ostream& err, bool terminal, std::vector<Job>& jobs) : err_(err), terminal_(terminal), jobs_(jobs) {}

  void Show(const Job& changed, bool finished) {
    if (!terminal_) {
      if (finished) err_ << Line(changed) << "\n" << std::flush;
      return;
    }
    // A line per job, drawn again in place.
    if (drawn_) err_ << "\x1b[" << jobs_.size() << "A";
    // Each redraw prints one line per job, so moving up by the number of jobs reaches the first
    // one again. Clearing the row first keeps the tail of a longer old status from showing.
    for (const Job& j : jobs_) err_ << "\r\x1b[2K" << Line(j) << "\n";
    err_ << std::flush;
    drawn_ = true;
  }

 private:
  static std::string Line(const Job& j) {
    char elapsed[32] = "";
    if (j.pid > 0 || j.done)
      std::snprintf(elapsed, sizeof elapsed, " (%.1fs)",
                    std::chrono::duration<double>((j.done ? j.finished : Clock::now()) - j.started).count());
    return j.profile->name + " seed " + std::to_string(j.seed) + ": " + j.status + (j.done || j.pid > 0 ? elapsed : "");
  }

  std::ostream& err_;
  bool terminal_;
  std::vector<Job>& jobs_;
  bool drawn_ = false;
};

// SIGINT and SIGTERM while a report is made: held back but while waiting for the games, and
// then taken as the order to stop. A signal ignored when the report began stays ignored.
class StopSignals {
 public:
  StopSignals() {
    taken_ = 0;
    sigemptyset(&held_);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
      sigaction(kSignals[i], nullptr, &before_[i]);
      // An ignored signal gets no handler and stays out of `held_`, so blocking and unblocking
      // leave it alone.
      if (before_[i].sa_handler == SIG_IGN) continue;
      struct sigaction note {};
      note.sa_handler = [](int signal) { taken_ = signal; };
      sigemptyset(&note.sa_mask);
      sigaction(kSignals[i], &note, nullptr);
      sigaddset(&held_, kSignals[i]);
    }
    pthread_sigmask(SIG_BLOCK, &held_, &waiting_);
  }
  ~StopSignals() { Restore(); }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Waits as poll() does, with the signals let through.
  void Wait(std::vector<pollfd>& polls, int milliseconds) {
    // Splits the time for ppoll: 1500 ms becomes 1 s and 500000000 ns. ppoll swaps the signal mask
    // and waits as one atomic step, so a signal that came just before the call still interrupts it
    // instead of being left pending for the whole timeout.
    const timespec timeout{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    ::ppoll(polls.data(), polls.size(), &timeout, &waiting_);
  }
  // The signal that came (also while held back), or 0.
  int Taken() {
    pthread_sigmask(SIG_SETMASK, &waiting_, nullptr);  // one held back is taken here
    pthread_sigmask(SIG_BLOCK, &held_, nullptr);
    return taken_;
  }
  // The signals as they were before (in a game's process, which they end at once).
  void Restore() {
    // The old actions come back before the mask is lifted, so a signal still pending at that point
    // meets the earlier action and not the handler that only notes it.
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &before_[i], nullptr);
    pthread_sigmask(SIG_SETMASK, &waiting_, nullptr);
  }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM};
  static inline volatile sig_atomic_t taken_ = 0;
  struct sigaction before_[std::size(kSignals)] {};
  sigset_t held_, waiting_;
};

// The games of a report. Those still playing when it goes are ended, and every game's data
// folder goes with its job.
struct Games {
  std::vector<Job> jobs;
  // This body runs before `jobs` is destroyed, so each child is dead and reaped before the folder
  // it plays in is removed.
  ~Games() {
    for (Job& j : jobs) {
      if (j.pid > 0) {
        ::kill(j.pid, SIGKILL);  // a throwaway game: nothing of it is kept
        ::waitpid(j.pid, nullptr, 0);
      }
      if (j.fd >= 0) ::close(j.fd);
    }
  }
};

void ReadProgress(Job& job) {
  char b[4096];
  const ssize_t n = ::read(job.fd, b, sizeof b);
  if (n <= 0) {
    ::close(job.fd);
    // An fd of -1 tells RunBalance that the game has closed its end and can be waited for. An
    // unfinished line left in the buffer is not shown.
    job.fd = -1;
    return;
  }
  job.buffer.append(b, static_cast<size_t>(n));
  size_t nl;
  // One read may hold several lines or end inside one. With "a\nb\nc" the status ends as "b", and
  // "c" stays buffered until its newline arrives.
  while ((nl = job.buffer.find('\n')) != std::string::npos) {
    job.status = job.buffer.substr(0, nl);
    job.buffer.erase(0, nl + 1);
  }
}

}  // namespace

int RunBalance(const BalanceOptions& o, std::ostream& err, bool terminal) {
  std::string error;
  if (!MayHoldReport(o.out, error)) {
    err << "tumble: " << error << "\n";
    return 2;
  }
  // Made before the draft and so destroyed after it: a stop signal cannot cut short the removal of
  // games and draft.
  StopSignals signals;
  ReportDraft draft(o.out);
  if (draft.path().empty()) {
    err << "tumble: " << draft.error() << "\n";
    return 1;
  }
  Games games;  // after the draft: its games end before it is removed
  std::vector<Job>& jobs = games.jobs;
  // The list is complete before the first game starts and does not grow later, so the references
  // and pointers to its jobs stay valid. Two profiles with 4 seeds give 8 jobs, the first
  // profile's seeds 1 to 4 first.
  for (const Profile& p : o.profiles)
    for (int s = 1; s <= o.seeds; ++s) {
      Job j;
      j.profile = &p;
      j.seed = static_cast<uint32_t>(s);
      jobs.push_back(std::move(j));
    }
  Progress progress(err, terminal, jobs);
  const pid_t parent = ::getpid();
  const Clock::time_point t0 = Clock::now();
  size_t next = 0;
  int running = 0, stop = 0;
  while (next < jobs.size() || running > 0) {
    while (running < o.jobs && next < jobs.size()) {
      Job& j = jobs[next++];
      int fds[2];
      j.folder = std::make_unique<TemporaryFolder>();
      if (j.folder->path().empty() || ::pipe(fds) != 0) {
        err << "tumble: cannot start a job\n";
        return 1;
      }
      // The child inherits a copy of any unflushed stdio output, which could otherwise be written
      // twice.
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid < 0) {
        err << "tumble: cannot start a job\n";
        return 1;
      }
      if (pid == 0) {
        // A game ends with the report's process, however that ends (a SIGKILL too), so that
        // none writes into a draft that nobody holds.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, the death signal would never come; a changed
        // parent pid reveals that case.
        if (::getppid() != parent) ::_exit(1);
        signals.Restore();
        ::close(fds[0]);
        for (const Job& other : jobs)
          if (other.fd >= 0) ::close(other.fd);
        RunChild(o, j, draft.path(), fds[1]);
      }
      ::close(fds[1]);
      // The parent's copy of the write end is closed by now, and later children do not inherit it,
      // so this game's exit is what brings end of file.
      j.pid = pid;
      j.fd = fds[0];
      j.started = Clock::now();
      j.status = "starting";
      ++running;
      progress.Show(j, false);
    }
    std::vector<pollfd> polls;
    std::vector<Job*> owners;
    for (Job& j : jobs)
      if (j.fd >= 0) {
        polls.push_back({j.fd, POLLIN, 0});
        owners.push_back(&j);
      }
    signals.Wait(polls, 1000);
    if ((stop = signals.Taken())) break;
    for (size_t i = 0; i < polls.size(); ++i) {
      // Hang-up sets `revents` too, even with no data left, so a finished game also gets through
      // to ReadProgress.
      if (!polls[i].revents) continue;
      Job& j = *owners[i];
      ReadProgress(j);
      if (j.fd >= 0) {
        progress.Show(j, false);
        continue;
      }
      int status = 0;
      ::waitpid(j.pid, &status, 0);
      j.pid = -1;
      j.folder.reset();
      j.done = true;
      j.finished = Clock::now();
      j.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
      // A child killed by a signal sends no last line, and its status would still read like
      // progress. An error it reported itself is kept.
      if (j.failed && j.status.rfind("error", 0) != 0) j.status = "error: the run stopped";
      --running;
      progress.Show(j, true);
    }
  }

  std::vector<RunData> runs;
  bool failed = false;
  // Goes in job order, not in the order of finishing, so the runs are listed the same way each
  // time. A failed run is left out, but the report is still made from the others and the exit code
  // becomes 1.
  for (const Job& j : jobs) {
    if (stop) break;
    if (j.failed) {
      failed = true;
      continue;
    }
    RunData r{j.profile->name, j.seed, {}};
    if (!ReadRunFiles(draft.path(), r, error)) {
      err << "tumble: " << error << "\n";
      failed = true;
      continue;
    }
    runs.push_back(std::move(r));
  }
  ReportSettings settings;
  settings.prestiges = o.prestiges;
  settings.stallSeconds = o.stallSeconds;
  settings.note = std::to_string(o.profiles.size()) + " profiles, seeds 1 to " + std::to_string(o.seeds) +
                  ", each run until " + std::to_string(o.prestiges) + " prestiges or " + FormatGameTime(o.maxGameSeconds) +
                  " of game time" + (o.challenge.empty() ? "" : ", inside the challenge " + o.challenge) + ".";
  if (!stop && !WriteReport(draft.path(), runs, settings, error)) {
    err << "tumble: " << error << "\n";
    return 1;
  }
  // The last moment to stop: the old report stays as it was.
  if (stop || (stop = signals.Taken())) {
    err << "tumble: stopped (" << (stop == SIGINT ? "SIGINT" : "SIGTERM") << "); " << o.out << " is as it was\n";
    return 128 + stop;
  }
  if (!draft.Publish()) {
    err << "tumble: " << draft.error() << "\n";
    return 1;
  }
  // A message left after a successful Publish is only passed on; it does not change the exit code.
  if (!draft.error().empty()) err << "tumble: " << draft.error() << "\n";
  char wall[64];
  std::snprintf(wall, sizeof wall, "%.1f", std::chrono::duration<double>(Clock::now() - t0).count());
  err << "report: " << o.out << "/index.html (" << runs.size() << " runs, " << wall << " s)\n";
  return failed ? 1 : 0;
}

int CompareReports(const std::string& oldDir, const std::string& newDir, const std::string& out, double stallSeconds,
                   std::ostream& err) {
  std::vector<ReportSide> sides{{"old", {}}, {"new", {}}};
  int prestiges[2] = {0, 0};
  std::string error;
  if (!LoadReport(oldDir, sides[0].runs, prestiges[0], error) || !LoadReport(newDir, sides[1].runs, prestiges[1], error)) {
    err << "tumble: " << error << "\n";
    return 2;
  }
  ReportSettings settings;
  // The two reports may have had different targets; with 3 and 5 the page uses 5.
  settings.prestiges = std::max(prestiges[0], prestiges[1]);
  settings.stallSeconds = stallSeconds;
  settings.note = "old: " + oldDir + ", new: " + newDir + ".";
  if (!WriteComparison(out, sides, settings, error)) {
    err << "tumble: " << error << "\n";
    return 1;
  }
  err << "comparison: " << out << "/index.html\n";
  return 0;
}

}  // namespace balance
