#pragma once

#include <dlfcn.h>

#include <fstream>
#include <string>

// Keeps the loaded OpenGL driver modules mapped until the process ends. Without this the
// driver is unloaded when the last context goes, and a leak sanitizer report from inside it
// loses the module name that the suppression list matches. Call once a context is current.
inline void pinGlDriver() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto path = line.find('/');
        if (path == std::string::npos || line.find("/dri/", path) == std::string::npos) {
            continue;
        }
        // NOLOAD only takes another reference to a module already in the process.
        dlopen(line.c_str() + path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
