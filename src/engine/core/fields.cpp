/*
 * Cuts one trimmed name per call from a comma-separated list, with the caller's pos carrying the
 * place between calls.
 */
#include "engine/core/fields.h"

namespace velmora::engine::core {

std::string_view FieldSink::nextName(std::string_view names, std::size_t& pos) {
  std::size_t end = names.find(',', pos);
  if (end == std::string_view::npos) end = names.size();
  std::string_view n = names.substr(pos, end - pos);
  // For "a, b" pos goes 0, 2, 5; a further call would throw in substr.
  pos = end + 1;
  while (!n.empty() && (n.front() == ' ' || n.front() == '\n' || n.front() == '\t')) n.remove_prefix(1);
  while (!n.empty() && (n.back() == ' ' || n.back() == '\n' || n.back() == '\t')) n.remove_suffix(1);
  return n;
}

}  // namespace velmora::engine::core
