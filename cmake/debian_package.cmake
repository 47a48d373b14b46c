# The Debian package (make deb): the program, quillhaven-cli, the desktop entry
# and the icons, as `cmake --install` lays them out under /usr. Dependencies on
# shared libraries come from dpkg-shlibdeps; what the program loads without
# linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillhaven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Morwenfeld)
set(CPACK_PACKAGE_CONTACT "Quillhaven developers <quillhaven@morwenfeld.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the header of MRP application packages")
# Lines within 80 characters, as Debian's tools read them.
set(CPACK_PACKAGE_DESCRIPTION
    "Quillhaven edits the seven header values of MRP files, the application\n"
    "packages of a feature-phone platform, with a hex view of the whole file.\n"
    "The package also holds quillhaven-cli, which shows, changes and checks\n"
    "the same values and the packages' contents from the command line.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, not linked: Qt's Chinese texts for the standard dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# A CJK font, so the Chinese window never shows boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei | fonts-noto-cjk")

include(CPack)
