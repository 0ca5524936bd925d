# cmake --install: the headers under include/qvsuite (each product folder
# beside the entry point), the static libraries (the resources are inside the
# suite's) and the package that find_package(QvSuite) reads. Every path in the
# package is relative to its own location, so the prefix can be moved.
include(CMakePackageConfigHelpers)

set(QvHeaderFolders classlib graphics forms render items)
set(QvTargets qv_portable)
if(QV_WIN32)
  list(APPEND QvHeaderFolders hooks controls)
  list(APPEND QvTargets qv_suite)
  install(FILES ${PROJECT_SOURCE_DIR}/QvSuite.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvsuite)
endif()
foreach(Folder ${QvHeaderFolders})
  file(GLOB Headers ${PROJECT_SOURCE_DIR}/${Folder}/*.h)
  install(FILES ${Headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvsuite/${Folder})
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/include/QvSuiteVersion.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvsuite)

install(TARGETS ${QvTargets} EXPORT QvSuiteTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvsuite)

set(QvPackageDir ${CMAKE_INSTALL_LIBDIR}/cmake/QvSuite)
install(EXPORT QvSuiteTargets NAMESPACE QvSuite:: DESTINATION ${QvPackageDir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QvSuiteConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QvSuiteConfig.cmake INSTALL_DESTINATION ${QvPackageDir})
# 2.x programs build against any later 2.x.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QvSuiteConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QvSuiteConfig.cmake ${PROJECT_BINARY_DIR}/QvSuiteConfigVersion.cmake
  DESTINATION ${QvPackageDir})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB Pages ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${Pages} DESTINATION ${CMAKE_INSTALL_DOCDIR})
