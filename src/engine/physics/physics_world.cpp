#include "engine/physics/physics_world.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/constants.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigid_body.h"

namespace velmora::engine::physics {

using detail::PhysicsObject;
using detail::recordOf;
using detail::toBt;
using detail::toGlm;

namespace {

// Bullet keeps manifold points until they are 0.02 m apart; a solid pair counts as touching from
// half of that, so a resting body never flickers between stay and exit.
constexpr float kTouchMetres = 0.01f;
// Enough points for a car lying on its side; the game reads the first.
constexpr std::size_t kMaxPointsPerPair = 8;

bool isTrigger(const btCollisionObject* o) { return (o->getUserIndex2() & detail::kTriggerFlag) != 0; }

// Pairs pass when their layers collide, at least one side is a dynamic body (or a trigger meets
// a kinematic body) and they are not two triggers.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const bool trigA = isTrigger(a);
    const bool trigB = isTrigger(b);
    if (trigA && trigB) return false;
    const bool dynA = !a->isStaticOrKinematicObject();
    const bool dynB = !b->isStaticOrKinematicObject();
    if (!dynA && !dynB) {
      const bool triggerMeetsKinematic = (trigA && b->isKinematicObject()) || (trigB && a->isKinematicObject());
      if (!triggerMeetsKinematic) return false;
    }
    return layersCollide(a->getUserIndex(), b->getUserIndex());
  }
};

// Trigger pairs never reach Bullet's narrowphase: no contact manifold is made or kept for
// them. The pairs the broadphase finds are tested after the step instead (see touchingZone).
struct ZoneSkippingDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (isTrigger(a) || isTrigger(b)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Whether two boxes overlap (touching counts), by the separating axes of Gottschalk's OBB
// test: the three face normals of each box and the nine edge-edge cross products.
bool boxesOverlap(const btTransform& ta, const btVector3& ea, const btTransform& tb, const btVector3& eb) {
  // Parallel edges make cross products vanish; the small slack keeps the test from calling
  // such boxes apart on rounding alone.
  constexpr btScalar kSlack = 1e-6f;
  const btMatrix3x3& A = ta.getBasis();
  const btMatrix3x3& B = tb.getBasis();
  const btMatrix3x3 R = A.transposeTimes(B);                  // B's axes in A's frame
  const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * A;  // B's centre in A's frame
  btScalar absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) absR[i][j] = btFabs(R[i][j]) + kSlack;
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (btFabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const btScalar d = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (btFabs(d) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const btScalar d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (btFabs(d) > ra + rb) return false;
    }
  }
  return true;
}

// Any shape against any shape, through Bullet's own algorithms: for the shapes the box test
// does not cover.
bool shapesTouch(btCollisionWorld& world, btCollisionObject* a, btCollisionObject* b) {
  struct Touch : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (p.getDistance() <= 0.0f) hit = true;
      return 0;
    }
  } touch;
  world.contactPairTest(a, b, touch);
  return touch.hit;
}

// Whether a trigger overlaps the other object where the step's collision detection saw them
// (otherPose: the other's pose then): boxes (the game's zones) against boxes or compounds of
// boxes (the cars) exactly and cheaply, anything else through Bullet at the present poses.
bool touchingZone(btCollisionWorld& world, btCollisionObject* zone, btCollisionObject* other,
                  const btTransform& otherPose) {
  const btCollisionShape* zs = zone->getCollisionShape();
  const btCollisionShape* os = other->getCollisionShape();
  if (zs->getShapeType() != BOX_SHAPE_PROXYTYPE) return shapesTouch(world, zone, other);
  const btVector3 ze = static_cast<const btBoxShape*>(zs)->getHalfExtentsWithMargin();
  const btTransform& zt = zone->getWorldTransform();
  if (os->getShapeType() == BOX_SHAPE_PROXYTYPE)
    return boxesOverlap(zt, ze, otherPose, static_cast<const btBoxShape*>(os)->getHalfExtentsWithMargin());
  if (os->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return shapesTouch(world, zone, other);
  const auto* compound = static_cast<const btCompoundShape*>(os);
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return shapesTouch(world, zone, other);
  }
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
    if (boxesOverlap(zt, ze, otherPose * compound->getChildTransform(i), box->getHalfExtentsWithMargin())) return true;
  }
  return false;
}

