// The 3D pass's pixels: the lit colour through the fog, or a shadow's colour faded out.
precision mediump float;
uniform float uAlpha;
uniform mediump float uMode;  // 1 for a shadow, which fades with vFog
uniform vec3 uFogColor;
varying vec3 vColor;
varying float vFog;
// One path for every pixel, shadow or not: a software rasteriser pays for both sides of a branch.
void main() { gl_FragColor = vec4(mix(vColor, uFogColor, vFog), uAlpha * (1.0 - uMode * vFog)); }
