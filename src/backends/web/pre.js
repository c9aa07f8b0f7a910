// The JavaScript side of the web backend, placed before the emscripten runtime.
//
// The game's data folder /data is kept in two places:
//  - IndexedDB (IDBFS): read in before main runs, written after every save;
//  - local storage, as a journal of the folder's small files (the record is about 1.4 KB),
//    written at once with every save. IndexedDB is asynchronous, and a page that crashes or is
//    closed runs no more callbacks, so a write to it may never finish; the journal's write is
//    done when the save returns.
// The next start takes each file from whichever of the two has it newer. Without IndexedDB (or
// when it refuses) the journal alone keeps the game; when local storage refuses too, the game
// plays on and the page says that its progress cannot be saved. A store that fails a write (over
// its quota, full) is tried again at the next save: the notice stays while neither took the
// newest save, and what each store holds stays as its last good write left it.
//
// Beside the files the journal holds a count of the saves made to it. A page that finds the
// count higher than its own knows that another tab of the game saved newer progress since: it
// writes nothing more and reloads, to play on from that progress.
//
// Browser interfaces are named by quoted property (window["localStorage"]): the minifier would
// rename the ones its externs lack.

var tumbleJournalKey = "tumble-journal";
var tumbleJournalMaxFile = 64 * 1024;  // larger files go to IndexedDB alone
var tumbleIdb = false;        // IndexedDB holds /data
var tumbleIdbOk = true;       // IndexedDB took the last write (none yet counts as taken)
var tumbleJournalOk = false;  // local storage took the last journal written (or the probe)
var tumbleKept;               // the browser keeps the storage for good: true, false, or unknown
var tumbleSaves = 0;          // the journal's save count as this page last read or wrote it
var tumbleStopped = false;    // this page writes no more: another tab plays, or it is reloading
var tumbleSyncing = false, tumbleSyncAgain = false, tumbleSyncWaiters = [];

function tumbleLocalStorage() {
  return window["localStorage"];
}

// Whether local storage takes a write now.
function tumbleProbeLocalStorage() {
  try {
    var storage = tumbleLocalStorage();
    storage.setItem("tumble-probe", "1");
    storage.removeItem("tumble-probe");
    return true;
  } catch (e) {
    return false;
  }
}

function tumbleHasIndexedDB() {
  try {
    var idb = window["indexedDB"];
    return !!idb && typeof idb["open"] === "function";
  } catch (e) {
    return false;
  }
}

// Logs (the game's own, the analytics) are left out of the journal: they only grow, and
// losing their last lines loses no progress.
function tumbleJournalled(path) {
  return !/\.(log|jsonl)$/.test(path);
}

// path -> modification time (ms) of each file in /data.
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

// The journal in local storage as {"saves": N, "files": {path: {"mtime", "data"}}}, or null
// when there is none or it cannot be read. (A journal of an older page is the files alone.)
function tumbleReadJournal() {
  try {
    var journal = JSON.parse(tumbleLocalStorage().getItem(tumbleJournalKey) || "null");
    if (!journal || typeof journal !== "object") return null;
    if (!journal["files"]) journal = { "saves": 0, "files": journal };
    return journal;
  } catch (e) {
    return null;
  }
}

// Puts the journal's files into /data where they are newer than what IndexedDB gave; returns
// how many it put back.
function tumbleReplayJournal(journal, present) {
  var restored = 0, files = journal["files"];
  Object.keys(files).forEach(function (path) {
    var e = files[path];
    if (present[path] !== undefined && present[path] > e["mtime"]) return;
    try {
      FS.writeFile(path, tumbleBytes(e["data"]));
      FS.utime(path, e["mtime"], e["mtime"]);
      restored++;
    } catch (err) {
      console.warn("tumble: cannot restore " + path + ": " + err);
    }
  });
  return restored;
}

// Whether a store took the newest save.
function tumbleProgressKept() {
  return (tumbleIdb && tumbleIdbOk) || tumbleJournalOk;
}

// 1 when the browser keeps the storage for good, 0 when it may clear it, -1 when it cannot say.
function tumbleKeptForGood() {
  return tumbleKept === undefined ? -1 : tumbleKept ? 1 : 0;
}

// Shows or takes away the notice that progress cannot be saved, as the storage allows now, and
// tells the game.
function tumbleStorageNotice() {
  if (Module["onNotice"]) Module["onNotice"]("storage", !tumbleProgressKept());
  tumbleTellGame();
}

