#include "platform/core/InlineCall.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace rf::test {
namespace {

// Counts the closures alive and the calls made, whatever they were copied or moved to.
struct Tally {
    int alive = 0;
    int calls = 0;
};

template <std::size_t Padding>
struct Counted {
    Tally* tally;
    std::array<char, Padding> padding{};
    explicit Counted(Tally* t) : tally(t) { ++tally->alive; }
    Counted(const Counted& other) : tally(other.tally), padding(other.padding) { ++tally->alive; }
    Counted(Counted&& other) noexcept : tally(other.tally), padding(other.padding) {
        ++tally->alive;
    }
    ~Counted() { --tally->alive; }
    void operator()() const { ++tally->calls; }
};

// A closure that fits inside the call and one that does not behave alike: copies
// call the same thing, a moved-from call is empty, and every capture ends once.
template <typename T>
class InlineCallTest : public ::testing::Test {};
using Sizes = ::testing::Types<Counted<8>, Counted<InlineCall::kInline>>;
class SizeNames {
public:
    template <typename T>
    static std::string GetName(int) {
        return sizeof(T) <= InlineCall::kInline ? "Inline" : "OnTheHeap";
    }
};
TYPED_TEST_SUITE(InlineCallTest, Sizes, SizeNames);

TYPED_TEST(InlineCallTest, CopiesMovesAndEndsItsCaptureExactlyOnce) {
    Tally tally;
    {
        InlineCall call{TypeParam(&tally)};
        ASSERT_TRUE(call);
        EXPECT_EQ(tally.alive, 1);
        InlineCall copy = call;
        EXPECT_EQ(tally.alive, 2);
        InlineCall moved = std::move(call);
        EXPECT_FALSE(call);
        EXPECT_EQ(tally.alive, 2);
        copy();
        moved();
        EXPECT_EQ(tally.calls, 2);
        copy = moved;  // the old capture of `copy` ends
        EXPECT_EQ(tally.alive, 2);
        moved = nullptr;
        EXPECT_FALSE(moved);
        EXPECT_EQ(tally.alive, 1);
        copy();
        EXPECT_EQ(tally.calls, 3);
    }
    EXPECT_EQ(tally.alive, 0);
}

}  // namespace
}  // namespace rf::test
