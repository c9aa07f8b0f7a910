// The JavaScript side of the web backend, placed before the emscripten runtime.

// The persistent data folder: IndexedDB mounted at /data and read in before main runs. Without
// IndexedDB (storage blocked) the game still plays, keeping its progress for this page only.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("tumble-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("tumble: the saved game cannot be read from this browser's storage: " + err);
    removeRunDependency("tumble-data");
  });
});

// Writes /data to IndexedDB. A call while a write runs makes one more write after it, so the
// newest files always get there.
var tumbleSyncing = false, tumbleSyncAgain = false, tumbleSyncWaiters = [];
Module["tumbleSync"] = function () {
  if (tumbleSyncing) {
    tumbleSyncAgain = true;
    return;
  }
  tumbleSyncing = true;
  FS.syncfs(false, function (err) {
    tumbleSyncing = false;
    if (err) console.warn("tumble: the game cannot be saved in this browser's storage: " + err);
    if (tumbleSyncAgain) {
      tumbleSyncAgain = false;
      Module["tumbleSync"]();
      return;
    }
    var waiters = tumbleSyncWaiters;
    tumbleSyncWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  });
};
// A promise that settles once every write asked for so far is in IndexedDB.
Module["tumbleSynced"] = function () {
  return new Promise(function (resolve) {
    if (tumbleSyncing) tumbleSyncWaiters.push(resolve);
    else resolve();
  });
};

// The page's own lifecycle: a page kept in the back-forward cache is hidden, one that is not
// kept is closed.
addEventListener("pagehide", function (e) {
  if (!runtimeInitialized) return;
  if (e.persisted) Module["_tumble_page_hidden"](1);
  else Module["_tumble_page_closed"]();
});
addEventListener("pageshow", function (e) {
  if (e.persisted && runtimeInitialized) Module["_tumble_page_hidden"](0);
});

// Test hooks: game values by inspect path, and where an object is on the page.
Module["tumbleQuery"] = function (path) {
  return JSON.parse(ccall("tumble_query", "string", ["string"], [path]));
};
Module["tumbleLocate"] = function (name) {
  return JSON.parse(ccall("tumble_locate", "string", ["string"], [name]));
};