struct PairKey {
  const core::GameObject* a;
  const core::GameObject* b;
  bool trigger;
  bool operator==(const PairKey&) const = default;
};

PairKey makeKey(const core::GameObject* x, const core::GameObject* y, bool trigger) {
  if (std::less<const core::GameObject*>{}(y, x)) std::swap(x, y);
  return {x, y, trigger};
}

struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    const auto h1 = std::hash<const void*>{}(k.a);
    const auto h2 = std::hash<const void*>{}(k.b);
    return h1 ^ (h2 * 0x9E3779B97F4A7C15ull) ^ (k.trigger ? 0x5bd1e995u : 0u);
  }
};

// One touching pair of objects. "first" is the side Bullet listed first when the pair began,
// which keeps the report order the same in every run.
struct PairState {
  core::Ref<core::GameObject> first, second;
  bool trigger = false;
  bool entered = false;
  std::uint64_t lastSeen = 0;
  glm::vec3 relativeVelocity{0.0f};          // second minus first, metres per second
  std::vector<core::ContactPoint> contacts;  // normals from second towards first
};

enum class EventType { Enter, Stay, Exit };

struct Event {
  EventType type;
  PairKey key;
};

glm::vec3 velocityOf(const PhysicsObject* r) {
  return (r && r->body) ? r->body->velocityBeforeStep() : glm::vec3(0.0f);
}

void deliver(core::GameObject* receiver, EventType type, bool trigger, core::GameObject& other,
             const core::Collision* collision) {
  if (!receiver || receiver->isDestroyed() || !receiver->activeInHierarchy()) return;
  // Handlers may add components (which hear from the next step on) or switch objects off; the
  // list only grows until the end of the frame, so the ones there now are walked by index and
  // each is checked again before its call.
  const auto& comps = receiver->components();
  const std::size_t count = comps.size();
  for (std::size_t i = 0; i < count; ++i) {
    core::Component* c = comps[i].get();
    if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
    if (trigger) {
      if (type == EventType::Exit) {
        c->onTriggerExit(other);
      } else {
        c->onTriggerEnter(other);
      }
    } else if (type == EventType::Enter) {
      c->onCollisionEnter(*collision);
    } else if (type == EventType::Stay) {
      c->onCollisionStay(*collision);
    } else {
      c->onCollisionExit(*collision);
    }
    if (receiver->isDestroyed() || !receiver->activeInHierarchy()) return;
  }
}

// Fills c for one side of the pair; c is reused from report to report, so its contact list
// keeps its storage and a step's reports allocate nothing.
void collisionFor(const PairState& s, bool forFirst, core::Collision& c) {
  c.other = forFirst ? s.second : s.first;
  c.relativeVelocity = forFirst ? s.relativeVelocity : -s.relativeVelocity;
  c.contacts.assign(s.contacts.begin(), s.contacts.end());
  if (!forFirst) {
    for (auto& p : c.contacts) p.normal = -p.normal;
  }
}

// Both sides of every ended pair hear that it ended; a side already removed hears nothing.
void deliverExits(std::vector<PairState>& exits, core::Collision& forFirst, core::Collision& forSecond) {
  for (PairState& s : exits) {
    s.contacts.clear();
    core::GameObject* f = s.first.get();
    core::GameObject* g = s.second.get();
    if (!f || !g) continue;
    collisionFor(s, true, forFirst);
    collisionFor(s, false, forSecond);
    deliver(f, EventType::Exit, s.trigger, *g, &forFirst);
    deliver(g, EventType::Exit, s.trigger, *f, &forSecond);
  }
  exits.clear();
}

