// The window keeps its GL programs built in the user's cache folder: a later start loads them
// instead of compiling the shaders, and draws the same frame; a kept program that is damaged or
// was built from other sources is built again and kept anew, and so is every one after a start
// that died while the GL took them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/app_support.h"
#include "images.h"

#if defined(TUMBLE_BINARY) && defined(TUMBLE_HAS_WINDOW)

namespace {

using app_test::Folder;
using app_test::Quote;

bool HaveXvfb() { return access("/usr/bin/xvfb-run", X_OK) == 0 && access("/usr/bin/Xvfb", X_OK) == 0; }

ino_t Inode(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Plays one shot on a new player with the cache folder of `dir` (the same first screen: the 3D
// gymnast under the interface); the shot, and what the game said on standard error.
shots::Image PlayOneShot(const Folder& dir, const std::string& name, std::string* said = nullptr) {
  app_test::WriteFile(dir / "shot.tumble", "frame\nshot view\n");
  const app_test::Result r = app_test::Shell(
      "XDG_CACHE_HOME=" + Quote(dir / "cache") +
      " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" LIBGL_ALWAYS_SOFTWARE=1 "
      "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' " +
      Quote(TUMBLE_BINARY) + " play --data " + Quote(dir / name) + " --screenshots " + Quote(dir / name) +
      " --script " + Quote(dir / "shot.tumble"));
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  if (said) *said = r.err;
  return shots::Load(dir / (name + "/view.png"));
}

TEST(ProgramCache, ALaterStartLoadsTheKeptProgramsAndBuildsADamagedOneAgain) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  Folder dir;
  const std::string programs = dir / "cache/tumble/programs";
  auto run = [&](const std::string& name) { return PlayOneShot(dir, name); };
  const shots::Image first = run("first");
  ASSERT_FALSE(first.empty());
  const std::string scene = programs + "/scene", interface = programs + "/interface";
  const std::string sceneBytes = app_test::ReadFile(scene), interfaceBytes = app_test::ReadFile(interface);
  ASSERT_GT(sceneBytes.size(), 32u);
  ASSERT_GT(interfaceBytes.size(), 32u);
  const ino_t sceneFile = Inode(scene), interfaceFile = Inode(interface);

  // Loaded, not built again: the files stay the very ones written (a new one would be renamed
  // over them), and the frame is the same to the pixel.
  const shots::Image second = run("second");
  EXPECT_EQ(Inode(scene), sceneFile);
  EXPECT_EQ(Inode(interface), interfaceFile);
  EXPECT_EQ(shots::ChangedFraction(first, second, {0, 0, 1, 1}, 0), 0.0);

  // A byte of the scene's binary flipped (its check fails), the interface's kept under another
  // key (other sources or another GL): both are built again, kept anew, and draw the same frame.
  std::string damaged = sceneBytes;
  damaged[damaged.size() / 2] ^= 0x40;
  app_test::WriteFile(scene, damaged);
  std::string other = interfaceBytes;
  other[8] ^= 0x01;  // the key follows the 8-byte mark
  app_test::WriteFile(interface, other);
  const shots::Image third = run("third");
  EXPECT_EQ(shots::ChangedFraction(first, third, {0, 0, 1, 1}, 0), 0.0);
  EXPECT_EQ(app_test::ReadFile(scene).size(), sceneBytes.size());
  EXPECT_NE(app_test::ReadFile(scene), damaged);
  EXPECT_EQ(app_test::ReadFile(interface).size(), interfaceBytes.size());
  EXPECT_NE(app_test::ReadFile(interface), other);
}

// Whether `folder` holds a start's mark.
bool Marked(const std::string& folder) {
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().starts_with(".loading-")) return true;
  return false;
}

// A start that died or was killed while the GL took a kept program leaves its mark: the next
// start drops every kept program, builds them from their sources and keeps them anew. The mark of
// a copy of the game loading right now (held) is no such thing.
TEST(ProgramCache, AStartAfterOneThatDiedLoadingDropsTheKeptPrograms) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  Folder dir;
  const std::string programs = dir / "cache/tumble/programs";
  const shots::Image first = PlayOneShot(dir, "first");
  ASSERT_FALSE(first.empty());
  EXPECT_FALSE(Marked(programs));  // the first frame shown took it away
  // Links outside the folder hold on to the kept files, so that a file written anew cannot get
  // the number of the one it replaces.
  std::filesystem::create_hard_link(programs + "/scene", dir / "scene.kept");
  std::filesystem::create_hard_link(programs + "/interface", dir / "interface.kept");
  const ino_t sceneFile = Inode(programs + "/scene"), interfaceFile = Inode(programs + "/interface");
  app_test::WriteFile(programs + "/retired", "a program no longer built");

  const std::string mark = programs + "/.loading-1";
  std::string said;
  {
    const int held = open(mark.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    PlayOneShot(dir, "beside a copy loading", &said);
    close(held);
  }
  EXPECT_EQ(said.find("built again"), std::string::npos) << said;
  EXPECT_EQ(Inode(programs + "/scene"), sceneFile);
  EXPECT_TRUE(std::filesystem::exists(mark));

  // Now the mark of a start that is gone.
  const shots::Image second = PlayOneShot(dir, "second", &said);
  EXPECT_NE(said.find("they are built again"), std::string::npos) << said;
  EXPECT_NE(Inode(programs + "/scene"), sceneFile);
  EXPECT_NE(Inode(programs + "/interface"), interfaceFile);
  EXPECT_FALSE(std::filesystem::exists(programs + "/retired"));
  EXPECT_FALSE(Marked(programs));
  EXPECT_EQ(shots::ChangedFraction(first, second, {0, 0, 1, 1}, 0), 0.0);
}

}  // namespace

#endif
