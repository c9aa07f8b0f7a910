// The web build's entry: starts the game in the page and exports the few functions the page
// calls (its lifecycle events that html5.h has no callback for; the test hooks are in
// test_hooks.cpp).
#include <emscripten.h>

#include <optional>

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

// A new build of the page waits to take over.
EMSCRIPTEN_KEEPALIVE void tumble_new_version() {
  if (web::runningGame) web::runningGame->SetNewVersionReady();
}

// What the browser's storage does now: `progressKept` 1 when a store took the newest save, 0 when
// none did; `keptForGood` 1 when the browser keeps the storage for good, 0 when it may clear it,
// -1 when it cannot say.
EMSCRIPTEN_KEEPALIVE void tumble_storage_changed(int progressKept, int keptForGood) {
  if (web::runningGame)
    web::runningGame->SetStorage(progressKept != 0, keptForGood < 0 ? std::nullopt : std::optional<bool>(keptForGood != 0));
}

// An element of the page's accessibility layer, the one for widget `index` of the list it was last
// handed, got the browser's focus: the keyboard's focus ring follows it.
EMSCRIPTEN_KEEPALIVE void tumble_focus(int index) {
  if (web::runningGame) web::runningGame->FocusWidget(index);
}

}  // extern "C"

int main() {
  static web::WebGame instance;
  web::runningGame = &instance;  // the page's calls reach it while it starts
  if (instance.Start()) return 0;
  web::runningGame = nullptr;
  return 1;
}
