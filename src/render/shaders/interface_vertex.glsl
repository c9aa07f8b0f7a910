// The interface's vertices: canvas units to clip space; everything else passes through to the
// pixels, which compose each quad.
attribute vec2 aPos;
attribute vec4 aLocal;
attribute vec4 aColor;
attribute vec4 aParam;
attribute vec4 aLine;
attribute vec3 aLayers;
uniform vec4 uScale;  // xy: clip units per canvas unit; zw: the canvas point at the drawable's centre
varying vec4 vLocal;
varying vec4 vColor;
varying vec4 vParam;
varying vec4 vLine;
varying vec3 vLayers;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vParam = aParam;
  vLine = aLine;
  vLayers = aLayers;
  gl_Position = vec4((aPos - uScale.zw) * uScale.xy, 0.0, 1.0);
}
