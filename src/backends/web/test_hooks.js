// The page's test hooks (test builds only, beside test_hooks.cpp): game values by inspect path,
// and where an object is on the page.
Module["tumbleQuery"] = function (path) {
  return JSON.parse(ccall("tumble_query", "string", ["string"], [path]));
};
Module["tumbleLocate"] = function (name) {
  return JSON.parse(ccall("tumble_locate", "string", ["string"], [name]));
};
