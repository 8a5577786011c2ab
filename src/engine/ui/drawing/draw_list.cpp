/*
 * Collects a frame's shapes in paint order, then reduces them to the vertices and batches to draw.
 * The add calls append vertices to staged_ and a record with bounds to shapesIn_. finish() walks
 * those records from last to first to mark hidden ones, then from first to last to merge plain
 * fills and write out_ and batches_. The result holds until the next finish(), which starts it
 * afresh but leaves the staged shapes, so clear() has to come before a new frame's shapes.
 */
#include "engine/ui/drawing/draw_list.h"

#include <algorithm>
#include <optional>

namespace velmora::engine::ui {

namespace {

// Shared edges count as inside, so an opaque quad also hides an earlier one of exactly its own
// rectangle.
bool inside(const Rect& a, const Rect& b) {
  return a.min().x >= b.min().x && a.min().y >= b.min().y && a.max().x <= b.max().x && a.max().y <= b.max().y;
}

// Needs at least one point, since front() of an empty span is undefined; addTriangles returns
// early for that reason.
Rect boundsOf(std::span<const glm::vec2> points) {
  glm::vec2 lo = points.front(), hi = points.front();
  for (glm::vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

Rect between(glm::vec2 a, glm::vec2 b) { return {a, b - a}; }

}  // namespace

glm::vec4 composeOver(glm::vec4 under, glm::vec4 over) {
  const float a = over.a + under.a * (1.0f - over.a);
  // Two fully transparent colours would otherwise divide by zero below. Example: white at 0.5 over
  // black at 0.5 gives alpha 0.75 and grey 0.667, which adds 0.5 and keeps a quarter of the
  // background, as the two blends in turn do.
  if (a <= 0.0f) return glm::vec4(0.0f);
  const glm::vec3 rgb = (glm::vec3(over) * over.a + glm::vec3(under) * under.a * (1.0f - over.a)) / a;
  return {rgb, a};
}

void UiDrawList::clear() {
  shapesIn_.clear();
  staged_.clear();
}

void UiDrawList::addQuad(int texture, const std::array<glm::vec2, 4>& c, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color,
                         UiTexels texels, bool axisAligned) {
  if (color.a <= 0.0f) return;
  const Rect bounds = boundsOf(c);
  if (bounds.size.x <= 0.0f || bounds.size.y <= 0.0f) return;
  Shape s{texture, bounds, color, texels, axisAligned, static_cast<int>(staged_.size()), 6, uvA};
  const UiVertex v0{c[0], uvA, color}, v1{c[1], {uvB.x, uvA.y}, color}, v2{c[2], uvB, color},
      v3{c[3], {uvA.x, uvB.y}, color};
  staged_.insert(staged_.end(), {v0, v1, v2, v0, v2, v3});
  shapesIn_.push_back(s);
}

void UiDrawList::addFill(int texture, const Rect& r, glm::vec2 uv, glm::vec4 color) {
  addQuad(texture, {r.min(), glm::vec2(r.max().x, r.min().y), r.max(), glm::vec2(r.min().x, r.max().y)}, uv, uv, color,
          UiTexels::Plain, true);
}

void UiDrawList::addTriangles(int texture, std::span<const UiVertex> vertices) {
  if (vertices.empty()) return;
  std::vector<glm::vec2> points;
  points.reserve(vertices.size());
  bool visible = false;
  for (const UiVertex& v : vertices) {
    points.push_back(v.pos);
    visible = visible || v.color.a > 0.0f;
  }
  if (!visible) return;
  // Not being axis-aligned keeps triangles from hiding or merging with anything, so the first
  // vertex's colour stored here is never drawn from.
  Shape s{texture,
          boundsOf(points),
          vertices.front().color,
          UiTexels::Translucent,
          false,
          static_cast<int>(staged_.size()),
          static_cast<int>(vertices.size()),
          {}};
  staged_.insert(staged_.end(), vertices.begin(), vertices.end());
  shapesIn_.push_back(s);
}

// A turned quad doesn't fill its bounds, so only an axis-aligned one may hide what lies under
// them.
bool UiDrawList::opaque(const Shape& s) const {
  return s.axisAligned && s.color.a >= 1.0f && s.texels != UiTexels::Translucent;
}

bool UiDrawList::plainFill(const Shape& s) const { return s.axisAligned && s.texels == UiTexels::Plain; }

void UiDrawList::emitFill(int texture, const Rect& r, glm::vec2 uv, glm::vec4 color) {
  // Drops the empty bands a merge leaves where the two fills share an edge.
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  const glm::vec2 a = r.min(), b = r.max();
  const UiVertex v0{a, uv, color}, v1{{b.x, a.y}, uv, color}, v2{b, uv, color}, v3{{a.x, b.y}, uv, color};
  const int first = static_cast<int>(out_.size());
  out_.insert(out_.end(), {v0, v1, v2, v0, v2, v3});
  // Only the last batch may grow: joining an earlier one would break the paint order and the
  // contiguous vertex run.
  if (!batches_.empty() && batches_.back().texture == texture) {
    batches_.back().count += 6;
  } else {
    batches_.push_back({texture, first, 6});
  }
  ++shapes_;
}

void UiDrawList::emit(const Shape& s) {
  // A plain fill is drawn from its rectangle, since a merge may have given it a new colour.
  if (plainFill(s)) return emitFill(s.texture, s.bounds, s.plainUv, s.color);
  const int first = static_cast<int>(out_.size());
  out_.insert(out_.end(), staged_.begin() + s.first, staged_.begin() + s.first + s.count);
  if (!batches_.empty() && batches_.back().texture == s.texture) {
    batches_.back().count += s.count;
  } else {
    batches_.push_back({s.texture, first, s.count});
  }
  ++shapes_;
}

void UiDrawList::finish() {
  out_.clear();
  batches_.clear();
  shapes_ = 0;

  // From the front backwards: whatever lies wholly under a later opaque quad is never seen.
  hidden_.assign(shapesIn_.size(), 0);
  occluders_.clear();
  for (std::size_t i = shapesIn_.size(); i-- > 0;) {
    const Shape& s = shapesIn_[i];
    const bool covered =
        std::any_of(occluders_.begin(), occluders_.end(), [&](const Rect& o) { return inside(s.bounds, o); });
    // A covered shape needn't become an occluder, as whatever it would hide already lies inside
    // the one covering it.
    if (covered)
      hidden_[i] = 1;
    else if (opaque(s))
      occluders_.push_back(s.bounds);
  }

  // A plain fill over a plain fill it lies inside (a panel's backdrop on a dimmed screen, a
  // popup's backdrop over another's) becomes one fill of the two colours composed where they
  // overlap and the lower one's colour around it: every pixel blended once, to the same colour.
  std::optional<Shape> pending;
  for (std::size_t i = 0; i < shapesIn_.size(); ++i) {
    if (hidden_[i]) continue;
    const Shape& s = shapesIn_[i];
    if (pending && plainFill(s) && s.texture == pending->texture && s.plainUv == pending->plainUv &&
        inside(s.bounds, pending->bounds)) {
      const Rect& p = pending->bounds;
      const Rect& q = s.bounds;
      // The lower fill's surround as four bands that don't overlap: top and bottom at full width,
      // left and right only as high as the inner fill. With 100x100 around 40x40 at (20, 30), they
      // are 100x30, 100x30, 20x40 and 40x40.
      emitFill(pending->texture, between(p.min(), {p.max().x, q.min().y}), pending->plainUv, pending->color);
      emitFill(pending->texture, between({p.min().x, q.max().y}, p.max()), pending->plainUv, pending->color);
      emitFill(pending->texture, between({p.min().x, q.min().y}, {q.min().x, q.max().y}), pending->plainUv,
               pending->color);
      emitFill(pending->texture, between({q.max().x, q.min().y}, {p.max().x, q.max().y}), pending->plainUv,
               pending->color);
      Shape merged = s;
      merged.color = composeOver(pending->color, s.color);
      // Stays pending, so a third fill inside this one can merge too.
      pending = merged;
      continue;
    }
    // Anything that can't merge first flushes the waiting fill, which keeps the paint order.
    if (pending) emit(*pending);
    pending.reset();
    if (plainFill(s))
      pending = s;
    else
      emit(s);
  }
  if (pending) emit(*pending);
}

}  // namespace velmora::engine::ui
