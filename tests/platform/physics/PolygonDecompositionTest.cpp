/*
 * Checks how an outline is split into convex pieces that Box2D accepts, and how earlier splits are
 * kept for reuse. The helpers build outlines and measure pieces independently of the code under
 * test, so a split is judged by its geometry and not against a stored list of pieces. The refusal
 * tests match part of the error text. The tests of kept splits use a fresh Decompose as their
 * reference, for pieces and for error text alike.
 */
#include "physics/PolygonDecomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "physics/OutlineSplits.h"

namespace ov {
namespace {

// Shoelace sum, signed: the unit square gives 1 counter-clockwise and -1 clockwise. The products
// are taken in double so that float rounding does not eat into the 1e-4 tolerance used on the
// total.
double Area(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a / 2;
}

// Takes the cross product of each pair of successive edges, with the indices wrapping past the
// end. A right turn makes it negative; the small tolerance lets straight corners and rounding
// through.
bool ConvexCcw(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-6) return false;
    }
    return true;
}

// Counter-clockwise from (r, 0). The first point is not repeated at the end, since the closing
// edge is implied.
std::vector<Vec2> Circle(int n, float r) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Even corners are tips at radius 2 and odd ones notches at 0.7, so Star(7) has 14 corners, 7 of
// them reflex.
std::vector<Vec2> Star(int spikes) {
    std::vector<Vec2> p;
    for (int i = 0; i < spikes * 2; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(spikes);
        const float r = i % 2 == 0 ? 2.0f : 0.7f;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

struct SplitCase {
    const char* name;
    std::vector<Vec2> outline;
    // An upper bound, not the exact count: a split into fewer pieces passes too.
    size_t maxPieces;
};

class PolygonSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PolygonSplitTest, GivesConvexPiecesOfAtMostEightCornersCoveringTheOutline) {
    const SplitCase& c = GetParam();
    std::vector<std::vector<Vec2>> pieces;
    std::string error;
    ASSERT_TRUE(PolygonDecomposition::Decompose(c.outline, pieces, error)) << error;
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), c.maxPieces);
    double total = 0;
    for (const auto& piece : pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), static_cast<size_t>(PolygonDecomposition::kMaxVertices));
        EXPECT_TRUE(ConvexCcw(piece));
        EXPECT_GT(Area(piece), 0);
        EXPECT_TRUE(PolygonDecomposition::IsAcceptedByBox2D(piece));
        total += Area(piece);
    }
    // A gap would lower the sum and an overlap raise it. The outline's area needs fabs because a
    // clockwise outline is negative while its pieces come out counter-clockwise.
    EXPECT_NEAR(total, std::fabs(Area(c.outline)), 1e-4);
}