// Tells the running game what the browser's storage does now.
function tumbleTellGame() {
  if (runtimeInitialized && !tumbleStopped) Module["_tumble_storage_changed"](tumbleProgressKept() ? 1 : 0, tumbleKeptForGood());
}

// Another tab saved after this page last did: this page stops writing and reloads.
function tumbleOutdated() {
  tumbleStopped = true;
  console.warn("tumble: another tab saved newer progress; reloading");
  if (Module["onOutdated"]) Module["onOutdated"]();
  else location.reload();
}

// Writes the journal of every small file in /data; false when this page may not write (another
// tab saved since) or local storage refused.
function tumbleWriteJournal() {
  var stored = tumbleReadJournal();
  if (stored && stored["saves"] > tumbleSaves) {
    tumbleOutdated();
    return false;
  }
  try {
    var files = tumbleLocalFiles(), journal = { "saves": tumbleSaves + 1, "files": {} };
    Object.keys(files).forEach(function (path) {
      if (!tumbleJournalled(path)) return;
      var bytes = FS.readFile(path);
      if (bytes.length > tumbleJournalMaxFile) return;
      journal["files"][path] = { "mtime": files[path], "data": tumbleBase64(bytes) };
    });
    tumbleLocalStorage().setItem(tumbleJournalKey, JSON.stringify(journal));
    tumbleSaves++;
    tumbleJournalOk = true;
  } catch (e) {
    if (tumbleJournalOk) console.warn("tumble: the game's journal cannot be kept in local storage: " + e);
    tumbleJournalOk = false;
  }
  tumbleStorageNotice();
  return true;
}

// Mounts /data and reads it in (IndexedDB, then the journal) before main runs.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  tumbleJournalOk = tumbleProbeLocalStorage();
  // Read also when full: its save count is what this page's saves follow.
  var journal = tumbleReadJournal();
  if (journal) tumbleSaves = journal["saves"];
  tumblePersistence(false);
  var finish = function () {
    var present = {};
    try {
      present = tumbleLocalFiles();
    } catch (e) {
    }
    var restored = journal ? tumbleReplayJournal(journal, present) : 0;
    tumbleStorageNotice();
    if (restored && tumbleIdb) Module["tumbleSync"]();
    removeRunDependency("tumble-data");
  };
  addRunDependency("tumble-data");
  if (!tumbleHasIndexedDB()) {
    console.warn("tumble: this browser offers no IndexedDB; the game is kept in local storage alone");
    finish();
    return;
  }
  FS.syncfs(true, function (err) {
    tumbleIdb = !err;
    if (err) console.warn("tumble: the saved game cannot be read from IndexedDB: " + err);
    finish();
  });
});

// Writes the journal and then /data to IndexedDB, after every save. A call while IndexedDB is
// being written makes one more write after it, so the newest files always get there.
Module["tumbleSync"] = function () {
  if (tumbleStopped || !tumbleWriteJournal() || !tumbleIdb) return;
  tumbleWriteIdb();
};

function tumbleWriteIdb() {
  if (tumbleSyncing) {
    tumbleSyncAgain = true;
    return;
  }
  tumbleSyncing = true;
  tumbleStoreIdb(function (err) {
    tumbleSyncing = false;
    if (!err !== tumbleIdbOk) console.warn("tumble: " + (err ? "the game cannot be saved in IndexedDB: " + err : "IndexedDB saves again"));
    tumbleIdbOk = !err;
    tumbleStorageNotice();
    if (tumbleSyncAgain && !tumbleStopped) {
      tumbleSyncAgain = false;
      tumbleWriteIdb();
      return;
    }
    tumbleSyncAgain = false;
    var waiters = tumbleSyncWaiters;
    tumbleSyncWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  });
}

// Writes what changed in /data since IndexedDB last had it, in one transaction (IDBFS's own);
// `done` gets null once it is stored, or the error. IDBFS alone never ends a write whose
// transaction aborts, as one over the quota does: its abort ends it here.
function tumbleStoreIdb(done) {
  var mount = FS.lookupPath("/data").node.mount;
  IDBFS.getLocalSet(mount, function (err, local) {
    if (err) return done(err);
    IDBFS.getRemoteSet(mount, function (err, remote) {
      if (err) return done(err);
      var db = remote.db;
      remote.db = {
        transaction: function (stores, mode) {
          var transaction = db.transaction(stores, mode);
          transaction.onabort = function () { done(transaction.error || new Error("the write was aborted")); };
          return transaction;
        }
      };
      IDBFS.reconcile(local, remote, done);
    });
  });
}

