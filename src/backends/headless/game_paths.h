#pragma once
// Reads and changes the running game by path: the `print` and `set` commands of game scripts.
//
// A path starts with one of the roots of Roots() (the record, a manager, a game-wide value, ...):
// parsing, reading and setting go through its row, and `tumble sim --help` and the README list
// the rows. A manager's fields are the ones its static Describe lists
// (platform/field_visitor.h), in that order: fields of its declaration and a few derived
// read-only values such as xp.energyPerSecond, xp.moveCost[moveNum], xp.skillCost[skillNum],
// power.band, power.canAddHoldPower, scene.qualityLevel, scene.targetFrameRate,
// scene.mainCamera; a list field takes an index, FIELD[I]. The record, a manager field and a
// game-wide value may go on with `.KEY` or `[I]` steps into the value's JSON, and a scene thing
// (label, sprite, panel, bar, object, component) with `.PROP` into its properties (active,
// enabled, clickable, text, color, alpha, value, ...).
//
// `set` takes flags, integers and numbers (of the record, of managers, timeScale, ads.ready),
// and moves controls as a player would: `.value` of a slider, `.color` of a colour picker,
// `.scroll` of a list.
//
// A label shows its text, a sprite its colour {"r","g","b","a"}, a panel or object
// {"active","alpha"}, a progress bar its value, numbers and flags as themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/field_visitor.h"
#include "platform/object.h"

class GameHost;

namespace inspect {

using Json = nlohmann::ordered_json;

// A value that is computed when read and, when `set` is given, can be assigned.
struct Accessor {
  std::function<Json()> get;
  std::function<std::string(const Json&)> set;  // returns what is wrong, or empty
};

// What a path names: a scalar field, a scene object or component, or a computed value.
using Ref = std::variant<std::monostate, bool*, int32_t*, int64_t*, float*, platform::GameObject*,
                         platform::Component*, Accessor>;

// The view `print` shows of a reference (see the rules at the top of this file).
Json DefaultView(const Ref& ref);
// Every property of a reference, as the target of `.PROP` steps. For a scalar or a computed
// value this is the value itself.
Json Properties(const Ref& ref);
// Assigns a JSON value to a settable reference (a flag, an integer or a float field, or an
// accessor with a setter). Returns what is wrong, or empty; nothing changes on an error.
std::string Assign(const Ref& ref, const Json& value);

using platform::ColorJson;
using platform::FloatJson;
Json Vec3Json(const platform::Vec3& v);

// One `.KEY` or `[I]` step into a value.
struct Step {
  std::string key;  // empty for an index step
  int64_t index = -1;
};

// A path split into its parts.
struct Path {
  std::string text;      // as written
  std::string root;      // record, a manager name, timeScale, format, file, ...
  std::string field;     // FIELD of record.FIELD or MANAGER.FIELD
  int64_t index = -1;    // [I] right after FIELD, or -1
  std::vector<Step> steps;  // further steps
  std::string argument;  // N of `format N`, NAME of `file NAME`
};

// One root of the paths: how a path under it is written, parsed, read and set. Each function
// returns what is wrong, or empty.
struct Root {
  std::string name;   // the path's first word
  std::string usage;  // how the list of roots writes it: "record[.FIELD]", "xp.FIELD", "format N"
  std::string help;   // what it names, in a line
  // The rest of the path after the name, from `at` (its fields, steps or argument).
  std::function<std::string(std::string_view text, size_t at, Path& out)> parse;
  std::function<std::string(GameHost& host, const Path& path, Json& out)> read;
  // Empty: nothing under this root can be set.
  std::function<std::string(GameHost& host, const Path& path, const Json& value)> write = {};
  // Whether `set` may assign `path`, and, with a `value`, whether the value is one it takes,
  // as far as that is known without the game; empty: anything `write` takes.
  std::function<std::string(const Path& path, const Json* value)> check = {};
};

// Every root, in the order the help lists them.
const std::vector<Root>& Roots();

// Parses a path and checks its names (root, record field, manager field) against the tables,
// without the game. Returns what is wrong, or empty.
std::string ParsePath(std::string_view text, Path& out);
// Whether a parsed path can be assigned by `set`; returns what is wrong, or empty.
std::string CheckSettable(const Path& path);
// CheckSettable, and whether `value` (when given) is one `set` takes there, as far as that is
// known before the game starts (a record field's range, a time scale of 0 or more).
std::string CheckSet(const Path& path, const Json* value);

// Walks `steps` through a JSON value; returns what is wrong, or empty.
std::string WalkSteps(const Json& value, const std::vector<Step>& steps, Json& out);

// The value at `path` in the running game. Returns what is wrong, or empty.
std::string Read(GameHost& host, const Path& path, Json& out);
// Sets the value at `path` in the running game. Returns what is wrong, or empty.
std::string Write(GameHost& host, const Path& path, const Json& value);

// The field names of a manager's table, in table order; empty for an unknown manager.
std::vector<std::string> ManagerFields(std::string_view manager);
// The manager names, in table order.
std::vector<std::string> ManagerNames();

}  // namespace inspect