// The 20-gon is convex but over the corner limit. Each cut between two corners adds 2 corners to
// the total, so k pieces of at most 8 need 20 + 2(k - 1) <= 8k, which is at least 3; the bound
// allows 4.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PolygonSplitTest,
    ::testing::Values(
        SplitCase{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        SplitCase{"clockwise_square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        SplitCase{"L_shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        SplitCase{"U_shape", {{-2, -1}, {2, -1}, {2, 1}, {1.5f, 1}, {1.5f, -0.5f}, {-1.5f, -0.5f}, {-1.5f, 1}, {-2, 1}}, 3},
        SplitCase{"convex_20_gon", Circle(20, 1), 4},
        SplitCase{"star_of_7", Star(7), 10},
        SplitCase{"straight_corners_dropped", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonDecompositionTest, RefusalsSayWhatIsWrong) {
    struct Case {
        std::vector<Vec2> outline;
        const char* says;
    };
    // The third outline crosses itself and its signed area also cancels to 0, so the crossing has
    // to be what is reported, not the zero area.
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, "fewer than 3 distinct"},
        {{{0, 0}, {1, 0}, {2, 0}}, "zero area"},
        {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "self-intersecting"},
        {{{0, 0}, {1, 0}, {1.002f, 0}, {1, 1}}, "under the 0.005 m minimum"},
        {{{0, 0}, {1, NAN}, {1, 1}}, "not a finite number"},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<Vec2>> pieces;
        std::string error;
        EXPECT_FALSE(PolygonDecomposition::Decompose(c.outline, pieces, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << c.says << " / " << error;
        // A refusal must not leave a partial split behind for the caller to use.
        EXPECT_TRUE(pieces.empty());
    }
}

TEST(PolygonDecompositionTest, ChainsNeedTwoPointsAndNoTinySegment) {
    std::string error;
    EXPECT_TRUE(PolygonDecomposition::CheckChain({{0, 0}, {1, 0}, {2, 1}}, error));
    EXPECT_FALSE(PolygonDecomposition::CheckChain({{0, 0}}, error));
    EXPECT_FALSE(PolygonDecomposition::CheckChain({{0, 0}, {0.001f, 0}}, error));
    // Reads the message of the last call, which names the short segment by its index from 0.
    EXPECT_NE(error.find("edge 0"), std::string::npos);
}

// The piece is judged as it stands, without splitting: 9 corners are refused here, though
// Decompose takes a 20-gon.
TEST(PolygonDecompositionTest, Box2DAcceptanceMatchesItsWeldingAndAreaRules) {
    EXPECT_TRUE(PolygonDecomposition::IsAcceptedByBox2D({{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_FALSE(PolygonDecomposition::IsAcceptedByBox2D({{0, 0}, {0.001f, 0}, {0, 0.001f}}));  // welds to one
    EXPECT_FALSE(PolygonDecomposition::IsAcceptedByBox2D({{0, 0}, {1, 0}, {2, 0}}));             // no hull
    EXPECT_FALSE(PolygonDecomposition::IsAcceptedByBox2D(Circle(9, 1)));                         // too many corners
}

}  // namespace
}  // namespace ov

namespace ov {
namespace {

TEST(OutlineSplitsTest, AnOutlineSplitBeforeIsAnsweredFromWhatWasKeptWithTheSamePieces) {
    OutlineSplits splits;
    const std::vector<std::vector<Vec2>> outlines = {
        {{0, 0}, {2, 0}, {2, 1}, {0, 1}},                  // a wall: one piece
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},  // an L: split
        Star(6),                                           // many pieces
    };
    // The first pass fills the store and the second asks for the same outlines again, so Reused
    // goes from 0 to 3 while Kept stays at 3.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::vector<Vec2>& outline : outlines) {
            std::vector<std::vector<Vec2>> expected;
            std::string error, keptError;
            ASSERT_TRUE(PolygonDecomposition::Decompose(outline, expected, error)) << error;
            const OutlineSplits::Pieces* kept = splits.Split(outline, keptError);
            ASSERT_NE(kept, nullptr) << keptError;
            ASSERT_EQ(kept->size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(std::memcmp(kept->at(i).data(), expected[i].data(), expected[i].size() * sizeof(Vec2)), 0)
                    << "piece " << i << ": the very bits of a fresh split";
        }
        EXPECT_EQ(splits.Reused(), pass == 0 ? 0u : outlines.size());
    }
    EXPECT_EQ(splits.Kept(), outlines.size());

    // The same wall a hair away is another outline.
    std::string error;
    // nextafter gives the smallest float above 1, so this fails if outlines are matched with any
    // tolerance.
    ASSERT_NE(splits.Split({{0, 0}, {2, 0}, {2, 1}, {0, std::nextafter(1.0f, 2.0f)}}, error), nullptr);
    EXPECT_EQ(splits.Kept(), outlines.size() + 1);
}

TEST(OutlineSplitsTest, RefusalsAreNotKeptAndSayWhyEachTime) {
    OutlineSplits splits;
    const std::vector<Vec2> bowtie = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    std::vector<std::vector<Vec2>> unused;
    std::string expected;
    ASSERT_FALSE(PolygonDecomposition::Decompose(bowtie, unused, expected));
    // The error string is new in each round, so the second refusal has to write its reason again.
    for (int i = 0; i < 2; ++i) {
        std::string error;
        EXPECT_EQ(splits.Split(bowtie, error), nullptr);
        EXPECT_EQ(error, expected);
    }
    EXPECT_EQ(splits.Kept(), 0u);
    EXPECT_EQ(splits.Reused(), 0u);
}

TEST(OutlineSplitsTest, PastItsLimitWhatWasKeptGoesAndKeepingStartsAgain) {
    OutlineSplits splits;
    std::string error;
    // The <= makes one call more than the limit, each with a square shifted by 1 so that none is a
    // repeat. The last one finds the store full, empties it and is then kept alone, hence the
    // count of 1.
    for (size_t i = 0; i <= OutlineSplits::kMaxKept; ++i) {
        const float x = static_cast<float>(i);
        ASSERT_NE(splits.Split({{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}}, error), nullptr) << error;
    }
    EXPECT_EQ(splits.Kept(), 1u);
}

}  // namespace
}  // namespace ov
