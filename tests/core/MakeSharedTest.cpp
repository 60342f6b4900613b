#include "core/MakeShared.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include <boost/enable_shared_from_this.hpp>

namespace {

struct MadeShared : boost::enable_shared_from_this<MadeShared> {
    static int sLiving;
    MadeShared(std::string text, int number) : mText(std::move(text)), mNumber(number) { ++sLiving; }
    ~MadeShared() { --sLiving; }
    std::string mText;
    int mNumber;
};
int MadeShared::sLiving = 0;

struct RefusedShared {
    explicit RefusedShared(int) { throw std::runtime_error("refused"); }
};

}  // namespace

// The object is built from the arguments with one owner, knows itself, and
// goes with its last owner; a constructor that throws leaves nothing behind.
TEST(MakeShared, OneOwnerBuiltInPlaceAndDestroyedOnce) {
    {
        const boost::shared_ptr<MadeShared> made = Tesmi::MakeShared<MadeShared>(std::string(40, 'x'), 7);
        EXPECT_EQ(made.use_count(), 1);
        EXPECT_EQ(made->mText, std::string(40, 'x'));
        EXPECT_EQ(made->mNumber, 7);
        EXPECT_EQ(made->shared_from_this(), made);
        const boost::shared_ptr<MadeShared> copy = made;
        EXPECT_EQ(made.use_count(), 2);
        EXPECT_EQ(MadeShared::sLiving, 1);
    }
    EXPECT_EQ(MadeShared::sLiving, 0);
    EXPECT_THROW(Tesmi::MakeShared<RefusedShared>(1), std::runtime_error);
}