// Bullet fills its pools of contact manifolds and pair algorithms up front, every entry touched
// (4096 of each: 4.4 MB per world). The largest derby arena's fight of eight cars, rockets and
// pick-ups peaks at about ten manifolds alive; beyond the pool Bullet allocates each one from
// the heap, so a smaller pool changes nothing but the memory held.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{poolSizes()};
  ZoneSkippingDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;

  std::vector<RigidBody*> bodies;  // in the world, in joining order
  std::vector<Collider*> statics;  // static colliders and triggers in the world
  btDbvt wheelSurfaces;            // the statics a wheel stands on, for the wheels' rays
  // The wheel rays' walk through the trees, kept from ray to ray so that a ray allocates nothing.
  btAlignedObjectArray<const btDbvtNode*> rayStack;
  std::unordered_map<const core::GameObject*, int> objectsPerOwner;
  std::uint64_t seenRevision = 0;
  std::uint64_t seenLayerChanges = 0;  // core::GameObject::layerChanges() when last looked
  bool unloading = false;

  std::unordered_map<PairKey, PairState, PairKeyHash> pairs;
  std::vector<PairKey> order;  // live pairs, oldest first
  std::uint64_t stepSerial = 0;
  // Kept from step to step so that reporting allocates only when it meets more than before.
  std::vector<Event> events;
  std::vector<PairState> exits;
  core::Collision forFirst, forSecond;

  void joined(PhysicsObject& r) {
    r.inWorld = true;
    ++objectsPerOwner[r.owner];
  }

  // An owner with nothing left in the world has left every pair: report the exits now, while
  // both objects are still alive, since the next step may come after they are gone.
  void left(PhysicsObject& r) {
    r.inWorld = false;
    auto it = objectsPerOwner.find(r.owner);
    if (it == objectsPerOwner.end() || --it->second > 0) return;
    objectsPerOwner.erase(it);
    const core::GameObject* owner = r.owner;
    // Its own list: a removal inside a step's reports must not touch the step's exits.
    std::vector<PairState> leftExits;
    std::erase_if(order, [&](const PairKey& k) {
      if (k.a != owner && k.b != owner) return false;
      auto found = pairs.find(k);
      if (found != pairs.end()) {
        if (found->second.entered && !unloading) leftExits.push_back(std::move(found->second));
        pairs.erase(found);
      }
      return true;
    });
    if (leftExits.empty()) return;
    core::Collision first, second;
    deliverExits(leftExits, first, second);
  }

  // The pair's state for this step, made when the pair begins; r0 is the side Bullet lists first.
  PairState& touched(const PhysicsObject* r0, const PhysicsObject* r1, bool trigger) {
    const PairKey key = makeKey(r0->owner, r1->owner, trigger);
    PairState& s = pairs[key];
    if (!s.first) {
      s.first = r0->owner;
      s.second = r1->owner;
      s.trigger = trigger;
      order.push_back(key);
    }
    if (s.lastSeen != stepSerial) {
      s.lastSeen = stepSerial;
      s.contacts.clear();
      s.relativeVelocity =
          (s.second.get() == r1->owner) ? velocityOf(r1) - velocityOf(r0) : velocityOf(r0) - velocityOf(r1);
    }
    return s;
  }

  static bool reports(const PhysicsObject* r0, const PhysicsObject* r1) {
    return r0 && r1 && r0->inWorld && r1->inWorld && r0->owner != r1->owner;
  }

  void collectPairs() {
    ++stepSerial;
    // Solid pairs from Bullet's contact manifolds.
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
      btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
      const int n = pm->getNumContacts();
      if (n == 0) continue;
      const PhysicsObject* r0 = recordOf(pm->getBody0());
      const PhysicsObject* r1 = recordOf(pm->getBody1());
      if (!reports(r0, r1)) continue;
      bool touching = false;
      for (int i = 0; i < n && !touching; ++i) touching = pm->getContactPoint(i).getDistance() <= kTouchMetres;
      if (!touching) continue;
      PairState& s = touched(r0, r1, false);
      // Bullet's normal on B points from B towards A; ours points from the other side towards first.
      const bool body0IsFirst = s.first.get() == r0->owner;
      for (int i = 0; i < n && s.contacts.size() < kMaxPointsPerPair; ++i) {
        const btManifoldPoint& p = pm->getContactPoint(i);
        if (p.getDistance() > kTouchMetres) continue;
        const glm::vec3 normalTowardsA = toGlm(p.m_normalWorldOnB);
        s.contacts.push_back({toGlm(body0IsFirst ? p.getPositionWorldOnA() : p.getPositionWorldOnB()),
                              body0IsFirst ? normalTowardsA : -normalTowardsA});
      }
    }
    // Trigger pairs from the broadphase (found this step, at the poses before it moved things),
    // each tested for real overlap at those poses, as a manifold would have been. The body's
    // side is listed first, as Bullet lists a compound (every body's shape) against a box.
    const btBroadphasePairArray& candidates = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < candidates.size(); ++i) {
      auto* zone = static_cast<btCollisionObject*>(candidates[i].m_pProxy0->m_clientObject);
      auto* other = static_cast<btCollisionObject*>(candidates[i].m_pProxy1->m_clientObject);
      if (!isTrigger(zone)) std::swap(zone, other);
      if (!isTrigger(zone)) continue;
      const PhysicsObject* rz = recordOf(zone);
      const PhysicsObject* ro = recordOf(other);
      if (!reports(ro, rz)) continue;
      const btTransform& pose = ro->body ? ro->poseAtDetection : other->getWorldTransform();
      if (touchingZone(world, zone, other, pose)) touched(ro, rz, true);
    }
  }

  void dispatchEvents() {
    events.clear();
    exits.clear();
    // Ended pairs leave the order in one pass that keeps the rest in their order.
    std::erase_if(order, [&](const PairKey& key) {
      auto it = pairs.find(key);
      if (it == pairs.end()) return true;
      PairState& s = it->second;
      if (s.lastSeen != stepSerial) {
        if (s.entered) exits.push_back(std::move(s));
        pairs.erase(it);
        return true;
      }
      if (!s.entered) {
        events.push_back({EventType::Enter, key});
      } else if (!s.trigger) {
        events.push_back({EventType::Stay, key});
      }
      return false;
    });
    // Exits first: a car that leaves one zone for the next hears it in that order. Handlers
    // cannot start another step, so these lists stay as they are while they are read.
    deliverExits(exits, forFirst, forSecond);
    for (const Event& e : events) {
      auto it = pairs.find(e.key);
      if (it == pairs.end()) continue;  // a handler removed one side meanwhile
      PairState& s = it->second;
      if (e.type == EventType::Enter) s.entered = true;
      core::GameObject* f = s.first.get();
      core::GameObject* g = s.second.get();
      if (!f || !g) continue;
      if (s.trigger) {
        deliver(f, e.type, true, *g, nullptr);
        if (pairs.find(e.key) == pairs.end()) continue;
        deliver(g, e.type, true, *f, nullptr);
      } else {
        collisionFor(s, true, forFirst);
        collisionFor(s, false, forSecond);
        deliver(f, e.type, false, *g, &forFirst);
        if (pairs.find(e.key) == pairs.end()) continue;
        deliver(g, e.type, false, *f, &forSecond);
      }
    }
  }

  // Layer switches: every proxy is made again, so pairs that may no longer meet lose their
  // manifolds and pairs that may meet again are found at this step.
  void applyLayerChanges() {
    const std::uint64_t rev = layerMatrixRevision();
    const std::uint64_t changes = core::GameObject::layerChanges();
    // Nothing to look for while no layer and no switch moved (the scenery never does).
    if (rev == seenRevision && changes == seenLayerChanges) return;
    seenLayerChanges = changes;
    bool refreshAll = rev != seenRevision;
    seenRevision = rev;
    auto& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* o = objects[i];
      PhysicsObject* r = recordOf(o);
      bool refresh = refreshAll;
      if (r) {
        const core::GameObject& source = r->collider ? r->collider->gameObject() : *r->owner;
        if (source.layer() != r->layer) {
          r->layer = source.layer();
          o->setUserIndex(r->layer);
          if (o->getBroadphaseHandle()) o->getBroadphaseHandle()->m_collisionFilterGroup = int(1u << r->layer);
          refresh = true;
        }
      }
      if (refresh && o->getBroadphaseHandle()) world.refreshBroadphaseProxy(o);
    }
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(btVector3(0.0f, -core::kGravity, 0.0f));
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  // Scenery does not move by itself; the colliders update their boxes when their objects move.
  impl_->world.setForceUpdateAllAabbs(false);
  impl_->seenRevision = layerMatrixRevision();
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world forget it rather than touch freed Bullet objects.
  for (RigidBody* b : std::vector<RigidBody*>(impl_->bodies)) {
    removeBody(*b);
    b->world_ = nullptr;
  }
  for (Collider* c : std::vector<Collider*>(impl_->statics)) {
    removeStatic(*c);
    c->world_ = nullptr;
  }
}

