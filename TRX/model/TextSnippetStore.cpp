/*
 * Holds the one store pointer in a function static and returns it by reference, so assigning to
 * the call installs a store.
 */
#include "TextSnippetStore.h"

TZasobnikTextu*& ZasobnikTextu() {
    static TZasobnikTextu* store = nullptr;
    return store;
}
