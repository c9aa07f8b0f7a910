// The JavaScript side of the web backend, placed before the emscripten runtime.
//
// The persistent data folder is IndexedDB mounted at /data (IDBFS). IndexedDB is asynchronous,
// and a page that is being closed runs no more callbacks, so a write started then may never
// finish. For those last moments the changed files also go into local storage, which writes at
// once, as a journal: the next start puts them back into /data, and the first write to
// IndexedDB that began after the journal was made removes it.

var tumbleJournalKey = "tumble-journal";
var tumbleJournalMaxFile = 256 * 1024;  // larger files (none today) go through IndexedDB alone
var tumbleSynced = {};      // path -> mtime (ms) of each file as IndexedDB last took it
var tumbleJournalMade = 0;  // journals written so far
var tumbleSyncing = false, tumbleSyncAgain = false, tumbleSyncWaiters = [];

function tumbleLocalFiles() {
  var files = {};
  IDBFS.getLocalSet(FS.lookupPath("/data").node.mount, function (err, local) {
    if (err) throw err;
    Object.keys(local.entries).forEach(function (path) {
      if (FS.isFile(FS.stat(path).mode)) files[path] = local.entries[path]["timestamp"].getTime();
    });
  });
  return files;
}

function tumbleBase64(bytes) {
  var text = "";
  for (var i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function tumbleBytes(base64) {
  var text = atob(base64), bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// Puts the files of a journal left by the previous page back into /data; true if there were any.
function tumbleReplayJournal() {
  var journal;
  try {
    journal = JSON.parse(localStorage.getItem(tumbleJournalKey) || "{}");
  } catch (e) {
    return false;
  }
  var paths = Object.keys(journal);
  paths.forEach(function (path) {
    var e = journal[path];
    try {
      FS.writeFile(path, tumbleBytes(e["data"]));
      FS.utime(path, e["mtime"], e["mtime"]);
    } catch (err) {
      console.warn("tumble: cannot restore " + path + ": " + err);
    }
  });
  return paths.length > 0;
}

// Mounts /data and reads it in from IndexedDB before main runs. Without IndexedDB (storage
// blocked) the game still plays, keeping its progress for this page only.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("tumble-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("tumble: the saved game cannot be read from this browser's storage: " + err);
    try {
      tumbleSynced = tumbleLocalFiles();
    } catch (e) {
    }
    if (tumbleReplayJournal()) {
      tumbleJournalMade = 1;
      Module["tumbleSync"]();
    }
    removeRunDependency("tumble-data");
  });
});

// Writes /data to IndexedDB. A call while a write runs makes one more write after it, so the
// newest files always get there.
Module["tumbleSync"] = function () {
  if (tumbleSyncing) {
    tumbleSyncAgain = true;
    return;
  }
  tumbleSyncing = true;
  var journals = tumbleJournalMade, files = {};
  try {
    files = tumbleLocalFiles();
  } catch (e) {
  }
  FS.syncfs(false, function (err) {
    tumbleSyncing = false;
    if (err) {
      console.warn("tumble: the game cannot be saved in this browser's storage: " + err);
    } else {
      tumbleSynced = files;
      if (journals > 0 && journals === tumbleJournalMade) {
        try {
          localStorage.removeItem(tumbleJournalKey);
        } catch (e) {
        }
      }
    }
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

// For the page's last moments: journals every file changed since IndexedDB last took it, then
// starts an ordinary write that will remove the journal if it gets to finish.
Module["tumbleSyncNow"] = function () {
  try {
    var files = tumbleLocalFiles(), journal = {}, changed = 0;
    Object.keys(files).forEach(function (path) {
      if (tumbleSynced[path] === files[path]) return;
      var bytes = FS.readFile(path);
      if (bytes.length > tumbleJournalMaxFile) return;
      journal[path] = { "mtime": files[path], "data": tumbleBase64(bytes) };
      changed++;
    });
    if (changed) {
      localStorage.setItem(tumbleJournalKey, JSON.stringify(journal));
      tumbleJournalMade++;
    }
  } catch (e) {
    console.warn("tumble: cannot keep the game's last changes: " + e);
  }
  Module["tumbleSync"]();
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
