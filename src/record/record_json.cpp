/*
 * Gives tools a JSON view of a record and a checked way to change it field by field, using the
 * same field table as the binary codec. Setting a field tests the JSON type and what the field's
 * type can hold; the limits of the game are a separate check, which sets the value on a scratch
 * record and then compares the result. The file commands read, decode and then print, stopping at
 * the first step that fails. Errors come back as text or an exit code, with empty text or 0 for
 * success.
 */
#include "record/record_json.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <vector>

#include "platform/datetime.h"
#include "platform/field_visitor.h"
#include "platform/file_stores.h"
#include "record/record_codec.h"
#include "record/record_fields.h"

namespace {

using Json = nlohmann::ordered_json;

using platform::kMaxTicks;
using platform::kTicksPerSecond;

constexpr const char* kComponents[4] = {"r", "g", "b", "a"};

Json FieldValue(const FieldInfo& f, const SaveGameData& rec) {
  switch (f.kind) {
    case FieldKind::localTime: return FormatLocalTicks(f.In<int64_t>(rec));
    case FieldKind::int64: return f.In<int64_t>(rec);
    case FieldKind::int32: return f.In<int32_t>(rec);
    case FieldKind::float32: return platform::FloatJson(f.In<float>(rec));
    case FieldKind::boolean: return f.In<bool>(rec);
    case FieldKind::color: return platform::ColorJson(f.In<platform::Color>(rec));
  }
  return nullptr;
}

// Accepts whole numbers as well as fractions. The range is tested as a double before narrowing, so
// 1e39 is refused instead of overflowing a float.
bool ToFloat(const Json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Parses exactly `n` digits at `p`.
bool Digits(std::string_view s, size_t p, size_t n, int& out) {
  if (p + n > s.size()) return false;
  // Written from the start, so it may hold a partial number when the result is false. Signs and
  // spaces are refused, and the callers' limit of seven digits keeps the value within an int.
  out = 0;
  for (size_t i = p; i < p + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

bool JsonToInt64(const nlohmann::ordered_json& v, int64_t& out) {
  // Has to be the first test: the library counts unsigned numbers as integers too, so
  // 9223372036854775808 would otherwise reach the signed branch. A number such as 3.0 is a float
  // to the library and matches neither.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    out = v.get<int64_t>();
    return true;
  }
  return false;
}

std::string FormatLocalTicks(int64_t ticks) { return platform::FormatIsoDateTime(ticks); }

bool ParseLocalTicks(std::string_view s, int64_t& ticks) {
  platform::CivilDateTime t;
  // The length test comes first, since it makes the fixed positions that follow valid to index.
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return false;
  if (!Digits(s, 0, 4, t.year) || !Digits(s, 5, 2, t.month) || !Digits(s, 8, 2, t.day) ||
      !Digits(s, 11, 2, t.hour) || !Digits(s, 14, 2, t.minute) || !Digits(s, 17, 2, t.second))
    return false;
  if (s.size() > 19) {
    // The size is at least 20 here, so this cannot wrap; a bare trailing point gives 0 and is
    // refused.
    const size_t n = s.size() - 20;
    int f;
    if (s[19] != '.' || n < 1 || n > 7 || !Digits(s, 20, n, f)) return false;
    t.fraction = f;
    // Scales the fraction to seven digits: ".5" gives 5, then six multiplications make it 5000000.
    for (size_t i = n; i < 7; ++i) t.fraction *= 10;
  }
  // The digit checks let through values such as month 13, so the conversion may still report that
  // there is no such time. The caller's ticks are written only after it succeeds.
  const std::optional<int64_t> result = platform::TicksFromCivil(t);
  if (!result) return false;
  ticks = *result;
  return true;
}

nlohmann::ordered_json RecordToJson(const SaveGameData& record) {
  Json o = Json::object();
  for (const FieldInfo& f : RecordFields()) o[std::string(f.name)] = FieldValue(f, record);
  return o;
}

bool FieldToJson(const SaveGameData& record, std::string_view name, nlohmann::ordered_json& out) {
  const FieldInfo* f = FindField(name);
  if (!f) return false;
  out = FieldValue(*f, record);
  return true;
}

// Tests the type but not the game's range for the field; a caller that wants that limit uses
// CheckFieldValue as well.
std::string SetFieldFromJson(SaveGameData& record, std::string_view name, const nlohmann::ordered_json& v) {
  const FieldInfo* f = FindField(name);
  if (!f) return "no record field named \"" + std::string(name) + "\"";
  const std::string field(name);
  switch (f->kind) {
    case FieldKind::localTime: {
      int64_t t;
      if (v.is_string() && ParseLocalTicks(v.get<std::string>(), t)) {
        f->In<int64_t>(record) = t;
        return "";
      }
      // Text that failed to parse also fails here, so both forms share the one message below.
      if (JsonToInt64(v, t) && t >= 0 && t <= kMaxTicks) {
        f->In<int64_t>(record) = t;
        return "";
      }
      return field + " takes \"YYYY-MM-DDTHH:MM:SS[.fffffff]\" or ticks from 0 to " + std::to_string(kMaxTicks);
    }
    case FieldKind::int64: {
      int64_t i;
      if (!JsonToInt64(v, i)) return field + " takes a 64-bit integer";
      f->In<int64_t>(record) = i;
      return "";
    }
    case FieldKind::int32: {
      int64_t i;
      // Read as 64 bits first, so 3000000000 is refused instead of wrapping to a negative number.
      if (!JsonToInt64(v, i) || i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        return field + " takes a 32-bit integer";
      f->In<int32_t>(record) = static_cast<int32_t>(i);
      return "";
    }
    case FieldKind::float32: {
      float x;
      if (!ToFloat(v, x)) return field + " takes a finite single-precision number";
      f->In<float>(record) = x;
      return "";
    }
    case FieldKind::boolean:
      if (!v.is_boolean()) return field + " takes true or false";
      f->In<bool>(record) = v.get<bool>();
      return "";
    case FieldKind::color: {
      if (!v.is_object()) return field + " takes an object with any of \"r\", \"g\", \"b\", \"a\"";
      // Edited as a copy, so a bad later component leaves the record as it was. Components not
      // given keep their present values: {"g": 0.5} changes g alone.
      platform::Color c = f->In<platform::Color>(record);
      float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
      for (auto it = v.begin(); it != v.end(); ++it) {
        int i = 0;
        while (i < 4 && it.key() != kComponents[i]) ++i;
        if (i == 4) return field + " has no component \"" + it.key() + "\"";
        if (!ToFloat(it.value(), *parts[i])) return field + "." + it.key() + " takes a finite number";
      }
      f->In<platform::Color>(record) = c;
      return "";
    }
  }
  return field + " cannot be set";
}

int64_t SystemUtcOffsetTicks() { return platform::LocalNowTicks().utcOffsetTicks; }

std::string CheckFieldValue(std::string_view name, const nlohmann::ordered_json& value) {
  SaveGameData scratch(0);
  // Must come before the lookup below, which is dereferenced without a test: an unknown name has
  // already returned here.
  if (std::string e = SetFieldFromJson(scratch, name, value); !e.empty()) return e;
  const FieldInfo& f = *FindField(name);
  bool ok = true;
  switch (f.kind) {
    case FieldKind::int32: ok = f.InRange(f.In<int32_t>(scratch)); break;
    // Near the top of 64 bits the conversion rounds, and the largest value becomes 2^63. A limit
    // written as 9223372036854775807.0 rounds the same way, so that value is still accepted.
    case FieldKind::int64: ok = f.InRange(static_cast<double>(f.In<int64_t>(scratch))); break;
    // Compared after narrowing: 0.7 as a float is about 0.69999999, so it passes a limit of 0.7.
    case FieldKind::float32: ok = f.InRange(f.In<float>(scratch)); break;
    case FieldKind::color: {
      const platform::Color& c = f.In<platform::Color>(scratch);
      ok = f.InRange(c.r) && f.InRange(c.g) && f.InRange(c.b) && f.InRange(c.a);
      break;
    }
    case FieldKind::boolean:
    case FieldKind::localTime: break;
  }
  if (ok) return "";
  // Whole limits print without a decimal point. From 9.2e18 up a cast could overflow, as it would
  // for 2^63, so the largest 64-bit integer is printed as fixed text.
  auto number = [](double x) {
    if (x == std::floor(x) && std::fabs(x) < 9.2e18) return std::to_string(static_cast<int64_t>(x));
    if (x == std::floor(x)) return std::string("9223372036854775807");
    return nlohmann::json(x).dump();
  };
  return std::string(name) + " takes " + number(f.range.min) + " to " + number(f.range.max);
}

int ShowRecord(const std::string& path, std::ostream& out, std::ostream& err) {
  return ShowRecord(path, out, err, SystemUtcOffsetTicks());
}

int ReadRecordFile(const std::string& path, int64_t utcOffsetTicks, SaveGameData& record, std::vector<uint8_t>& bytes,
                   std::ostream& err) {
  // The limit is 4096 bytes above the one valid size, so a slightly long file can still reach the
  // decoder, which names the offset of the surplus.
  switch (platform::ReadFileLimited(path, EncodedRecordSize() + 4096, bytes)) {
    case platform::LoadResult::loaded: break;
    case platform::LoadResult::missing: err << path << ": cannot read: no such file\n"; return 1;
    case platform::LoadResult::unreadable:
      err << path << ": cannot read: not a regular file of a record's size\n";
      return 1;
  }
  RecordError error;
  if (!DecodeRecord(bytes, utcOffsetTicks, record, error)) {
    err << path << ": damaged record at " << error.ToString() << "\n";
    return 2;
  }
  return 0;
}

int ShowRecord(const std::string& path, std::ostream& out, std::ostream& err, int64_t utcOffsetTicks) {
  std::vector<uint8_t> bytes;
  SaveGameData record(0);
  // Any nonzero code ends the command before anything is printed on the normal output; the reason
  // is already on the error stream.
  if (int code = ReadRecordFile(path, utcOffsetTicks, record, bytes, err)) return code;
  out << RecordToJson(record).dump(2) << "\n";
  return 0;
}
