// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The application object's own checks stop the program in the builds we ship.
#include "Platform/Application.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

void CreateTwoApplications()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test_app_guard";
    char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    Platform::TApplication first(Platform::MakeBackend(argc, argv));
    Platform::TApplication second(Platform::MakeBackend(argc, argv));
}

TEST(AppGuardDeathTest, InstanceWithoutAnApplicationStops)
{
    EXPECT_DEATH(Platform::TApplication::Instance(), "there is no application object");
}

TEST(AppGuardDeathTest, SecondApplicationStops)
{
    EXPECT_DEATH(CreateTwoApplications(), "a second application object was created");
}

} // namespace
