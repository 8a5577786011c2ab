# The sound generator; its output is committed under assets/sounds, so a normal build never runs it.
add_executable(velmora_make_sounds ${CMAKE_CURRENT_LIST_DIR}/make_sounds.cpp)
target_link_libraries(velmora_make_sounds PRIVATE velmora_audio velmora_warnings)

# `cmake --build <dir> --target velmora_sounds` synthesises the clips into the source tree.
add_custom_target(velmora_sounds
  COMMAND velmora_make_sounds ${PROJECT_SOURCE_DIR}/assets/sounds
  DEPENDS velmora_make_sounds
  COMMENT "Synthesising sounds into ${PROJECT_SOURCE_DIR}/assets/sounds"
  VERBATIM)
