# Cross build for arm64 Linux (phones, tablets, boards) with Debian's cross compilers and the
# :arm64 builds of the libraries, installed side by side with the machine's own
# (`scripts/install-deps phone`). Programs built here run under plain `qemu-aarch64`: the arm64
# C library's loader is installed at its usual place, so no `-L` prefix is needed (one mixes two
# C libraries and hangs at the first thread).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and their CMake and pkg-config files come from the arm64 multiarch folders; the
# headers of the architecture-free packages (nlohmann-json, glm, stb) are shared.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Tests and discovery run the arm64 programs through the emulator.
find_program(BASSLINE_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BASSLINE_QEMU_AARCH64})
