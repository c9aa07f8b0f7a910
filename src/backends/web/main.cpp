// The web build's entry: starts the game in the page and exports the few functions the page
// calls (its lifecycle events that html5.h has no callback for; the test hooks are in
// test_hooks.cpp).
#include <emscripten.h>

#include "backends/web/web_game.h"

extern "C" {

// pagehide / pageshow: `hidden` 1 when the page goes into the back-forward cache, 0 when it
// comes back from it.
EMSCRIPTEN_KEEPALIVE void tumble_page_hidden(int hidden) {
  if (web::runningGame) web::runningGame->SetHidden(hidden != 0);
}

// pagehide of a page that is not kept: the page is closed.
EMSCRIPTEN_KEEPALIVE void tumble_page_closed() {
  if (web::runningGame) web::runningGame->Quit();
}

// Another tab took the game over.
EMSCRIPTEN_KEEPALIVE void tumble_stop() {
  if (web::runningGame) web::runningGame->Stop();
}

}  // extern "C"

int main() {
  static web::WebGame instance;
  if (!instance.Start()) return 1;
  web::runningGame = &instance;
  return 0;
}
