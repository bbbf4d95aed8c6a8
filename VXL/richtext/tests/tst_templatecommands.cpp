/*
 * Checks how TVXReporter reads the commands in a template's hidden text, and how it builds index
 * results and messages. The tests are tables: each row gives an input and the expected outcome,
 * and the Show helpers turn a decoded item into one line of text so that a row can be compared
 * whole. DecodeCommand removes what it has read from the text it is given and reports the number
 * of characters taken, so repeated calls walk through a run. The word and format letter readers
 * work on a position instead, which they move forward. The index tests also need a reporter with
 * data and a mask.
 */
#include "ReportTestData.h"
#include "VXReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rpt;

namespace {

// Keeps a missing text apart from an empty one: a null pointer shows as none without quotes, an
// empty string as "". The rows for "[Pocet|rok,,]x" and "[Pocet( rok , roky )]" depend on this
// difference.
std::string Show(const std::unique_ptr<TVXString>& text) {
    return text ? "\"" + std::string(text->c_str()) + "\"" : "none";
}

// One decoded command as text: kind, variant, number and the four texts.
std::string Show(const TBookMarkItem& c) {
    return std::to_string(c.Kind) + " v" + std::to_string(c.Variant) + " n" + std::to_string(c.Number) + " " +
           Show(c.FirstText) + " " + Show(c.SecondText) + " " + Show(c.ThirdText) + " " + Show(c.FourthText);
}

// Decodes a whole hidden run as template loading does: text that is no command is passed over one
// character at a time. Commands show as their kind, passed-over characters as "?" and the character.
std::string Walk(const char* run) {
    TVXString text(run);
    std::string seen;
    while (!text.IsEmpty()) {
        uint32_t taken = 0;
        // A decoded command has already been removed from the text, so only the other branch
        // removes a character itself. The loop ends because each pass shortens the text.
        if (auto c = TVXReporter::DecodeCommand(text, taken)) {
            seen += std::to_string(c->Kind) + " ";
        } else {
            EXPECT_EQ(taken, 0u);
            seen += std::string("?") + text[0] + " ";
            text.Remove(0, 1);
        }
    }
    return seen;
}

} // namespace

