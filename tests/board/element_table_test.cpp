/*
 * Checks the static element table against the layout the board relies on: counts per kind,
 * complete index ranges per group, stacking order, start positions and text encoding. A slot is an
 * element's position in the table, and a higher slot lies in front. Selectors pick elements by
 * group and index, slotsOf turns them into slots, and validUtf8 is itself tested before it judges
 * the table's texts.
 */
#include "board/element_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace forest {
namespace {

// Any index of the group when index is -1.
struct Sel {
    Group group;
    int index = -1;
    bool matches(const ElementSpec& e) const {
        return e.group == group && (index < 0 || e.index == index);
    }
};

// Slots (stacking positions) of the elements a selector picks.
std::vector<int> slotsOf(Sel s) {
    std::vector<int> out;
    // The scan runs upwards, so the slots come out ascending; a selector that matches nothing
    // gives an empty list.
    for (int i = 0; i < ElementCount; ++i) {
        if (s.matches(ElementTable[i])) out.push_back(i);
    }
    return out;
}

// Strict UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates.
bool validUtf8(std::string_view s) {
    // Indexed by sequence length: the smallest code point that needs that many bytes. C0 AF
    // decodes to 0x2F in two bytes, below 0x80, and is refused as overlong.
    static constexpr char32_t MinOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length. A continuation byte in this place, such as
        // 0x93, fits no pattern and gets 0.
        const std::size_t len = c < 0x80             ? 1
                                : (c & 0xE0) == 0xC0 ? 2
                                : (c & 0xF0) == 0xE0 ? 3
                                : (c & 0xF8) == 0xF0 ? 4
                                                     : 0;
        // Refusing length 0 also keeps the loop from standing still, and the size check keeps the
        // reads below inside the text: E7 A2 asks for three bytes where two are left.
        if (len == 0 || i + len > s.size()) return false;
        // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (len > 1 && cp < MinOfLength[len]) return false;
        // ED A0 80 has the right shape and length but decodes to 0xD800, the first surrogate, so
        // only this range check catches it.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

TEST(ElementTable, Utf8CheckerRejectsBrokenText) {
    EXPECT_TRUE(validUtf8("確　変　中"));
    EXPECT_FALSE(validUtf8("\xE7\xA2"));      // cut short
    EXPECT_FALSE(validUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(validUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(validUtf8("\x93\xFA"));      // Shift-JIS bytes
}

TEST(ElementTable, KindsAreCounted) {
    std::map<Kind, int> count;
    // A kind absent from the table reads as 0 below, so it fails its count. The five counts add up
    // to 98, the same total as the group sizes in the next test.
    for (const ElementSpec& e : ElementTable) ++count[e.kind];
    EXPECT_EQ(count[Kind::Label], 67);
    EXPECT_EQ(count[Kind::Picture], 20);
    EXPECT_EQ(count[Kind::Lamp], 1);
    EXPECT_EQ(count[Kind::Register], 7);
    EXPECT_EQ(count[Kind::Button], 3);
}

TEST(ElementTable, EachGroupHoldsIndexesZeroToSizeOnce) {
    struct Row {
        Group group;
        std::string_view name;
        int size;
    };
    const Row rows[] = {
        {Group::Waku, "Waku", 3},
        {Group::Youso, "Youso", 14},
        {Group::Date1, "Date1", 24},
        {Group::Han, "Han", 5},
        {Group::Siyou, "Siyou", 6},
        {Group::Tai, "Tai", 7},
        {Group::Mainasu, "Mainasu", 5},
        {Group::Kaku, "Kaku", 1},
        {Group::P1, "P1", 1},
        {Group::P2, "P2", 1},
        {Group::Label1, "Label1", 1},
        {Group::Act, "Act", 4},
        {Group::Gun, "Gun", 6},
        {Group::Image1, "Image1", 10},
        {Group::Ind, "Ind", 6},
        {Group::Text2, "Text2", 1},
        {Group::Command1, "Command1", 1},
        {Group::Start, "Start", 1},
        {Group::End, "End", 1},
    };
    // Ties the rows to the number of groups, so a changed group count does not compile until this
    // list follows.
    static_assert(std::size(rows) == GroupCount);

    std::set<std::pair<Group, int>> seen;
    for (const ElementSpec& e : ElementTable) {
        EXPECT_TRUE(seen.insert({e.group, e.index}).second)
            << groupName(e.group) << "(" << e.index << ") twice";
    }
    int total = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name));
        EXPECT_EQ(groupName(r.group), r.name);
        EXPECT_EQ(groupSize(r.group), r.size);
        for (int i = 0; i < r.size; ++i) EXPECT_TRUE(seen.count({r.group, i})) << i;
        total += r.size;
    }
    // Together with the checks above this rules out strays: no pair occurs twice, every expected
    // pair is present and the totals agree, so no element can have an index outside its group's
    // range.
    EXPECT_EQ(total, ElementCount);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(ElementCount));
}

