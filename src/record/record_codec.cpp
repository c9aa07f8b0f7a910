/*
 * Turns a SaveGameData into fixed-size stored bytes and back, driven both ways by the table from
 * RecordFields, which supplies the order, names and kinds. The first use builds a template of the
 * bytes that are the same in all records; encoding copies it and overwrites the values at
 * remembered offsets. Decoding does not use the template: it walks the input front to back,
 * compares names, tags and offsets with what the table implies, and stops at the first mismatch.
 * Times are held as universal ticks, so both directions need the local offset.
 */
#include "record/record_codec.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "platform/datetime.h"
#include "record/record_fields.h"

namespace {

using platform::kMaxTicks;

constexpr uint8_t kPresent = 1;
constexpr uint8_t kColorBegin = 102;
constexpr uint8_t kColorEnd = 103;
constexpr uint8_t kComponentBegin = 100;
constexpr uint8_t kComponentEnd = 101;
// The top two bits of a stored time hold its kind, here binary 10, which reads as 2 after a shift
// by 62. The 62 bits below hold the ticks.
constexpr uint64_t kLocalKind = uint64_t{1} << 63;
constexpr uint64_t kKindMask = uint64_t{3} << 62;
constexpr char kComponentNames[4] = {'r', 'g', 'b', 'a'};

// One component: tag, name "x" (length 1 + 1 byte), end offset, present byte, float, tag.
constexpr size_t kComponentSize = 1 + 2 + 8 + 1 + 4 + 1;
// The colour block: tag, end offset, four components, tag.
constexpr size_t kColorSize = 1 + 8 + 4 * kComponentSize + 1;

// Counts the bytes of a length written seven bits at a time: 127 takes one, 128 and 300 take two.
// It must agree with Writer::String, because RecordLayout sizes its buffer from it.
size_t VarIntSize(size_t v) {
  size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

// Must match what is written for each kind, since RecordLayout both sizes the buffer and steps
// over values with it.
size_t ValueSize(FieldKind kind) {
  switch (kind) {
    case FieldKind::localTime:
    case FieldKind::int64: return 8;
    case FieldKind::int32:
    case FieldKind::float32: return 4;
    case FieldKind::boolean: return 1;
    case FieldKind::color: return kColorSize;
  }
  return 0;
}

int64_t ClampTicks(int64_t t) { return t < 0 ? 0 : (t > kMaxTicks ? kMaxTicks : t); }

// a + b and a - b limited to the range of ticks, without overflow for any inputs.
int64_t AddTicks(int64_t a, int64_t b) {
  int64_t r;
  // A sum can overflow only in the direction of b's sign, so b alone tells which end of the range
  // to return.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMaxTicks : 0;
  return ClampTicks(r);
}
int64_t SubTicks(int64_t a, int64_t b) {
  int64_t r;
  // Subtracting a negative b moves upwards, so the test is the reverse of the one in AddTicks.
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kMaxTicks : 0;
  return ClampTicks(r);
}

// The unsigned integer of the same size as T.
template <typename T>
using UIntOf = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

// Fixed-size little-endian writer into a buffer sized in advance.
struct Writer {
  // The next byte to write. It is never compared with an end, so the caller must have made the
  // buffer large enough.
  uint8_t* p;

  // T decides how many bytes go out, so callers cast to the stored width first. The bits are
  // copied into an unsigned integer, which lets floats and signed numbers share one path; T must
  // be 4 or 8 bytes long.
  template <typename T>
  void LE(T v) {
    UIntOf<T> u;
    std::memcpy(&u, &v, sizeof u);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &u, sizeof u);
      p += sizeof u;
    } else {
      for (size_t i = 0; i < sizeof(T); ++i) *p++ = static_cast<uint8_t>(u >> (8 * i));
    }
  }
  void Byte(uint8_t b) { *p++ = b; }
  void String(std::string_view s) {
    size_t n = s.size();
    // The low seven bits go first, with the high bit set while more follow: 300 becomes 0xac 0x02.
    while (n >= 0x80) {
      *p++ = static_cast<uint8_t>(n | 0x80);
      n >>= 7;
    }
    *p++ = static_cast<uint8_t>(n);
    std::memcpy(p, s.data(), s.size());
    p += s.size();
  }
};

