# Build helpers shared by every folder of the tree.

# kx_hardening(): Debian's hardening of every program and library (the
# values of dpkg-buildflags): the checked string and memory functions, the
# stack protector, relocations read-only and bound at start, position
# independent programs. A sanitizer build checks more than they do and
# goes without. The checked functions need an optimised build: the test
# programs, built unoptimised, take them out again (KX_TEST_UNFORTIFY).
macro(kx_hardening)
  if(NOT KX_SANITIZE)
    add_compile_options(-fstack-protector-strong
      "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
    add_link_options(LINKER:-z,relro LINKER:-z,now)
    include(CheckPIESupported)
    check_pie_supported()
    set(KX_TEST_UNFORTIFY -U_FORTIFY_SOURCE)
  endif()
endmacro()

# kx_sources(<var> <pattern>): the files of the folder and of its subfolders
# that match pattern, except those of subfolders that are targets of their own
# (they hold a CMakeLists.txt).
function(kx_sources var pattern)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  set(_keep "")
  foreach(_rel ${_all})
    get_filename_component(_dir ${_rel} DIRECTORY)
    set(_own FALSE)
    while(_dir)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt)
        set(_own TRUE)
      endif()
      get_filename_component(_dir ${_dir} DIRECTORY)
    endwhile()
    if(NOT _own)
      list(APPEND _keep ${CMAKE_CURRENT_SOURCE_DIR}/${_rel})
    endif()
  endforeach()
  list(SORT _keep)
  set(${var} ${_keep} PARENT_SCOPE)
endfunction()

# kx_library(<target> [DEPS <targets/libs>...] [SHARED] [VERSION_INFO <NAME=VALUE>...])
# One library per source folder: every .cpp of the folder and of its theme
# subfolders (those without a CMakeLists.txt of their own) belongs to it.
# A SHARED library carries version information (kx_version_info; VERSION_INFO
# adds or replaces values) and keeps the static libraries it links to itself,
# so a plug-in has its own foundation state and its own module path.
function(kx_library target)
  cmake_parse_arguments(KX "SHARED" "" "DEPS;VERSION_INFO" ${ARGN})
  kx_sources(_srcs "*.cpp")
  if(KX_SHARED)
    add_library(${target} SHARED ${_srcs})
    target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
    kx_version_info(${target} ${KX_VERSION_INFO})
  else()
    if(KX_VERSION_INFO)
      message(FATAL_ERROR "kx_library(${target}): VERSION_INFO belongs to shared libraries and programs")
    endif()
    add_library(${target} STATIC ${_srcs})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${KX_DEPS})
  kx_build_speed(${target} kx_pch.h)
  # Its files are compiled in batches: file-local names must differ
  # across a library's files.
  if(KX_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KX_UNITY_BATCH})
  endif()
endfunction()

# kx_windows_code(<target>...): libraries of windows and dialogs take
# KX_WINDOWS_OPTIMIZE instead of the build type's optimisation (a sanitizer
# build stays unoptimised).
function(kx_windows_code)
  if(KX_SANITIZE OR NOT KX_WINDOWS_OPTIMIZE)
    return()
  endif()
  foreach(_target ${ARGN})
    target_compile_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:${KX_WINDOWS_OPTIMIZE}>)
  endforeach()
endfunction()

# kx_build_speed(<target> <precompiled header>): what keeps a cold build small,
# the precompiled header of the target's kind (KX_PCH turns it off), a file
# of cmake/pch. It is named through an include folder, not by its path, so
# that the generated header reads the same in every clone and the compiler
# cache serves a fresh clone's precompiled headers, and with them every
# file compiled over them. Targets whose header sees the same macros share
# one (kx_share_pch); the target's folder may still link more to it, and
# the libraries it links may come from folders read later, so the header is
# chosen when the whole tree is read.
function(kx_build_speed target header)
  if(KX_PCH)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL kx_share_pch ${target} ${header})")
  endif()
endfunction()

