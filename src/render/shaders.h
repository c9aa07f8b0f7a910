#pragma once
// The renderer's GLSL ES 1.0 programs, a vertex and a fragment shader each. Their text is the
// files of render/shaders/ (NAME.glsl is kName), embedded at build time without their comments.
namespace render::shader {

// The 3D pass: skinned, lit meshes in fog, and the soft contact shadows.
extern const char kSceneVertex[];
extern const char kSceneFragment[];
// The interface pass: every quad of the canvas (widgets, glyphs, icons, shapes).
extern const char kInterfaceVertex[];
extern const char kInterfaceFragment[];
// The offscreen target copied over the drawable.
extern const char kCopyVertex[];
extern const char kCopyFragment[];

}  // namespace render::shader