// The base must be the start of the whole record, because end offsets count from there. Each one
// names the last byte of its own part: a block starting at 100 stores 177, and its first
// component, starting at 109, stores 125.
void WriteColor(Writer& w, const uint8_t* base, const platform::Color& c) {
  const float values[4] = {c.r, c.g, c.b, c.a};
  const int64_t begin = w.p - base;
  w.Byte(kColorBegin);
  w.LE(begin + static_cast<int64_t>(kColorSize) - 1);
  for (int i = 0; i < 4; ++i) {
    const int64_t start = w.p - base;
    w.Byte(kComponentBegin);
    w.String(std::string_view(&kComponentNames[i], 1));
    w.LE(start + static_cast<int64_t>(kComponentSize) - 1);
    w.Byte(kPresent);
    w.LE(values[i]);
    w.Byte(kComponentEnd);
  }
  w.Byte(kColorEnd);
}

std::string Hex(uint8_t b) {
  static const char* hex = "0123456789abcdef";
  return std::string("0x") + hex[b >> 4] + hex[b & 15];
}

// Printable form of stored bytes for an error message.
std::string Quote(std::span<const uint8_t> s) {
  std::string out = "\"";
  size_t n = 0;
  for (uint8_t c : s) {
    // Caps the quoted text at 48 bytes, so a long wrong string cannot flood the message.
    if (++n > 48) {
      out += "...";
      break;
    }
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\')
      out += static_cast<char>(c);
    else
      out += "\\" + Hex(c).substr(1);
  }
  return out + "\"";
}

// Names the part of the layout being read; formatted only when it is faulty.
struct What {
  const char* part;
  std::string_view field = {};
  char component = 0;

  // With the part "the value", component g and field outfitColor this gives "the value of
  // component g of field outfitColor". A zero component or an empty field drops its phrase.
  std::string str() const {
    std::string s = part;
    if (component) s += std::string(" of component ") + component;
    if (!field.empty()) s += " of field " + std::string(field);
    return s;
  }
};

