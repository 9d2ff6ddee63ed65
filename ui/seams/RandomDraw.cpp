#include "ui/seams/RandomDraw.h"

void SystemRandomDraw::randomize(double seed)
{
    // The seed is seconds since midnight; its fraction counts too, so two
    // starts in the same second still differ now and then.
    engine_.seed(static_cast<std::mt19937::result_type>(seed * 1000.0));
}

double SystemRandomDraw::next()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}