# kx_share_pch(<target> <header>): apart from the headers it names, a
# precompiled header of cmake/pch depends only on the Qt modules and Asio
# that the target's libraries bring (their *_LIB and ASIO_* macros) and on
# whether the target is a program or a library (-fPIE or -fPIC). A target
# takes the header of the owner of its kind (<header name>_<kind>, a
# target of no source of its own) instead of compiling one of its own; one
# that adds headers of its own keeps its own.
function(kx_share_pch target header)
  get_target_property(_own ${target} PRECOMPILE_HEADERS)
  if(_own)
    target_precompile_headers(${target} PRIVATE <${header}>)
    return()
  endif()
  get_target_property(_type ${target} TYPE)
  kx_pch_kind(_kind _qt ${target})
  if(_type STREQUAL "EXECUTABLE")
    string(APPEND _kind Program)
  endif()
  get_filename_component(_stem ${header} NAME_WE)
  set(_owner ${_stem}_${_kind})
  if(NOT TARGET ${_owner})
    set(_src ${CMAKE_BINARY_DIR}/pch_owners/${_owner}.cpp)
    if(_type STREQUAL "EXECUTABLE")
      file(WRITE ${_src} "// Owns the precompiled header ${header} of ${_kind}.\nint main() { return 0; }\n")
      add_executable(${_owner} EXCLUDE_FROM_ALL ${_src})
    else()
      file(WRITE ${_src} "// Owns the precompiled header ${header} of ${_kind} libraries.\n")
      add_library(${_owner} STATIC EXCLUDE_FROM_ALL ${_src})
    endif()
    target_include_directories(${_owner} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/cmake/pch)
    list(TRANSFORM _qt PREPEND Qt6::)
    target_link_libraries(${_owner} PRIVATE ${_qt} Threads::Threads)
    if(_kind MATCHES "Asio")
      target_compile_definitions(${_owner} PRIVATE ASIO_STANDALONE ASIO_NO_DEPRECATED)
    endif()
    if(header STREQUAL "kx_test_pch.h")
      target_link_libraries(${_owner} PRIVATE kx_test_paths GTest::gtest)
      target_compile_options(${_owner} PRIVATE ${KX_TEST_COMPILE_OPTIONS} ${KX_TEST_UNFORTIFY})
      set_target_properties(${_owner} PROPERTIES KX_TEST_PATHS_IN_PCH ON)
    endif()
    target_precompile_headers(${_owner} PRIVATE <${header}>)
  endif()
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${_owner})
endfunction()

# kx_pch_kind(<kind var> <modules var> <target>): the Qt modules that the
# precompiled headers test (Core, Gui, Widgets, Test, Network) and Asio,
# among what the target defines and links, directly or through its
# libraries' usage requirements.
function(kx_pch_kind kind_var qt_var target)
  get_target_property(_todo ${target} LINK_LIBRARIES)
  get_target_property(_defs ${target} COMPILE_DEFINITIONS)
  set(_asio FALSE)
  if(_defs AND "ASIO_STANDALONE" IN_LIST _defs)
    set(_asio TRUE)
  endif()
  set(_seen "")
  set(_qt "")
  while(_todo)
    list(POP_FRONT _todo _item)
    if(_item MATCHES "^\\$<" OR _item IN_LIST _seen OR NOT TARGET ${_item})
      continue()
    endif()
    list(APPEND _seen ${_item})
    get_target_property(_real ${_item} ALIASED_TARGET)
    if(_real)
      list(APPEND _todo ${_real})
      continue()
    endif()
    if(_item MATCHES "^Qt6::(Core|Gui|Widgets|Test|Network)$")
      list(APPEND _qt ${CMAKE_MATCH_1})
    endif()
    get_target_property(_defs ${_item} INTERFACE_COMPILE_DEFINITIONS)
    if(_defs AND "ASIO_STANDALONE" IN_LIST _defs)
      set(_asio TRUE)
    endif()
    get_target_property(_deps ${_item} INTERFACE_LINK_LIBRARIES)
    if(_deps)
      list(APPEND _todo ${_deps})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES _qt)
  list(SORT _qt)
  string(JOIN "" _kind ${_qt})
  if(NOT _kind)
    set(_kind Plain)
  endif()
  if(_asio)
    string(APPEND _kind Asio)
  endif()
  set(${kind_var} ${_kind} PARENT_SCOPE)
  set(${qt_var} ${_qt} PARENT_SCOPE)
