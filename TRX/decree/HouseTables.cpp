/*
 * Selects, by decree, the constant tables for four building kinds (Domek, Chata, Garaz, Vedlejsi)
 * and turns building attributes into positions within them. Attributes follow two paths: an index
 * function gives the row of a share table, and a mask function gives the single bit that picks
 * description rows for an element. Both depend on the order of rows and bits in the tables, so a
 * change to a formula needs a matching change in the data. Choice lists, element lists and
 * lifetimes are passed on from their tables, and no state is kept here.
 */
#include "HouseTables.h"

#include "DecreeAnnexTables.h"

using namespace DecreeTables;

namespace {

uint8_t Low(VyhlaskaCode decree) {
    return decree & 0x7F;
}

// The prefabricated and timber houses (bits 8 to 15) have description rows of their own.
uint32_t MaskOfBit(int32_t bit) {
    // A shift by a negative count or by 32 and more is undefined, so such bits give an empty mask.
    // Bit 5 gives 0x20.
    return bit >= 0 && bit <= 31 ? 1u << bit : 0u;
}

// The last table also serves decree 0, not just decrees from 8 on; ChataShares and GarazShares
// fall back the same way.
const TShareTable& DomekShares(VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    if (d == 1 || d == 2) return DomekPodily_1_2;
    if (d >= 3 && d <= 7) return DomekPodily_3_7;
    return DomekPodily_8;
}

const TShareTable& ChataShares(VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    if (d == 1 || d == 2) return ChataPodily_1_2;
    if (d == 3) return ChataPodily_3;
    if (d >= 4 && d <= 7) return ChataPodily_4_7;
    return ChataPodily_8;
}

const TShareTable& GarazShares(VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    return d >= 1 && d <= 7 ? GarazPodily_1_7 : GarazPodily_8;
}

// Used both to choose the share table and to compute the row in VedlejsiPodilyIndex. Keeping one
// test ensures that the added cellar rows are addressed in the table chosen for the same decrees.
bool VedlejsiSharesOf8To13(VyhlaskaCode decree) {
    return VyhlaskaInRange(decree, VYHLASKA_540_2002, VYHLASKA_3_2008);
}

const TShareTable& VedlejsiShares(VyhlaskaCode decree) {
    return VedlejsiSharesOf8To13(decree) ? VedlejsiPodily_8_13 : VedlejsiPodily_ostatni;
}

// Decree 0 and all decrees from 3 on share the last set of description rows.
const PopisRow* DomekPopis(VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    if (d == 1) return DomekPopis_1.Rows;
    if (d == 2) return DomekPopis_2.Rows;
    return DomekPopis_3.Rows;
}

// The decree ranges differ from those of ChataShares, so the two selections can't be merged:
// decrees 3 to 5 and 6 to 7 are separate here, but 4 to 7 are one range there.
const PopisRow* ChataPopis(VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    if (d == 1) return ChataPopis_1.Rows;
    if (d == 2) return ChataPopis_2.Rows;
    if (d >= 3 && d <= 5) return ChataPopis_3_5.Rows;
    if (d == 6 || d == 7) return ChataPopis_6_7.Rows;
    return ChataPopis_8.Rows;
}

} // namespace

const SelItem* GarazDruhItems() {
    return GarazDruh.Rows;
}
const SelItem* ChataStenyItems() {
    return ChataSteny.Rows;
}
const SelItem* VedlejsiStenyItems() {
    return VedlejsiSteny.Rows;
}
const SelItem* DomekStrechaItems(VyhlaskaCode decree) {
    return VyhlaskaBefore(decree, VYHLASKA_338_2001) ? DomekStrecha_1_5.Rows : DomekStrecha_6.Rows;
}
const SelItem* DomekStenyItems() {
    return DomekSteny.Rows;
}
const SelItem* DomekPodlaziItems() {
    return DomekPodlazi.Rows;
}
const SelItem* DomekRadovyItems() {
    return DomekRadovy.Rows;
}
const SelItem* PodkroviItems() {
    return Podkrovi.Rows;
}
const SelItem* PodkroviMoznostItems() {
    return PodkroviMoznost.Rows;
}
const SelItem* PodsklepeniItems() {
    return Podsklepeni.Rows;
}

