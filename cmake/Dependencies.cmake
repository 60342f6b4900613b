# Debian packages the engine builds against (installed by scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS serialization wserialization)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(TREMOR REQUIRED IMPORTED_TARGET vorbisidec)

add_library(tesmi_deps INTERFACE)
target_link_libraries(tesmi_deps INTERFACE
  SDL2::SDL2 PkgConfig::EPOXY OpenGL::GL ZLIB::ZLIB PNG::PNG JPEG::JPEG
  Boost::serialization Boost::wserialization PkgConfig::TREMOR Threads::Threads)