void PhysicsWorld::setGravity(glm::vec3 g) {
  impl_->world.setGravity(toBt(g));
  for (RigidBody* b : impl_->bodies) {
    if (b->useGravity()) b->bulletBody()->setGravity(toBt(g));
  }
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers && isTrigger(o)) return false;
    return ((layerMask >> o->getUserIndex()) & 1u) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  std::uint32_t layerMask;
  bool hitTriggers;
  int childIndex = -1;
};

// What a wheel's ray crosses, tested exactly, the closest hit kept: the leaves of the tree of
// wheel surfaces, then of the broadphase's tree of moving proxies, of which only bodies count.
struct WheelRayPolicy : btDbvt::ICollide {
  WheelRayPolicy(const btVector3& a, const btVector3& b, const btCollisionObject& car)
      : from(btQuaternion::getIdentity(), a), to(btQuaternion::getIdentity(), b), callback(a, b), self(car) {}
  void test(const btCollisionObject* o) {
    if (!layersCollide(self.getUserIndex(), o->getUserIndex())) return;
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                    o->getWorldTransform(), callback);
  }
  void Process(const btDbvtNode* leaf) override {
    if (bodies) {
      const auto* o =
          static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
      if (o == &self || !o->hasContactResponse() || !btRigidBody::upcast(o)) return;
      test(o);
    } else {
      test(static_cast<const btCollisionObject*>(leaf->data));
    }
  }
  btTransform from, to;
  btCollisionWorld::ClosestRayResultCallback callback;
  const btCollisionObject& self;
  bool bodies = false;
};

}  // namespace