// Tests for equality and not for order, so decree 0 gets the second table along with the later
// decrees.
const ElementRow* DomekKonstrukce(VyhlaskaCode decree) {
    return Low(decree) == VYHLASKA_178_1994 ? DomekKonstrukce_1.Rows : DomekKonstrukce_2.Rows;
}
const ElementRow* ChataKonstrukce(VyhlaskaCode decree) {
    const uint8_t d = Low(decree);
    if (d == 1) return ChataKonstrukce_1.Rows;
    if (d >= 2 && d <= 7) return ChataKonstrukce_2_7.Rows;
    return ChataKonstrukce_8.Rows;
}
const ElementRow* VedlejsiKonstrukce(VyhlaskaCode) {
    // The qualifier is required: the table and this function share a name, and with the
    // using-directive the plain name would be ambiguous.
    return DecreeTables::VedlejsiKonstrukce.Rows;
}
const ElementRow* GarazKonstrukce(VyhlaskaCode) {
    return DecreeTables::GarazKonstrukce.Rows;
}
TSelItems DomekKonstrukceItems(VyhlaskaCode decree) {
    return MakeElementItems(DomekKonstrukce(decree));
}
TSelItems ChataKonstrukceItems(VyhlaskaCode decree) {
    return MakeElementItems(ChataKonstrukce(decree));
}
TSelItems VedlejsiKonstrukceItems(VyhlaskaCode decree) {
    // The leading :: selects the function declared at global scope over the table of the same name
    // in DecreeTables.
    return MakeElementItems(::VedlejsiKonstrukce(decree));
}
TSelItems GarazKonstrukceItems(VyhlaskaCode decree) {
    return MakeElementItems(::GarazKonstrukce(decree));
}

// Gives the whole table, where DomekPodilyRow gives one row; both go through DomekShares, so they
// agree on the table for a decree.
const TShareTable& DomekPodilyTable(VyhlaskaCode decree) {
    return DomekShares(decree);
}
const TShareTable& ChataPodilyTable(VyhlaskaCode decree) {
    return ChataShares(decree);
}
const TShareTable& GarazPodilyTable(VyhlaskaCode decree) {
    return GarazShares(decree);
}
const TShareTable& VedlejsiPodilyTable(VyhlaskaCode decree) {
    return VedlejsiShares(decree);
}

// The row number is the one made by DomekPodilyIndex; DomekPodily joins the two steps for callers
// that hold the attributes.
const uint16_t* DomekPodilyRow(VyhlaskaCode decree, int32_t row) {
    return ShareRow(DomekShares(decree), row);
}
const uint16_t* ChataPodilyRow(VyhlaskaCode decree, int32_t row) {
    return ShareRow(ChataShares(decree), row);
}
const uint16_t* GarazPodilyRow(VyhlaskaCode decree, int32_t row) {
    return ShareRow(GarazShares(decree), row);
}
const uint16_t* VedlejsiPodilyRow(VyhlaskaCode decree, int32_t row) {
    return ShareRow(VedlejsiShares(decree), row);
}

// Both arguments are flags of 0 or 1, giving rows 0 to 3. A larger patrovy would run into the rows
// of the other podsklepena value: 0 and 2 give the same row as 1 and 0.
int32_t DomekPodilyIndex(uint8_t podsklepena, uint8_t patrovy) {
    return 2 * podsklepena + patrovy;
}
const uint16_t* DomekPodily(VyhlaskaCode decree, uint8_t podsklepena, uint8_t patrovy) {
    return DomekPodilyRow(decree, DomekPodilyIndex(podsklepena, patrovy));
}

