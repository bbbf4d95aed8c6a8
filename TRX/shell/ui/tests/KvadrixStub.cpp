// A small comparables library for the tests: its window is a caption over a table of three
// comparable properties; it records the calls and what the program handed over.
#include "Kvadrix.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

namespace {
// Kept for the life of the library and read through KvadrixTestState. superDataVersion keeps its
// start value −2 when _Init returns before asking for a version.
struct {
    int32_t inits = 0, frames = 0;
    uint32_t classCount = 0;
    int32_t superDataVersion = -2;
    bool namesMatchCount = false;
    void *application = nullptr, *main = nullptr, *host = nullptr;
} state;
} // namespace

extern "C" {

// Copies the whole record out at once. No pointer is tested, so the caller has to pass all eight.
__attribute__((visibility("default"))) void KvadrixTestState(int32_t* inits, int32_t* frames,
                                                             uint32_t* classes, int32_t* superDataVersion,
                                                             int32_t* namesMatch, void** application,
                                                             void** main, void** host) {
    *inits = state.inits;
    *frames = state.frames;
    *classes = state.classCount;
    *superDataVersion = state.superDataVersion;
    *namesMatch = state.namesMatchCount ? 1 : 0;
    *application = state.application;
    *main = state.main;
    *host = state.host;
}

#ifndef TRX_KVADRIX_WITHOUT_INIT
// The call and the application window are recorded even when the class table is refused below.
__attribute__((visibility("default"))) void _Init(const TRXDataClassHost* classes, void* applicationWindow) {
    ++state.inits;
    state.application = applicationWindow;
    // A table smaller than the structure known here may lack the functions called next, so it is
    // not touched.
    if (!classes || classes->size < sizeof(TRXDataClassHost)) return;
    state.classCount = classes->Count(classes->context);
    uint32_t named = 0;
    // Counts names from index 0 until the host gives none; with five classes, indices 0 to 4
    // answer and named ends at 5, which has to equal Count.
    while (classes->NameAt(classes->context, named))
        ++named;
    state.namesMatchCount = named == state.classCount;
    state.superDataVersion = classes->Version(classes->context, "DC_SUPER_DATA");
}
#endif

#ifndef TRX_KVADRIX_WITHOUT_FRAME
// Builds a new window on each call, as a child of the host, so it is destroyed with the host at
// the latest. A null host would give a window without a parent.
__attribute__((visibility("default"))) void* _GetPorovDBFrame(void* mainWindow, void* hostWindow) {
    ++state.frames;
    state.main = mainWindow;
    state.host = hostWindow;
    auto* window = new QWidget(static_cast<QWidget*>(hostWindow));
    window->setObjectName(QStringLiteral("KvadrixWindow"));
    auto* layout = new QVBoxLayout(window);
    auto* caption = new QLabel(QStringLiteral("Porovnatelné nemovitosti v okrese Tábor"), window);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    auto* table = new QTableWidget(3, 3, window);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Nemovitost"), QStringLiteral("Plocha m²"), QStringLiteral("Cena Kč")});
    const char* rows[3][3] = {{"Byt 2+1, Sezimovo Ústí", "54", "1 850 000"},
                              {"Byt 3+1, Tábor", "72", "2 640 000"},
                              {"Rodinný dům, Planá nad Lužnicí", "118", "4 950 000"}};
    // The table takes ownership of the items; the texts are UTF-8 bytes and are converted one by
    // one.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r][c])));
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    layout->addWidget(table, 1);
    return window;
}
#endif
}
