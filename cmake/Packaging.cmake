# Installs Quorvel in the layout of a desktop program (binaries in bin/, shared
# data in share/quorvel/, desktop entry, icons, work-file type, AppStream
# metainfo, man pages) and configures CPack to make a Debian package of it.
# Included by the top-level list once the targets quorvel and quorvel-batch
# exist. Nothing is installed beside the binaries: an installed program keeps
# each user's temp/ and works/ in that user's data folder.
include(GNUInstallDirs)

# The version the programs print with --version.
target_compile_definitions(quorvel PRIVATE QUORVEL_VERSION="${PROJECT_VERSION}")
target_compile_definitions(quorvel-batch PRIVATE QUORVEL_VERSION="${PROJECT_VERSION}")

set(QUORVEL_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(QUORVEL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/quorvel)

install(TARGETS quorvel quorvel-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${QUORVEL_SHARE_DIR}/help)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${QUORVEL_SHARE_DIR}/examples)
install(FILES ${QUORVEL_PACKAGING_DIR}/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORVEL_PACKAGING_DIR}/org.quorvel.Quorvel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUORVEL_PACKAGING_DIR}/quorvel-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME quorvel.xml)
install(FILES ${QUORVEL_PACKAGING_DIR}/icons/quorvel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${QUORVEL_PACKAGING_DIR}/icons/quorvel-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quorvel.png)
endforeach()

# Man pages go in compressed, as Debian keeps them.
find_program(QUORVEL_GZIP gzip)
foreach(page quorvel.1 quorvel-batch.1)
  if(QUORVEL_GZIP)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${QUORVEL_GZIP} -9nc ${QUORVEL_PACKAGING_DIR}/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
      DEPENDS ${QUORVEL_PACKAGING_DIR}/${page} VERBATIM)
    list(APPEND quorvel_man_pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
  else()
    list(APPEND quorvel_man_pages ${QUORVEL_PACKAGING_DIR}/${page})
  endif()
endforeach()
add_custom_target(quorvel_man ALL DEPENDS ${quorvel_man_pages})
install(FILES ${quorvel_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for Boolean algebra")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvel is a desktop workbench for Boolean algebra: type one statement per line and read the results\n\
on an output page (formula pictures, truth tables, normal forms, minimal DNF, Zhegalkin polynomials,\n\
Karnaugh maps and Post classes). Work files (.lwk) also run without a window through quorvel-batch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvel developers <quorvel@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt 6 runtime libraries come from dpkg-shlibdeps; the pictures' font is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)

# The package test: builds the package from this build tree and checks it.
if(QUORVEL_TESTS)
  enable_testing()
  add_test(NAME package
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL ON)
endif()
