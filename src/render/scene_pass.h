#pragma once
// The 3D pass: the view through the main camera. Recording walks the scene for what it shows
// (the lit models, the posed gymnasts and figures, confetti, soft contact shadows under the
// bodies), opaque ones near to far, then the see-through ones far to near, then the shadows;
// drawing gives the GPU the recorded draws that reach an area.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "render/frame_record.h"
#include "render/gl.h"
#include "render/gpu_mesh.h"
#include "render/pose_memory.h"

namespace render {

class ProgramCache;

class ScenePass {
 public:
  // Makes gymnast `which`'s body on the CPU alone (MeshStore::Prepare).
  void Prepare(int which);
  // Builds the program (through `programs` when given) and uploads the bodies Prepare made and
  // the contact shadows; needs the current GL context. On failure returns false with the reason
  // in `error`.
  bool Init(ProgramCache* programs, std::string* error);
  // Records into `f` what the frame, laid out at `at`, shows of the 3D view: its camera, its
  // background and its draws (none without an active main camera). `frame` counts the
  // renderer's frames.
  void Record(FrameRecord& f, const platform::Scene& scene, const FrameLayout& at, int64_t frame);
  // Uploads the frame's confetti.
  void Upload(const FrameRecord& f);
  // Draws the recorded draws that reach into `area`.
  void Draw(const FrameRecord& f, const Rect& area, FrameStats& stats);

 private:
  struct Item;
  // A contact shadow to record once the bodies are.
  struct Shadow {
    platform::Vec3 at;
    float size;
    bool breathing;
    bool low;  // under a figure drawn in low detail: fewer rings and sides
  };

  // Appends the drawn objects under `obj` (not the interface) to `items`.
  static void Collect(const platform::GameObject* obj, std::vector<Item>& items, platform::Vec3 eye);
  Rect Project(const platform::Mat4& mvp, const Box& b) const;
  void RecordMesh(FrameRecord& f, const GpuMesh* m, const platform::Mat4* bones, int count,
                  const platform::Mat4& model, platform::Color t1, platform::Color t2, float alpha, bool twoSided,
                  bool shadow = false, bool breathing = false);
  void RecordBody(FrameRecord& f, const Item& it, const platform::Scene& scene, int64_t frame);
  void RecordConfetti(FrameRecord& f, const Item& it, double time);
  void DrawCmdNow(const FrameRecord& f, const DrawCmd& c, FrameStats& stats);

  MeshStore meshes_;
  PoseMemory poses_;
  GLuint program_ = 0;
  struct {
    GLint viewProj, bones, normalFix, tint1, tint2, tint3, pattern, lightDir, eye, alpha, mode, fogColor;
  } u_{};
  GpuMesh blob_, lowBlob_;   // the contact shadow, and the one under a low-detail figure
  GLuint dynVbo_ = 0, dynIbo_ = 0;  // the frame's confetti
  Viewport vp_;              // the drawable of the frame being recorded
  MeshData confetti_;        // one shower, while it is recorded
  std::vector<Shadow> shadows_;
  // Each figure's bind pose taken back to its bones (body_mesh.h), made at its first use.
  std::array<platform::Mat4, kBoneCount> unbind_[3];
  bool unbound_[3] = {};
};

}  // namespace render
