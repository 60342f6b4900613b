// The main function of every test executable. Besides running the tests it
// checks after each one that the test left no process-wide state behind that
// a later test of the same process would meet: pending stored-pointer fix-ups
// (records pointing into objects that are gone) and drawing recorded in the
// shared interface context (borrowed pictures replayed by a later flush).
// The test that leaves either fails, and the state is dropped so that the
// next test starts clean. The tests run in a working folder of their own
// under the temporary folder, removed at the end: whatever a test writes
// relative to it (a log without a data folder, a profile, a saved game)
// never lands in the source tree or the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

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

// A new folder under the temporary folder, made the working folder; the
// test data's folder is named by its full path first (a run from the
// project's root finds it under "tests/data").
class TemporaryWorkingFolder {
public:
    TemporaryWorkingFolder()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        if (!std::getenv("TESMI_TEST_DATA") && fs::is_directory("tests/data", error))
            setenv("TESMI_TEST_DATA", fs::absolute("tests/data").c_str(), 1);
        std::string pattern = (fs::temp_directory_path(error) / "tesmi-tests-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data()))
            return;
        mFolder = name.data();
        mOwner = getpid();
        mPrevious = fs::current_path(error);
        fs::current_path(mFolder, error);
    }
    ~TemporaryWorkingFolder()
    {
        // A forked child (a death test) leaves its parent's folder alone.
        if (mFolder.empty() || getpid() != mOwner)
            return;
        std::error_code error;
        std::filesystem::current_path(mPrevious, error);
        std::filesystem::remove_all(mFolder, error);
    }
    TemporaryWorkingFolder(const TemporaryWorkingFolder&) = delete;
    TemporaryWorkingFolder& operator=(const TemporaryWorkingFolder&) = delete;

private:
    std::filesystem::path mFolder;
    std::filesystem::path mPrevious;
    pid_t mOwner = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Appended after the result printer, so that its end-of-test report,
    // delivered in reverse order, comes first and the printer shows it.
    testing::UnitTest::GetInstance()->listeners().Append(new LeftoverStateCheck);
    // Static, so that a test process ending through std::exit (a re-run
    // child of a death test) removes its folder too.
    static const TemporaryWorkingFolder folder;
    return RUN_ALL_TESTS();
}
