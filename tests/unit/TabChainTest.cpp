// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The tab chain of a backend without its own: made in order, reordered by
// pairs as the desktop's toolkit does (whatever boxes the controls lie in),
// gone round forward and backward past controls that take no focus.
#include "Platform/TabChain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct TControl {
    std::string Name;
    std::string Box; // the parent it lies in: the chain does not care
    bool Takes = true;
};

std::string Names(const std::vector<TControl*>& chain)
{
    std::string out;
    for (const TControl* c : chain)
        out += (out.empty() ? "" : " ") + c->Name;
    return out;
}

TEST(TabChain, PairsMoveTheSecondAfterTheFirstWhateverTheirBoxes)
{
    struct Row {
        std::vector<std::pair<int, int>> pairs; // indices into a b c d e
        const char* order;
    } rows[] = {
        {{}, "a b c d e"},
        {{{0, 1}, {1, 2}, {2, 3}, {3, 4}}, "a b c d e"},
        // e (in the window) after a (in a group box), then d after e.
        {{{0, 4}, {4, 3}}, "a e d b c"},
        {{{4, 0}}, "b c d e a"},
        {{{2, 2}}, "a b c d e"}, // a control after itself: nothing moves
        // The last pair wins for b.
        {{{0, 1}, {3, 1}}, "a c d b e"},
    };
    for (const Row& row : rows) {
        std::vector<TControl> controls = {{"a", "g1"}, {"b", "g1"}, {"c", "g2"}, {"d", ""}, {"e", ""}};
        Platform::TTabChain<TControl> chain;
        for (TControl& c : controls)
            chain.Add(&c);
        for (auto [a, b] : row.pairs)
            chain.SetOrder(&controls[static_cast<size_t>(a)], &controls[static_cast<size_t>(b)]);
        EXPECT_EQ(Names(chain.Order()), row.order);
    }
}

TEST(TabChain, GoesRoundPastControlsThatTakeNoFocus)
{
    std::vector<TControl> controls = {{"a", ""}, {"label", "", false}, {"b", "g"}, {"c", ""}};
    TControl stranger{"x", ""};
    Platform::TTabChain<TControl> chain;
    for (TControl& c : controls)
        chain.Add(&c);
    chain.SetOrder(&stranger, &controls[0]); // not in the chain: nothing moves
    chain.SetOrder(&controls[3], &controls[2]);
    const auto takes = [](const TControl& c) { return c.Takes; };
    const auto next = [&](const TControl* from, bool backward) {
        const TControl* c = chain.Next(from, backward, takes);
        return c ? c->Name : std::string("none");
    };
    // a label c b: from nothing to the first and to the last; round at both ends.
    EXPECT_EQ(next(nullptr, false), "a");
    EXPECT_EQ(next(nullptr, true), "b");
    EXPECT_EQ(next(&controls[0], false), "c");
    EXPECT_EQ(next(&controls[3], false), "b");
    EXPECT_EQ(next(&controls[2], false), "a");
    EXPECT_EQ(next(&controls[0], true), "b");
    EXPECT_EQ(next(&controls[1], false), "c"); // from a control that takes no focus
    EXPECT_EQ(next(&stranger, false), "a");
    chain.Remove(&controls[0]);
    EXPECT_EQ(next(&controls[2], false), "c");
    for (TControl& c : controls)
        c.Takes = false;
    EXPECT_EQ(next(nullptr, false), "none");
    EXPECT_EQ(next(&controls[3], true), "none");
}

} // namespace
