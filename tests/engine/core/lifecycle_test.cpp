/*
 * Drives a World one frame at a time and compares the calls its components receive with an exact
 * expected sequence. Probe writes its calls into a CallLog shared with the test, while Scripted
 * runs a lambda in the middle of a frame to add, remove, load or throw. Waking and enabling happen
 * as soon as an object is active, start and the updates wait for runFrame, and ordinary removals
 * and scene loads take effect through runFrame too. The tests clear the log between steps, so an
 * expectation covers just what happened since.
 */
#include <gtest/gtest.h>

#include "probe.h"

namespace velmora::engine::core {
namespace {
using testing::CallLog;
using testing::Probe;
using testing::Scripted;

using Calls = std::vector<std::string>;

TEST(Lifecycle, CallOrderOverAFrameAndRemoval) {
  CallLog log;
  World w;
  GameObject& o = w.createObject("A");
  // The last argument makes the probe log its per-frame calls as well. Probes made without it log
  // no updates and only count them.
  o.addComponent<Probe>(log, "a", true);
  EXPECT_EQ(log.calls, (Calls{"a.awake", "a.onEnable"}));
  log.clear();
  w.runFrame();
  EXPECT_EQ(log.calls, (Calls{"a.start", "a.update", "a.lateUpdate"})) << "no physics-step call before start";
  log.clear();
  w.runFrame();
  EXPECT_EQ(log.calls, (Calls{"a.fixedUpdate", "a.update", "a.lateUpdate"}));
  log.clear();
  w.destroy(o);
  EXPECT_TRUE(log.calls.empty()) << "removal waits for the end of the frame";
  w.runFrame();
  // An object marked for removal still gets its full last frame, and is disabled before it is
  // destroyed.
  EXPECT_EQ(log.calls, (Calls{"a.fixedUpdate", "a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"}));
}

TEST(Lifecycle, BuildScopeWakesAfterFieldsAreWired) {
  CallLog log;
  World w;
  Probe* seen = nullptr;
  {
    // While the scope is open nothing wakes. Its end, at the closing brace, wakes the new
    // components in creation order.
    World::BuildScope scope(w);
    GameObject& o = w.createObject("A");
    auto& s = o.addComponent<Scripted>();
    // Set after addComponent, which works only inside the scope: elsewhere awake has already run
    // by the time addComponent returns, and this lambda would come too late.
    s.onAwake = [&](Scripted&) { log.add("s", "awake"); };
    GameObject& p = w.createObject("B");
    seen = &p.addComponent<Probe>(log, "b");
    EXPECT_TRUE(log.calls.empty());
  }
  EXPECT_EQ(log.calls, (Calls{"s.awake", "b.awake", "b.onEnable"}));
  EXPECT_NE(seen, nullptr);
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
  CallLog log;
  World w;
  GameObject& parent = w.createObject("P");
  // Done before the child exists, so the child's component is added under an inactive parent and
  // has never been awake.
  parent.setActive(false);
  GameObject& child = w.createObject("C", &parent);
  child.addComponent<Probe>(log, "c");
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(log.calls.empty());
  w.runFrame();
  EXPECT_TRUE(log.calls.empty()) << "no start before it was ever active";
  parent.setActive(true);
  // Activation wakes the child within the setActive call, without waiting for a frame. Only start
  // is left to the next runFrame.
  EXPECT_EQ(log.calls, (Calls{"c.awake", "c.onEnable"}));
  log.clear();
  parent.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(log.calls, (Calls{"c.onDisable", "c.onEnable"})) << "awake runs once only";
  log.clear();
  w.runFrame();
  EXPECT_EQ(log.calls, (Calls{"c.start"}));
}

TEST(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
  CallLog log;
  World w;
  GameObject& o = w.createObject("A");
  auto& p = o.addComponent<Probe>(log, "a");
  // The probe has been awake and enabled by now, but start has not run. Disabling it here holds
  // start back until it is enabled again.
  p.setEnabled(false);
  w.runFrame();
  EXPECT_EQ(p.updates, 0);
  log.clear();
  p.setEnabled(true);
  w.runFrame();
  // onEnable comes from setEnabled itself and start from the frame after it. Awake is absent
  // because it ran when the component was added.
  EXPECT_EQ(log.calls, (Calls{"a.onEnable", "a.start"}));
  EXPECT_EQ(p.updates, 1);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  CallLog log;
  World w;
  GameObject& o = w.createObject("A");
  auto& s = o.addComponent<Scripted>();
  Probe* added = nullptr;
  s.onUpdate = [&](Scripted& self) {
    // The check keeps it to one probe, since this lambda runs again in the second frame.
    if (!added) added = &self.gameObject().addComponent<Probe>(log, "late");
  };
  w.runFrame();
  EXPECT_EQ(log.calls, (Calls{"late.awake", "late.onEnable"}));
  // Awake and onEnable ran in the middle of the update, yet the new component has no update of its
  // own until the next frame.
  EXPECT_EQ(added->updates, 0);
  w.runFrame();
  EXPECT_EQ(added->updates, 1);
}

TEST(Lifecycle, ThrowingComponentDoesNotStopOthers) {
  CallLog log;
  World w;
  // Silences the console for the errors this test causes on purpose. The setting belongs to no
  // World, so it is switched back on below for the tests that follow.
  setConsoleLogging(false);
  GameObject& o = w.createObject("A");
  auto& s = o.addComponent<Scripted>();
  s.onUpdate = [](Scripted&) { throw std::runtime_error("broken"); };
  auto& p = w.createObject("B").addComponent<Probe>(log, "b");
  w.runFrame();
  // The second frame shows that a throw neither cuts its own frame short nor keeps later frames
  // from running.
  w.runFrame();
  setConsoleLogging(true);
  EXPECT_EQ(p.updates, 2);
}

TEST(Removal, WeakReferencesReadEmptyAfterRemoval) {
  CallLog log;
  World w;
  GameObject& o = w.createObject("A");
  GameObject& child = w.createObject("Child", &o);
  auto& p = child.addComponent<Probe>(log, "p");
  Ref<GameObject> ro(&o);
  Ref<GameObject> rc(&child);
  Ref<Probe> rp(&p);
  // A reference to the base type, made from another reference, has to empty along with the one it
  // came from.
  Ref<Component> rbase(rp);
  w.destroy(o);
  EXPECT_TRUE(ro) << "still there until the end of the frame";
  EXPECT_TRUE(rp);
  w.runFrame();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc) << "children go with their parent";
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rbase);
  EXPECT_EQ(w.findObjectIncludingInactive("Child"), nullptr);
}