int32_t ChataPodilyIndex(VyhlaskaCode decree, uint8_t konstrukce, uint8_t podsklepena, uint8_t krov) {
    // The older tables have no konstrukce dimension, so it is ignored, and podsklepena weighs 2
    // here but 1 in the later layout. With podsklepena 1 and krov 0 the row is 3.
    if (VyhlaskaBefore(decree, VYHLASKA_279_1997)) return 2 * podsklepena + (krov == 0 ? 1 : 0);
    // A krov of 0 moves to the second pair of rows, except for konstrukce 4, which has one pair.
    // Thus konstrukce 1, krov 0, podsklepena 1 gives 4 + 2 + 1 = 7, while konstrukce 4 gives 16 or
    // 17 whatever the krov.
    const int32_t x = krov == 0 && konstrukce != 4 ? 1 : 0;
    return 4 * konstrukce + 2 * x + podsklepena;
}
const uint16_t* ChataPodily(VyhlaskaCode decree, uint8_t konstrukce, uint8_t podsklepena, uint8_t krov) {
    return ChataPodilyRow(decree, ChataPodilyIndex(decree, konstrukce, podsklepena, krov));
}

int32_t GarazPodilyIndex(uint8_t konstrukce, uint8_t podsklepena, uint8_t krov) {
    // The krov counts for konstrukce 0 alone. With krov 0 and podsklepena 1, konstrukce 0 gives
    // row 3; konstrukce 1 gives 4 or 5 by podsklepena, whatever the krov.
    const int32_t y = krov == 0 && konstrukce == 0 ? 1 : 0;
    return 2 * (2 * konstrukce + y) + podsklepena;
}
const uint16_t* GarazPodily(VyhlaskaCode decree, uint8_t konstrukce, uint8_t podsklepena, uint8_t krov) {
    return GarazPodilyRow(decree, GarazPodilyIndex(konstrukce, podsklepena, krov));
}

int32_t VedlejsiPodilyIndex(VyhlaskaCode decree, uint8_t konstrukce, uint8_t roof, uint8_t podsklepena) {
    // Konstrukce 0 to 2 take two rows each, by roof, and konstrukce 3 a single one, so the base
    // runs from 0 to 6.
    const int32_t base = 2 * konstrukce + (roof == 0 && konstrukce < 3 ? 1 : 0);
    // The 7 is the number of base rows, so rows with a cellar follow as a second block in the same
    // order: konstrukce 2, roof 0 and a cellar give 5 + 7 = 12. Under other decrees podsklepena
    // has no effect.
    return VedlejsiSharesOf8To13(decree) && podsklepena ? base + 7 : base;
}
const uint16_t* VedlejsiPodily(VyhlaskaCode decree, uint8_t konstrukce, uint8_t roof, uint8_t podsklepena) {
    return VedlejsiPodilyRow(decree, VedlejsiPodilyIndex(decree, konstrukce, roof, podsklepena));
}

// Four bits per konstrukce, in the order of DomekPodilyIndex. Konstrukce 2 with podsklepena 0 and
// patrovy 1 is bit 9, mask 0x200. Unlike the share row, the mask does depend on konstrukce.
uint32_t DomekTypMask(uint8_t konstrukce, uint8_t podsklepena, uint8_t patrovy) {
    return MaskOfBit(4 * konstrukce + 2 * podsklepena + patrovy);
}
// Follows the krov rule of the later ChataPodilyIndex layout, including the exception for
// konstrukce 4, but leaves podsklepena out. This numbering is used under every decree, even those
// whose share rows ignore konstrukce.
uint32_t ChataTypMask(uint8_t konstrukce, uint8_t krov) {
    return MaskOfBit(2 * konstrukce + (krov == 0 && konstrukce != 4 ? 1 : 0));
}
// Same krov rule as GarazPodilyIndex: konstrukce 0 uses bit 0 or 1, konstrukce 1 bit 2 and
// konstrukce 2 bit 4.
uint32_t GarazTypMask(uint8_t konstrukce, uint8_t krov) {
    return MaskOfBit(2 * konstrukce + (krov == 0 && konstrukce == 0 ? 1 : 0));
}
// The bit number equals the base row of VedlejsiPodilyIndex, so bits 0 to 6 serve konstrukce 0 to
// 3.
uint32_t VedlejsiTypMask(uint8_t konstrukce, uint8_t krov) {
    return MaskOfBit(2 * konstrukce + (krov == 0 && konstrukce < 3 ? 1 : 0));
}

