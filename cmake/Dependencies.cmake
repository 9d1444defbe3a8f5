# Every outside library comes from Debian's packages (tools/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# SQLCipher only: plain libsqlite3 in the same binary would turn keying into a no-op.
pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)

# sqlite3_key and friends are declared only with the codec switch on.
add_library(alchemy_sqlcipher INTERFACE)
target_link_libraries(alchemy_sqlcipher INTERFACE PkgConfig::SQLCIPHER)
target_compile_definitions(alchemy_sqlcipher INTERFACE SQLITE_HAS_CODEC)

# Helper: all sources of a folder tree, re-globbed when files are added.
function(alchemy_glob_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()
