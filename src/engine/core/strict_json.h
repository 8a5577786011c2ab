#pragma once
// Parses the game's JSON files (levels, cars, settings) and refuses a key that appears twice in
// one object: the library would keep the last one silently, so an edit lower in a file could
// undo a field above it without anyone noticing.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::engine::core {

struct DuplicateJsonKey : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// As nlohmann::json::parse, and throws DuplicateJsonKey naming the JSON path of the second one.
inline nlohmann::json parseStrictJson(std::string_view text) {
  using nlohmann::json;
  struct Level {
    bool isObject = false;
    std::unordered_set<std::string> keys;
    std::string segment;  // the key or index of the value being read in this container
    std::size_t index = 0;
  };
  std::vector<Level> levels;
  auto escape = [](const std::string& key) {
    std::string out;
    for (char c : key) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return out;
  };
  auto path = [&levels] {
    std::string out;
    for (const Level& l : levels) out += "/" + l.segment;
    return out;
  };
  // A value in an array gets the next index; called before each value of an array starts.
  auto nextInArray = [&levels] {
    if (!levels.empty() && !levels.back().isObject) levels.back().segment = std::to_string(levels.back().index++);
  };
  json::parser_callback_t check = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        nextInArray();
        levels.push_back(Level{event == json::parse_event_t::object_start, {}, {}, 0});
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!levels.empty()) levels.pop_back();
        break;
      case json::parse_event_t::key: {
        Level& level = levels.back();
        const std::string key = parsed.get<std::string>();
        level.segment = escape(key);
        if (!level.keys.insert(key).second) throw DuplicateJsonKey(path() + ": the key appears twice in its object");
        break;
      }
      case json::parse_event_t::value:
        nextInArray();
        break;
    }
    return true;
  };
  return json::parse(text.begin(), text.end(), check);
}

}  // namespace velmora::engine::core
