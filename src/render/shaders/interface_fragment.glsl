// The interface's pixels: a widget's drop shadow, outline, body and sheen composed in one quad;
// a glyph or icon from the distance-field atlas; a rounded shape; or plain colour.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uAtlas;
uniform vec3 uShadow;       // the drop shadow's drop, grow and rounding, per unit of its softness
uniform vec3 uShadowColor;
varying vec4 vLocal;
varying vec4 vColor;
varying vec4 vParam;
varying vec4 vLine;
varying vec3 vLayers;
// Signed distance from a rounded box of half size h, its radius kept inside it.
float Box(vec2 p, vec2 h, float r) {
  r = clamp(r, 0.0, min(h.x, h.y));
  vec2 q = abs(p) - h + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// A layer of colour c and opacity a over what is composed so far (premultiplied).
vec4 Over(vec4 under, vec3 c, float a) { return vec4(c * a + under.rgb * (1.0 - a), a + under.a * (1.0 - a)); }
void main() {
  if (vParam.x > 2.5) {
    // A widget: its drop shadow, outline, body and sheen, bottom to top, as if each were drawn
    // over the one before.
    vec2 p = vLocal.xy, h = vLocal.zw;
    float r = vParam.y, aa = vParam.z, line = vParam.w;
    float cover = vColor.a * clamp(0.5 - Box(p, h, r) / aa, 0.0, 1.0);
    vec4 o = vec4(0.0);
    // What lies under an opaque body is not seen: its inside skips the shadow and the outline.
    if (cover < 1.0) {
      if (vLayers.x > 0.0) {
        float s = vLayers.y;
        float d = Box(p + vec2(0.0, uShadow.x * s), h + vec2(uShadow.y * s), r + uShadow.z * s);
        o = Over(o, uShadowColor, vLayers.x * clamp(0.5 - d / s, 0.0, 1.0));
      }
      if (line > 0.0) o = Over(o, vLine.rgb, vLine.a * clamp(0.5 - Box(p, h + vec2(line), r + line) / aa, 0.0, 1.0));
    }
    vec3 body = vColor.rgb;
    // The sheen: lit from above, a tenth lighter at the top, an eighth darker at the bottom ...
    if (vLayers.z > 0.5) body = mix(body * 0.88, mix(body, vec3(1.0), 0.1), (p.y + h.y) / (2.0 * h.y));
    o = Over(o, body, cover);
    if (vLayers.z > 1.5) {
      // ... and a soft highlight fading down from the top edge, inset 4 and 3 units.
      float hh = min(h.y * 0.76, 60.0) * 0.5;
      vec2 c = vec2(0.0, h.y - hh - 3.0);
      float fade = clamp((p.y - c.y + hh) / (2.0 * hh), 0.0, 1.0);
      if (fade > 0.0) {
        float d = Box(p - c, vec2(h.x - 4.0, hh), r - 4.0);
        o = Over(o, vec3(1.0), 0.12 * vColor.a * fade * clamp(0.5 - d / aa, 0.0, 1.0));
      }
    }
    gl_FragColor = o.a > 0.0 ? vec4(o.rgb / o.a, o.a) : vec4(0.0);
    return;
  }
  float a = 1.0;
  if (vParam.x > 1.5) {
    float t = texture2D(uAtlas, vLocal.xy).a + vParam.y;
    a = smoothstep(0.5 - vParam.z, 0.5 + vParam.z, t);
  } else if (vParam.x > 0.5) {
    vec2 q = abs(vLocal.xy) - vLocal.zw + vec2(vParam.y);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParam.y;
    a = clamp(0.5 - d / vParam.z, 0.0, 1.0);
  }
  gl_FragColor = vec4(vColor.rgb, vColor.a * a);
}
