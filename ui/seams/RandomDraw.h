#pragma once

#include <random>

// The random numbers of the start-up home-page draw, replaceable so tests
// decide what is drawn.
class RandomDraw {
public:
    virtual ~RandomDraw() = default;
    // Starts a new sequence from the seed.
    virtual void randomize(double seed) = 0;
    // The next number, in [0, 1).
    virtual double next() = 0;
};

class SystemRandomDraw : public RandomDraw {
public:
    void randomize(double seed) override;
    double next() override;

private:
    std::mt19937 engine_{std::random_device{}()};
};