TEST(Removal, ImmediateRemovalInsideOwnCallIsSafe) {
  CallLog log;
  World w;
  GameObject& o = w.createObject("Self");
  auto& s = o.addComponent<Scripted>();
  // Added after the scripted component, yet its start is in the log before its onDisable: all
  // starts are done before the first update, which is where the removal happens.
  o.addComponent<Probe>(log, "sibling");
  Ref<GameObject> r(&o);
  s.onUpdate = [&](Scripted& self) {
    // The component removes its own object while its lambda is still running, so it must stay
    // readable until the call returns. The next line reads it.
    self.world().destroyImmediate(self.gameObject());
    EXPECT_TRUE(self.isDestroyed());
  };
  w.runFrame();
  EXPECT_FALSE(r);
  EXPECT_EQ(log.calls,
            (Calls{"sibling.awake", "sibling.onEnable", "sibling.start", "sibling.onDisable", "sibling.onDestroy"}));
}

TEST(Removal, ComponentRemovalKeepsObject) {
  CallLog log;
  World w;
  GameObject& o = w.createObject("A");
  auto& p = o.addComponent<Probe>(log, "p");
  w.runFrame();
  w.destroy(p);
  w.runFrame();
  EXPECT_EQ(o.getComponent<Probe>(), nullptr);
  EXPECT_EQ(w.findObject("A"), &o);
}

