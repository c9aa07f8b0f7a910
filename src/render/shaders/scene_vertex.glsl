// The 3D pass's vertices: skinned by their bone, lit, fogged with distance; a contact shadow's
// fading instead for a shadow disc. Lighting is worked out per vertex: the bodies and props are
// smooth enough for it, and a software rasteriser spends its time per pixel.
attribute vec3 aPos;
attribute vec3 aNormal;
attribute vec4 aColor;
attribute float aBone;
uniform mat4 uViewProj;
uniform mat4 uBones[16];
uniform mat3 uNormalFix;
uniform vec3 uTint1;
uniform vec3 uTint2;
uniform vec3 uTint3;          // the outfit's second colour ...
uniform float uSecondBones;   // ... on the bones of this mask, one bit a bone
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform mediump float uMode;  // 1: a soft contact shadow, a disc of radius 1 round its origin
varying vec3 vColor;
varying float vFog;   // for a shadow: how much of it has faded
void main() {
  mat4 b = uBones[int(aBone + 0.5)];
  vec4 w = b * vec4(aPos, 1.0);
  float second = mod(floor(uSecondBones / exp2(floor(aBone + 0.5))), 2.0);
  vec3 tint = aColor.a < 0.25 ? vec3(1.0) : (aColor.a < 0.75 ? uTint1 : mix(uTint2, uTint3, second));
  vec3 base = aColor.rgb * tint;
  vec3 col = base;
  if (dot(aNormal, aNormal) > 0.25) {
    vec3 n = normalize(uNormalFix * (mat3(b[0].xyz, b[1].xyz, b[2].xyz) * aNormal));
    vec3 v = normalize(uEye - w.xyz);
    if (dot(n, v) < 0.0) n = -n;  // the side that is seen (two-sided pieces)
    // A soft key light that wraps round the forms, sky and bounce light, a sheen and a rim.
    float wrap = dot(n, uLightDir) * 0.5 + 0.5;
    wrap *= wrap;
    vec3 sky = mix(vec3(0.3, 0.27, 0.28), vec3(0.6, 0.64, 0.76), n.y * 0.5 + 0.5);
    vec3 h = normalize(uLightDir + v);
    float shine = pow(max(dot(n, h), 0.0), 24.0) * 0.12;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.2;
    col = base * (sky * 0.7 + vec3(0.86, 0.82, 0.76) * wrap) + vec3(shine) + rim * vec3(0.75, 0.82, 1.0) * base;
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