// Where the game's newest progress is kept: "indexeddb" (and the journal), "journal" (local
// storage alone) or "none".
Module["tumbleStorage"] = function () {
  return tumbleIdb && tumbleIdbOk ? "indexeddb" : tumbleJournalOk ? "journal" : "none";
};

// Whether the browser keeps the game's storage for good: asks it (`ask`: asks for it, which a
// browser may grant or refuse, and which some ask the player about) and notes the answer.
function tumblePersistence(ask) {
  var storage = navigator["storage"];
  if (!storage || typeof storage["persisted"] !== "function") return;
  storage[ask ? "persist" : "persisted"]().then(function (kept) {
    tumbleKept = !!kept;
    tumbleTellGame();
  }, function () {});
}

// Asks the browser to keep the game's storage for good, unless it does already: at a moment
// that matters to the player (the first purchase of a visit; the page installed as an app),
// never at load.
Module["tumbleKeepStorage"] = function () {
  if (tumbleKept === false) tumblePersistence(true);
};
addEventListener("appinstalled", Module["tumbleKeepStorage"]);

// A promise that settles once every write asked for so far is in IndexedDB.
Module["tumbleSynced"] = function () {
  return new Promise(function (resolve) {
    if (tumbleSyncing) tumbleSyncWaiters.push(resolve);
    else resolve();
  });
};

// Another tab takes the game over: this page saves what it has, stops and writes no more.
Module["tumbleStop"] = function () {
  if (runtimeInitialized && !tumbleStopped) Module["_tumble_stop"]();
  tumbleStopped = true;
};

// The page's own lifecycle: a page kept in the back-forward cache is hidden, one that is not
// kept is closed.
addEventListener("pagehide", function (e) {
  if (!runtimeInitialized || tumbleStopped) return;
  if (e.persisted) Module["_tumble_page_hidden"](1);
  else Module["_tumble_page_closed"]();
});
addEventListener("pageshow", function (e) {
  if (e.persisted && runtimeInitialized && !tumbleStopped) Module["_tumble_page_hidden"](0);
});

// The clipboard: navigator.clipboard where the page may use it, else the page's copy command on
// a hidden text field. Runs inside the click that asked for it, as both want.
Module["tumbleCopyText"] = function (text) {
  var clipboard = navigator["clipboard"];
  if (clipboard && typeof clipboard["writeText"] === "function") {
    clipboard["writeText"](text)["catch"](function () { tumbleCopyByCommand(text); });
    return true;
  }
  return tumbleCopyByCommand(text);
};

function tumbleCopyByCommand(text) {
  var field = document.createElement("textarea");
  field.value = text;
  field.setAttribute("readonly", "");
  field.style.position = "fixed";
  field.style.opacity = "0";
  document.body.appendChild(field);
  field.select();
  var copied = false;
  try {
    copied = document["execCommand"]("copy");
  } catch (e) {
  }
  document.body.removeChild(field);
  return copied;
}

// The text field over the game (#ask in the page): shown with a prompt; its confirm button
// hands the text to the game, its cancel button closes it.
Module["tumbleAskText"] = function (prompt) {
  var ask = document.getElementById("ask"), field = document.getElementById("ask-text");
  document.getElementById("ask-prompt").textContent = prompt;
  field.value = "";
  document.getElementById("ask-ok").onclick = function () { tumbleAnswer(true); };
  document.getElementById("ask-cancel").onclick = function () { tumbleAnswer(false); };
  ask.hidden = false;
  field.focus();
};

function tumbleAnswer(confirmed) {
  var ask = document.getElementById("ask"), field = document.getElementById("ask-text");
  ask.hidden = true;
  if (!confirmed || !runtimeInitialized || tumbleStopped) return;
  Module["tumbleEnteredText"] = field.value;
  Module["_tumble_text_entered"](lengthBytesUTF8(field.value));
  Module["tumbleEnteredText"] = "";
}

// The keyboard's focus ring follows the page's focus into the accessibility layer.
document.addEventListener("focusin", function (e) {
  if (e.target.tumbleIndex !== undefined && runtimeInitialized && !tumbleStopped) Module["_tumble_focus"](e.target.tumbleIndex);
});
