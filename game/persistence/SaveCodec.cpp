// SaveCodec: the CBOR writer, the guarded reader, and the tree conversions.
//
// Sections: paths · writer · reader · trees.
#include "persistence/SaveCodec.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "persistence/SaveErrors.h"
#include "engine/core/float_text.h"

namespace save_codec {

using Corvane::SaveLoadManager::SerializationError;

// ============================================================ paths

std::string Path::Text() const {
    // Walks from the leaf up the parent pointers, then prints the chain root first, so every
    // ancestor Path must still be alive here. A root named GameData, its member GridData and
    // element 3 give "GameData.GridData[3]". A node with neither name nor index, such as a default
    // Path, adds nothing.
    std::vector<const Path*> chain;
    for (const Path* p = this; p; p = p->parent) chain.push_back(p);
    std::string s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path* p = *it;
        if (p->index >= 0) {
            s += "[" + std::to_string(p->index) + "]";
        } else if (!p->name.empty()) {
            if (!s.empty()) s += ".";
            s.append(p->name);
        }
    }
    return s.empty() ? "the root" : s;
}

// ============================================================ writer

void Writer::Head(std::uint8_t major, std::uint64_t n) {
    // The major type fills the top three bits; the low five hold n itself or a code for how many
    // big-endian bytes follow. Head(4, 5) writes the single byte 0x85, Head(4, 300) writes 0x99
    // 0x01 0x2C.
    const std::uint8_t m = static_cast<std::uint8_t>(major << 5);
    auto put = [this](std::uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    if (n < 24) {
        bytes.push_back(static_cast<std::uint8_t>(m | n));
    } else if (n <= 0xFF) {
        bytes.push_back(m | 24);
        put(n, 1);
    } else if (n <= 0xFFFF) {
        bytes.push_back(m | 25);
        put(n, 2);
    } else if (n <= 0xFFFFFFFFull) {
        bytes.push_back(m | 26);
        put(n, 4);
    } else {
        bytes.push_back(m | 27);
        put(n, 8);
    }
}

// CBOR stores a negative v as -1 - v under major type 1, so -5 becomes 4 and the byte 0x24. Adding
// 1 before negating keeps the smallest 64-bit integer from overflowing.
void Writer::Int(std::int64_t v) {
    if (v >= 0)
        Head(0, static_cast<std::uint64_t>(v));
    else
        Head(1, static_cast<std::uint64_t>(-(v + 1)));
}

void Writer::Float(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    bytes.push_back(0xFA);
    for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void Writer::Double(double v) {
    const float f = static_cast<float>(v);
    // A value that survives the round trip through float takes five bytes instead of nine: 0.5
    // does, 0.1 does not. NaN never equals itself, so it needs its own test to take the short
    // form.
    if (static_cast<double>(f) == v || std::isnan(v)) {
        Float(f);
        return;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    bytes.push_back(0xFB);
    for (int i = 7; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void Writer::String(std::string_view s) {
    Head(3, s.size());
    bytes.insert(bytes.end(), s.begin(), s.end());
}

// ============================================================ reader

void Reader::Fail(const std::string& what) const {
    throw SerializationError(what + " (at byte " + std::to_string(offset()) + ")");
}

const char* Reader::KindName(Kind k) {
    switch (k) {
        case Kind::Integer: return "an integer";
        case Kind::Float: return "a float";
        case Kind::Bool: return "a bool";
        case Kind::Null: return "null";
        case Kind::Text: return "a text";
        case Kind::Array: return "a list";
        case Kind::Map: return "a map";
    }
    return "a value";
}

void Reader::Mismatch(const Path& at, const char* expected) {
    // Peek consumes nothing, so this must run before any byte of the wrong value is read;
    // otherwise the message would name the kind of whatever comes next.
    const char* got = KindName(Peek());
    Fail("member " + at.Text() + " holds " + got + ", expected " + expected);
}

std::uint8_t Reader::Byte() {
    if (p_ == end_) Fail("unexpected end of the file");
    return *p_++;
}

std::uint64_t Reader::Argument(std::uint8_t info) {
    // Codes below 24 are the value itself; 24 to 27 announce 1, 2, 4 or 8 bytes. With info 25 and
    // the bytes 01 2C the loop gives 1 * 256 + 44 = 300. Code 31, the indefinite length, ends in
    // the failing default, so callers that accept it must test for it first.
    if (info < 24) return info;
    int width = 0;
    switch (info) {
        case 24: width = 1; break;
        case 25: width = 2; break;
        case 26: width = 4; break;
        case 27: width = 8; break;
        default: Fail("an invalid CBOR length code " + std::to_string(info));
    }
    if (end_ - p_ < width) Fail("unexpected end of the file");
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | *p_++;
    return v;
}

Reader::Kind Reader::Peek() {
    if (p_ == end_) Fail("unexpected end of the file");
    // Looks only at the head byte: the top three bits choose the major type, the low five the
    // detail. A bad length code of a text, list or map passes here and fails later in Argument.
    const std::uint8_t b = *p_;
    const std::uint8_t info = b & 31;
    switch (b >> 5) {
        case 0:
        case 1:
            if (info > 27) Fail("an invalid CBOR integer");
            return Kind::Integer;
        case 2: Fail("a byte string, which no save record holds");
        case 3: return Kind::Text;
        case 4: return Kind::Array;
        case 5: return Kind::Map;
        case 6: Fail("a tagged value, which no save record holds");
        default: break;
    }
    switch (info) {
        case 20:
        case 21: return Kind::Bool;
        case 22:
        case 23: return Kind::Null;
        case 25:
        case 26:
        case 27: return Kind::Float;
        case 31: Fail("a break byte outside a list or map");
        default: Fail("an unassigned CBOR simple value");
    }
}

void Reader::ReadNull() {
    if (Peek() != Kind::Null) Fail("expected null");
    ++p_;
}

bool Reader::ReadBool(const Path& at) {
    if (Peek() != Kind::Bool) Mismatch(at, "a bool");
    return Byte() == 0xF5;
}

double Reader::ReadNumber(const Path& at) {
    const Kind k = Peek();
    if (k == Kind::Integer) {
        const std::uint8_t b = Byte();
        const std::uint64_t v = Argument(b & 31);
        // Undoes the -1 - v form: 0x24 gives -1 - 4 = -5. Working in double lets the full unsigned
        // range through without overflow, though magnitudes above 2^53 may be rounded.
        return (b >> 5) == 0 ? static_cast<double>(v) : -1.0 - static_cast<double>(v);
    }
    if (k != Kind::Float) Mismatch(at, "a number");
    const std::uint8_t info = Byte() & 31;
    const std::uint64_t bits = Argument(info);
    if (info == 25) {  // half precision
        // A half float has 5 exponent bits biased by 15 and 10 mantissa bits. 0x3C00 has exp 15
        // and mant 0, giving 1024 * 2^(15 - 25) = 1. Exponent 0 marks zero and subnormals, which
        // lack the implied leading 1024; exponent 31 marks infinity or NaN. Bit 15 is the sign.
        const unsigned exp = (bits >> 10) & 0x1F, mant = bits & 0x3FF;
        double val = exp == 0    ? std::ldexp(static_cast<double>(mant), -24)
                     : exp != 31 ? std::ldexp(static_cast<double>(mant + 1024), static_cast<int>(exp) - 25)
                     : (mant == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN());
        return (bits & 0x8000) ? -val : val;
    }
    if (info == 26) {
        const std::uint32_t b32 = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &b32, 4);
        return f;
    }
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

namespace {
/// A number as a log line shows it: whole numbers without a fraction.
std::string NumberText(double v) {
    if (v != v) return "NaN";
    if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
    // The bound keeps the cast to long long defined, since that type ends near 9.2e18; larger
    // whole numbers fall through to the %.9g form.
    if (v == std::floor(v) && std::fabs(v) < 1e18) return std::to_string(static_cast<long long>(v));
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}
}  // namespace

double Reader::ReadRuled(const Path& at, const record_rules::Rule& rule, bool integral) {
    const Kind k = Peek();
    if (k != Kind::Integer && k != Kind::Float) Mismatch(at, integral ? "an integer" : "a number");
    const double d = ReadNumber(at);
    // A fraction fails only inside the range: under a rule of 0 to 100, a stored 2.5 throws but
    // 150.5 is mended to 100. A whole number stored as a float, such as 3.0, passes. NaN fails
    // both comparisons in Holds, so it goes on to be mended.
    if (integral && rule.Holds(d) && d != std::floor(d))
        Fail("member " + at.Text() + " holds " + NumberText(d) + ", expected a whole number");
    if (rule.Holds(d)) return d;
    const double held = rule.Hold(d);
    if (mended.size() >= kMaxNotedMends) {
        ++mendedMore;
        return held;
    }
    const std::string path = at.Text();
    mended.push_back({path, "member " + path + " holds " + NumberText(d) +
                     (d != d ? ", not a number; read as its first-launch value "
                             : ", beyond its range " + NumberText(rule.lo) + ".." + NumberText(rule.hi) +
                                   "; read as ") +
                                NumberText(held)});
    return held;
}

std::string_view Reader::ReadText(const Path& at) {
    if (Peek() != Kind::Text) Mismatch(at, "a text");
    const std::uint8_t info = Byte() & 31;
    // `before`: bytes of the text read so far (the pieces of an indefinite one).
    auto chunk = [this](std::uint64_t n, std::size_t before) {
        // scratch_ never grows past the cap, so the subtraction cannot wrap, and the pieces of an
        // indefinite text are limited by their sum rather than one by one.
        if (n > kMaxTextBytes - before)
            Fail("a text longer than " + std::to_string(kMaxTextBytes) + " bytes, which no save record holds");
        if (n > static_cast<std::uint64_t>(end_ - p_))
            Fail("a declared text length of " + std::to_string(n) + " bytes, more than the " +
                 std::to_string(end_ - p_) + " bytes left");
        std::string_view v(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(n));
        p_ += n;
        return v;
    };
    if (info != 31) return chunk(Argument(info), 0);
    scratch_.clear();
    for (;;) {
        if (p_ == end_) Fail("unexpected end of the file");
        if (*p_ == 0xFF) {
            ++p_;
            break;
        }
        const std::uint8_t b = Byte();
        if ((b >> 5) != 3 || (b & 31) == 31) Fail("a broken piece of an indefinite text");
        scratch_.append(chunk(Argument(b & 31), scratch_.size()));
    }
    return scratch_;
}

std::size_t Reader::Open(std::uint8_t major, const Path& at, const char* expected) {
    if (Peek() != (major == 5 ? Kind::Map : Kind::Array)) Mismatch(at, expected);
    const std::uint8_t info = Byte() & 31;
    // The size of open_ is the current nesting depth, so a 33rd container open at once fails here.
    // Skip and ReadTree recurse only after this check, which bounds their stack use.
    if (open_.size() >= kMaxDepth)
        Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels, which no save record needs");
    open_.push_back(0);
    if (info == 31) return kIndefinite;
    const std::uint64_t n = Argument(info);
    // The cap comes before Count, so one call adds at most 10,000 to the total, and a declared
    // length can never be mistaken for kIndefinite.
    if (n > kMaxEntries) Fail("a list or map of " + std::to_string(n) + " entries, more than any save record holds");
    Count(n);
    // Every element takes at least one byte, every map entry two.
    const std::uint64_t room = static_cast<std::uint64_t>(end_ - p_) / (major == 5 ? 2 : 1);
    if (n > room)
        Fail("a declared length of " + std::to_string(n) + " entries, more than the " + std::to_string(end_ - p_) +
             " bytes left can hold");
    return static_cast<std::size_t>(n);
}

std::size_t Reader::BeginMap(const Path& at) { return Open(5, at, "a map"); }
std::size_t Reader::BeginArray(const Path& at) { return Open(4, at, "a list"); }

bool Reader::AtEnd() {
    if (p_ == end_) Fail("unexpected end of the file");
    // Any other byte starts an entry and is left unread for the caller, but the entry is counted
    // now. Call this exactly once per entry, or the entry counts twice. Definite containers are
    // counted up front in Open.
    if (*p_ != 0xFF) {
        if (open_.empty()) Fail("a break byte outside a list or map");
        if (++open_.back() > kMaxEntries)
            Fail("a list or map of more than " + std::to_string(kMaxEntries) + " entries, more than any save record holds");
        Count(1);
        return false;
    }
    ++p_;
    return true;
}

void Reader::End() {
    // Reads nothing: for an indefinite container AtEnd has already consumed the break. A missing
    // End would leave the depth one too high, and enough of them would make Open refuse shallow
    // records.
    if (!open_.empty()) open_.pop_back();
}

void Reader::Count(std::uint64_t entries) {
    // The total does not go down when a container closes, so 51 sibling lists of 10,000 entries
    // exceed 500,000 although each is within its own cap.
    values_ += static_cast<std::size_t>(entries);
    if (values_ > kMaxValues)
        Fail("more than " + std::to_string(kMaxValues) + " entries in all, more than any save holds");
}

void Reader::Skip(const Path& at) {
    switch (Peek()) {
        case Kind::Integer:
        case Kind::Float: ReadNumber(at); return;
        case Kind::Bool:
        case Kind::Null: ++p_; return;
        case Kind::Text: ReadText(at); return;
        case Kind::Array: {
            const std::size_t n = BeginArray(at);
            for (std::size_t i = 0; n == kIndefinite ? !AtEnd() : i < n; ++i) Skip(at.Element(i));
            End();
            return;
        }
        case Kind::Map: {
            const std::size_t n = BeginMap(at);
            for (std::size_t i = 0; n == kIndefinite ? !AtEnd() : i < n; ++i) {
                // Copied because Path::Member keeps only a view, and reading the value may
                // overwrite scratch_, where an indefinite key lives.
                const std::string key(ReadText(at));
                Skip(at.Member(key));
            }
            End();
            return;
        }
    }
}

SaveJson Reader::ReadTree(const Path& at) {
    switch (Peek()) {
        case Kind::Integer: {
            // Integers bypass ReadNumber because a double would round some of those above 2^53.
            // Non-negative ones stay unsigned 64-bit numbers in the tree.
            const std::uint8_t b = Byte();
            const std::uint64_t v = Argument(b & 31);
            if ((b >> 5) == 0) return SaveJson(v);
            // With v at most the signed maximum, -1 - v cannot overflow; the largest accepted v
            // gives exactly the smallest 64-bit integer.
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                Fail("an integer below the range of 64 bits");
            return SaveJson(-1 - static_cast<std::int64_t>(v));
        }
        case Kind::Float: return SaveJson(ReadNumber(at));
        case Kind::Bool: return SaveJson(ReadBool(at));
        case Kind::Null: ++p_; return SaveJson(nullptr);
        case Kind::Text: return SaveJson(std::string(ReadText(at)));
        case Kind::Array: {
            SaveJson a = SaveJson::array();
            const std::size_t n = BeginArray(at);
            for (std::size_t i = 0; n == kIndefinite ? !AtEnd() : i < n; ++i) a.push_back(ReadTree(at.Element(i)));
            End();
            return a;
        }
        case Kind::Map: {
            SaveJson o = SaveJson::object();
            const std::size_t n = BeginMap(at);
            for (std::size_t i = 0; n == kIndefinite ? !AtEnd() : i < n; ++i) {
                if (Peek() != Kind::Text) Fail("a map key that is not a text");
                std::string key(ReadText(at));
                SaveJson v = ReadTree(at.Member(key));
                // A repeated key overwrites the earlier value but keeps its place in the order, so
                // the last one wins.
                o[key] = std::move(v);
            }
            End();
            return o;
        }
    }
    return nullptr;
}

// ============================================================ trees

namespace {
void WriteTree(Writer& w, const SaveJson& j, std::size_t depth) {
    switch (j.type()) {
        case SaveJson::value_t::null:
        case SaveJson::value_t::discarded: w.Null(); return;
        case SaveJson::value_t::boolean: w.Bool(j.get<bool>()); return;
        case SaveJson::value_t::number_integer: w.Int(j.get<std::int64_t>()); return;
        // ReadTree yields this type for non-negative integers. Writer::Int takes a signed value,
        // so anything above the signed maximum is refused rather than wrapped to a negative
        // number.
        case SaveJson::value_t::number_unsigned: {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                throw SerializationError("an integer beyond 64 bits signed");
            w.Int(static_cast<std::int64_t>(u));
            return;
        }
        case SaveJson::value_t::number_float: w.Double(j.get<double>()); return;
        case SaveJson::value_t::string: w.String(j.get_ref<const std::string&>()); return;
        case SaveJson::value_t::binary: throw SerializationError("a byte string, which no save record holds");
        case SaveJson::value_t::array:
        case SaveJson::value_t::object:
            // depth counts the containers around this one, so 32 nested ones pass and the next
            // throws, the same limit that Open sets when reading.
            if (depth >= kMaxDepth)
                throw SerializationError("nesting deeper than " + std::to_string(kMaxDepth) +
                                         " levels, which no save record needs");
            if (j.is_array()) {
                w.ArrayHeader(j.size());
                for (const auto& e : j) WriteTree(w, e, depth + 1);
            } else {
                w.MapHeader(j.size());
                for (auto it = j.begin(); it != j.end(); ++it) {
                    w.String(it.key());
                    WriteTree(w, it.value(), depth + 1);
                }
            }
            return;
    }
}

void Shorten(SaveJson& j) {
    if (j.is_number_float()) {
        const double d = j.get<double>();
        const float f = static_cast<float>(d);
        if (static_cast<double>(f) != d) return;
        // 0.95f arrives as 0.949999988079071 and leaves as the double nearest 0.95. That double is
        // no longer an exact 32-bit float, so a second pass would leave it alone and
        // Writer::Double would give it nine bytes.
        j = std::strtod(engine::ShortestFloatText(f).c_str(), nullptr);
    } else if (j.is_structured()) {
        for (auto& e : j) Shorten(e);
    }
}
}  // namespace

std::vector<std::uint8_t> EncodeTree(const SaveJson& tree) {
    Writer w;
    WriteTree(w, tree, 0);
    // bytes is a member of a local, which a return does not move by itself; without std::move the
    // whole buffer would be copied.
    return std::move(w.bytes);
}

SaveJson DecodeTree(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) throw SerializationError("the file is empty");
    Reader r(bytes);
    // The root path has no name, so error texts start at the first member or element instead of a
    // record type.
    return r.ReadTree(Path{});
}

SaveJson ShortestFloats(const SaveJson& tree) {
    SaveJson copy = tree;
    Shorten(copy);
    return copy;
}

}  // namespace save_codec
