// The main function of every test executable. Besides running the tests it
// checks after each one that the test left no process-wide state behind that
// a later test of the same process would meet: pending stored-pointer fix-ups
// (records pointing into objects that are gone) and drawing recorded in the
// shared interface context (borrowed pictures replayed by a later flush).
// The test that leaves either fails, and the state is dropped so that the
// next test starts clean.
#include <gtest/gtest.h>

#include "graphics/GuiGraphics.h"
#include "scenegraph/StoredPointers.h"

namespace {

class LeftoverStateCheck : public testing::EmptyTestEventListener {
public:
    // Runs after the fixture is gone, while failures still count for the test.
    void OnTestEnd(const testing::TestInfo& /*test*/) override
    {
        const std::size_t fixups = Tesmi::StoredPointerFixups().size();
        if (fixups != 0) {
            ADD_FAILURE() << "the test left " << fixups << " stored-pointer fix-up record(s) behind";
            Tesmi::ClearStoredPointers();
        }
        Tesmi::GuiGraphics* gui = Tesmi::GetGuiGraphics(nullptr);
        if (!gui->GetCommands().empty()) {
            ADD_FAILURE() << "the test left " << gui->GetCommands().size()
                          << " drawing command(s) recorded in the shared interface context";
            gui->ClearCommands();
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Appended after the result printer, so that its end-of-test report,
    // delivered in reverse order, comes first and the printer shows it.
    testing::UnitTest::GetInstance()->listeners().Append(new LeftoverStateCheck);
    return RUN_ALL_TESTS();
}
