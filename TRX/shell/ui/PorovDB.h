#pragma once
// TFPorovDB: the host form of the comparables database's own window. The library makes its
// window with the program's Qt; the form takes it into its client area.

#include "VXForm.h"

class TFPorovDB : public TVXChildForm {
public:
    explicit TFPorovDB(QWidget* parent = nullptr);
    ~TFPorovDB() override;

    // Takes the library's window into the form, filling the client area; a window given earlier
    // is replaced. Null leaves the form empty.
    void SetDBWindow(QWidget* window);
    QWidget* DBWindow() const { return window_; }

private:
    QWidget* window_ = nullptr;
};

// The form variable and the open-instance variable; both null while no host form exists
// (the form clears them when it closes or goes).
TFPorovDB*& FPorovDB();
TFPorovDB*& WPorovDB();

// The loaded comparables library (never unloaded), null until a load succeeded.
void* KvadrixLibrary();
// Unloads it, so that a test can load another library of the same name.
void ForgetKvadrixLibrary();
