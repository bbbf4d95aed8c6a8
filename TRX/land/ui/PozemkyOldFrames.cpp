/*
 * Turns a member number from 1 to 4 into the settings of a land frame: column counts, headings,
 * classification rows and deduction rows. OldSpec gathers them, adapting copies of the shared rows
 * from LandStav2Rows and LandZemRows, and each constructor hands the result to TFPozemkyFrame
 * before it calls FinishFrame. InitFrameParams then works on the finished frame and, where the
 * member covers several decrees, picks by code between SetUpKp and the ownership share by itself.
 */
#include "PozemkyOldFrames.h"

#include "AdjustmentFrames.h"
#include "KPFrame.h"
#include "VyhlaskaCode.h"

#include <iterator>

namespace {

#include "PozemkyOldClassRows.inc"

// The chalet plots' deductions of these decrees; the members word and break a few texts apart.
std::vector<TLandDeduction> Stav2Rows(uint8_t member) {
    // Member 1 rewrites its texts by position, so indexes 1 and 3 hold only while LandStav2Rows
    // keeps its order; a row put in front there would give these texts to another deduction.
    std::vector<TLandDeduction> rows = LandStav2Rows();
    const bool m4 = member == 4;
    if (member == 1) {
        rows[1].Text =
            "Není možnost napojení na rozvod elektřiny nebo vzdálenost ke zdroji je více než \n200m: "
            "až do -5%";
        rows[3].Text =
            "Svažitý pozemek přez 15% v převažující části pozemku orientovaný na SV, S, SZ: \naž do -3%";
    }
    // Rows stand in push order: for member 4 the building ban comes before the public transport
    // row, for the others that row follows the shared ones directly.
    if (m4) rows.push_back({kDeductEdit, 6, "Stavební uzávěra: až do -5%", 5});
    rows.push_back({kDeductBox, 14, "Vzdálenost k zastávce veřejné dopravy je více než 2.5 km:", 0});
    rows.push_back({kDeductEdit, 4,
                    m4 ? "Rekreační chaty v osadách mimo zahrádkových chat: až do -15%"
                       : "Rekreační chaty v osadách: až do -15%",
                    15});
    rows.push_back(
        {kDeductEdit, 5,
         m4 ? "Úhrná výměra pozemku náležejícího k rekreačnímu objektu je menší než 400 m \n(chatové "
              "osady),mimo zahrádkových chat: až do -10%"
            : "Úhrná výměra pozemku náležejícího k rekreačnímu objektu je menší než 400 m \n(chatové "
              "osady): až do -10%",
         10});
    return rows;
}

// The reduced-use rows of farm land: four under 178/1994 and 295/1995, some texts broken apart.
std::vector<TLandDeduction> ZemRows(uint8_t member) {
    std::vector<TLandDeduction> rows = LandZemRows();
    if (member == 1) {
        // The cut drops the tail of the shared rows, so a row added in front there would push the
        // present fourth one out.
        rows.resize(4);
        rows[1].Text =
            "zvýšeným výskytem stožárů elektrovodných zařízení (6 a více sloupů nebo stožárů \nna 1 "
            "ha z. p.): až do -25%";
    } else if (member == 4) {
        rows[3].Text =
            "lokalizací ve zvláště chráněných územích se zvýšenou ochranou životního prostředí: až "
            "do -30%";
    }
    return rows;
}

TLandFrameSpec OldSpec(uint8_t member) {
    TLandFrameSpec s;
    s.Member = member;
    s.Kp = member != 1;
    s.Location = false;
    s.Stav1Cols = 12;
    s.Stav2Cols = 12;
    s.Stav3Cols = member >= 3 ? 13 : 12;
    s.JineCols = 12;
    s.ZemAreaDecimals = member != 1;
    s.Stav1Heading = "Stavební pozemky 1";
    s.Stav2Heading = "Stavební pozemky 2";
    s.ZemHeading = member == 1 ? "Zemědelské pozemky dle § 25" : "Zemědelské pozemky dle § 24";
    s.LesHeading = member == 1 ? "Lesní pozemky dle § 26" : "Lesní pozemky dle § 25";
    s.VodniHeading = member <= 2   ? "Pozemky rybníků, nádrží a oststních vodních ploch"
                     : member == 3 ? "Pozemky rybníků, nárdží a ostatních vodních ploch"
                                   : "Pozemky rybníků, nádrží a ostatních vodních ploch";
    s.Stav3MinCaption = "Omezit cenu na 40 Kč";
    s.Stav3MinName = "VXCheckBox1";
    if (member == 2)
        s.ZemDistance = "Pozemky, jejichž vzdálenost od nejbližších míst souvisle zastavěné části obce nebo "
                        "města je:";
    else
        s.ZemDistance =
            "Pozemky, jejichž vzdálenost od nejbližších míst souvisle \nzastavěné části obce nebo "
            "města je:";
    // The two tables run in parallel and are read at member - 1, so member must be 1 to 4; member
    // 3 takes kRows3 and its length. The lengths come from the arrays themselves, since a pointer
    // no longer knows its size.
    const TLandClassRow* const rows[4] = {kRows1, kRows2, kRows3, kRows4};
    const int32_t counts[4] = {
        static_cast<int32_t>(std::size(kRows1)), static_cast<int32_t>(std::size(kRows2)),
        static_cast<int32_t>(std::size(kRows3)), static_cast<int32_t>(std::size(kRows4))};
    s.Rows = rows[member - 1];
    s.RowCount = counts[member - 1];
    s.Stav2Rows = Stav2Rows(member);
    s.ZemRows = ZemRows(member);
    return s;
}

} // namespace

