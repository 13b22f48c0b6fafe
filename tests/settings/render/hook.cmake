# Included at the project() of a Velmora build tree (CMAKE_PROJECT_Velmora_INCLUDE): once
# the whole project is defined, adds the program that reads the information window back.
set(_velmora_render ${CMAKE_CURRENT_LIST_DIR}/render.cmake)  # a deferred call reads it late
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include "${_velmora_render}")
