#pragma once
// Shared pieces of the profile tests: a fixture that makes a fresh temporary
// folder the per-user data folder, and a small trophy kind that counts the
// level beginnings it hears and can be stored in a profile file.
#include "core/FileUtils.h"
#include "profile/ProfileManager.h"
#include "profile/Trophy.h"
#include "support/TestSupport.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ProfileTest {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Tesmi::SetDataFolder(mDir.Path() + "/"); }
    void TearDown() override { Tesmi::SetDataFolder(""); }

    std::string Read(const std::string& name) const { return TestSupport::ReadFile(mDir.File(name)); }
    void Write(const std::string& name, const std::string& bytes) const {
        TestSupport::WriteFile(mDir.File(name), bytes);
    }
    // Whether a write left a temporary file in the folder.
    bool TemporaryLeft() const {
        for (const auto& entry : std::filesystem::directory_iterator(mDir.Path()))
            if (entry.path().extension() == ".tmp") return true;
        return false;
    }

    TestSupport::TempDir mDir;
};

class CountingTrophy : public Tesmi::Trophy {
public:
    CountingTrophy() { ++sAlive; }
    explicit CountingTrophy(int id) : mId(id) { ++sAlive; }
    ~CountingTrophy() override { --sAlive; }
    CountingTrophy(const CountingTrophy&) = delete;
    CountingTrophy& operator=(const CountingTrophy&) = delete;

    int GetId() const override { return mId; }
    void OnLevelBegin(Tesmi::sLevelInfo*) override { ++mBegun; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int /*version*/) {
        ar& boost::serialization::make_nvp("Trophy", boost::serialization::base_object<Tesmi::Trophy>(*this));
        ar& boost::serialization::make_nvp("iID", mId);
        ar& boost::serialization::make_nvp("iTotal", mBegun);
    }

    int mId = -1;
    int mBegun = 0;
    static inline int sAlive = 0;
};

}  // namespace ProfileTest

BOOST_CLASS_EXPORT_KEY2(ProfileTest::CountingTrophy, "CountingTrophy")
