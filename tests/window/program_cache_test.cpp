// The window keeps its GL programs built in the user's cache folder: a later start loads them
// instead of compiling the shaders, and draws the same frame; a kept program that is damaged or
// was built from other sources is built again and kept anew.
#include <gtest/gtest.h>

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

TEST(ProgramCache, ALaterStartLoadsTheKeptProgramsAndBuildsADamagedOneAgain) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  Folder dir;
  app_test::WriteFile(dir / "shot.tumble", "frame\nshot view\n");
  const std::string programs = dir / "cache/tumble/programs";
  // Each run a new player (the same first screen: the 3D gymnast under the interface), shot.
  auto run = [&](const std::string& name) {
    const app_test::Result r = app_test::Shell(
        "XDG_CACHE_HOME=" + Quote(dir / "cache") +
        " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" LIBGL_ALWAYS_SOFTWARE=1 "
        "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' " +
        Quote(TUMBLE_BINARY) + " play --data " + Quote(dir / name) + " --screenshots " + Quote(dir / name) +
        " --script " + Quote(dir / "shot.tumble"));
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    return shots::Load(dir / (name + "/view.png"));
  };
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

}  // namespace

#endif
