/*
 * Turns a Ghost into a compact binary file and back. encodeGhost lays out a fixed header, the
 * input steps packed into runs, then poses, splits and events, and closes with a checksum.
 * decodeGhost reads the same order, so the two must change together; it returns either a ghost or
 * the reason for refusing. readGhostFile and writeGhostFile add the disk access around them.
 */
#include "game/level/records/ghost_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include <spdlog/fmt/fmt.h>

namespace velmora::game::level {

namespace {

constexpr char kMagic[8] = {'V', 'G', 'H', 'O', 'S', 'T', '\r', '\n'};
// Magic plus eleven 4-byte fields, version to event count: 52 bytes. A field added to the header
// needs its 4 here, or decodeGhost's exact size check refuses the file.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4;
constexpr std::size_t kRunBytes = 4 + 4 * 4 + 1;
constexpr std::size_t kPoseBytes = 7 * 4;
constexpr std::size_t kSplitBytes = 4 + 4;
// More checkpoints than any level has; a level may be passed again after a fall.
constexpr std::uint32_t kMaxSplits = 1024;
constexpr std::size_t kEventBytes = 4 + 4;
constexpr std::uint32_t kMaxEvents = 4096;
constexpr std::size_t kChecksumBytes = 8;
// The worst case has a separate run for each of 100000 steps; with full poses, splits and events
// that is 2701048 bytes, about 2.7 MB.
constexpr std::size_t kMaxFileBytes = kHeaderBytes + kGhostMaxSteps * kRunBytes +
                                      (kGhostMaxSteps / kGhostPoseEverySteps + 1) * kPoseBytes +
                                      kMaxSplits * kSplitBytes + kMaxEvents * kEventBytes + kChecksumBytes;

// The constants belong to the file format: changing either makes ghosts already saved fail
// decodeGhost's checksum.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// Little-endian whatever the machine, so a ghost moves between devices.
struct Writer {
  std::vector<std::uint8_t> out;
  void u8(std::uint8_t v) { out.push_back(v); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
};

struct Reader {
  std::span<const std::uint8_t> in;
  std::size_t at = 0;
  bool ok = true;
  // at moves only after this succeeds, so it stays within in.size() and the subtraction cannot
  // wrap. After one failure ok stays false and later reads give 0, which lets decodeGhost test it
  // once at the end.
  bool need(std::size_t n) {
    if (in.size() - at < n) ok = false;
    return ok;
  }
  std::uint8_t u8() { return need(1) ? in[at++] : 0; }
  std::uint32_t u32() {
    if (!need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at++]) << (8 * i);
    return v;
  }
  std::uint64_t u64() {
    if (!need(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(in[at++]) << (8 * i);
    return v;
  }
  float f32() { return std::bit_cast<float>(u32()); }
};

bool inRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// Repeated steps are stored once with their count: keys held for a second are one entry.
std::vector<std::pair<std::uint32_t, GhostStep>> runsOf(const std::vector<GhostStep>& steps) {
  std::vector<std::pair<std::uint32_t, GhostStep>> runs;
  for (const GhostStep& s : steps) {
    // Only neighbours merge, so the order is kept and the counts add up to steps.size(): A A A B A
    // becomes (3, A), (1, B), (1, A).
    if (!runs.empty() && runs.back().second == s) {
      ++runs.back().first;
    } else {
      runs.emplace_back(1u, s);
    }
  }
  return runs;
}

GhostRead refuse(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

// The ghost must already lie within decodeGhost's limits: apart from the cut to kMaxSplits and
// kMaxEvents, values are written as they stand.
std::vector<std::uint8_t> encodeGhost(const Ghost& g) {
  const auto runs = runsOf(g.steps);
  Writer w;
  w.out.insert(w.out.end(), std::begin(kMagic), std::end(kMagic));
  w.u32(kGhostFormatVersion);
  w.u32(static_cast<std::uint32_t>(g.mode));
  w.u32(static_cast<std::uint32_t>(g.level));
  w.u32(static_cast<std::uint32_t>(g.car));
  w.u32(g.seed);
  w.u32(static_cast<std::uint32_t>(g.driveStartStep));
  w.u32(static_cast<std::uint32_t>(g.finishStep));
  w.u32(static_cast<std::uint32_t>(runs.size()));
  w.u32(static_cast<std::uint32_t>(g.poses.size()));
  w.u32(static_cast<std::uint32_t>(std::min<std::size_t>(g.splits.size(), kMaxSplits)));
  w.u32(static_cast<std::uint32_t>(std::min<std::size_t>(g.events.size(), kMaxEvents)));
  for (const auto& [count, s] : runs) {
    w.u32(count);
    w.f32(s.throttle);
    w.f32(s.brake);
    w.f32(s.steer);
    w.f32(s.handbrake);
    // Bit 0 is asPlayer and bit 1 fromKeys, so 3 is the largest value decodeGhost accepts; a third
    // flag needs that limit raised.
    w.u8((s.asPlayer ? 1 : 0) | (s.fromKeys ? 2 : 0));
  }
  for (const GhostPose& p : g.poses) {
    w.f32(p.position.x);
    w.f32(p.position.y);
    w.f32(p.position.z);
    w.f32(p.rotation.w);
    w.f32(p.rotation.x);
    w.f32(p.rotation.y);
    w.f32(p.rotation.z);
  }
  for (std::size_t i = 0; i < g.splits.size() && i < kMaxSplits; ++i) {
    w.u32(static_cast<std::uint32_t>(g.splits[i].checkpoint));
    w.u32(static_cast<std::uint32_t>(g.splits[i].step));
  }
  for (std::size_t i = 0; i < g.events.size() && i < kMaxEvents; ++i) {
    w.u32(static_cast<std::uint32_t>(g.events[i].step));
    w.u32(static_cast<std::uint32_t>(g.events[i].kind));
  }
  // The hash is computed before u64 appends it, so it covers the bytes from the magic to the last
  // event.
  w.u64(fnv1a(w.out));
  return w.out;
}

GhostRead decodeGhost(std::span<const std::uint8_t> bytes) {
  // At least 60 bytes must be there before the magic is compared and the checksum's 8 are
  // subtracted from the size.
  if (bytes.size() < kHeaderBytes + kChecksumBytes)
    return refuse(fmt::format("{} bytes is too short for a ghost", bytes.size()));
  if (bytes.size() > kMaxFileBytes) return refuse(fmt::format("{} bytes is larger than any ghost", bytes.size()));
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return refuse("not a ghost file");
  const auto body = bytes.first(bytes.size() - kChecksumBytes);
  Reader tail{bytes, bytes.size() - kChecksumBytes};
  if (tail.u64() != fnv1a(body)) return refuse("the checksum does not match: the file is damaged");
  Reader r{body, sizeof kMagic};
  const std::uint32_t version = r.u32();
  if (version != kGhostFormatVersion)
    return refuse(fmt::format("format version {}, this game reads version {}", version, kGhostFormatVersion));
  Ghost g;
  const std::uint32_t mode = r.u32();
  if (mode != static_cast<std::uint32_t>(state::Mode::Stunts) &&
      mode != static_cast<std::uint32_t>(state::Mode::Racing))
    return refuse(fmt::format("mode {} keeps no ghosts", mode));
  g.mode = static_cast<state::Mode>(mode);
  const std::uint32_t level = r.u32(), car = r.u32();
  if (level < 1 || level > 999 || car > 999) return refuse(fmt::format("level {} car {} is out of range", level, car));
  g.level = static_cast<int>(level);
  g.car = static_cast<int>(car);
  g.seed = r.u32();
  const std::uint32_t start = r.u32(), finish = r.u32(), runCount = r.u32(), poseCount = r.u32(), splitCount = r.u32(),
                      eventCount = r.u32();
  // This also makes finish at least 1 and caps the memory reserved for steps.
  if (finish > kGhostMaxSteps || start >= finish)
    return refuse(fmt::format("driving from step {} to {} is no run", start, finish));
  // For 1000 steps in 40 runs, without splits or events, there must be 1000 / 5 + 1 = 201 poses
  // and a body of 52 + 40 * 21 + 201 * 28 = 6520 bytes. Demanding the exact size means the counts
  // match bytes really present before anything is allocated from them.
  const std::size_t expected = kHeaderBytes + std::size_t{runCount} * kRunBytes + std::size_t{poseCount} * kPoseBytes +
                               std::size_t{splitCount} * kSplitBytes + std::size_t{eventCount} * kEventBytes;
  if (runCount > finish || poseCount != finish / kGhostPoseEverySteps + 1 || splitCount > kMaxSplits ||
      eventCount > kMaxEvents || expected != body.size())
    return refuse(fmt::format("{} runs and {} poses do not fit {} bytes for {} steps", runCount, poseCount,
                              bytes.size(), finish));
  g.driveStartStep = static_cast<int>(start);
  g.finishStep = static_cast<int>(finish);
  g.steps.reserve(finish);
  for (std::uint32_t i = 0; i < runCount; ++i) {
    const std::uint32_t count = r.u32();
    GhostStep s;
    s.throttle = r.f32();
    s.brake = r.f32();
    s.steer = r.f32();
    s.handbrake = r.f32();
    const std::uint8_t flags = r.u8();
    // Checked before the insert, so steps never grows past finish: with 90 of 100 steps filled, a
    // run of 11 is refused. A zero count is refused too, as each run must cover a step.
    if (count == 0 || count > finish - g.steps.size() || flags > 3 || !inRange(s.throttle, -1, 1) ||
        !inRange(s.brake, 0, 1) || !inRange(s.steer, -1, 1) || !inRange(s.handbrake, 0, 1))
      return refuse(fmt::format("input run {} is out of range", i));
    s.asPlayer = (flags & 1) != 0;
    s.fromKeys = (flags & 2) != 0;
    g.steps.insert(g.steps.end(), count, s);
  }
  // Overshooting was refused above, so this catches runs that add up to too few steps.
  if (g.steps.size() != finish) return refuse(fmt::format("{} steps of input for {} steps", g.steps.size(), finish));
  g.poses.resize(poseCount);
  for (GhostPose& p : g.poses) {
    // Braces evaluate left to right, which keeps x, y, z in file order. Constructor arguments in
    // parentheses have no fixed order, so the rotation is read into locals first.
    p.position = {r.f32(), r.f32(), r.f32()};
    const float w = r.f32(), x = r.f32(), y = r.f32(), z = r.f32();
    p.rotation = glm::quat(w, x, y, z);
    const float len = std::sqrt(w * w + x * x + y * y + z * z);
    // One NaN or infinity makes the sum non-finite, and a NaN would pass the 1e6f tests. The
    // length test is negated so that a NaN length is refused as well.
    if (!std::isfinite(p.position.x + p.position.y + p.position.z) || std::abs(p.position.x) > 1e6f ||
        std::abs(p.position.y) > 1e6f || std::abs(p.position.z) > 1e6f || !(std::abs(len - 1.0f) < 0.01f))
      return refuse("a pose is out of range");
  }
  g.splits.resize(splitCount);
  for (GhostSplit& split : g.splits) {
    const std::uint32_t checkpoint = r.u32(), step = r.u32();
    if (checkpoint > kMaxSplits || step > finish) return refuse("a checkpoint time is out of range");
    split = {static_cast<int>(checkpoint), static_cast<int>(step)};
  }
  g.events.resize(eventCount);
  int lastStep = 0;
  for (GhostEvent& event : g.events) {
    const std::uint32_t step = r.u32(), kind = r.u32();
    // GhostReplay walks the events with an index that only moves forward, so an earlier step after
    // a later one would play late. Equal steps are allowed. The bound of 3 follows GhostEventKind
    // and must grow with it.
    if (step > finish || static_cast<int>(step) < lastStep || kind < 1 || kind > 3)
      return refuse("an event is out of range");
    lastStep = static_cast<int>(step);
    event = {static_cast<int>(step), static_cast<GhostEventKind>(kind)};
  }
  if (!r.ok) return refuse("the file ends early");
  return {std::move(g), {}};
}

GhostRead readGhostFile(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return refuse(fmt::format("{}: {}", file.string(), ec.message()));
  if (size > kMaxFileBytes) return refuse(fmt::format("{}: {} bytes is larger than any ghost", file.string(), size));
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A short read sets the fail state, so a file that shrank after its size was taken is refused.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return refuse(fmt::format("{}: cannot be read", file.string()));
  GhostRead read = decodeGhost(bytes);
  if (!read.ghost) read.error = file.string() + ": " + read.error;
  return read;
}

bool writeGhostFile(const std::filesystem::path& file, const Ghost& ghost, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Beside the target, so the rename stays within one folder.
  const std::filesystem::path temp = file.string() + ".new";
  const std::vector<std::uint8_t> bytes = encodeGhost(ghost);
  {
    // The inner block closes the stream before the rename, since Windows can refuse to rename an
    // open file. A folder that could not be created shows up here as a failed open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Without the flush, a full disk might only be noticed in the destructor, after the check
    // below.
    out.flush();
    if (!out) {
      error = fmt::format("{}: cannot be written", temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is built first because remove overwrites ec.
    error = fmt::format("{}: {}", file.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// Modes other than Racing get "stunt". Two digits are a minimum: race level 120 gives
// race_120.ghost.
std::filesystem::path ghostPath(const std::filesystem::path& saveFolder, state::Mode mode, int level) {
  const char* kind = mode == state::Mode::Racing ? "race" : "stunt";
  return saveFolder / "ghosts" / fmt::format("{}_{:02}.ghost", kind, std::clamp(level, 0, 999));
}

}  // namespace velmora::game::level
