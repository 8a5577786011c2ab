/*
 * Turns the running game into JSON, for reading and for comparing two runs. Components push named
 * values into a sink, which collects them into one JSON object. The full dump combines the world's
 * clocks, the store's entries, the active objects with those component values, and the cars'
 * poses. The hash is built on that dump, so whatever is added to the dump also changes the hash.
 */
#include "app/state_dump.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigation.h"
#include "engine/vehicle/car_controller.h"

namespace velmora::app {

namespace core = engine::core;
using nlohmann::json;

namespace {

class JsonFields final : public core::FieldSink {
 public:
  // Starts as an empty object, not null, so a component that publishes nothing still yields an
  // object.
  json out = json::object();
  void field(std::string_view name, core::FieldValue value) override {
    std::visit(
        [&](auto&& v) {
          using V = std::decay_t<decltype(v)>;
          // The empty alternative has no JSON conversion, so it is written as null and the name
          // stays visible.
          if constexpr (std::is_same_v<V, std::monostate>) {
            out[std::string(name)] = nullptr;
          } else {
            out[std::string(name)] = v;
          }
        },
        value);
  }
};

std::string pathOf(const core::GameObject& o) {
  std::string p = o.name();
  // Walks up to the root, prepending each parent: Body under Car under Root gives "Root/Car/Body".
  // Siblings with equal names share a path.
  for (const core::GameObject* a = o.parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

// The button the keyboard focus highlights, by name; null while none is.
json focusedButtonName(const core::World& world) {
  const engine::ui::Button* b = engine::ui::FocusNavigator::focusedIn(world);
  return b ? json(b->name()) : json(nullptr);
}

}  // namespace

json componentFields(const core::Component& component) {
  JsonFields sink;
  component.exposeFields(sink);
  return sink.out;
}

// Both calls fill the same sink, so a readout named like a field replaces its value.
json scriptFields(const core::Component& component) {
  JsonFields sink;
  component.exposeFields(sink);
  component.exposeReadouts(sink);
  return sink.out;
}

json dumpState(GameApp& app) {
  core::World& w = app.world();
  const core::Time& t = w.time();
  json j;
  j["scene"] = w.activeScene().name;
  j["buildIndex"] = w.activeScene().buildIndex;
  j["frame"] = t.frameCount;
  j["time"] = t.time;
  j["realtime"] = t.realtimeSinceStartup;
  j["timeScale"] = t.timeScale;
  j["notice"] = app.device().platform().currentNotice();
  j["focus"] = focusedButtonName(w);

  json prefs = json::object();
  if (auto* store = app.store()) {
    for (const auto& e : store->entries()) {
      std::visit([&](auto&& v) { prefs[e.key] = v; }, e.value);
    }
  }
  j["prefs"] = prefs;

  // Arrays keep the order of the world's list, so a change in that order changes the hash too.
  json objects = json::array();
  for (core::GameObject* o : w.liveObjects()) {
    if (!o->activeInHierarchy()) continue;
    json oj;
    oj["name"] = o->name();
    oj["path"] = pathOf(*o);
    oj["tag"] = o->tag();
    oj["layer"] = o->layer();
    json comps = json::array();
    for (const auto& c : o->components()) {
      if (c->isDestroyed()) continue;
      json cj;
      cj["type"] = std::string(c->typeName());
      cj["enabled"] = c->enabled();
      // Readouts are left out here, and therefore out of the hash.
      json f = componentFields(*c);
      if (!f.empty()) cj["fields"] = f;
      comps.push_back(cj);
    }
    oj["components"] = comps;
    objects.push_back(oj);
  }
  j["objects"] = objects;

  json cars = json::array();
  for (auto* car : w.findAll<engine::vehicle::CarController>()) {
    const core::Transform& pose = car->transform();
    const glm::vec3 p = pose.position();
    const glm::vec3 e = pose.eulerAngles();
    cars.push_back({{"name", car->gameObject().name()},
                    {"tag", car->gameObject().tag()},
                    {"position", {p.x, p.y, p.z}},
                    {"rotation", {e.x, e.y, e.z}},
                    {"speedKmh", car->speedKmh()}});
  }
  j["cars"] = cars;
  return j;
}

namespace {
// Rounded, so that the last bits of a float (which a different build may order differently) do
// not count; a pose that differs by a millimetre does.
void roundNumbers(json& j) {
  // Only floating-point values are rounded, 12.3456 becoming 12.346; integers stay exact.
  if (j.is_number_float()) {
    j = std::round(j.get<double>() * 1000.0) / 1000.0;
  } else if (j.is_structured()) {
    for (auto& child : j) roundNumbers(child);
  }
}
}  // namespace

std::uint64_t stateHash(GameApp& app) {
  json j = dumpState(app);
  // Runs that look alike but whose generators stand at different points get different hashes.
  j["random"] = app.world().random().peekBits();
  roundNumbers(j);
  // FNV-1a over the canonical text (object keys are sorted by nlohmann::json).
  std::uint64_t hash = 1469598103934665603ull;
  // Unsigned bytes keep non-ASCII characters from being sign-extended in the XOR, which would make
  // the hash depend on the platform's char.
  for (const unsigned char c : j.dump()) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace velmora::app
