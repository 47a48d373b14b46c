# Cross-build for 64-bit Windows with Debian's mingw-w64. The posix thread model:
# GoogleTest needs std::thread and std::mutex, which the win32 model lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QH_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QH_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QH_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QH_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QH_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Everything linked in, the C++ runtime and the thread library too, so that
# each .exe runs alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
