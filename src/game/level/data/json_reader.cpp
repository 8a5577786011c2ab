/*
 * Steps through a parsed JSON document and hands out its values only once their kind and range are
 * checked. A Node pairs a pointer into the document with the path that led there; at, find and []
 * go one level down and lengthen that path. A check that does not hold throws BadField with the
 * path, so reading stops at the first bad value. Nodes hold no copy of the document, which must
 * therefore outlive them.
 */
#include "game/level/data/json_reader.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/core/asset_file.h"

namespace velmora::game::level::detail {

using nlohmann::json;

// %g keeps six significant digits, so 1234567 comes out as 1.23457e+06; fine for a message, not
// for storing a value.
std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

namespace {

// JSON pointer escaping, so a key with "/" or "~" still gives a usable path.
std::string escapeKey(std::string_view key) {
  // Built one character at a time into a new string, so a "~" just written is not escaped again:
  // "a/b~c" gives "a~1b~0c".
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

const char* kindName(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::binary:
      return "binary data";
    case json::value_t::discarded:
      return "nothing";
    // Signed, unsigned and floating numbers are three separate kinds in the library; all of them
    // end here.
    default:
      return "a number";
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // -1 lies outside 0 to 15, so color() can tell a bad character from a digit.
  return -1;
}

}  // namespace

void Node::expectObject() const {
  if (!v_->is_object()) fail(std::string("expected an object, found ") + kindName(*v_));
}

void Node::only(const std::vector<std::string_view>& keys) const {
  expectObject();
  for (auto it = v_->begin(); it != v_->end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (known) continue;
    std::string list;
    for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    // The path names the unknown key itself, not the object around it, and only the first such key
    // is reported.
    throw BadField(path_ + "/" + escapeKey(it.key()), "unknown field (expected one of " + list + ")");
  }
}

bool Node::has(std::string_view key) const {
  expectObject();
  // A key whose value is null still counts as present.
  return v_->contains(key);
}

Node Node::at(std::string_view key) const {
  std::optional<Node> n = find(key);
  if (!n) throw BadField(path_ + "/" + escapeKey(key), "missing");
  return *n;
}

std::optional<Node> Node::find(std::string_view key) const {
  expectObject();
  auto it = v_->find(key);
  // Absence is the only case that gives nullopt. A key holding null is found, and the check of its
  // kind then refuses it.
  if (it == v_->end()) return std::nullopt;
  return Node(*it, path_ + "/" + escapeKey(key));
}

std::size_t Node::items(std::size_t minItems, std::size_t maxItems) const {
  if (!v_->is_array()) fail(std::string("expected an array, found ") + kindName(*v_));
  const std::size_t n = v_->size();
  if (n < minItems || n > maxItems) {
    if (minItems == maxItems)
      fail("expected exactly " + std::to_string(minItems) + " items, found " + std::to_string(n));
    fail("expected " + std::to_string(minItems) + " to " + std::to_string(maxItems) + " items, found " +
         std::to_string(n));
  }
  return n;
}

// Does no check of its own: call items() first and keep the index below the size it returned.
Node Node::operator[](std::size_t index) const { return Node((*v_)[index], path_ + "/" + std::to_string(index)); }

double Node::number() const {
  if (!v_->is_number()) fail(std::string("expected a number, found ") + kindName(*v_));
  const double x = v_->get<double>();
  if (!std::isfinite(x)) fail("expected a finite number");
  return x;
}

double Node::numberIn(double lo, double hi) const {
  if (!v_->is_number()) fail("expected a number from " + numberText(lo) + " to " + numberText(hi));
  const double x = v_->get<double>();
  // Written as "not inside" because NaN fails both comparisons and is refused this way too.
  if (!(x >= lo && x <= hi))
    fail("expected a number from " + numberText(lo) + " to " + numberText(hi) + ", found " + numberText(x));
  return x;
}

double Node::positiveAtMost(double hi) const {
  if (!v_->is_number()) fail("expected a number > 0");
  const double x = v_->get<double>();
  if (!(x > 0.0)) fail("expected a number > 0, found " + numberText(x));
  if (!(x <= hi)) fail("expected a number > 0 and at most " + numberText(hi) + ", found " + numberText(x));
  return x;
}

int Node::integerIn(int lo, int hi) const {
  const std::string want = "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (!v_->is_number()) fail(want);
  const double x = v_->get<double>();
  // The value is compared as a double, so 5.0 passes as 5 while 5.5 does not. The range test comes
  // before the cast, which then cannot overflow.
  if (!(x >= lo && x <= hi) || x != std::floor(x)) fail(want + ", found " + numberText(x));
  return static_cast<int>(x);
}

bool Node::boolean() const {
  if (!v_->is_boolean()) fail(std::string("expected true or false, found ") + kindName(*v_));
  return v_->get<bool>();
}

std::string Node::text(std::size_t maxLength) const {
  if (!v_->is_string()) fail(std::string("expected a string, found ") + kindName(*v_));
  const std::string& s = v_->get_ref<const std::string&>();
  if (s.size() > maxLength) fail("expected a string of at most " + std::to_string(maxLength) + " characters");
  return s;
}

glm::vec3 Node::vec3(double limit) const {
  // Refuses anything but an array of three, which makes the indexes below valid. A bad component
  // is then reported under its own path, such as "/position/1".
  items(3, 3);
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>((*this)[static_cast<std::size_t>(i)].numberIn(-limit, limit));
  return out;
}

glm::vec3 Node::color() const {
  const std::string want = "expected a colour \"#RRGGBB\"";
  if (!v_->is_string()) fail(want);
  const std::string& s = v_->get_ref<const std::string&>();
  if (s.size() != 7 || s[0] != '#') fail(want);
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) {
    // Channel i takes characters 1 + 2i and 2 + 2i. In "#FF8000" green reads '8' and '0', giving
    // 128, or about 0.502.
    const int hi = hexDigit(s[static_cast<std::size_t>(1 + 2 * i)]);
    const int lo = hexDigit(s[static_cast<std::size_t>(2 + 2 * i)]);
    if (hi < 0 || lo < 0) fail(want);
    out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return out;
}

std::optional<std::string> readFile(const std::filesystem::path& file, std::string& error) {
  return engine::core::readAssetFile(file, kMaxDataFileBytes, error);
}

}  // namespace velmora::game::level::detail
