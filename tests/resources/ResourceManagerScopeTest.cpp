#include "support/ResourceManagerScope.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using Tesmi::gResourceManager;
using Tesmi::ResourceManager;
using TestSupport::ResourceManagerScope;

namespace {

// A test that installs its manager and then fails an assertion returns before
// any hand-written reset; the scope must still put the outer manager back, or
// later tests would reach the destroyed one.
TEST(ResourceManagerScope, PutsThePreviousManagerBackWhenAnAssertionLeavesEarly) {
    ResourceManager* const before = gResourceManager;
    {
        ResourceManager outer;
        const ResourceManagerScope outerScope(&outer);
        EXPECT_EQ(gResourceManager, &outer);
        EXPECT_FATAL_FAILURE(
            {
                ResourceManager inner;
                const ResourceManagerScope innerScope(&inner);
                ASSERT_EQ(gResourceManager, &inner);
                ASSERT_TRUE(false) << "left early";
            },
            "left early");
        EXPECT_EQ(gResourceManager, &outer);
    }
    EXPECT_EQ(gResourceManager, before);
}

}  // namespace