TEST(TemplateCommands, EveryFormDecodesWithWhatItTakes) {
    // The expected line holds kind, variant, number and four texts, where n-1 means that no number
    // was given. The last column counts the characters taken, including blanks before the command.
    // Blanks after it depend on the kind: "if(Ano) x" takes 8, the seven of the command and one
    // blank, while "check(Stav) " takes 11 and leaves the blank. In "endfor -" the blank is taken
    // first, so the minus no longer belongs to the command and the variant stays 1.
    const struct {
        const char* run;
        const char* command;
        uint32_t taken;
    } rows[] = {
        {"#", "11 v1 n-1 none none none none", 1},
        {"&x", "11 v2 n-1 none none none none", 1},
        {"@", "11 v3 n-1 none none none none", 1},
        {"\xA7", "11 v4 n-1 none none none none", 1},
        {"*", "12 v1 n-1 none none none none", 1},
        {"/", "12 v2 n-1 none none none none", 1},
        {",,", "12 v3 n-1 none none none none", 1},
        // fields: blanks after a plain field stay, blanks before any command are taken
        {"[Cena] x", "1 v0 n-1 \"Cena\" none none none", 6},
        {"  [Cena]", "1 v0 n-1 \"Cena\" none none none", 8},
        {"[Cena", "1 v0 n-1 \"Cena\" none none none", 5},
        {"[Cena|2] x", "1 v1024 n2 \"Cena\" none none none", 9},
        {"[Cena|2x]", "1 v1024 n2 \"Cena\" none none none", 8}, // the x stands in for the bracket
        {"[ Plocha |j m2]", "1 v2048 n-1 \"Plocha \" \"m2\" none none", 15},
        {"[Plocha|jm2|t]", "1 v10240 n-1 \"Plocha\" \"m2\" none none", 14},
        {"[Cena,-z5 3]", "1 v5124 n3 \"Cena\" none none none", 12},
        {"[Cena)2]", "1 v1024 n2 \"Cena\" none none none", 8},
        {"[Cena|2][a|b,c]", "1 v1024 n2 \"Cena\" none none none", 8}, // the comma of the next command
        {"[Pocet|rok,roky,let]", "2 v0 n-1 \"Pocet\" \"rok\" \"roky\" \"let\"", 20},
        {"[Pocet( rok , roky )]", "2 v0 n-1 \"Pocet\" \"rok \" \"roky \" none", 20},
        {"[Pocet|rok,,]x", "2 v0 n-1 \"Pocet\" \"rok\" \"\" \"\"", 13},
        {"[^x,y, z]  #", "14 v0 n-1 \"x,y, z\" none none none", 11},
        {"[^x", "14 v0 n-1 \"x\" none none none", 3},
        {"check(Stav) ", "3 v1 n-1 \"Stav\" none none none", 11},
        {"check(Stav", "3 v1 n-1 \"Stav\" none none none", 10},
        {"check(Stav,3)", "3 v2 n3 \"Stav\" none none none", 13},
        {"check(Stav, B3 ) ", "3 v3 n3 \"Stav\" none none none", 16},
        {"check(Stav|R31)", "3 v4 n31 \"Stav\" none none none", 15},
        {"check(Stav,)", "3 v2 n0 \"Stav\" none none none", 12},
        {"check(Stav,99999999999)", "3 v2 n1215752191 \"Stav\" none none none", 23}, // low 32 bits
        {"if(Ano) x", "4 v0 n-1 \"Ano\" none none none", 8},
        {"if(Je(dum))", "4 v0 n-1 \"dum\" \"Je\" none none", 11},
        {"if( Je ( a , b ) ) x", "4 v0 n-1 \"a \" \"Je \" \"b \" none", 19},
        {"if(Ano)[Cena(2)]", "4 v0 n-1 \"Ano\" none none none", 7},
        {"else", "5 v0 n-1 none none none none", 4},
        {"elsewhere", "5 v0 n-1 none none none none", 4},
        {"else  [x]", "5 v0 n-1 none none none none", 6},
        {"endif ", "6 v0 n-1 none none none none", 6},
        {"for(i,Seznam) x", "7 v0 n-1 \"Seznam\" \"i\" none none", 14},
        {"for(i,OBJECT,Objekty)", "7 v0 n-1 \"Objekty\" \"i\" \"OBJECT\" none", 21},
        {"for(i,Seznam)if(a,b)", "7 v0 n-1 \"Seznam\" \"i\" none none", 13},
        {"endfor", "8 v1 n-1 none none none none", 6},
        {"endfor- #", "8 v2 n-1 none none none none", 8},
        {"endfor -", "8 v1 n-1 none none none none", 7},
        {"func(Najdi) ", "9 v0 n-1 \"Najdi\" none none none", 12},
        {"include(Hlavicka)", "10 v1 n-1 \"Hlavicka\" none none none", 17},
        {"include([Sablona]) x", "10 v2 n-1 \"Sablona\" none none none", 19},
        {"include(A)[x]", "10 v1 n-1 \"A\" none none none", 10},
        {"endtemplate  ", "13 v0 n-1 none none none none", 11},
        {"<pozn [x] if(a)>[Cena]", "15 v0 n-1 none none none none", 16},
        {"<bez konce", "15 v0 n-1 none none none none", 10},
    };
    // Variants of fields are sums of bits: "t" and a unit give 8192 + 2048 = 10240. A later digit
    // replaces an earlier one, so "5 3" gives 3. In a condition with a function, the argument
    // comes first and the function's name second, so "if(Je(dum))" shows "dum" and then "Je".
    for (const auto& row : rows) {
        TVXString text(row.run);
        // Starting from 99 makes sure that the decoder sets the count itself; a value it left
        // alone would fail the comparison.
        uint32_t taken = 99;
        const auto c = TVXReporter::DecodeCommand(text, taken);
        ASSERT_NE(c, nullptr) << row.run;
        EXPECT_EQ(Show(*c), row.command) << row.run;
        EXPECT_EQ(c->Identifier, 0xFFFFFFFFu);
        EXPECT_EQ(c->Partner, 0u);
        EXPECT_EQ(taken, row.taken) << row.run;
        // What remains must be the input without its first taken characters, so the count and the
        // removed text can't drift apart.
        EXPECT_EQ(std::string(text.c_str()), std::string(row.run).substr(row.taken)) << row.run;
    }
}

