find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(PLATFORM REQUIRED IMPORTED_TARGET
    sdl2 SDL2_image epoxy librsvg-2.0 pangocairo pangoft2 fontconfig pixman-1 glib-2.0 sqlcipher libcurl pugixml openssl
    zlib libzip theoraenc theoradec ogg vorbisenc sndfile icu-i18n icu-uc)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# For the tests that act as a desktop, and a player's hand, on the game's window.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xtst xrandr)
