# Installation by the freedesktop conventions and the Debian package (`make install`, `make package`).
include(GNUInstallDirs)

install(TARGETS alchemy alchemy-server layout-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Both asset folders, except the font copy: the package links Debian's M+ font file in its place.
set(_assets_dest ${CMAKE_INSTALL_DATADIR}/alchemy/assets)
set(_font_in_assets kivoResources/font/mplus-2c-heavy.ttf)
install(DIRECTORY ${ALCHEMY_ASSETS_DIR}/resources-small ${ALCHEMY_ASSETS_DIR}/resources-large
        DESTINATION ${_assets_dest} PATTERN mplus-2c-heavy.ttf EXCLUDE)
foreach(_folder resources-small resources-large)
  install(CODE "
    set(_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_assets_dest}/${_folder}/${_font_in_assets}\")
    get_filename_component(_dir \"\${_link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${_dir}\")
    file(REMOVE \"\${_link}\")
    file(CREATE_LINK \"${ALCHEMY_MPLUS_FONT}\" \"\${_link}\" SYMBOLIC)
    message(STATUS \"Linking: \${_link} -> ${ALCHEMY_MPLUS_FONT}\")")
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/host/alchemy.desktop.in ${PROJECT_BINARY_DIR}/alchemy.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/alchemy.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is drawn at build time at each size the icon theme looks for.
set(_icon_sizes 48 64 128 256)
set(_icons)
foreach(_size ${_icon_sizes})
  set(_icon ${PROJECT_BINARY_DIR}/icons/${_size}x${_size}/alchemy.png)
  add_custom_command(OUTPUT ${_icon}
    COMMAND art-generator --icon ${_icon} --icon-size ${_size}
    DEPENDS art-generator
    COMMENT "Drawing the ${_size} pixel application icon"
    VERBATIM)
  list(APPEND _icons ${_icon})
  install(FILES ${_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
add_custom_target(alchemy_icons ALL DEPENDS ${_icons})

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Its dependencies are the packages of the shared libraries the programs link
# (checked against the installed binaries by tests/package) and the M+ fonts the labels use.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME alchemy)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The alchemy developers")
set(CPACK_PACKAGE_CONTACT "The alchemy developers <alchemy@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Role-playing game about an alchemist who runs a business")
set(CPACK_PACKAGE_DESCRIPTION
    "Alchemy with item qualities, a dice-driven adventure board, turn-based party battles, towns with "
    "missions and shops, and the player's own shop that sells as real time passes. With the development "
    "game server and the layout checker.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# Debian ships stripped programs.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(ALCHEMY_DEB_DEPENDS
    libc6 libstdc++6 libgcc-s1
    libsqlcipher0 liblua5.1-0 libcurl4
    libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0
    fonts-mplus
    # the development game server
    libcpp-httplib0.11 libssl3)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${ALCHEMY_DEB_DEPENDS})
# Only what is installed above: never the build tree, whose settings header holds the passphrase.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
