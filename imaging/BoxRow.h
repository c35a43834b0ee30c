#pragma once
// One destination row of a shrinking draw: each destination pixel is the
// box of 2 × 2 level pixels, two neighbouring columns (the one under its left
// edge and the next) of the two rows under the destination row. A row's
// boxes are worked out once per level column, sixteen at a time, as grey
// bytes or colour pixels, and each destination pixel takes its own; only at
// the zooms of the pyramid's levels, where every destination pixel has a
// column of its own, do the boxes go straight into the frame.

#include <cstdint>
#include <vector>

#include "imaging/PixelLevel.h"

class CBoxRow {
public:
    // level: what the boxes are made of; halvedBits: a bilevel level 0
    // standing in for the level halved once, which a bilevel image does not
    // keep. columns[i]: the level column of destination pixel i (a column of
    // the halved level for halvedBits), ascending.
    CBoxRow(const CPixelLevel& level, bool halvedBits, const std::vector<int>& columns);

    // The destination row of level rows lo and hi (rows of the halved
    // level for halvedBits) into out, one pixel per column given. nextLo and
    // nextHi: the rows the next destination row reads (−1: none), which a
    // colour row fetches into the cache meanwhile.
    void Draw(int lo, int hi, std::uint32_t* out, int nextLo = -1, int nextHi = -1);

private:
    void GreyBoxes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* greys);
    void BitBoxes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* greys);
    void HalvedBitBoxes(int lo, int hi, std::uint8_t* greys);
    void PlanGathers();
    void PlanColourGathers();
    void GatherColours(std::uint32_t* out) const;
    void ColourBoxes(const std::uint8_t* a, const std::uint8_t* b,
                     const std::uint8_t* const ahead[2], std::uint32_t* boxes);

    const CPixelLevel& m_level;
    bool m_halvedBits;
    int m_first = 0;         // the first column read
    int m_count = 0;         // boxes in a row: columns first .. first + count − 1
    int m_columns = 0;       // columns read: the boxes' pairs, the last pairing with itself
    bool m_oneEach = false;  // every destination pixel has a box of its own, in order
    std::vector<int> m_at;   // box of destination pixel i
    std::vector<std::uint8_t> m_mixed;   // grey: the two rows averaged; bilevel: their set bits per column
    std::vector<std::uint8_t> m_greys;   // the row's boxes as grey
    std::vector<std::uint8_t> m_picked;  // the destination pixels' greys
    std::vector<std::uint32_t> m_boxes;  // the row's boxes as colour pixels
    // Where the greys of each sixteen destination pixels lie, and the byte
    // shuffles that gather them; empty where the processor lacks them.
    struct Shuffle {
        alignas(16) std::uint8_t low[16];   // from the first sixteen bytes
        alignas(16) std::uint8_t high[16];  // from the next sixteen
    };
    std::vector<int> m_gatherBase;
    std::vector<Shuffle> m_gatherMasks;
    // For colour, where the processor has AVX2: the boxes of each eight
    // destination pixels, counted from the group's first (in m_gatherBase).
    struct ColourPicks {
        alignas(32) std::int32_t at[8];
    };
    std::vector<ColourPicks> m_colourPicks;
};
