#include <QCoreApplication>
#include <gtest/gtest.h>

// The engine's tests run its requests on a real event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
