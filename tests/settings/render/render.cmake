add_executable(settings_render ${CMAKE_CURRENT_LIST_DIR}/render.cpp)
target_link_libraries(settings_render PRIVATE velmora_infowindow Qt6::Widgets)
set_target_properties(settings_render PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/settings_render)
