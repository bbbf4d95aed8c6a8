// What the RTF benchmarks start as processes of their own: "pdf IN.rtf OUT.pdf" reads the RTF file
// and writes its PDF as the program's PDF output does; "read IN.rtf" reads it once and prints the
// seconds the reading took.

#include "RichDocument.h"
#include "RichPages.h"
#include "Rtf.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (argc < 3) return 2;
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string rtf = bytes.str();
    if (!in || rtf.empty()) return 1;
    TRichDocument doc;
    if (std::strcmp(argv[1], "read") == 0) {
        const auto start = std::chrono::steady_clock::now();
        if (ReadRtf(rtf, doc) != TRtfReadResult::Ok) return 1;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.9f\n", took.count());
        return 0;
    }
    if (std::strcmp(argv[1], "pdf") == 0 && argc == 4) {
        if (ReadRtf(rtf, doc) != TRtfReadResult::Ok) return 1;
        WriteRichPdf(doc, QString::fromLocal8Bit(argv[3]));
        return 0;
    }
    return 2;
}
