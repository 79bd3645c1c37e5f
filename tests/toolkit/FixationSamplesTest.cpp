// The robust centre of the samples of an eye's rest.
#include "TFixationSamples.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TEST(FixationSamples, CentreOfTheRestIgnoresEarlierAndStraySamples)
{
    TFixationSamples samples;
    // Before the rest: the saccade's samples far away.
    for (int t = 0; t < 100; t += 16)
        samples.Take(QPointF(500 - t, 500), t);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 8);
    qint64 t = 100;
    for (int i = 0; i < 72; ++i, t += 16)
        samples.Take(QPointF(200 + noise(random), 300 + noise(random)), t);
    // A blink's dive and a stray sample within the radius but at its edge.
    samples.Take(QPointF(200, 900), t);
    samples.Take(QPointF(230, 300), t + 16);
    const std::optional<QPointF> c = samples.Centre(100, QPointF(201, 299), 38);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->x(), 200, 2);
    EXPECT_NEAR(c->y(), 300, 2);
    EXPECT_FALSE(samples.Centre(t + 100, QPointF(200, 300), 38)) << "no sample since then";
}

TEST(FixationSamples, KeepsOnlyTheLastSeconds)
{
    TFixationSamples samples;
    samples.Take(QPointF(10, 10), 0);
    samples.Take(QPointF(20, 20), TFixationSamples::KeepMs + 1);
    const std::optional<QPointF> c = samples.Centre(0, QPointF(15, 15), 100);
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, QPointF(20, 20));
}

} // namespace