TFPozemky1Frame::TFPozemky1Frame(TVXComponent* owner) : TFPozemkyFrame(owner, OldSpec(1)) {
    FinishFrame();
}

void TFPozemky1Frame::InitFrameParams(uint8_t) {
    // No Kp under these decrees: only the ownership share, which takes no parameters.
    FVPodilFrame1->InitFrameParams(0xFF);
}

TFPozemky2Frame::TFPozemky2Frame(TVXComponent* owner) : TFPozemkyFrame(owner, OldSpec(2)) {
    FinishFrame();
}

void TFPozemky2Frame::InitFrameParams(uint8_t) {
    SetUpKp(5, 0);
}

TFPozemky3Frame::TFPozemky3Frame(TVXComponent* owner) : TFPozemkyFrame(owner, OldSpec(3)) {
    FinishFrame();
}

void TFPozemky3Frame::InitFrameParams(uint8_t param) {
    // The whole byte: a code with the bank flag leaves the Kp frame as it was made.
    if (InitVyhlaska(param) == VYHLASKA_127_1999)
        SetUpKp(5, 0);
    else
        FVPodilFrame1->InitFrameParams(0xFF);
}

TFPozemky4Frame::TFPozemky4Frame(TVXComponent* owner) : TFPozemkyFrame(owner, OldSpec(4)) {
    FinishFrame();
}

void TFPozemky4Frame::InitFrameParams(uint8_t param) {
    // The full code is kept beside the one without its top bit: the comparisons below use the
    // masked one, so a bank variant gets the same Kp set-up as its plain decree, while
    // VyhlaskaIsBank gets the unmasked code.
    const VyhlaskaCode decree = InitVyhlaska(param);
    const uint8_t code = decree & 0x7F;
    if (code == VYHLASKA_173_2000)
        SetUpKp(6, 0);
    else if (code == VYHLASKA_338_2001 || code == VYHLASKA_325_2002)
        SetUpKp(6, 1);
    else
        FVPodilFrame1->InitFrameParams(0xFF);
    // Runs after the choice above and not instead of it, so under a bank code this call comes
    // last.
    if (VyhlaskaIsBank(decree)) FKPFrame1->InitFrameParams(0, 0);
}
