#pragma once

// Which shared libraries the process has loaded, as /proc/self/maps tells:
// what a program pulls in at run time, plugins included, is what decides
// which packages it needs.

#include <cstdio>
#include <cstring>
#include <string>

// The path of the first loaded file whose name contains Name, or nullptr.
inline const char* LoadedLibrary(const char* Name) {
    static std::string Found;
    std::FILE* Maps = std::fopen("/proc/self/maps", "r");
    if (!Maps) return nullptr;
    char Line[4096];
    const char* Result = nullptr;
    while (!Result && std::fgets(Line, sizeof Line, Maps)) {
        const char* Path = std::strchr(Line, '/');
        if (Path && std::strstr(Path, Name)) {
            Found.assign(Path, std::strcspn(Path, "\n"));
            Result = Found.c_str();
        }
    }
    std::fclose(Maps);
    return Result;
}