TEST(TemplateCommands, TextThatIsNoCommandIsPassedOverOneCharacterAtATime) {
    // Keywords are matched with their case, so "Else" and "ENDIF" are no commands. Blanks alone
    // aren't taken either: without a command behind them the text stays whole and the count is 0.
    for (const char* run : {"", "   ", "xyz", "]", "Else", "fo(x)", "ENDIF", "^"}) {
        TVXString text(run);
        uint32_t taken = 99;
        EXPECT_EQ(TVXReporter::DecodeCommand(text, taken), nullptr) << run;
        EXPECT_EQ(taken, 0u);
        EXPECT_EQ(text, run);
    }
    const struct {
        const char* run;
        const char* seen;
    } rows[] = {
        {"xyz[Cena]", "?x ?y ?z 1 "},
        {"elsewhere", "5 ?w ?h ?e ?r ?e "},
        {"[Cena|2]if(X)", "1 4 "},
        {"[Cena|2x]", "1 ?] "},
        {"if(A) [Cena] else x [|z] endif", "4 1 5 ?x 1 6 "},
        {"<c>#[a]for(i,S)endfor-", "15 11 1 7 8 "},
        {"[Pocet|rok,roky]endtemplate", "2 13 "},
    };
    // In "elsewhere" the command "else" is taken and the other five letters are passed over. In
    // "[Cena|2x]" the x closes the field, so the bracket is left over as a passed character.
    for (const auto& row : rows)
        EXPECT_EQ(Walk(row.run), row.seen) << row.run;
}

// A word loses its leading blanks but keeps those inside and at its end. It stops in front of a
// separator and leaves the position on it: in "  ab c  ,x" two blanks and six characters lead to
// 8, the comma. A start beyond the end, as with 5 in "ab", is brought back to the length, 2.
TEST(TemplateCommands, WordRule) {
    const struct {
        const char* text;
        uint32_t from;
        const char* word;
        uint32_t end;
    } rows[] = {
        {"  ab c  ,x", 0, "ab c  ", 8},
        {"a|b", 0, "a", 1},
        {"a|b", 2, "b", 3},
        {"x]", 0, "x", 1},
        {")", 0, "", 0},
        {"  ", 0, "", 2},
        {"", 0, "", 0},
        {"a(b", 0, "a", 1},
        {"ab", 5, "", 2},
    };
    for (const auto& row : rows) {
        uint32_t pos = row.from;
        const auto word = TVXReporter::_GetString(TVXString(row.text), pos);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(*word, row.word) << row.text;
        EXPECT_EQ(pos, row.end) << row.text;
    }
}

// The letters may come in any number, with blanks and "|" between them, and reading stops at the
// first character that isn't known, with the position left on it. After a unit, "|" lets further
// letters follow, so "j m2|t]" also sets the bit for t, while the comma in "j a,b]" ends the
// reading at 3.
TEST(TemplateCommands, FormatLettersSetTheirBits) {
    const struct {
        const char* letters;
        uint32_t variant;
        int32_t number;
        const char* unit;
        uint32_t end;
    } rows[] = {
        {"lL-cCwWasnztR7j m2]", 0x7FFF, 7, "m2", 18},
        {"12 | 3]", TFF_DIGITS, 3, nullptr, 6},
        {"j m2|t]", TFF_UNIT | TFF_NO_GROUPING, -1, "m2", 6},
        {"j a,b]", TFF_UNIT, -1, "a", 3},
        {"2~]", TFF_DIGITS, 2, nullptr, 1},
        {"2\x01]", TFF_DIGITS, 2, nullptr, 1},
        {"zx", TFF_ZERO_EMPTY, -1, nullptr, 1},
        {"", 0, -1, nullptr, 0},
    };
    for (const auto& row : rows) {
        // A new item for each row is needed because the letters add bits to Variant. The row with
        // no letters shows the starting values, variant 0 and number -1.
        TBookMarkItem c;
        uint32_t pos = 0;
        TVXReporter::_DecodeFieldFlag(TVXString(row.letters), pos, c);
        EXPECT_EQ(c.Variant, row.variant) << row.letters;
        EXPECT_EQ(c.Number, row.number) << row.letters;
        EXPECT_EQ(Show(c.SecondText), row.unit ? "\"" + std::string(row.unit) + "\"" : "none") << row.letters;
        EXPECT_EQ(pos, row.end) << row.letters;
    }
}

