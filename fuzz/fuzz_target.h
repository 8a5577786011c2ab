#pragma once
// Every fuzz target defines the libFuzzer entry point; built without libFuzzer, replay_main.cpp
// feeds it the files of the corpus folders instead, so the tests replay the corpora.
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace velmora::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace velmora::fuzz
