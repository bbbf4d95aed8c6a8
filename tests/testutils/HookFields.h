/*
 * Walks the members of a plain structure by position and reports which hooks among them are unset.
 * CountMembers finds the number of members at compile time by trying longer and longer initialiser
 * lists built from AnyMember, and ForEachMember uses that number to pick the branch that binds
 * exactly so many names. EmptyHooks runs the walk with IsEmptyHook as its test and collects the
 * indexes. The walk itself keeps no state, and a structure outside the supported size stops the
 * build instead of being visited in part.
 */
#pragma once
// The members of a hook structure, visited without naming them: a member added to the structure
// later is visited too. Works on aggregates (public members, no constructors, no bases) of up to
// 40 members.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace testutils {

namespace hookfields {

struct AnyMember {
    // Declared without a body on purpose to the extent that it is only used inside a requires
    // expression, which is checked and never run. A real call would compile and then fail at link
    // time.
    template <class T> operator T() const;
};

// Counts by recursion, with the pack A holding one AnyMember for each member found so far. For a
// structure of three members, lists of one, two and three initialisers are accepted, the list of
// four is refused, and sizeof...(A) gives 3. This works because an aggregate may be given fewer
// initialisers than it has members, but not more. The members left out of a short list must be
// able to start from an empty list; a member type without a default constructor makes the first
// try fail and the count come out as 0.
template <class T, class... A> constexpr std::size_t CountMembers() {
    // The expression depends on the template parameters, so a list that does not fit makes the
    // condition false instead of breaking the build. A non-const lvalue reference member cannot
    // take the value that AnyMember yields, so the count stops there and falls short of the real
    // number.
    if constexpr (requires { T{A{}..., AnyMember{}}; })
        return CountMembers<T, A..., AnyMember>();
    else
        return sizeof...(A);
}

} // namespace hookfields