// A mask is read in groups of four characters, one group for each name: the form of the number, an
// option, the separator if another name follows, and the closing character for the last one. With
// "An .a .)1 ))" and the values 2 and 3, the n drops the first number because a second name
// follows, and 3 becomes "c" with the closing ")".
TEST(TemplateCommands, IndexResultFollowsTheMask) {
    auto r = Report(0, "");
    r->SetByte("Bajt", 2);
    r->SetWord("Slovo", 3);
    r->SetDword("Dvojslovo", 4);
    r->SetInt32("Zaporne", -5);
    r->SetQword("Velke", 12345678901234ULL);
    AddEntries(*r, {"a", "b"});
    TVXReporter reporter;
    // The reporter gets a plain pointer. The data object is declared first, so it is destroyed
    // after the reporter that uses it.
    reporter.InsertDataObj(r.get());
    const struct {
        const char* mask;
        const char* names;
        const char* result;
    } rows[] = {
        {"An .a .)1 ))", "Bajt", "B."},
        {"An .a .)1 ))", "Bajt,Slovo", "c)"},
        {"An .a .)1 ))", "Bajt,Slovo,Dvojslovo", "c.4)"},
        {"1 ,;", "Zaporne", "-5;"},
        {"1 ,;", "Velke", "12345678901234;"},
        {"1 ,;", "Seznam", "2;"},
        {"1 ,;", "Chybi", "0;"},
        {"1 ,;", "Nazev", "0;"},
        {"a ,;", "Chybi", " ;"},
        {"X -;1 -;", "Bajt,Slovo", "-3;"},
        {"1 ..1 ))", "Bajt,Slovo,Dvojslovo", "2.3)"}, // no group for the third name
        {"1.)", "Bajt", ""},
        {"", "Bajt,Slovo", ""},
        {"1 .)1 .)", "Bajt, Slovo", "2.0)"}, // names are not trimmed
        {"1 .)1 .)", "Bajt,", "2.0)"},
    };
    // An incomplete group such as "1.)" yields nothing. A name that isn't found counts as 0, which
    // is "0" in a numeric group and a blank in a letter group. That is also why " Slovo" with its
    // leading blank gives 0, and so does the empty name after the comma in "Bajt,".
    for (const auto& row : rows) {
        reporter.SetIndexMask(row.mask);
        // The text starts as "=" to show that the result is appended to what is already there.
        TVXString out("=");
        reporter.GetIndexResult(out, row.names);
        EXPECT_EQ(out, std::string("=") + row.result) << row.mask << " / " << row.names;
    }
    reporter.SetIndexMask(nullptr);
    EXPECT_TRUE(reporter.GetIndexMask().IsEmpty());
}

TEST(TemplateCommands, DiagnosticTexts) {
    TVXReporter reporter;
    EXPECT_EQ(TVXReporter::UnknownCommandText("xyz]", 3, "Hlavni"),
              "Neznámý TPC_COMMAND [xyz]] na řádku 3 v šabloně Hlavni."_vx);
    const struct {
        uint8_t kind;
        const char* text;
    } rows[] = {
        {TPC_FIELD, "Data nenalezena na DataStacku: \"Cena\""},
        {TPC_SUFFIX, "Data nenalezena na DataStacku: TPC_SUFFIX \"Cena\""},
        {TPC_CHECK, "Data nenalezena na DataStacku: TPC_CHECK \"Cena\""},
        {TPC_IF, "Data nenalezena na DataStacku: TPC_IF \"Cena\""},
        {TPC_FUNC, "Nenalezena fuknce na DataStacku: \"Cena\""},
        {TPC_INCLUDE, "Neznámý název v include: \"Cena\""},
    };
    // The kind chooses the wording, and the same message is also recorded, so the six rows leave
    // six entries.
    for (const auto& row : rows) {
        EXPECT_EQ(TVXReporter::NotFoundText(row.kind, "Cena"), Utf8ToVX(row.text));
        reporter.Diagnose(TVXReporter::NotFoundText(row.kind, "Cena"));
    }
    ASSERT_EQ(reporter.Diagnostics().size(), 6u);
    // Index 4 is the fifth row, TPC_FUNC, so the entries keep the order in which they were
    // reported.
    EXPECT_EQ(reporter.Diagnostics()[4], "Nenalezena fuknce na DataStacku: \"Cena\"");
    reporter.ClearDiagnostics();
    EXPECT_TRUE(reporter.Diagnostics().empty());
}
