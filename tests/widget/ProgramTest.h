// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// A fixture for widget tests of the whole program: the three windows created
// once, as the program start makes them, and the experiment windows hidden
// again after each test.
#pragma once

#include "Lente/Lens.h"
#include "Platform/Application.h"
#include "Polar/Elips.h"
#include "Test/Ppl.h"
#include "Test/Start.h"
#include "tests/widget/WidgetTest.h"

#include <gtest/gtest.h>

namespace WidgetTest {

struct ProgramTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        if (!Ppl)
            CreateForms(Platform::TApplication::Instance());
    }
    void TearDown() override
    {
        Lens->Hide();
        Elips->Hide();
    }
};

} // namespace WidgetTest
