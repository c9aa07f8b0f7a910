/*
 * Connects the game's C++ to browser services such as storage, vibration, clipboard and downloads.
 * EM_JS functions hold the JavaScript, and thin wrappers in namespace web turn C++ strings and
 * flags into what they take. Preferences are read from local storage once, then served from memory
 * and written through on each change. Text entry runs in two halves: AskForText stores a callback
 * and returns, and the page later calls tumble_text_entered, which fetches the text and runs that
 * callback.
 */
#include "backends/web/browser.h"

#include <emscripten.h>

#include <charconv>
#include <string_view>
#include <vector>

#include "platform/culture.h"

// The JavaScript halves. Each returns quietly when the browser refuses (storage blocked, no
// vibration, a pop-up blocked): the game goes on without that service. Browser interfaces the
// minifier's externs may lack are named by quoted property.

// Writes "key=value\n" for every item under `prefix` into buf (up to size bytes with the final
// NUL); returns the bytes the whole text needs, without the NUL.
EM_JS(int, tumble_storage_read, (const char* prefix, char* buf, int size), {
  var p = UTF8ToString(prefix), text = "";
  try {
    // Stays inside the try because merely reading window.localStorage can throw when the browser
    // blocks storage.
    var storage = window["localStorage"];
    for (var i = 0; i < storage.length; i++) {
      var k = storage.key(i);
      if (k !== null && k.indexOf(p) === 0) text += k.substring(p.length) + "=" + storage.getItem(k) + "\n";
    }
  } catch (e) {
  }
  stringToUTF8(text, buf, size);
  return lengthBytesUTF8(text);
});

EM_JS(void, tumble_storage_write, (const char* key, int value), {
  try {
    // setItem can throw, for example when the quota is full; the new value then lives just in the
    // caller's memory.
    window["localStorage"].setItem(UTF8ToString(key), String(value));
  } catch (e) {
  }
});

EM_JS(void, tumble_storage_clear, (const char* prefix), {
  var p = UTF8ToString(prefix);
  try {
    var storage = window["localStorage"];
    // Goes backwards because removeItem shifts the items after it down by one; a forward loop
    // would skip the neighbour of each removed item.
    for (var i = storage.length - 1; i >= 0; i--) {
      var k = storage.key(i);
      if (k !== null && k.indexOf(p) === 0) storage.removeItem(k);
    }
  } catch (e) {
  }
});

// The safe-area insets in CSS pixels (top, right, bottom, left) into out[0..3], read from the
// padding of the page's #safe-area element; zeros when it is missing.
EM_JS(void, tumble_safe_insets, (double* out), {
  var el = document.getElementById("safe-area"), v = [0, 0, 0, 0];
  if (el) {
    // Computed padding comes as text such as "47px", from which parseFloat takes 47; `|| 0` turns
    // an unreadable value into zero.
    var cs = getComputedStyle(el);
    v = [cs.paddingTop, cs.paddingRight, cs.paddingBottom, cs.paddingLeft].map(function (x) { return parseFloat(x) || 0; });
  }
  for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = v[i];
});

EM_JS(int, tumble_can_vibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });

// `pattern`: milliseconds of vibration and pause, comma-separated.
EM_JS(void, tumble_vibrate, (const char* pattern), {
  try {
    // "15,60,25" becomes [15, 60, 25]: 15 ms on, 60 ms off, 25 ms on.
    navigator.vibrate(UTF8ToString(pattern).split(",").map(Number));
  } catch (e) {
  }
});

EM_JS(void, tumble_language, (char* buf, int size), {
  stringToUTF8((navigator.languages && navigator.languages[0]) || navigator.language || "", buf, size);
});

