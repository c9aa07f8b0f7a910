// The web build's entry: starts the game in the page and exports the few functions the page
// calls (its lifecycle events that html5.h has no callback for, and the test hooks).
#include <emscripten.h>

#include <string>

#include "backends/web/web_game.h"

namespace {

web::WebGame* game = nullptr;

const char* Answer(std::string text) {
  static std::string out;
  out = std::move(text);
  return out.c_str();
}

}  // namespace

extern "C" {

// pagehide / pageshow: `hidden` 1 when the page goes into the back-forward cache, 0 when it
// comes back from it.
EMSCRIPTEN_KEEPALIVE void tumble_page_hidden(int hidden) {
  if (game) game->SetHidden(hidden != 0);
}

// pagehide of a page that is not kept: the page is closed.
EMSCRIPTEN_KEEPALIVE void tumble_page_closed() {
  if (game) game->Quit();
}

// Test hook: the JSON {"value": ...} or {"error": ...} of an inspect path. The text stays valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* tumble_query(const char* path) {
  return Answer(game ? game->Query(path) : R"({"error":"the game is not running"})");
}

// Test hook: where an object is on the page (CSS pixels), as JSON.
EMSCRIPTEN_KEEPALIVE const char* tumble_locate(const char* name) {
  return Answer(game ? game->Locate(name) : R"({"error":"the game is not running"})");
}

}  // extern "C"

int main() {
  static web::WebGame instance;
  if (!instance.Start()) return 1;
  game = &instance;
  return 0;
}
