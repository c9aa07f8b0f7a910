/*
 * Builds GL programs from shader sources and, where the GL supports it, stores the linked binaries
 * in a folder for later starts. Link hashes the driver's strings, the sources and the attribute
 * names into a key, tries Load, and on a miss compiles and hands the program to Keep. Load and
 * Keep share one file layout, so a change to either needs the other changed too. Load sets a mark
 * before the GL sees a stored binary; unless FrameShown removes it, a later start's constructor
 * empties the folder before Link reads from it.
 */
#include "render/program_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

#include "platform/file_stores.h"
#include "record/save_code.h"

namespace render {

namespace {

// Returns a shader the caller must delete, or 0 with the GL's log in `error`, which may be null.
GLuint Compile(GLenum type, const char* src, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// GL_OES_get_program_binary's enums (not in every GL ES 2 header).
constexpr GLenum kProgramBinaryLength = 0x8741;
constexpr GLenum kNumProgramBinaryFormats = 0x87FE;

// A kept program: this header, then the GL's binary.
constexpr char kMagic[8] = {'T', 'M', 'B', 'L', 'P', 'R', 'G', '1'};
// 28 bytes. After the 8 of magic, Load finds the key at offset 0, the format at 8, the length at
// 12 and the CRC at 16.
constexpr size_t kHeader = sizeof kMagic + 8 + 4 + 4 + 4;  // magic, key, format, length, CRC-32
constexpr size_t kMaxFile = size_t{16} << 20;

// `h` is the hash so far, so calls chain over several strings, and their order matters.
uint64_t Fnv1a(uint64_t h, std::string_view s) {
  for (const char c : s) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
  return (h ^ 0xff) * 0x100000001b3ull;  // a separator: "ab"+"c" and "a"+"bc" differ
}

// Writes the lowest byte first whatever the machine's byte order: a uint32_t of 0x01020304 becomes
// 04 03 02 01. Get reverses it.
template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

template <typename T>
T Get(const uint8_t* p) {
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return static_cast<T>(v);
}

// Whether the file at `path` is locked by a process that is still running.
bool HeldByAnother(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // Asks by trying to take the lock without waiting. If that succeeds nobody held it, and closing
  // the descriptor gives it back.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

}  // namespace

GLuint LinkProgram(const char* vs, const char* fs, const std::vector<const char*>& attribs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  // Locations take effect at the link, so they have to be bound before it.
  for (size_t i = 0; i < attribs.size(); ++i) glBindAttribLocation(p, static_cast<GLuint>(i), attribs[i]);
  glLinkProgram(p);
  // The shaders are still attached, so the GL only flags them here and frees them along with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

ProgramCache::ProgramCache(std::string folder, Lookup lookup) : folder_(std::move(folder)) {
  const std::vector<std::string> entries = platform::FolderEntries(folder_);
  // A mark that cannot be opened also counts as left behind, since HeldByAnother returns false for
  // it.
  auto leftBehind = [&](const std::string& entry) {
    return entry.starts_with(kMarkPrefix) && !HeldByAnother(folder_ + "/" + entry);
  };
  if (std::any_of(entries.begin(), entries.end(), leftBehind)) {
    // A start ended between handing a kept binary to the GL and showing a frame.
    for (const std::string& entry : entries)
      if (!entry.starts_with(kMarkPrefix) || leftBehind(entry)) ::unlink((folder_ + "/" + entry).c_str());
    dropped_ = true;
  }
  // The spaces at both ends let the search match a whole name, even the first or last, and not a
  // part of a longer one.
  const std::string extensions = " " + GlString(GL_EXTENSIONS) + " ";
  GLint formats = 0;
  if (extensions.find(" GL_OES_get_program_binary ") != std::string::npos)
    glGetIntegerv(kNumProgramBinaryFormats, &formats);
  // Without a format or a lookup both pointers stay null, and Link then bypasses the folder.
  if (formats > 0 && lookup) {
    get_ = reinterpret_cast<GetBinary>(lookup("glGetProgramBinaryOES"));
    put_ = reinterpret_cast<PutBinary>(lookup("glProgramBinaryOES"));
  }
  driver_ = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION);
}

GLuint ProgramCache::Link(const std::string& name, const char* vs, const char* fs,
                          const std::vector<const char*>& attribs, std::string* error) {
  if (!get_ || !put_) return LinkProgram(vs, fs, attribs, error);
  // A new driver version, an edited shader or reordered attributes change the key. The file name
  // stays the same, so Keep replaces the outdated binary instead of adding a file.
  uint64_t key = Fnv1a(Fnv1a(Fnv1a(0xcbf29ce484222325ull, driver_), vs), fs);
  for (const char* a : attribs) key = Fnv1a(key, a);
  if (const GLuint p = Load(folder_ + "/" + name, key)) return p;
  const GLuint p = LinkProgram(vs, fs, attribs, error);
  if (p) Keep(name, key, p);
  return p;
}

ProgramCache::~ProgramCache() {
  // Closing the descriptor releases the lock, so from here on the file reads as left behind.
  if (mark_ >= 0) ::close(mark_);
}

void ProgramCache::FrameShown() {
  // No mark means no stored binary went to the GL since the last shown frame. A later Load sets a
  // new one.
  if (mark_ < 0) return;
  ::unlink(markPath_.c_str());
  ::close(mark_);
  mark_ = -1;
}

bool ProgramCache::Mark() {
  // One mark covers every binary loaded until FrameShown.
  if (mark_ >= 0) return true;
  markPath_ = folder_ + "/" + kMarkPrefix + std::to_string(::getpid());
  mark_ = ::open(markPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // The lock lasts as long as the descriptor is open, and the system drops it when the process
  // ends, even by a crash. That is how a later start tells a dead mark from a live one.
  if (mark_ >= 0 && ::flock(mark_, LOCK_EX | LOCK_NB) == 0) return true;
  if (mark_ >= 0) ::close(mark_);
  mark_ = -1;
  return false;
}

GLuint BuildProgram(ProgramCache* cache, const std::string& name, const char* vs, const char* fs,
                    const std::vector<const char*>& attribs, std::string* error) {
  return cache ? cache->Link(name, vs, fs, attribs, error) : LinkProgram(vs, fs, attribs, error);
}

GLuint ProgramCache::Load(const std::string& path, uint64_t key) {
  std::vector<uint8_t> file;
  // The size is checked before the magic and the header fields are read, so a short file cannot
  // lead to reads past its end.
  if (platform::ReadFileLimited(path, kMaxFile, file) != platform::LoadResult::loaded || file.size() < kHeader ||
      std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
    return 0;
  const uint8_t* h = file.data() + sizeof kMagic;
  const auto format = Get<uint32_t>(h + 8);
  const auto length = Get<uint32_t>(h + 12);
  const std::span<const uint8_t> binary(file.data() + kHeader, file.size() - kHeader);
  // The length must match exactly: a file of 1028 bytes has to declare 1000. One cut short fails
  // here, and the CRC catches altered bytes.
  if (Get<uint64_t>(h) != key || length != binary.size() || Get<uint32_t>(h + 16) != ::Crc32(binary)) return 0;
  // Without the mark in place first, a binary that brings the GL down would do so at every start.
  if (!Mark()) return 0;
  const GLuint p = glCreateProgram();
  put_(p, format, binary.data(), static_cast<GLint>(binary.size()));
  GLint ok = 0;
  // The GL reports whether it accepted the binary through the link status, as after an ordinary
  // link.
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return p;
  // Turned down (a GL updated since, say): the error it raised is not the caller's.
  while (glGetError() != GL_NO_ERROR) {
  }
  glDeleteProgram(p);
  return 0;
}

void ProgramCache::Keep(const std::string& name, uint64_t key, GLuint program) {
  GLint size = 0;
  glGetProgramiv(program, kProgramBinaryLength, &size);
  // Leaves room for the header within kMaxFile, as Load refuses larger files. A size of 0 means
  // the GL has no binary to give.
  if (size <= 0 || static_cast<size_t>(size) > kMaxFile - kHeader) return;
  std::vector<uint8_t> binary(static_cast<size_t>(size));
  GLsizei length = 0;
  GLenum format = 0;
  get_(program, size, &length, &format, binary.data());
  if (length <= 0) return;
  // The GL may write fewer bytes than it announced; the stored length and CRC must cover just
  // those written.
  binary.resize(static_cast<size_t>(length));
  std::vector<uint8_t> file(kMagic, kMagic + sizeof kMagic);
  Put(file, key);
  Put(file, static_cast<uint32_t>(format));
  Put(file, static_cast<uint32_t>(length));
  Put(file, ::Crc32(binary));
  file.insert(file.end(), binary.begin(), binary.end());
  // A folder that cannot be made or written leaves the game compiling at every start, no more.
  if (platform::CreateFolders(folder_).empty()) platform::WriteFileAtomic(folder_, name, file, nullptr, false);
}

}  // namespace render