endfunction()

# kx_version_info(<target> [NAME=VALUE]...)
# Embeds the version information of a program or shared library: a section
# ".kxver" of UTF-8 "name=value" lines that kx::TVersionInfo
# (common/files/version_info.h) reads from the file without loading it. Defaults:
# FileVersion, ProductVersion and the fixed records FixedFileVersion and
# FixedProductVersion = the project version; ProductName, CompanyName,
# LegalCopyright, FileDescription and InternalName (the target's name),
# OriginalFilename (the built file's name) and Translation (Czech,
# windows-1250). Each NAME=VALUE replaces a default or adds a value
# (SRV_PLUGIN=1, DBPLATFORM=Firebird, ...). Call it once per target; programs
# call it after add_executable.
function(kx_version_info target)
  set(_keys FileVersion ProductVersion FixedFileVersion FixedProductVersion ProductName CompanyName
      LegalCopyright FileDescription InternalName OriginalFilename Translation)
  set(_v_FileVersion "${PROJECT_VERSION}")
  set(_v_ProductVersion "${PROJECT_VERSION}")
  set(_v_FixedFileVersion "${PROJECT_VERSION}")
  set(_v_FixedProductVersion "${PROJECT_VERSION}")
  set(_v_ProductName "Kartex4")
  set(_v_CompanyName "Nordwell systems")
  set(_v_LegalCopyright "Copyright (c) Nordwell systems")
  set(_v_FileDescription "${target}")
  set(_v_InternalName "${target}")
  set(_v_OriginalFilename "$<TARGET_FILE_NAME:${target}>")
  set(_v_Translation "040504E2")
  foreach(_pair IN LISTS ARGN)
    string(FIND "${_pair}" "=" _eq)
    if(_eq LESS 1)
      message(FATAL_ERROR "kx_version_info(${target}): '${_pair}' is not NAME=VALUE")
    endif()
    string(SUBSTRING "${_pair}" 0 ${_eq} _name)
    math(EXPR _from "${_eq} + 1")
    string(SUBSTRING "${_pair}" ${_from} -1 _value)
    if(NOT _name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" OR _value MATCHES "[\r\n]")
      message(FATAL_ERROR "kx_version_info(${target}): bad name or value in '${_pair}'")
    endif()
    if(NOT _name IN_LIST _keys)
      list(APPEND _keys ${_name})
    endif()
    set(_v_${_name} "${_value}")
  endforeach()
  set(_lines "")
  foreach(_key IN LISTS _keys)
    set(_line "${_key}=${_v_${_key}}")
    string(REPLACE "\\" "\\\\" _line "${_line}")
    string(REPLACE "\"" "\\\"" _line "${_line}")
    string(APPEND _lines "    \"${_line}\\n\"\n")
  endforeach()
  string(MAKE_C_IDENTIFIER "${target}" _id)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/${target}_kxver.cpp)
  file(GENERATE OUTPUT ${_out} CONTENT
"// Generated by kx_version_info(): the version information of ${target}.
__attribute__((section(\".kxver\"), used)) static const char kKxVersionInfo_${_id}[] =
${_lines};
")
  set_source_files_properties(${_out} PROPERTIES GENERATED TRUE)
  target_sources(${target} PRIVATE ${_out})
endfunction()

# kx_tests(<prefix> LABEL <label> [LIBS <libs>...] [GLOB <pattern>])
# One test program for every file of the folder, and of its subfolders without
# a CMakeLists.txt, that matches pattern (*_test.cpp unless given):
# <prefix>_<kind>s, kind being what the pattern's name ends with (common_tests,
# runtime_nettests, client_core_srvtests). A new test file joins its program
# without a CMake edit. Each case is registered with CTest under its own name
# and the label, so `ctest -L db` selects the database cases. The folder's
# CMakeLists adds fixtures and definitions that its files need to the program.
function(kx_tests prefix)
  cmake_parse_arguments(KX "" "LABEL;GLOB" "LIBS" ${ARGN})
  if(NOT KX_GLOB)
    set(KX_GLOB "*_test.cpp")
  endif()
  if(NOT KX_LABEL)
    set(KX_LABEL unit)
  endif()
  if(NOT KX_GLOB MATCHES "_([A-Za-z0-9]+)\\.cpp$")
    message(FATAL_ERROR "kx_tests(${prefix}): the pattern '${KX_GLOB}' does not end in _<kind>.cpp")
  endif()
  set(_target ${prefix}_${CMAKE_MATCH_1}s)
  kx_sources(_tests "${KX_GLOB}")
  if(_tests)
    kx_test(${_target} SOURCES ${_tests} LABEL ${KX_LABEL} LIBS ${KX_LIBS})
  endif()
endfunction()

# kx_test(<target> SOURCES <files>... LABEL <label> [LIBS <libs>...] [NO_DISCOVERY])
# A test program; NO_DISCOVERY leaves its cases out of CTest (a program that a
# script runs itself, such as the sanitizer build's).
function(kx_test target)
  cmake_parse_arguments(KX "NO_DISCOVERY" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${KX_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${KX_LIBS} kx_test_paths GTest::gtest GTest::gtest_main Threads::Threads)
  # Tests need line tables for their failures, not full debug information.
  target_compile_options(${target} PRIVATE ${KX_TEST_COMPILE_OPTIONS} ${KX_TEST_UNFORTIFY})
  kx_build_speed(${target} kx_test_pch.h)
  if(KX_PCH)
    set_target_properties(${target} PROPERTIES KX_TEST_PATHS_IN_PCH ON)
  endif()
  if(KX_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KX_UNITY_BATCH})
  endif()
  if(NOT KX_NO_DISCOVERY)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
      PROPERTIES LABELS ${KX_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# kx_benchmarks(<prefix> [LIBS <libs>...]): one program per *_bench.cpp.
function(kx_benchmarks prefix)
  cmake_parse_arguments(KX "" "" "LIBS" ${ARGN})
  file(GLOB _benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  foreach(_src ${_benches})
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${prefix}_${_name} ${_src})
    target_include_directories(${prefix}_${_name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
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

# kx_drop_idle_automoc(<dir>): AUTOMOC off for the targets of dir and of its
# subfolders that declare no Qt meta-object: no file of theirs, nor a header
# beside it of the same name, holds Q_OBJECT, Q_GADGET or Q_NAMESPACE or
# includes a moc file. Such a target would compile an empty moc batch with
# its precompiled header, a second or so each, for seventy of them. A file
# that gains its first Q_OBJECT of a target needs a new configure (cmake .).
function(kx_drop_idle_automoc dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_moc ${_t} AUTOMOC)
    if(NOT _moc)
      continue()
    endif()
    get_target_property(_srcs ${_t} SOURCES)
    get_target_property(_sdir ${_t} SOURCE_DIR)
    set(_needed FALSE)
    foreach(_s ${_srcs})
      if(NOT IS_ABSOLUTE ${_s})
        set(_s ${_sdir}/${_s})
      endif()
      get_filename_component(_d ${_s} DIRECTORY)
      get_filename_component(_b ${_s} NAME_WLE)
      foreach(_f ${_s} ${_d}/${_b}.h ${_d}/${_b}_p.h ${_d}/${_b}.hpp)
        if(EXISTS ${_f} AND NOT IS_DIRECTORY ${_f})
          file(STRINGS ${_f} _hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include [\"<][^\">]*moc")
          if(_hits)
            set(_needed TRUE)
            break()
          endif()
        endif()
      endforeach()
      if(_needed)
        break()
      endif()
    endforeach()
    if(NOT _needed)
      set_target_properties(${_t} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    kx_drop_idle_automoc(${_sub})
  endforeach()
endfunction()