std::optional<PhysicsWorld::SurfaceHit> PhysicsWorld::castWheelRay(glm::vec3 from, glm::vec3 to,
                                                                   const btCollisionObject& self) const {
  WheelRayPolicy policy(toBt(from), toBt(to), self);
  const btVector3& a = policy.from.getOrigin();
  const btVector3& b = policy.to.getOrigin();
  const btVector3 along = b - a;
  const btScalar length = along.length();
  if (length <= 0.0f) return std::nullopt;
  const btVector3 dir = along / length;
  const btVector3 inverse(dir.x() == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir.x(),
                          dir.y() == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir.y(),
                          dir.z() == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir.z());
  unsigned signs[3] = {inverse.x() < 0.0f, inverse.y() < 0.0f, inverse.z() < 0.0f};
  const btVector3 zero(0.0f, 0.0f, 0.0f);
  auto walk = [&](const btDbvt& tree) {
    if (tree.m_root)
      tree.rayTestInternal(tree.m_root, a, b, inverse, signs, length, zero, zero, impl_->rayStack, policy);
  };
  walk(impl_->wheelSurfaces);
  // Bodies move, so the broadphase keeps them in its tree of moving proxies (set 0).
  policy.bodies = true;
  walk(impl_->broadphase.m_sets[0]);
  if (!policy.callback.hasHit()) return std::nullopt;
  return SurfaceHit{toGlm(policy.callback.m_hitPointWorld), glm::normalize(toGlm(policy.callback.m_hitNormalWorld)),
                    policy.callback.m_closestHitFraction};
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistanceMetres,
                                                std::uint32_t layerMask, bool hitTriggers) const {
  const float len = glm::length(direction);
  if (len <= 0.0f || maxDistanceMetres <= 0.0f) return std::nullopt;
  const glm::vec3 to = origin + direction / len * maxDistanceMetres;
  RayCallback cb(toBt(origin), toBt(to), layerMask, hitTriggers);
  impl_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.point = toGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
  hit.distanceMetres = cb.m_closestHitFraction * maxDistanceMetres;
  const PhysicsObject* r = recordOf(cb.m_collisionObject);
  if (r) {
    hit.body = r->body;
    hit.object = r->collider ? &r->collider->gameObject() : r->owner;
    const btCollisionShape* shape = cb.m_collisionObject->getCollisionShape();
    if (r->body && shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && cb.childIndex >= 0) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      if (cb.childIndex < compound->getNumChildShapes()) {
        if (auto* c = static_cast<Collider*>(compound->getChildShape(cb.childIndex)->getUserPointer()))
          hit.object = &c->gameObject();
      }
    }
  }
  return hit;
}

