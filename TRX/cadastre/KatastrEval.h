#pragma once
// The window through which a verification against the cadastre talks to the valuer: the running
// item, a choice among several matches, and the problems found. The verification reaches it through
// this interface; the window library registers the program's one instance.

#include "VXString.h"

#include <cstdint>
#include <vector>

struct TKatastrOS;
struct TKatastrParcela;

class IKatastrEval {
public:
    virtual ~IKatastrEval() = default;
    // Opens the window for a verification of total items.
    virtual void Start(int32_t total) = 0;
    virtual void SetItem(int32_t n) = 0;
    // The position in records of the chosen person of the kind (0, 1 or 2), -1 when none was chosen.
    // text: the number that was asked for, shown in the first column.
    virtual int32_t ChooseOS(const std::vector<TKatastrOS>& records, const TVXString& text, int32_t kind) = 0;
    virtual int32_t ChooseParcela(const std::vector<TKatastrParcela>& records) = 0;
    // Lists the problems and waits for OK; the window stays open.
    virtual void ShowProblems(const std::vector<TVXString>& lines) = 0;
    virtual void Finish() = 0;
};

// The registered window; null when none is (the caller keeps it alive).
IKatastrEval* KatastrEval();
void SetKatastrEval(IKatastrEval* eval);