// Takes a ready mask, for callers that already have one; DomekKonstrukcePopis derives it from the
// attributes and then comes here, so both use the same rows.
void DomekPopisOfMask(TVXString& out, VyhlaskaCode decree, int32_t element, uint32_t mask) {
    AppendPopis(out, DomekPopis(decree), element, mask, false);
}
void DomekKonstrukcePopis(TVXString& out, VyhlaskaCode decree, int32_t element, uint8_t konstrukce,
                          uint8_t podsklepena, uint8_t patrovy) {
    DomekPopisOfMask(out, decree, element, DomekTypMask(konstrukce, podsklepena, patrovy));
}
void ChataKonstrukcePopis(TVXString& out, VyhlaskaCode decree, int32_t element, uint8_t konstrukce,
                          uint8_t krov) {
    AppendPopis(out, ChataPopis(decree), element, ChataTypMask(konstrukce, krov), false);
}
void GarazKonstrukcePopis(TVXString& out, VyhlaskaCode decree, int32_t element, uint8_t konstrukce,
                          uint8_t krov) {
    // Decree 1 has rows of its own and any other value, 0 included, takes the second set.
    // GarazPopisOfMask repeats this choice and must stay in step with it.
    const PopisRow* rows = Low(decree) == 1 ? GarazPopis_1.Rows : GarazPopis_2.Rows;
    AppendPopis(out, rows, element, GarazTypMask(konstrukce, krov), false);
}
void VedlejsiKonstrukcePopis(TVXString& out, VyhlaskaCode decree, int32_t element, uint8_t konstrukce,
                             uint8_t krov) {
    // The same split as for Garaz, repeated in VedlejsiPopisOfMask; a change to one has to be made
    // in the other.
    const PopisRow* rows = Low(decree) == 1 ? VedlejsiPopis_1.Rows : VedlejsiPopis_2.Rows;
    AppendPopis(out, rows, element, VedlejsiTypMask(konstrukce, krov), false);
}

// Lifetimes don't depend on the decree. The qualifier names the table, which shares its name with
// this function, as in the three functions below.
void DomekZivotnost(int32_t index, int32_t& minimum, int32_t& maximum) {
    LifetimeOf(DecreeTables::DomekZivotnost, index, minimum, maximum);
}
void ChataZivotnost(int32_t index, int32_t& minimum, int32_t& maximum) {
    LifetimeOf(DecreeTables::ChataZivotnost, index, minimum, maximum);
}
void GarazZivotnost(int32_t index, int32_t& minimum, int32_t& maximum) {
    LifetimeOf(DecreeTables::GarazZivotnost, index, minimum, maximum);
}
void VedlejsiZivotnost(int32_t index, int32_t& minimum, int32_t& maximum) {
    LifetimeOf(DecreeTables::VedlejsiZivotnost, index, minimum, maximum);
}

// Uses the same rows as ChataKonstrukcePopis but leaves the mask to the caller, who has to number
// the bits as ChataTypMask does.
void ChataPopisOfMask(TVXString& out, VyhlaskaCode decree, int32_t element, uint32_t mask) {
    AppendPopis(out, ChataPopis(decree), element, mask, false);
}
void GarazPopisOfMask(TVXString& out, VyhlaskaCode decree, int32_t element, uint32_t mask) {
    AppendPopis(out, Low(decree) == 1 ? GarazPopis_1.Rows : GarazPopis_2.Rows, element, mask, false);
}
void VedlejsiPopisOfMask(TVXString& out, VyhlaskaCode decree, int32_t element, uint32_t mask) {
    AppendPopis(out, Low(decree) == 1 ? VedlejsiPopis_1.Rows : VedlejsiPopis_2.Rows, element, mask, false);
}
