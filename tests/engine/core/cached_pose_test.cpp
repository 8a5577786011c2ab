// The cached world poses and the per-type component index: whatever changes, what they answer
// is what a fresh computation would answer, to the bit and in creation order.
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "probe.h"

namespace velmora::engine::core {
namespace {

// The world matrix as it is defined: the local matrices multiplied from the root down.
glm::mat4 freshWorldMatrix(const Transform& t) {
  // Applied to a point from right to left: scale, then rotation, then translation.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  // The parent's product is completed before the child's matrix is multiplied in. Float
  // multiplication is not associative, so another grouping could differ in the last bits and fail
  // the exact comparisons.
  return t.parent() ? freshWorldMatrix(*t.parent()) * local : local;
}

// Normalizes after each parent product but returns a root's rotation as it is, because the test
// compares to the bit. Scale plays no part in it.
glm::quat freshRotation(const Transform& t) {
  return t.parent() ? glm::normalize(freshRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}

// The changes run in sequence on one hierarchy and build on each other, so their order matters:
// the leaf has to move under the other object before it can come back, and the removal of the
// middle comes last.
TEST(CachedPose, EveryChangeAboveAnObjectReachesItsPose) {
  World w;
  GameObject& root = w.createObject("Root");
  GameObject& mid = w.createObject("Mid", &root);
  GameObject& leaf = w.createObject("Leaf", &mid);
  GameObject& other = w.createObject("Other");
  mid.transform().setLocalPosition({1, 2, 3});
  leaf.transform().setLocalPosition({0, 0, 2});
  other.transform().setPosition({-5, 1, 0});
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"the root moves",
       [&] {
         root.transform().setPosition({4, 0, -2});
       }},
      {"the middle turns",
       [&] {
         mid.transform().setEulerAngles({0, 30, 10});
       }},
      {"the middle is scaled",
       [&] {
         mid.transform().setLocalScale({2, 1, 0.5f});
       }},
      {"the root turns by rotate",
       [&] {
         root.transform().rotate({5, 0, 0});
       }},
      {"the leaf moves to another parent, keeping its place", [&] { leaf.transform().setParent(&other.transform()); }},
      {"the new parent moves",
       [&] {
         other.transform().translate({0, 3, 0});
       }},
      {"the leaf comes back, keeping its local pose", [&] { leaf.transform().setParent(&mid.transform(), false); }},
      {"the root looks somewhere",
       [&] {
         root.transform().lookAt({10, 5, 10});
       }},
      {"the middle is removed at once", [&] { w.destroyImmediate(mid); }},
  };
  for (const Change& c : changes) {
    // Ask first, so every pose is cached before the change.
    for (GameObject* o : {&root, &mid, &leaf, &other}) (void)o->transform().position();
    c.apply();
    // All four objects are checked, not just those the change should touch. After the last change
    // this still reads the removed middle through its reference, so the test relies on the object
    // outliving destroyImmediate.
    for (GameObject* o : {&root, &mid, &leaf, &other}) {
      const Transform& t = o->transform();
      EXPECT_EQ(t.localToWorldMatrix(), freshWorldMatrix(t)) << c.what << ": " << o->name();
      EXPECT_EQ(t.rotation(), freshRotation(t)) << c.what << ": " << o->name();
      // Computed as the parent's matrix times the local position, not read from the last column of
      // the object's own matrix, since the two may round differently. A root's position is its
      // local position, unchanged.
      const glm::vec3 p = t.parent() ? glm::vec3(freshWorldMatrix(*t.parent()) * glm::vec4(t.localPosition(), 1.0f))
                                     : t.localPosition();
      EXPECT_EQ(t.position(), p) << c.what << ": " << o->name();
    }
  }
}

class Wheel : public Component {
  VELMORA_COMPONENT(Wheel)
};
// A second base a component may be asked by, as the game asks for its interfaces.
struct Steerable {
  virtual ~Steerable() = default;
};
// Answers to three types: its own, Wheel and Steerable. As Steerable is a second base, its pointer
// may hold another address than the component's, and the conversion has to adjust it.
class FrontWheel : public Wheel, public Steerable {
  VELMORA_COMPONENT(FrontWheel)
};

TEST(ComponentIndex, QueriesFollowAdditionsRemovalsAndActivityInCreationOrder) {
  World w;
  GameObject& a = w.createObject("A");
  Wheel& w1 = a.addComponent<Wheel>();
  FrontWheel& f1 = a.addComponent<FrontWheel>();
  // A query for the base type returns derived components too, mixed in by creation.
  EXPECT_EQ(w.findAll<Wheel>(), (std::vector<Wheel*>{&w1, &f1}));
  EXPECT_EQ(w.findFirst<Steerable>(), static_cast<Steerable*>(&f1));

  GameObject& b = w.createObject("B");
  FrontWheel& f2 = b.addComponent<FrontWheel>();
  // Here the derived component comes first, the reverse of A. Joining one list per exact type
  // would give w1, w2, f1, f2 and fail the next check.
  Wheel& w2 = b.addComponent<Wheel>();
  EXPECT_EQ(w.findAll<Wheel>(), (std::vector<Wheel*>{&w1, &f1, &f2, &w2}));
  EXPECT_EQ(w.findAll<Steerable>(), (std::vector<Steerable*>{&f1, &f2}));

  // Deactivating the object hides its components from the plain query, while passing true still
  // lists them, at their old places.
  b.setActive(false);
  EXPECT_EQ(w.findAll<Wheel>(), (std::vector<Wheel*>{&w1, &f1}));
  EXPECT_EQ(w.findAll<Wheel>(true), (std::vector<Wheel*>{&w1, &f1, &f2, &w2}));
  b.setActive(true);

  // f1 is removed twice over, by itself and with its object, and the index has to cope with both
  // in the same frame.
  w.destroy(f1);
  w.destroy(a);
  EXPECT_EQ(w.findAll<Steerable>(), (std::vector<Steerable*>{&f1, &f2})) << "removal waits for the end of the frame";
  w.runFrame();
  EXPECT_EQ(w.findAll<Wheel>(), (std::vector<Wheel*>{&f2, &w2}));
  // findFirst answered f1 earlier, so an answer remembered from before the removal would show
  // here.
  EXPECT_EQ(w.findFirst<Steerable>(), static_cast<Steerable*>(&f2));
  // Made after the removals were compacted away: found behind the survivors.
  GameObject& c = w.createObject("C");
  FrontWheel& f3 = c.addComponent<FrontWheel>();
  EXPECT_EQ(w.findAll<Steerable>(), (std::vector<Steerable*>{&f2, &f3}));
  EXPECT_EQ(w.findAll<Wheel>(), (std::vector<Wheel*>{&f2, &w2, &f3}));
}

}  // namespace
}  // namespace velmora::engine::core
