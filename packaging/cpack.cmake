# A Debian package of the installed tree: cpack -G DEB in the build directory
# writes quorvil_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME quorvil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvil")
set(CPACK_PACKAGE_CONTACT "Quorvil maintainers <maintainers@quorvil.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-page web browser / 多页面网页浏览器")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quorvil)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME quorvil)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quorvil.example.org/)
# CPack indents each line and turns the empty one into Debian's " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvil浏览器 is a small desktop web browser with a toolbar, an address box,
a settings menu and a tab strip of ten pages, each with a browser pane on
Qt WebEngine. Every text it shows is Simplified Chinese.

Quorvil浏览器是一个小巧的多页面桌面网页浏览器：工具栏、地址栏、设置菜单和
十个标签页，每个标签页都有一个基于 Qt WebEngine 的网页窗格。")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the platform plugins,
# the Chinese translations of Qt's own dialogs and a font with the CJK glyphs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk")
# Chinese typing: Qt talks to IBus by itself, Fcitx 5 needs its Qt 6 front end.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fcitx5-frontend-qt6 | ibus")

include(CPack)
