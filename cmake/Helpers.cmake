# Small helpers shared by every folder's CMakeLists.

# Sources of a folder (non-recursive), picked up as files are added.
function(collect_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per test folder; every *.cpp in it is part of it.
# Tests run with the offscreen platform and find db/schema.sql through SALVORA_SCHEMA.
# With GTEST_RUN_SERIAL set, the folder's tests run with no other test beside them (tests
# that compare a program's speed with and without something done to it).
function(add_gtest_folder name dir)
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT _src)
    return()
  endif()
  set(_serial FALSE)
  if(GTEST_RUN_SERIAL)
    set(_serial TRUE)
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock testsupport)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES RUN_SERIAL ${_serial} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SALVORA_SCHEMA=${PROJECT_SOURCE_DIR}/db/schema.sql;SALVORA_SOURCE=${PROJECT_SOURCE_DIR}")
endfunction()
