// Linked into widget tests: one QApplication for the whole test program, on the offscreen platform.

#include <QApplication>

#include <cstdlib>

namespace testutils {

void PrepareTestProgram(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

} // namespace testutils