// Calls visit(index, member) for every member of the aggregate, in declaration order.
template <class T, class F> void ForEachMember(T& hooks, F&& visit) {
    // T is deduced as const for a const structure; the qualifier is dropped here so that both
    // forms share one count.
    constexpr std::size_t n = hookfields::CountMembers<std::remove_cv_t<T>>();
    // Zero covers an empty structure as well as one whose very first initialiser was refused. The
    // upper limit matches the last branch below: without this check a structure of 41 members
    // would match no branch, and the function would compile and visit nothing.
    static_assert(n > 0 && n <= 40, "a hook structure of 1 to 40 members");
    // The choice must be made with if constexpr. n depends on T, so the branches not taken are
    // never instantiated; with an ordinary if each of them would have to compile, and a binding
    // with the wrong number of names does not.
    if constexpr (n == 1) {
        // Binding by reference makes m0 the caller's own member and not a copy, so visit may
        // assign to it, and members that cannot be copied are fine. When hooks is const, the
        // member arrives const too.
        auto& [m0] = hooks;
        // visit is a forwarding reference, but it is called as a plain named object and not
        // forwarded, because the same callable has to serve all the calls of the longer branches.
        // The index is an int literal, which converts to the std::size_t that a callback such as
        // the one in EmptyHooks takes.
        visit(0, m0);
    } else if constexpr (n == 2) {
        // The number of names has to equal the number of members exactly. A count that came out
        // too low or too high therefore ends in a compile error here, not in a member silently
        // passed over.
        auto& [m0, m1] = hooks;
        // The calls are written out one by one because bound names cannot be indexed in a loop. As
        // separate statements they run strictly in this order.
        visit(0, m0);
        visit(1, m1);
    } else if constexpr (n == 3) {
        // For a structure holding a std::function, a function pointer and a bool, visit gets the
        // function with 0, the pointer with 1 and the bool with 2. The types differ from call to
        // call, so visit has to be generic, for example a lambda with an auto parameter.
        auto& [m0, m1, m2] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
    } else if constexpr (n == 4) {
        // A structure nested as a member counts as one, since AnyMember can convert to it as a
        // whole. It is handed to visit in one piece, and its own members are not walked.
        auto& [m0, m1, m2, m3] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
    } else if constexpr (n == 5) {
        auto& [m0, m1, m2, m3, m4] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
    } else if constexpr (n == 6) {
        // An array member does not fit this scheme: AnyMember cannot convert to an array, so each
        // element takes an initialiser of its own. An int[2] followed by an int counts as 3 while
        // there are two members to bind, and the build stops at the binding.
        auto& [m0, m1, m2, m3, m4, m5] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
    } else if constexpr (n == 7) {
        auto& [m0, m1, m2, m3, m4, m5, m6] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
    } else if constexpr (n == 8) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
    } else if constexpr (n == 9) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
    } else if constexpr (n == 10) {
        // The number in each name equals the index passed with it, so the last call of a branch is
        // always one below the count: ten members end at 9.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
    } else if constexpr (n == 11) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
    } else if constexpr (n == 12) {
        // Static members are neither counted nor bound, so they do not shift the indexes of the
        // others.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
    } else if constexpr (n == 13) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
    } else if constexpr (n == 14) {
        // Indexes follow the declaration, so a member inserted in the middle moves all those after
        // it. With a new member in third place, the one that had index 2 is reported as 3; a test
        // that lists expected indexes has to be adjusted with the structure.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
    } else if constexpr (n == 15) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
    } else if constexpr (n == 16) {
        // The names live only within their own branch, which is why each branch can start again
        // from m0.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
    } else if constexpr (n == 17) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
    } else if constexpr (n == 18) {
        // An exception thrown by visit leaves the function at once, and the members after the
        // current one are not visited.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
    } else if constexpr (n == 19) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
    } else if constexpr (n == 20) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19] =
            hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
    } else if constexpr (n == 21) {
        // What visit returns is discarded, so a callback cannot stop the walk early. One that
        // wants to remember something keeps it outside, as EmptyHooks does with its vector.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19,
               m20] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
    } else if constexpr (n == 22) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
    } else if constexpr (n == 23) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
    } else if constexpr (n == 24) {
        // The references passed on belong to the structure, not to this function, so a callback
        // may keep the address of a member for as long as the structure itself lives.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
    } else if constexpr (n == 25) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
    } else if constexpr (n == 26) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
    } else if constexpr (n == 27) {
        // A change made by visit to a later member is seen when the walk reaches it, because the
        // members are read in place and no snapshot is taken.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
    } else if constexpr (n == 28) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
    } else if constexpr (n == 29) {
        // A structure that grows from 28 to 29 members arrives here at the next build without a
        // change in its callers: CountMembers accepts one more initialiser, n becomes 29, and the
        // new member is visited, with index 28 if it was added at the end.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
    } else if constexpr (n == 30) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
    } else if constexpr (n == 31) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
    } else if constexpr (n == 32) {
        // The body of visit must compile for the type of each member in the structure, even for
        // those it means to ignore. Where the types need different handling, the callback has to
        // choose with if constexpr, as IsEmptyHook does.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
        visit(31, m31);
    } else if constexpr (n == 33) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
        visit(31, m31);
        visit(32, m32);
    } else if constexpr (n == 34) {
        // The compiler checks the number of names but not the calls below them: a repeated index
        // or a missing call would still build. When editing a branch, check that the indexes run
        // from 0 to the count less one, here 33, and that each goes with the name of the same
        // number.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
        visit(31, m31);
        visit(32, m32);
        visit(33, m33);
    } else if constexpr (n == 35) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
        visit(31, m31);
        visit(32, m32);
        visit(33, m33);
        visit(34, m34);
    } else if constexpr (n == 36) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
        visit(31, m31);
        visit(32, m32);
        visit(33, m33);
        visit(34, m34);
        visit(35, m35);
    } else if constexpr (n == 37) {
        // Reaching this count takes 38 nested instantiations of CountMembers: one for each of the
        // 37 members that fit and a last one in which a further initialiser is refused. All of it
        // happens during the build and costs nothing when the test runs.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
        visit(31, m31);
        visit(32, m32);
        visit(33, m33);
        visit(34, m34);
        visit(35, m35);
        visit(36, m36);
    } else if constexpr (n == 38) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
        visit(31, m31);
        visit(32, m32);
        visit(33, m33);
        visit(34, m34);
        visit(35, m35);
        visit(36, m36);
        visit(37, m37);
    } else if constexpr (n == 39) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38] =
            hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
        visit(31, m31);
        visit(32, m32);
        visit(33, m33);
        visit(34, m34);
        visit(35, m35);
        visit(36, m36);
        visit(37, m37);
        visit(38, m38);
    } else if constexpr (n == 40) {
        // The largest structure supported. To go further, add a branch with one more name and one
        // more call, and raise the limit in the static_assert at the top along with it; a branch
        // without the raised limit could never be reached.
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
               m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38,
               m39] = hooks;
        visit(0, m0);
        visit(1, m1);
        visit(2, m2);
        visit(3, m3);
        visit(4, m4);
        visit(5, m5);
        visit(6, m6);
        visit(7, m7);
        visit(8, m8);
        visit(9, m9);
        visit(10, m10);
        visit(11, m11);
        visit(12, m12);
        visit(13, m13);
        visit(14, m14);
        visit(15, m15);
        visit(16, m16);
        visit(17, m17);
        visit(18, m18);
        visit(19, m19);
        visit(20, m20);
        visit(21, m21);
        visit(22, m22);
        visit(23, m23);
        visit(24, m24);
        visit(25, m25);
        visit(26, m26);
        visit(27, m27);
        visit(28, m28);
        visit(29, m29);
        visit(30, m30);
        visit(31, m31);
        visit(32, m32);
        visit(33, m33);
        visit(34, m34);
        visit(35, m35);
        visit(36, m36);
        visit(37, m37);
        visit(38, m38);
        // The highest index that can be reported, 39 for the fortieth member.
        visit(39, m39);
    }
}

// Whether a member leaves its hook unset: an empty std::function, a null function or object
// pointer. Members of other kinds (flags, figures) are no hooks and never count as empty.
template <class M> bool IsEmptyHook(const M& member) {
    // Object and function pointers, and pointers to members, are compared with null directly.
    // Class types that convert to bool, even only explicitly, such as std::function or a smart
    // pointer, go to the second branch. Arithmetic types are kept out of it because they convert
    // to bool as well, and a flag that is false or a figure that is 0 would then be reported as an
    // unset hook. A class without such a conversion, such as std::string, falls through to false.
    if constexpr (std::is_pointer_v<M> || std::is_member_pointer_v<M>)
        return member == nullptr;
    else if constexpr (requires { static_cast<bool>(member); } && !std::is_arithmetic_v<M>)
        return !static_cast<bool>(member);
    else
        return false;
}

// The indexes (0-based, declaration order) of the members left empty.
template <class T> std::vector<std::size_t> EmptyHooks(T& hooks) {
    std::vector<std::size_t> empty;
    // The callback takes the member as a const reference, so the check cannot alter the structure,
    // and captures the vector by reference, since the results have to outlast the call.
    ForEachMember(hooks, [&empty](std::size_t i, const auto& m) {
        // For a structure with a set function, an empty function, a flag that is false and a null
        // pointer, the indexes 1 and 3 are added.
        if (IsEmptyHook(m)) empty.push_back(i);
    });
    // The indexes come out in ascending order without repeats, as the walk goes through each
    // member once. An empty vector means that no member was found unset.
    return empty;
}

} // namespace testutils
