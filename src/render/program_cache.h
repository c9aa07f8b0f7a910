#pragma once
// Building the renderer's GL programs, and keeping them built between runs.
#include <cstdint>
#include <string>
#include <vector>

#include "render/gl.h"

namespace render {

// Compiles and links a program, its attributes bound to the locations 0, 1, ... in the order
// given. Returns 0 with the GL's message in `error` when it does not build.
GLuint LinkProgram(const char* vs, const char* fs, const std::vector<const char*>& attribs, std::string* error);

// Keeps linked programs in a folder between runs, where the GL hands out a program's binary
// (GL_OES_get_program_binary). A start that finds a program's binary made by the same GL from
// the same sources loads it and leaves the shader compiler alone, which on a software GL is the
// slowest step before the first frame. A binary that is missing, damaged, from another GL or
// older sources, or that the GL turns down, is built from the sources and kept anew.
//
// One file per program, named by the caller: a folder holds as many files as the game has
// programs, however often the game or the GL change. The files are a cache: written without
// forcing them onto the device, since one cut short is found out and built again.
//
// A binary can pass every check and still crash or hang the GL: no GL can be asked whether one
// is safe. So before a start hands a binary to the GL it marks the folder with a file of its own
// (kMarkPrefix and its process number), locked while the process lives, and the mark goes once a
// frame drawn with the binaries is shown (FrameShown). A start that finds a mark nobody holds
// follows one that died or was killed in between: it drops every kept program and builds them
// from their sources. A mark still held is a copy of the game loading now, and is left alone.
class ProgramCache {
 public:
  // Looks up the GL's functions by name (SDL_GL_GetProcAddress, eglGetProcAddress...).
  using Lookup = void* (*)(const char* name);

  // `folder` is created when the first program is kept. Needs the current GL context: it
  // asks the GL for its binary formats and its name.
  ProgramCache(std::string folder, Lookup lookup);
  // Lets go of the mark, which stays when no frame was shown.
  virtual ~ProgramCache();
  ProgramCache(const ProgramCache&) = delete;
  ProgramCache& operator=(const ProgramCache&) = delete;

  // LinkProgram, through the folder: `name` is the program's file there. Virtual so that a build
  // that never makes a cache (the web's: WebGL hands out no program binaries) links none of it.
  virtual GLuint Link(const std::string& name, const char* vs, const char* fs, const std::vector<const char*>& attribs,
                      std::string* error);
  // A frame drawn with every program linked so far is on screen: the GL took their binaries.
  void FrameShown();
  // Whether this start found a mark left behind and dropped the kept programs.
  bool dropped() const { return dropped_; }

  // How the marks' names start (no program's name does).
  static constexpr const char* kMarkPrefix = ".loading-";

 private:
  using GetBinary = void (*)(GLuint program, GLsizei size, GLsizei* length, GLenum* format, void* binary);
  using PutBinary = void (*)(GLuint program, GLenum format, const void* binary, GLint length);
  GLuint Load(const std::string& path, uint64_t key);
  // Marks the folder for this start, once; false when it cannot.
  bool Mark();
  void Keep(const std::string& name, uint64_t key, GLuint program);

  std::string folder_;
  int mark_ = -1;  // this start's mark, held while a binary handed to the GL awaits a frame shown
  std::string markPath_;
  bool dropped_ = false;
  std::string driver_;  // what names this GL and its version: part of every program's key
  // Both set only where the GL hands out program binaries; otherwise Link is LinkProgram.
  GetBinary get_ = nullptr;
  PutBinary put_ = nullptr;
};

// Builds a program through `cache` (ProgramCache::Link) when there is one, otherwise with
// LinkProgram.
GLuint BuildProgram(ProgramCache* cache, const std::string& name, const char* vs, const char* fs,
                    const std::vector<const char*>& attribs, std::string* error);

}  // namespace render
