/*
 * Adds the script commands that set the player's car input, move objects and switch the two
 * automatic drivers. Each command is a pair of functions: the first sees only the script line and
 * returns a usage text when it is malformed, the second acts on the running session and returns an
 * error text, or an empty string when it worked. The acting half relies on the checking half
 * having accepted the same line.
 */
#include "app/drive_commands.h"

#include <charconv>
#include <cmath>

#include "app/novice_run.h"
#include "app/script.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/player_input.h"

namespace velmora::app {

namespace core = engine::core;

namespace {

// Serves both halves of "input": on a throwaway CarInput it tells whether a name is known, on the
// real one it gives the field to write.
float* inputAxis(engine::vehicle::CarInput& car, const std::string& name) {
  if (name == "throttle") return &car.throttle;
  if (name == "brake") return &car.brake;
  if (name == "steer") return &car.steer;
  if (name == "handbrake") return &car.handbrake;
  return nullptr;
}

std::optional<float> parseAxisValue(const std::string& s) {
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // The empty text needs its own test, since strtof then stops at the start, which is also the
  // end. isfinite catches "nan", which both range comparisons would let through.
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) || v < -1.0f || v > 1.0f) return std::nullopt;
  return v;
}

void collectTagged(core::GameObject& o, const std::string& tag, std::vector<core::GameObject*>& out) {
  // An inactive object hides its whole subtree. Parents come before their children, which gives
  // the hierarchy order that #K counts in.
  if (!o.activeInHierarchy()) return;
  if (o.compareTag(tag)) out.push_back(&o);
  for (core::Transform* ch : o.transform().children()) collectTagged(ch->gameObject(), tag, out);
}

}  // namespace

core::GameObject* findPlaceTarget(core::World& world, const std::string& target) {
  // rfind from position 0 is a prefix test; anything without the prefix is looked up as a plain
  // name.
  if (target.rfind("tag:", 0) != 0) return world.findObject(target);
  std::string tag = target.substr(4);
  int k = 1;
  if (auto hash = tag.find('#'); hash != std::string::npos) {
    const std::string number = tag.substr(hash + 1);
    // For "tag:opponent#2" the number is 2 and the tag is cut back to "opponent"; "#0", "#" and
    // "#2x" find nothing.
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), k);
    if (ec != std::errc() || p != number.data() + number.size() || k < 1) return nullptr;
    tag.resize(hash);
  }
  std::vector<core::GameObject*> tagged;
  for (core::GameObject* o : world.liveObjects()) {
    // Only the roots start a walk: the recursion reaches the children, and starting from them
    // again would list them twice.
    if (!o->parent()) collectTagged(*o, tag, tagged);
  }
  return k <= static_cast<int>(tagged.size()) ? tagged[static_cast<std::size_t>(k - 1)] : nullptr;
}

void addDriveCommands(ScriptRunner& r) {
  r.add("input", {[](const ScriptLine& l) -> std::optional<std::string> {
                    const std::string usage = "usage: input throttle|brake|steer|handbrake V [...] (V from -1 to 1)";
                    // The command word plus name and value pairs makes an odd count: "input
                    // throttle 1 steer -1" has 5 words.
                    if (l.words.size() < 3 || l.words.size() % 2 == 0) return usage;
                    engine::vehicle::CarInput probe;
                    for (std::size_t i = 1; i + 1 < l.words.size(); i += 2) {
                      if (!inputAxis(probe, l.words[i]) || !parseAxisValue(l.words[i + 1])) return usage;
                    }
                    return std::nullopt;
                  },
                  [](Session& s, const ScriptLine& l) -> std::string {
                    auto* input = s.app().world().service<engine::vehicle::PlayerInput>();
                    if (!input) return "expected the game's player input, found none";
                    for (std::size_t i = 1; i + 1 < l.words.size(); i += 2) {
                      // The check has parsed the same words, so neither lookup is tested again;
                      // axes the line does not name keep their values.
                      const float value = *parseAxisValue(l.words[i + 1]);
                      *inputAxis(input->car, l.words[i]) = value;
                      // A steer of -1, 0 or 1 is a key held or let go; anything between, a stick.
                      if (l.words[i] == "steer")
                        input->steerFromKeys = value == -1.0f || value == 0.0f || value == 1.0f;
                    }
                    return {};
                  }});

  r.add("place", {[](const ScriptLine& l) -> std::optional<std::string> {
                    if (l.words.size() != 4 || l.words[2] != "at") return "usage: place NAME at TARGET";
                    return std::nullopt;
                  },
                  [](Session& s, const ScriptLine& l) -> std::string {
                    core::World& w = s.app().world();
                    // The object moved may be named by tag too ("tag:opponent#2"): some names have spaces.
                    core::GameObject* object = findPlaceTarget(w, l.words[1]);
                    if (!object) return "expected an active object " + l.words[1] + ", found none";
                    core::GameObject* target = findPlaceTarget(w, l.words[3]);
                    // Both ends are found before anything moves, so a failed line leaves the
                    // object where it was.
                    if (!target) return "expected a place target " + l.words[3] + ", found none";
                    engine::physics::place(*object, target->transform().position(), target->transform().rotation());
                    return {};
                  }});

  r.add("autopilot", {[](const ScriptLine& l) -> std::optional<std::string> {
                        if (l.words.size() != 2 || (l.words[1] != "on" && l.words[1] != "off"))
                          return "usage: autopilot on|off";
                        return std::nullopt;
                      },
                      [](Session& s, const ScriptLine& l) -> std::string {
                        engine::vehicle::setAutopilot(s.app().world(), l.words[1] == "on");
                        return {};
                      }});

  r.add("novice", {[](const ScriptLine& l) -> std::optional<std::string> {
                     if (l.words.size() != 2 || (l.words[1] != "on" && l.words[1] != "off"))
                       return "usage: novice on|off";
                     return std::nullopt;
                   },
                   [](Session& s, const ScriptLine& l) -> std::string {
                     // A tag lookup sees active objects only, so an inactive player's car counts
                     // as none.
                     core::GameObject* player = findPlaceTarget(s.app().world(), "tag:Player");
                     if (!player) return "expected the player's car, found none";
                     if (!setNoviceBot(*player, l.words[1] == "on"))
                       return "expected a stunt or race level, found none";
                     return {};
                   }});
}

}  // namespace velmora::app
