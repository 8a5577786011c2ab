/*
 * Holds one process-wide target rate, where every non-positive request is stored as -1 and reads
 * as the default.
 */
#include "engine/platform/frame_rate.h"

namespace velmora::engine::platform {

namespace {
int target = -1;
}  // namespace

int targetFrameRate() { return target; }
void setTargetFrameRate(int fps) { target = fps > 0 ? fps : -1; }
int effectiveFrameRate() { return target > 0 ? target : kDefaultFrameRate; }

}  // namespace velmora::engine::platform
