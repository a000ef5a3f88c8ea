# Build helpers shared by every folder of the tree.

# kx_library(<target> [DEPS <targets/libs>...] [SHARED])
# One library per source folder: every .cpp of the folder belongs to it.
function(kx_library target)
  cmake_parse_arguments(KX "SHARED" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(KX_SHARED)
    add_library(${target} SHARED ${_srcs})
  else()
    add_library(${target} STATIC ${_srcs})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${KX_DEPS})
endfunction()

# kx_tests(<prefix> LABEL <label> [LIBS <libs>...] [GLOB <pattern>])
# One test program per *_test.cpp file of the folder (a broken test file then
# breaks only its own program); the cases are registered with CTest one by one.
function(kx_tests prefix)
  cmake_parse_arguments(KX "" "LABEL;GLOB" "LIBS" ${ARGN})
  if(NOT KX_GLOB)
    set(KX_GLOB "*_test.cpp")
  endif()
  if(NOT KX_LABEL)
    set(KX_LABEL unit)
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${KX_GLOB})
  foreach(_src ${_tests})
    get_filename_component(_name ${_src} NAME_WE)
    kx_test(${prefix}_${_name} SOURCES ${_src} LABEL ${KX_LABEL} LIBS ${KX_LIBS})
  endforeach()
endfunction()

# kx_test(<target> SOURCES <files>... LABEL <label> [LIBS <libs>...])
function(kx_test target)
  cmake_parse_arguments(KX "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${KX_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${KX_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    KX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${KX_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kx_benchmarks(<prefix> [LIBS <libs>...]): one program per *_bench.cpp.
function(kx_benchmarks prefix)
  cmake_parse_arguments(KX "" "" "LIBS" ${ARGN})
  file(GLOB _benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  foreach(_src ${_benches})
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${prefix}_${_name} ${_src})
    target_include_directories(${prefix}_${_name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${prefix}_${_name} PRIVATE ${KX_LIBS} benchmark::benchmark benchmark::benchmark_main)
  endforeach()
endfunction()

# kx_add_subdirectories(): every child folder that holds a CMakeLists.txt.
function(kx_add_subdirectories)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()
