// The page's test hooks (test builds only, beside test_hooks.cpp): game values by inspect path,
// where an object is on the page, the texts and buttons drawn with their sizes, and the sound.
Module["tumbleQuery"] = function (path) {
  return JSON.parse(ccall("tumble_query", "string", ["string"], [path]));
};
Module["tumbleLocate"] = function (name) {
  return JSON.parse(ccall("tumble_locate", "string", ["string"], [name]));
};
Module["tumbleLaidOut"] = function () {
  return JSON.parse(ccall("tumble_laid_out", "string", [], []));
};
// The sound's context state ("running", "suspended", "closed" or "none") and the loudest sample
// its speaker played since the last call (web_audio.js).
Module["tumbleAudioState"] = function () {
  return tumbleAudioContext ? String(tumbleAudioContext["state"]) : "none";
};
Module["tumbleAudioPeak"] = function () {
  var loudest = tumbleAudioLoudest;
  tumbleAudioLoudest = 0;
  return loudest;
};
