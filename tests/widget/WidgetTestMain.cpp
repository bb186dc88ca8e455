// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "tests/widget/WidgetTest.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace WidgetTest {

std::vector<QString>& Errors()
{
    static std::vector<QString> errors;
    return errors;
}

Platform::TColor PixelAt(const Platform::TForm& form, int x, int y)
{
    return form.Surface().Row(y)[x] & 0xFFFFFFu;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace WidgetTest

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qt(argc, argv);
    auto app = std::make_unique<Platform::TApplication>(Platform::MakeBackend(argc, argv));
    app->SetErrorReport(
        [](const std::string& text) { WidgetTest::Errors().push_back(QString::fromStdString(text)); });
    const int result = RUN_ALL_TESTS();
    app.reset();
    return result;
}
