// Shows the finished frame: each pixel of the offscreen target as it is.
precision mediump float;
uniform sampler2D uFrame;
varying vec2 vUv;
void main() { gl_FragColor = texture2D(uFrame, vUv); }