EM_JS(int, tumble_prefers_reduced_motion, (), {
  try {
    return window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, tumble_open_link, (const char* url), {
  try {
    // "noopener" keeps the opened page from reaching the game through window.opener.
    window.open(UTF8ToString(url), "_blank", "noopener");
  } catch (e) {
  }
});

EM_JS(int, tumble_save_canvas_png, (const char* selector, const char* path), {
  try {
    var url = document.querySelector(UTF8ToString(selector)).toDataURL("image/png");
    // The part of the data URL after the comma is base64; atob gives one character for each byte,
    // which the loop copies into a byte array. The path is in Emscripten's virtual file system.
    var text = atob(url.substring(url.indexOf(",") + 1));
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    FS.writeFile(UTF8ToString(path), bytes);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, tumble_offer_download, (const char* path, const char* type), {
  var p = UTF8ToString(path);
  try {
    var blob = new Blob([FS.readFile(p)], {type : UTF8ToString(type)});
    var a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    // Offers the file under its last path part: "/a/b.json" is saved as "b.json". Without a slash,
    // lastIndexOf gives -1 and the whole path is the name.
    a.download = p.substring(p.lastIndexOf("/") + 1);
    document.body.appendChild(a);
    a.click();
    a.remove();
    // The URL is released ten seconds later, since revoking it right after the click could cut off
    // a download that has not begun.
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
  } catch (e) {
    console.warn("tumble: cannot offer " + p + ": " + e);
  }
});

// Calls the page's function without testing for it, so the page must have set
// Module.tumbleCopyText before the game copies anything. The same holds for the tumbleAskText,
// tumbleSync and tumbleKeepStorage calls below.
EM_JS(int, tumble_copy_text, (const char* text), { return Module["tumbleCopyText"](UTF8ToString(text)) ? 1 : 0; });
EM_JS(void, tumble_ask_text, (const char* prompt), { Module["tumbleAskText"](UTF8ToString(prompt)); });
// The text the player confirmed into buf (up to size bytes with the final NUL).
EM_JS(void, tumble_entered_text, (char* buf, int size), { stringToUTF8(Module["tumbleEnteredText"] || "", buf, size); });

EM_JS(void, tumble_sync_data, (), { Module["tumbleSync"](); });
EM_JS(void, tumble_tell_storage, (), { tumbleTellGame(); });
EM_JS(void, tumble_keep_storage, (), { Module["tumbleKeepStorage"](); });
EM_JS(void, tumble_take_new_version, (), {
  if (Module["onNewVersion"]) Module["onNewVersion"]();
});

// getContext returns the canvas's existing WebGL 1 context, or creates one if the canvas has none,
// which then fixes the kind of context it can have. Without the debug extension the name is empty
// and the answer is 0.
EM_JS(int, tumble_software_webgl, (const char* selector), {
  var gl = document.querySelector(UTF8ToString(selector)).getContext("webgl");
  var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
  var name = info ? String(gl.getParameter(info["UNMASKED_RENDERER_WEBGL"])) : "";
  return /SwiftShader|llvmpipe|Software|Basic Render/i.test(name) ? 1 : 0;
});
EM_JS(void, tumble_first_frame, (), {
  if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});

EM_JS(void, tumble_show_fatal, (const char* message), {
  var text = UTF8ToString(message);
  console.error("tumble: " + text);
  if (Module["onFatal"]) Module["onFatal"](text);
});

EM_JS(void, tumble_say, (const char* text, int status), {
  var e = document.getElementById(status ? "status" : "said");
  if (e) e.textContent = UTF8ToString(text);
});

// `which` is the number of a Notice value, so the order of these names must match that enum.
EM_JS(void, tumble_notice, (int which, int shown), {
  if (Module["onNotice"]) Module["onNotice"](["graphics", "storage"][which], !!shown);
});

namespace web {

LocalStoragePreferences::LocalStoragePreferences() {
  std::vector<char> buf(1024);
  int need = tumble_storage_read(kPrefix, buf.data(), static_cast<int>(buf.size()));
  // A need equal to the buffer size is too much as well, because the NUL takes one byte. For 1500
  // bytes the buffer grows to 1501 and the text is read again.
  if (need >= static_cast<int>(buf.size())) {
    buf.resize(static_cast<size_t>(need) + 1);
    need = tumble_storage_read(kPrefix, buf.data(), static_cast<int>(buf.size()));
  }
  // If the stored text grew between the two reads, for instance from another tab, it may be cut
  // off; it is then treated as empty.
  std::string_view text(buf.data(), static_cast<size_t>(need) < buf.size() ? static_cast<size_t>(need) : 0);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The last '=' divides key from value, so a key may contain one here; "volume=7" splits at
    // index 6.
    const size_t eq = line.rfind('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    int32_t value = 0;
    const char* last = line.data() + line.size();
    const auto [ptr, ec] = std::from_chars(line.data() + eq + 1, last, value);
    // An item that is not a whole number (written by something else) is not a preference.
    if (ec == std::errc() && ptr == last) values_[std::string(line.substr(0, eq))] = value;
  }
}

bool LocalStoragePreferences::HasKey(const std::string& key) { return values_.count(key) > 0; }

int32_t LocalStoragePreferences::GetInt(const std::string& key, int32_t fallback) {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void LocalStoragePreferences::SetInt(const std::string& key, int32_t value) {
  // The constructor reads items back as "key=value" lines, so a key that would break that form is
  // ignored, in memory as well as in storage.
  if (key.empty() || key.find_first_of("\r\n=") != std::string::npos) return;
  values_[key] = value;
  tumble_storage_write((kPrefix + key).c_str(), value);
}

void LocalStoragePreferences::DeleteAll() {
  values_.clear();
  tumble_storage_clear(kPrefix);
}

BrowserHaptics::BrowserHaptics() : supported_(tumble_can_vibrate() != 0) {}

void BrowserHaptics::Play(platform::HapticKind kind) {
  if (!supported_) return;
  using K = platform::HapticKind;
  // Remains in use for a kind that has no case below.
  const char* pattern = "10";
  switch (kind) {
    case K::Selection: pattern = "8"; break;
    case K::LightImpact: pattern = "12"; break;
    case K::MediumImpact: pattern = "20"; break;
    case K::HeavyImpact: pattern = "35"; break;
    case K::Success: pattern = "15,60,25"; break;
    case K::Warning: pattern = "30,80,30"; break;
    case K::Failure: pattern = "40,60,40,60,40"; break;
  }
  tumble_vibrate(pattern);
}

std::string BrowserCultureName() {
  // A language tag longer than 63 bytes is cut to fit, with the NUL in the last place.
  char buf[64] = {};
  tumble_language(buf, sizeof buf);
  return platform::Culture::FromPosixLocale(buf).name;
}

bool BrowserPrefersReducedMotion() { return tumble_prefers_reduced_motion() != 0; }

void Say(const std::string& sentence, platform::Speech kind) {
  tumble_say(sentence.c_str(), kind == platform::Speech::status ? 1 : 0);
}

void OpenLink(const std::string& url) { tumble_open_link(url.c_str()); }

namespace {
std::function<void(const std::string&)> textAskedFor;  // waiting for the page's text field
}  // namespace

bool CopyToClipboard(const std::string& text) { return tumble_copy_text(text.c_str()) != 0; }

void AskForText(const std::string& prompt, std::function<void(const std::string&)> done) {
  // There is one slot: a second request replaces the first, whose callback is then dropped without
  // being called. It is filled before the page is asked, so an answer during that call still finds
  // it.
  textAskedFor = std::move(done);
  tumble_ask_text(prompt.c_str());
}

void OfferDownload(const std::string& path, const std::string& mimeType) {
  tumble_offer_download(path.c_str(), mimeType.c_str());
}

bool SaveCanvasPng(const char* selector, const std::string& path) {
  return tumble_save_canvas_png(selector, path.c_str()) != 0;
}

void SyncDataFolder() { tumble_sync_data(); }
void TellStorage() { tumble_tell_storage(); }
void AskToKeepStorage() { tumble_keep_storage(); }
void TakeNewVersion() { tumble_take_new_version(); }
SafeInsets PageSafeInsets() {
  double v[4] = {};
  tumble_safe_insets(v);
  // The page gives top, right, bottom, left, and they are passed on as left, bottom, right, top.
  return SafeInsets{v[3], v[2], v[1], v[0]};
}

bool SoftwareWebGL(const char* selector) { return tumble_software_webgl(selector) != 0; }
void FirstFrameDrawn() { tumble_first_frame(); }
void ShowFatal(const std::string& message) { tumble_show_fatal(message.c_str()); }
void ShowNotice(Notice notice, bool shown) { tumble_notice(static_cast<int>(notice), shown ? 1 : 0); }

}  // namespace web

extern "C" {
// The page's text field was confirmed with `bytes` bytes of text in it.
EMSCRIPTEN_KEEPALIVE void tumble_text_entered(int bytes) {
  // `bytes` has to be the UTF-8 length, not the number of characters: "é" counts as 2. One more
  // byte holds the NUL that stringToUTF8 writes, and the resize below drops it.
  std::string text(static_cast<size_t>(bytes < 0 ? 0 : bytes) + 1, '\0');
  tumble_entered_text(text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  // The callback is moved out and the slot cleared before it runs, so `done` may itself call
  // AskForText without its new request being wiped.
  std::function<void(const std::string&)> done = std::move(web::textAskedFor);
  web::textAskedFor = nullptr;
  if (done) done(text);
}
}  // extern "C"
