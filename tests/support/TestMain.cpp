/*
 * Runs all linked GoogleTest tests under one Application, offscreen by default.
 */
#include "app/Application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Set before Application exists, because Qt reads it at startup; empty counts as unset.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    Application application(argc, argv);
    SetApplicationTitle(QStringLiteral("Nagix"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
