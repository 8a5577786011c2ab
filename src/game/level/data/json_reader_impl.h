#pragma once
// Template bodies of json_reader.h.

namespace velmora::game::level::detail {

template <class T, class Read>
LoadResult<T> parseWith(std::string_view jsonText, const std::string& fileName, Read read) {
  LoadResult<T> result;
  try {
    const nlohmann::json root = engine::core::parseStrictJson(jsonText);
    result.value = read(Node(root, ""));
  } catch (const BadField& e) {
    result.error = fileName + ": " + e.what();
  } catch (const nlohmann::json::parse_error& e) {
    // The library's message already says where ("at line 3, column 7").
    result.error = fileName + ": not valid JSON: " + e.what();
  } catch (const std::exception& e) {
    // A library error (JSON_DIAGNOSTICS puts the field's path in it) or running out of memory.
    result.error = fileName + ": " + e.what();
  }
  if (result.error.empty() && !result.value) result.error = fileName + ": unreadable";
  return result;
}

template <class T, class Read>
LoadResult<T> loadWith(const std::filesystem::path& file, Read read) {
  std::string error;
  std::optional<std::string> text = readFile(file, error);
  if (!text) {
    LoadResult<T> result;
    result.error = file.string() + ": " + error;
    return result;
  }
  return parseWith<T>(*text, file.string(), read);
}

}  // namespace velmora::game::level::detail