// Bounds-checked reader that records the first fault.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, RecordError& error) : bytes_(bytes), error_(error) {}

  size_t pos() const { return pos_; }
  // Cannot wrap below zero, because pos_ advances only after the bytes it passes are known to be
  // there.
  size_t left() const { return bytes_.size() - pos_; }

  // Returns false so that a check can end in one return statement. A second call would replace the
  // fault, so callers must give up as soon as they see false.
  bool Fail(size_t at, std::string message) {
    error_.offset = at;
    error_.message = std::move(message);
    return false;
  }
  bool Need(size_t n, const What& what) {
    if (left() >= n) return true;
    return Fail(pos_, "the data ends inside " + what.str() + " (" + std::to_string(n) + " bytes needed, " +
                          std::to_string(left()) + " left)");
  }
  bool Byte(uint8_t& v, const What& what) {
    if (!Need(1, what)) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool Expect(uint8_t want, const What& what) {
    // Taken before Byte moves on, so the fault points at the wrong byte itself and not at the one
    // after it.
    size_t at = pos_;
    uint8_t b;
    if (!Byte(b, what)) return false;
    if (b != want) return Fail(at, what.str() + " is " + Hex(b) + ", expected " + std::to_string(want));
    return true;
  }
  template <typename T>
  bool LE(T& v, const What& what) {
    if (!Need(sizeof(T), what)) return false;
    UIntOf<T> u = 0;
    // Shifts make the result independent of the machine's byte order. Each byte is widened first,
    // because shifting a plain int by 32 or more is undefined.
    for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<UIntOf<T>>(bytes_[pos_ + i]) << (8 * i);
    pos_ += sizeof(T);
    std::memcpy(&v, &u, sizeof v);
    return true;
  }
  // A 7-bit length-prefixed string whose bytes must equal `want`.
  bool ExpectString(std::string_view want, const What& what) {
    size_t at = pos_;
    uint32_t len = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b;
      if (!Byte(b, what)) return false;
      // Four bytes give 28 bits, so a fifth may add only three more. The test also catches a set
      // continuation bit, so the loop cannot go past the fifth byte.
      if (shift == 28 && b > 0x07) return Fail(pos_ - 1, "the length of " + what.str() + " is not a 31-bit number");
      len |= static_cast<uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    // Has to come before subspan, which is undefined for a length beyond the end.
    if (len > left())
      return Fail(at, "the length " + std::to_string(len) + " of " + what.str() + " runs past the end of the data (" +
                          std::to_string(left()) + " bytes left)");
    auto s = bytes_.subspan(pos_, len);
    if (len != want.size() || std::memcmp(s.data(), want.data(), len) != 0)
      return Fail(at, what.str() + " is " + Quote(s) + ", expected " +
                          Quote({reinterpret_cast<const uint8_t*>(want.data()), want.size()}));
    pos_ += len;
    return true;
  }
  // An 8-byte absolute file offset that must equal `want`.
  bool ExpectOffset(size_t want, const What& what) {
    size_t at = pos_;
    int64_t v;
    if (!LE(v, what)) return false;
    // Compared as signed numbers, so a negative stored offset is a mismatch and is printed with
    // its sign.
    if (v != static_cast<int64_t>(want))
      return Fail(at, what.str() + " is " + std::to_string(v) + ", expected " + std::to_string(want));
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  // Belongs to the caller, must outlive the reader, and is left alone while no check fails.
  RecordError& error_;
  size_t pos_ = 0;
};

bool ReadColor(Reader& r, std::string_view field, platform::Color& c) {
  // Reader positions count from the start of the record, as the stored offsets do, so the expected
  // end follows from where the block was met.
  const size_t begin = r.pos();
  if (!r.Expect(kColorBegin, {"the colour start tag", field})) return false;
  if (!r.ExpectOffset(begin + kColorSize - 1, {"the colour end offset", field})) return false;
  float values[4];
  for (int i = 0; i < 4; ++i) {
    const char comp = kComponentNames[i];
    const size_t start = r.pos();
    if (!r.Expect(kComponentBegin, {"the start tag", field, comp})) return false;
    if (!r.ExpectString(std::string_view(&kComponentNames[i], 1), {"the name", field, comp})) return false;
    if (!r.ExpectOffset(start + kComponentSize - 1, {"the end offset", field, comp})) return false;
    if (!r.Expect(kPresent, {"the present byte", field, comp})) return false;
    if (!r.LE(values[i], {"the value", field, comp})) return false;
    if (!r.Expect(kComponentEnd, {"the end tag", field, comp})) return false;
  }
  if (!r.Expect(kColorEnd, {"the colour end tag", field})) return false;
  c = {values[0], values[1], values[2], values[3]};
  return true;
}

bool ReadValue(Reader& r, const FieldInfo& f, int64_t utcOffsetTicks, SaveGameData& rec) {
  const What what{"the value", f.name};
  const size_t at = r.pos();
  switch (f.kind) {
    case FieldKind::localTime: {
      int64_t raw;
      if (!r.LE(raw, what)) return false;
      const uint64_t u = static_cast<uint64_t>(raw);
      // Tested before the kind bits are masked off, since afterwards a time of another kind would
      // look like a valid one.
      if ((u & kKindMask) != kLocalKind)
        return r.Fail(at, what.str() + " is not marked as a local time (kind bits " + std::to_string(u >> 62) +
                              ", expected 2)");
      const int64_t utc = static_cast<int64_t>(u & ~kKindMask);
      if (utc > kMaxTicks)
        return r.Fail(at, what.str() + " is past the end of year 9999 (" + std::to_string(utc) + " ticks)");
      // Saturates instead of failing: a time near either end stays within 0 to kMaxTicks once the
      // offset is added.
      f.In<int64_t>(rec) = AddTicks(utc, utcOffsetTicks);
      return true;
    }
    case FieldKind::int64: return r.LE(f.In<int64_t>(rec), what);
    case FieldKind::int32: return r.LE(f.In<int32_t>(rec), what);
    case FieldKind::float32: return r.LE(f.In<float>(rec), what);
    case FieldKind::boolean: {
      // Read as a byte and not straight into the bool, which may hold nothing but 0 or 1.
      uint8_t b;
      if (!r.Byte(b, what)) return false;
      if (b > 1) return r.Fail(at, what.str() + " is " + Hex(b) + ", not a flag (0 or 1)");
      f.In<bool>(rec) = b == 1;
      return true;
    }
    case FieldKind::color: return ReadColor(r, f.name, f.In<platform::Color>(rec));
  }
  return false;
}

}  // namespace

std::string RecordError::ToString() const { return "byte " + std::to_string(offset) + ": " + message; }

