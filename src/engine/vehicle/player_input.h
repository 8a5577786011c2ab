#pragma once
// What the player asks of their car: keys, touch buttons and the automation's `input` command
// all write here, and the player's car reads it at every physics step. The app owns one and
// provides it: world.provide<PlayerInput>(&input).
namespace velmora::engine::vehicle {

struct CarInput {
  float throttle = 0.0f;   // -1 (reverse) to 1 (full ahead)
  float brake = 0.0f;      // 0 to 1; when stopped it backs the car up, as the brake key does
  float steer = 0.0f;      // -1 (full left) to 1 (full right)
  float handbrake = 0.0f;  // 0 to 1, locks the rear wheels
};

struct PlayerInput {
  CarInput car;  // held until changed
  // The steer is a key's all-or-nothing press (keys, on-screen arrows, the key bots), not a
  // stick's or wheel's angle: only a key's lock is guided along the road's bends.
  bool steerFromKeys = false;
  bool autopilot = false;  // the computer driver drives the player's car (`autopilot on`, --autopilot)
};

}  // namespace velmora::engine::vehicle