void PhysicsWorld::physicsStep(float deltaSeconds) {
  Impl& im = *impl_;
  im.applyLayerChanges();
  for (RigidBody* b : im.bodies) b->syncBeforeStep(deltaSeconds);
  for (Collider* c : im.statics) {
    if (c->isTrigger()) c->syncStaticPose();
  }
  for (RigidBody* b : im.bodies) b->record_->poseAtDetection = b->bulletBody()->getWorldTransform();
  im.world.stepSimulation(deltaSeconds, 0, deltaSeconds);
  ++steps_;
  for (RigidBody* b : im.bodies) b->syncAfterStep();
  im.collectPairs();
  im.dispatchEvents();
}

void PhysicsWorld::sceneUnloading() {
  // The old scene goes as a whole; nobody in it is told that the others left.
  impl_->unloading = true;
  impl_->pairs.clear();
  impl_->order.clear();
}

void PhysicsWorld::sceneLoaded() { impl_->unloading = false; }

void PhysicsWorld::addBody(RigidBody& body) {
  btRigidBody* b = body.bulletBody();
  const int layer = body.record_->layer;
  impl_->world.addRigidBody(b, int(1u << layer), -1);
  impl_->bodies.push_back(&body);
  impl_->joined(*body.record_);
}

void PhysicsWorld::removeBody(RigidBody& body) {
  auto& v = impl_->bodies;
  auto it = std::find(v.begin(), v.end(), &body);
  if (it == v.end()) return;
  v.erase(it);
  impl_->world.removeRigidBody(body.bulletBody());
  impl_->left(*body.record_);
}

void PhysicsWorld::refreshBody(RigidBody& body) {
  btRigidBody* b = body.bulletBody();
  const int layer = body.record_->layer;
  // Removing and adding again rebuilds the proxy, so the broadphase sees the new shape and kind
  // at once; the pair reports are not touched, so nothing flickers.
  impl_->world.removeRigidBody(b);
  impl_->world.addRigidBody(b, int(1u << layer), -1);
  if (body.useGravity()) b->setGravity(impl_->world.getGravity());
}

namespace {
btDbvtVolume boundsOf(const btCollisionObject& o) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  return btDbvtVolume::FromMM(lo, hi);
}
}  // namespace

void PhysicsWorld::addStatic(Collider& c) {
  const int layer = c.record_->layer;
  impl_->world.addCollisionObject(c.object_.get(), int(1u << layer), -1);
  impl_->statics.push_back(&c);
  impl_->joined(*c.record_);
  if (c.def_.wheelsStandOnIt && !c.def_.isTrigger)
    c.record_->wheelLeaf = impl_->wheelSurfaces.insert(boundsOf(*c.object_), c.object_.get());
}

void PhysicsWorld::staticMoved(Collider& c) {
  if (btDbvtNode* leaf = c.record_->wheelLeaf) {
    btDbvtVolume bounds = boundsOf(*c.object_);
    impl_->wheelSurfaces.update(leaf, bounds);
  }
}

void PhysicsWorld::removeStatic(Collider& c) {
  auto& v = impl_->statics;
  auto it = std::find(v.begin(), v.end(), &c);
  if (it == v.end()) return;
  v.erase(it);
  if (c.record_->wheelLeaf) {
    impl_->wheelSurfaces.remove(c.record_->wheelLeaf);
    c.record_->wheelLeaf = nullptr;
  }
  impl_->world.removeCollisionObject(c.object_.get());
  impl_->left(*c.record_);
}

void place(core::GameObject& object, glm::vec3 position, glm::quat rotation, bool keepVelocity) {
  object.transform().setPosition(position);
  object.transform().setRotation(rotation);
  for (RigidBody* b : object.getComponentsInChildren<RigidBody>()) {
    if (b->inWorld()) b->teleport(b->transform().position(), b->transform().rotation(), keepVelocity);
  }
  for (Collider* c : object.getComponentsInChildren<Collider>()) {
    if (c->object_ && c->record_ && c->record_->inWorld) c->syncStaticPose();
  }
}

}  // namespace velmora::engine::physics
