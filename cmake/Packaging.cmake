# The Debian package: `cpack -G DEB` in a built tree writes
# pyrelle_<version>_<arch>.deb from the install rules (prefix /usr).

# Packaging and installing take what was built and never build the whole
# tree (tests and benchmarks included) first; the package test runs cpack
# beside the other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pyrelle)
set(CPACK_PACKAGE_VENDOR "The Pyrelle developers")
set(CPACK_PACKAGE_CONTACT "The Pyrelle developers <maintainers@pyrelle.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "view, measure and report on thermal camera photos")
set(CPACK_PACKAGE_DESCRIPTION
    "Pyrelle is a desktop program for the photos of hand-held thermal imaging\n"
    "cameras. It lists the photos of a memory card or of any folder, shows a\n"
    "photo's temperatures, measures spots, lines, rectangles and circles in\n"
    "degrees Celsius or Fahrenheit, and exports PDF reports. English and German.\n"
    "\n"
    "The package also holds pyrelle-photogen, which writes thermal photo files\n"
    "for trying the program out.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries and everything else the binaries link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Emoji in comments and remarks are printed in the reports from this font;
# the others have no glyphs for them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-symbola")
# The manual and the reports open in the desktop's PDF viewer through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
