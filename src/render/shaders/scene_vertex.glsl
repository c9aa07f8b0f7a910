// The 3D pass's vertices: skinned by their one or two bones, lit, fogged with distance; a contact
// shadow's fading instead for a shadow disc. Lighting is worked out per vertex: the bodies and
// props are smooth enough for it, and a software rasteriser spends its time per pixel.
attribute vec3 aPos;
attribute vec3 aNormal;
attribute vec4 aColor;
attribute float aBone;
uniform mat4 uViewProj;
uniform mat4 uBones[18];
uniform mat3 uNormalFix;
uniform vec3 uTint1;
uniform vec3 uTint2;
uniform vec3 uTint3;     // the outfit's second colour ...
uniform float uPattern;  // ... on its top (1) or its bottom (2) part, or nowhere (0)
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform mediump float uMode;  // 1: a soft contact shadow, a disc of radius 1 round its origin
varying vec3 vColor;
varying float vFog;   // for a shadow: how much of it has faded
void main() {
  // The bones, packed as whole numbers (mesh_data.h's SkinBones): the first, the second and
  // the second's weight.
  float rest = floor(aBone / 32.0);
  float weight = floor(rest / 32.0) / 255.0;
  mat4 b = uBones[int(mod(aBone, 32.0) + 0.5)];
  if (weight > 0.0) b = b * (1.0 - weight) + uBones[int(mod(rest, 32.0) + 0.5)] * weight;
  vec4 w = b * vec4(aPos, 1.0);
  // The slot (mesh_data.h): 0 fixed, 4 the main colour, 6 and 7 the outfit's bottom and top
  // parts, 8 the rest of the outfit.
  float slot = floor(aColor.a * 8.0 + 0.5);
  float second = uPattern > 0.5 && abs(slot - 8.0 + uPattern) < 0.5 ? 1.0 : 0.0;
  vec3 tint = slot < 2.0 ? vec3(1.0) : (slot < 5.0 ? uTint1 : mix(uTint2, uTint3, second));
  vec3 base = aColor.rgb * tint;
  vec3 col = base;
  if (dot(aNormal, aNormal) > 0.25) {
    vec3 n = normalize(uNormalFix * (mat3(b[0].xyz, b[1].xyz, b[2].xyz) * aNormal));
    vec3 v = normalize(uEye - w.xyz);
    if (dot(n, v) < 0.0) n = -n;  // the side that is seen (two-sided pieces)
    // A warm key light that wraps round the forms, a cool fill from the other side, sky and
    // bounce light from above and below, a rim from behind; the outfit has a sheen. The fill and
    // the rim come from fixed ways, unit vectors.
    float key = dot(n, uLightDir) * 0.5 + 0.5;
    key *= key;
    float fill = max(dot(n, vec3(0.692, 0.346, -0.634)), 0.0);
    vec3 sky = mix(vec3(0.3, 0.27, 0.28), vec3(0.6, 0.64, 0.76), n.y * 0.5 + 0.5);
    vec3 h = normalize(uLightDir + v);
    float shine = pow(max(dot(n, h), 0.0), 24.0) * (slot > 5.0 ? 0.3 : 0.1);
    float edge = 1.0 - max(dot(n, v), 0.0);
    edge *= edge * edge;
    float rim = edge * (0.12 + 0.3 * max(dot(n, vec3(0.298, 0.596, 0.745)), 0.0));
    col = base * (sky * 0.64 + vec3(0.86, 0.82, 0.76) * key * 0.9 + vec3(0.5, 0.6, 0.75) * fill * 0.14) +
          vec3(shine) + rim * vec3(0.75, 0.82, 1.0) * base;
  }
  vColor = col;
  vFog = clamp((length(w.xyz - uEye) - 14.0) / 50.0, 0.0, 1.0) * 0.35;
  if (uMode > 0.5) {
    // Its fading, worked out at its rings of vertices; its draws' fog colour is its own colour.
    float a = 1.0 - smoothstep(0.0, 1.0, length(aPos.xz));
    vFog = 1.0 - a * a;
  }
  gl_Position = uViewProj * w;
}
