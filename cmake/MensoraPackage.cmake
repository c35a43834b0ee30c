# The Debian package: `cpack -G DEB` in a build tree configured with
# CMAKE_INSTALL_PREFIX=/usr (scripts/package does both). The libraries the
# programs link come from dpkg-shlibdeps; what they load at run time without
# linking is named here: the TIFF reader is a Qt image-format plugin, and the
# dialog font must have its Japanese glyphs.
set(CPACK_PACKAGE_NAME mensora-viewer)
set(CPACK_PACKAGE_VENDOR "Mensora Viewer developers")
set(CPACK_PACKAGE_CONTACT "Mensora Viewer developers <mensora-viewer@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measure distances on scanned drawings and photos")
set(CPACK_PACKAGE_DESCRIPTION
    "Mensora Viewer opens TIF, TIFF, BMP and JPEG images, measures distances between picked points at a drawing scale, places rulers and a grid, and keeps each image's measurements in a .cld project file. cldtool reads project files from scripts.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, fonts-ipafont-gothic")
set(CPACK_STRIP_FILES ON)
include(CPack)
