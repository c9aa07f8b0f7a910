#pragma once
// The interface pass: the canvases' widgets, texts and icons over the 3D view. The painter
// (ui_draw.h) records them as one vertex batch; this pass keeps the font's and icons' atlas on the
// GPU, uploads the batch when it changed and draws it, each list clipped to its viewport.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "render/atlas.h"
#include "render/font.h"
#include "render/frame_record.h"
#include "render/gl.h"
#include "render/icons.h"
#include "render/ui_draw.h"

namespace render {

class ProgramCache;

class InterfacePass {
 public:
  InterfacePass();
  ~InterfacePass();

  // Makes the font's image on the CPU alone, with room for the icons' (rasterised as drawn).
  void Prepare();
  // Builds the program (through `programs` when given) and uploads the images Prepare made;
  // needs the current GL context. On failure returns false with the reason in `error`.
  bool Init(ProgramCache* programs, std::string* error);
  // Records the scene's interface into `out` for a drawable of `pixelsPerUnit` pixels a canvas
  // unit, and with `laidOut` lists its texts and buttons (UiPainter::Paint).
  void Record(UiBatch& out, const platform::Scene& scene, float pixelsPerUnit,
              std::vector<LaidOut>* laidOut = nullptr);
  // Uploads the batch to be drawn, with the icon shapes it draws for the first time (rasterised
  // now) and one more.
  void Upload(const UiBatch& batch);
  // Draws the uploaded batch inside `area` of a frame laid out at `at`.
  void Draw(const UiBatch& batch, const Rect& area, const FrameLayout& at, FrameStats& stats);
  // How many times over the batch's quads cover the drawable: each quad's box, cut to the
  // drawable and to its list's clip.
  static double Shaded(const UiBatch& batch, const platform::Screen& screen);

 private:
  static constexpr int kAtlasSize = 1024;  // width and height
  Font font_;
  Icons icons_;
  std::optional<Atlas> atlas_;  // made by Prepare, gone once uploaded
  bool atlasFits_ = false;
  std::unique_ptr<UiPainter> painter_;
  GLuint program_ = 0;
  struct {
    GLint scale, atlas, shadow, shadowColor;
  } u_{};
  GLuint atlasTex_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace render
