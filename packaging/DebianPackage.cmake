# The Debian package, built by `cpack -G DEB` in a build folder (or `cpack --preset deb`):
# the programs, the desktop entry, the metadata, the icon and the manual pages where
# Debian keeps them, with the dependencies that dpkg-shlibdeps finds in the binaries.
set(TALLOWEN_MAINTAINER "Tallowen developers <maintainers@tallowen.org>")
set(TALLOWEN_DEBIAN_REVISION 1)
set(TALLOWEN_HOMEPAGE https://tallowen.org/)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tallowen)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${doc_dir})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tallowen)
# The data set's notices stay beside the data, and the package's documentation links to them.
set(data_notice_links ${CMAKE_CURRENT_BINARY_DIR}/IIITBh-notices)
file(MAKE_DIRECTORY ${data_notice_links})
foreach(notice README.txt NOTICE.md)
    file(CREATE_LINK ../../../tallowen/IIITBh/${notice} ${data_notice_links}/${notice} SYMBOLIC)
    install(FILES ${data_notice_links}/${notice} DESTINATION ${doc_dir}/IIITBh)
endforeach()
set(debian_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${debian_changelog}
    COMMAND ${TALLOWEN_GZIP} -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${debian_changelog}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog})
install(FILES ${debian_changelog} DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallowen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tallowen developers")
set(CPACK_PACKAGE_CONTACT ${TALLOWEN_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_TALLOWEN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/strip-comments.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PIN keypad that also checks the rhythm of your typing")
set(CPACK_PACKAGE_DESCRIPTION "Tallowen is a desktop PIN keypad that judges an 8-digit entry not only by its
digits but by the rhythm in which they are typed. A PIN is enrolled by typing
it twice; the timing of the key presses becomes a profile with two tolerances,
and each later test entry is measured against it, with a verdict.
.
The package also holds tallowen-eval, which replays recorded entries (your own,
recorded with tallowen --record, or a keystroke data set) through the same
check and reports how often it accepts another typist and how often it turns
its owner away.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TALLOWEN_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TALLOWEN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces that stand in for the classic window fonts (toolkit/ClassicFonts): the layout is
# measured in them, and a wider fallback face cuts the labels short ("S Error Leve").
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-comic-neue")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TALLOWEN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
