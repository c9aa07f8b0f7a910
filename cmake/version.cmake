# `tumble --version`: the project version and, when built from a git checkout, the commit. The
# header is rewritten at every build (only when its text changes), so the commit is never stale.
if(TARGET tumble)
  set(version_dir ${CMAKE_BINARY_DIR}/generated/version)
  add_custom_target(tumble_version
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${version_dir}/tumble_version.h
            -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/stamp/version_header.cmake
    BYPRODUCTS ${version_dir}/tumble_version.h
    COMMENT "Stamping the version"
    VERBATIM)
  add_dependencies(tumble tumble_version)
  target_include_directories(tumble PRIVATE ${version_dir})
endif()