namespace {

// Every record has the same layout: the stored form with placeholder values, and where
// each field's value sits in it. Encoding copies this and writes the values in place.
struct Layout {
  std::vector<uint8_t> bytes;
  std::vector<size_t> valueAt;  // per field, in stored order; for a colour, its block
};

// Built on the first call and shared from then on; the language makes the initialisation of a
// local static thread-safe.
const Layout& RecordLayout() {
  static const Layout layout = [] {
    Layout l;
    // The present byte, the field count and the closing member count. The loop adds the length
    // prefix, name, present byte and value of each field.
    size_t size = 1 + 4 + 4;
    for (const FieldInfo& f : RecordFields()) size += VarIntSize(f.name.size()) + f.name.size() + 1 + ValueSize(f.kind);
    // Done before the base pointer is taken, since a later resize could move the bytes. The new
    // bytes are zero, so values that are stepped over stay zero in the template.
    l.bytes.resize(size);
    uint8_t* base = l.bytes.data();
    Writer w{base};
    w.Byte(kPresent);
    // The cast fixes the width at four bytes; size() itself would be written at its own size.
    w.LE(static_cast<int32_t>(RecordFields().size()));
    for (const FieldInfo& f : RecordFields()) {
      w.String(f.name);
      w.Byte(kPresent);
      l.valueAt.push_back(static_cast<size_t>(w.p - base));
      if (f.kind == FieldKind::color)
        WriteColor(w, base, {});
      else
        w.p += ValueSize(f.kind);
    }
    w.LE(int32_t{0});
    return l;
  }();
  return layout;
}

// Offset of component i's float inside a colour block: the block's tag and end offset,
// i whole components, then the component's tag, name, end offset and present byte.
constexpr size_t ComponentValueAt(int i) { return 1 + 8 + i * kComponentSize + 1 + 2 + 8 + 1; }

}  // namespace

size_t EncodedRecordSize() { return RecordLayout().bytes.size(); }

void EncodeRecord(const SaveGameData& rec, int64_t utcOffsetTicks, std::vector<uint8_t>& out) {
  const Layout& layout = RecordLayout();
  // Comes before any pointer into the buffer is formed, because assign may reallocate it.
  out.assign(layout.bytes.begin(), layout.bytes.end());
  const auto fields = RecordFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldInfo& f = fields[i];
    Writer w{out.data() + layout.valueAt[i]};
    switch (f.kind) {
      case FieldKind::localTime: {
        // Clamped before and after the subtraction, so the result is not negative and the top bit
        // is free for the kind mark. Local 10 with an offset of 50 is stored as 0.
        const int64_t utc = SubTicks(ClampTicks(f.In<int64_t>(rec)), utcOffsetTicks);
        w.LE(static_cast<int64_t>(static_cast<uint64_t>(utc) | kLocalKind));
        break;
      }
      case FieldKind::int64: w.LE(f.In<int64_t>(rec)); break;
      case FieldKind::int32: w.LE(f.In<int32_t>(rec)); break;
      case FieldKind::float32: w.LE(f.In<float>(rec)); break;
      case FieldKind::boolean: w.Byte(f.In<bool>(rec) ? 1 : 0); break;
      case FieldKind::color: {
        const platform::Color& c = f.In<platform::Color>(rec);
        const float values[4] = {c.r, c.g, c.b, c.a};
        uint8_t* block = w.p;
        // Only the floats are replaced: in a block at 100 they sit at 121, 138, 155 and 172. The
        // tags, names and end offsets from the template stay valid because no part changes length.
        for (int k = 0; k < 4; ++k) Writer{block + ComponentValueAt(k)}.LE(values[k]);
        break;
      }
    }
  }
}

bool DecodeRecord(std::span<const uint8_t> bytes, int64_t utcOffsetTicks, SaveGameData& out, RecordError& error) {
  Reader r(bytes, error);
  if (bytes.empty()) return r.Fail(0, "the data is empty");
  if (!r.Expect(kPresent, {"the record-present byte"})) return false;
  const auto fields = RecordFields();
  size_t at = r.pos();
  int32_t count;
  if (!r.LE(count, {"the field count"})) return false;
  if (count != static_cast<int32_t>(fields.size()))
    return r.Fail(at, "the field count is " + std::to_string(count) + ", expected " + std::to_string(fields.size()));
  // Fields are read into this temporary, so a fault halfway through cannot leave the caller with a
  // half-filled record.
  SaveGameData rec(0);
  for (const FieldInfo& f : fields) {
    // The name is compared with the table's next one, not looked up, so a record with the same
    // fields in another order is refused.
    if (!r.ExpectString(f.name, {"the name", f.name})) return false;
    if (!r.Expect(kPresent, {"the present byte", f.name})) return false;
    if (!ReadValue(r, f, utcOffsetTicks, rec)) return false;
  }
  at = r.pos();
  int32_t more;
  if (!r.LE(more, {"the closing member count"})) return false;
  if (more != 0) return r.Fail(at, "the closing member count is " + std::to_string(more) + ", expected 0");
  // The checks before this look only at the bytes they consume, so surplus data shows up here.
  if (r.left() != 0)
    return r.Fail(r.pos(), std::to_string(r.left()) + " unexpected bytes after the end of the record");
  out = rec;
  return true;
}
