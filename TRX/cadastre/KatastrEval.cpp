/*
 * Keeps one process-wide pointer to the verification window, null until one is registered.
 */
#include "KatastrEval.h"

namespace {

IKatastrEval*& Instance() {
    static IKatastrEval* eval = nullptr;
    return eval;
}

} // namespace

IKatastrEval* KatastrEval() {
    return Instance();
}

void SetKatastrEval(IKatastrEval* eval) {
    Instance() = eval;
}
