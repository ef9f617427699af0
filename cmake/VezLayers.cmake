# vez_layer(NAME DIR folder LINKS libs...)
# One library per folder of the layer table. Sources are the .cpp files
# directly in the folder (sub-folders are layers of their own). A folder
# without sources yet gives an interface library, so the graph stays whole.
function(vez_layer name)
  cmake_parse_arguments(L "" "DIR" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${L_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LINKS})
  endif()
  if(EXISTS "${PROJECT_SOURCE_DIR}/${L_DIR}/CMakeLists.txt")
    add_subdirectory("${PROJECT_SOURCE_DIR}/${L_DIR}")
  endif()
endfunction()

# Runs the include-rule check on every build; a wrong #include fails it.
function(vez_add_layer_check)
  add_custom_target(vez_layer_check ALL
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking layer dependencies"
    VERBATIM)
endfunction()