TEST(Find, FirstActiveComponentInCreationOrder) {
  CallLog log;
  World w;
  GameObject& a = w.createObject("A");
  a.addComponent<Probe>(log, "a");
  GameObject& b = w.createObject("B");
  auto& pb = b.addComponent<Probe>(log, "b");
  // A was created first and would win both searches if inactive objects counted.
  a.setActive(false);
  EXPECT_EQ(w.findFirst<Probe>(), &pb);
  EXPECT_EQ(w.findObject("A"), nullptr);
  EXPECT_EQ(w.findObjectIncludingInactive("A"), &a);
  EXPECT_EQ(w.findFirst<Scripted>(), nullptr);
}

TEST(Scenes, LoadKeepsSurvivorsAndRebuilds) {
  CallLog log;
  World w;
  int builds = 0;
  w.scenes().add("First", 0, [&](World& world) {
    ++builds;
    world.createObject("SceneThing").addComponent<Probe>(log, "thing");
  });
  w.scenes().add("Second", 1, [&](World& world) { world.createObject("Other"); });
  // Success means that the scene is known and the load accepted. The scene itself is built in the
  // following runFrame.
  ASSERT_TRUE(w.loadScene("First"));
  w.runFrame();
  GameObject& keeper = w.createObject("Keeper");
  GameObject& keeperChild = w.createObject("KeeperChild", &keeper);
  w.dontDestroyOnLoad(keeperChild);
  // Held as a weak reference because the load removes the object, and a plain pointer could not be
  // checked afterwards.
  Ref<GameObject> thing(w.findObject("SceneThing"));
  ASSERT_TRUE(thing);
  ASSERT_TRUE(w.loadScene(1));
  w.runFrame();
  EXPECT_EQ(w.activeScene().name, "Second");
  EXPECT_FALSE(thing);
  EXPECT_EQ(w.findObject("Keeper"), &keeper) << "marking a child keeps its whole tree";
  EXPECT_NE(w.findObject("Other"), nullptr);
  EXPECT_FALSE(w.loadScene("Nowhere"));
  // The first scene was built once. Neither loading the second nor asking for an unknown name
  // built it again.
  EXPECT_EQ(builds, 1);
}

TEST(Scenes, BackgroundLoadArrivesAFrameLater) {
  World w;
  w.scenes().add("A", 0, [](World&) {});
  w.scenes().add("B", 1, [](World& world) { world.createObject("InB"); });
  w.loadScene("A");
  w.runFrame();
  std::shared_ptr<AsyncLoad> op;
  auto& s = w.createObject("Loader").addComponent<Scripted>();
  s.onUpdate = [&](Scripted& self) {
    // Asks only once, as the update runs again in the next frame and would otherwise replace the
    // operation being watched.
    if (!op) op = self.world().loadSceneAsync("B");
  };
  w.runFrame();
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone) << "not in the frame that asked for it";
  EXPECT_EQ(w.activeScene().name, "A");
  w.runFrame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(w.activeScene().name, "B");
}

TEST(Templates, InstantiateBuildsTreeBeforeWaking) {
  CallLog log;
  World w;
  Template car{"Car", [&](GameObject& root) {
                 GameObject& wheel = root.world().createObject("Wheel", &root);
                 wheel.addComponent<Probe>(log, "wheel");
                 // Checked inside the builder, while the tree is still being put together. Outside
                 // it, the same addComponent on an active object would have logged awake at once.
                 EXPECT_TRUE(log.calls.empty());
               }};
  GameObject& c = w.instantiate(car, {1, 2, 3});
  EXPECT_EQ(log.calls, (Calls{"wheel.awake", "wheel.onEnable"}));
  // The position goes to the root. The wheel has no offset of its own, so its world position comes
  // out the same.
  EXPECT_EQ(c.findChild("Wheel")->transform().position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace velmora::engine::core
