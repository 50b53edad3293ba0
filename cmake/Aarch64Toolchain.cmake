# Cross-build for 64-bit Arm Linux on a Debian machine with the arm64 architecture added
# (scripts/install-deps arm64): Debian's cross compiler, the :arm64 -dev packages installed
# beside the host's (multiarch, libraries under /usr/lib/aarch64-linux-gnu, headers shared in
# /usr/include), and qemu's user-mode emulator to run what was built (make check-arm64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Multiarch keeps both architectures under one root: libraries and CMake packages are found in
# the arm64 subfolders only (CMAKE_LIBRARY_ARCHITECTURE), programs are the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH /)

# pkg-config reads the arm64 .pc files and the architecture-independent ones, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The game's tests run through the emulator. The arm64 C library of multiarch provides the
# loader at its usual path, so qemu needs no separate sysroot.
find_program(HH_QEMU_AARCH64 qemu-aarch64)
if(HH_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HH_QEMU_AARCH64})
endif()
