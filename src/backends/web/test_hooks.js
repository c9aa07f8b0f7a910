// The page's test hooks (test builds only, beside test_hooks.cpp): game values by inspect path,
// where an object is on the page, and the texts and buttons drawn with their sizes.
Module["tumbleQuery"] = function (path) {
  return JSON.parse(ccall("tumble_query", "string", ["string"], [path]));
};
Module["tumbleLocate"] = function (name) {
  return JSON.parse(ccall("tumble_locate", "string", ["string"], [name]));
};
Module["tumbleLaidOut"] = function () {
  return JSON.parse(ccall("tumble_laid_out", "string", [], []));
};