TEST(ElementTable, StackingPutsTheOverlapsThatMatterInFront) {
    struct Case {
        Sel front;
        Sel behind;
    };
    const Case cases[] = {
        {{Group::P2}, {Group::P1}},           {{Group::Gun}, {Group::Waku}},
        {{Group::Gun, 2}, {Group::Kaku}},     {{Group::Gun, 4}, {Group::Kaku}},
        {{Group::Act}, {Group::Gun}},         {{Group::Act}, {Group::Mainasu}},
        {{Group::Mainasu}, {Group::Waku}},    {{Group::Mainasu, 4}, {Group::Kaku}},
        {{Group::Siyou, 3}, {Group::Gun, 1}}, {{Group::Siyou, 3}, {Group::Gun, 5}},
        {{Group::Label1}, {Group::Gun}},      {{Group::Gun, 5}, {Group::Gun, 4}},
        {{Group::Act, 3}, {Group::Act, 2}},   {{Group::Act, 1}, {Group::Act, 0}},
    };
    for (const Case& c : cases) {
        const auto front = slotsOf(c.front);
        const auto behind = slotsOf(c.behind);
        // An empty list would make min_element return the end iterator, which must not be
        // dereferenced, so the test stops here.
        ASSERT_FALSE(front.empty());
        ASSERT_FALSE(behind.empty());
        // The lowest front slot must beat the highest one behind, which puts every picked front
        // element over every picked one behind, not just some pair.
        EXPECT_GT(*std::min_element(front.begin(), front.end()),
                  *std::max_element(behind.begin(), behind.end()))
            << groupName(c.front.group) << "(" << c.front.index << ") over "
            << groupName(c.behind.group) << "(" << c.behind.index << ")";
    }
}

TEST(ElementTable, RegistersFollowTheDrawnElementsAndButtonsComeLast) {
    // Ranks that never fall from one slot to the next prove the whole order: drawn elements 0,
    // registers 1, buttons 2.
    auto rank = [](Kind k) { return k == Kind::Button ? 2 : k == Kind::Register ? 1 : 0; };
    for (int i = 1; i < ElementCount; ++i) {
        EXPECT_LE(rank(ElementTable[i - 1].kind), rank(ElementTable[i].kind)) << "slot " << i;
    }
    EXPECT_EQ(ElementTable[ElementCount - 1].kind, Kind::Button);
}

TEST(ElementTable, ExactlyWhatThePlayerSeesIsShownAtStart) {
    const std::set<Group> hidden{Group::Youso,  Group::Mainasu, Group::Kaku, Group::Act,
                                 Group::Image1, Group::Ind,     Group::Text2};
    // These groups count as visible but start beyond the right edge of the client area, so they
    // get a position check of their own.
    const std::set<Group> parkedRight{Group::Gun, Group::Label1};
    for (const ElementSpec& e : ElementTable) {
        SCOPED_TRACE(std::string(groupName(e.group)) + "(" + std::to_string(e.index) + ")");
        EXPECT_EQ(e.visible, !hidden.count(e.group));
        // Hidden elements may lie anywhere; their bounds are not checked.
        if (!e.visible) continue;
        if (parkedRight.count(e.group)) {
            EXPECT_GT(e.left, ClientWidthTwips);
        } else {
            EXPECT_GE(e.left, 0);
            EXPECT_GE(e.top, 0);
            EXPECT_LE(e.left + e.width, ClientWidthTwips);
            EXPECT_LE(e.top + e.height, ClientHeightTwips);
        }
    }
}

TEST(ElementTable, TextsAreValidUtf8) {
    for (const ElementSpec& e : ElementTable) {
        EXPECT_TRUE(validUtf8(e.caption)) << groupName(e.group) << "(" << e.index << ")";
        EXPECT_TRUE(validUtf8(e.font.face)) << groupName(e.group) << "(" << e.index << ")";
    }
}

}  // namespace
}  // namespace forest
