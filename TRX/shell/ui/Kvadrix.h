#pragma once
// The C interface of the comparables database, Kvadrix.so, a library outside the program that
// brings its own window. It is built with the program's Qt: the window it hands back is a QWidget
// that the program's host form takes over.

#include <cstdint>

extern "C" {

// The program's registry of data classes, so that the library works with the same records.
struct TRXDataClassHost {
    uint32_t size; // sizeof(TRXDataClassHost)
    void* context;
    // The number of registered classes and the name of class i (null past the end).
    uint32_t (*Count)(void* context);
    const char* (*NameAt)(void* context, uint32_t index);
    // The version of the class of that name, -1 when none is registered.
    int32_t (*Version)(void* context, const char* name);
};

// applicationWindow: the program's main window (a QWidget*); the program has no hidden
// application window.
typedef void (*TKvadrixInitFunc)(const TRXDataClassHost* classes, void* applicationWindow);
// mainWindow and hostWindow are QWidget*; the answer is the library's window (a QWidget*), null
// when it made none.
typedef void* (*TKvadrixGetPorovDBFrameFunc)(void* mainWindow, void* hostWindow);

} // extern "C"

constexpr const char* kKvadrixLibrary = "Kvadrix.so";
constexpr const char* kKvadrixInitExport = "_Init";
constexpr const char* kKvadrixFrameExport = "_GetPorovDBFrame";
