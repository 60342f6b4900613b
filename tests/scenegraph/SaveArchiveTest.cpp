/*
 * Checks the save archive byte by byte: how items are laid out, how damaged or short input is
 * refused, and how objects reached through several pointers are tracked. Many cases run in memory
 * and pass true to leave out the header, so that the whole stream can be spelled out; others use
 * file streams or a string that already holds data. Refusals must show as the library's
 * archive_exception. The shapes at the top serve the last test, which compares the archive's own
 * class and object tables with the library's.
 */
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include "core/Color.h"
#include "core/TRect.h"
#include "core/TesmiTransform2D.h"
#include "core/TesmiVector2.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/SaveTestSupport.h"
#include "support/TestSupport.h"

// Classes written through pointers to their base, tracked, and one not
// registered.
namespace SaveTablesShapes {

struct Shape {
    virtual ~Shape() = default;
    int sides = 0;
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& sides;
    }
};

struct Square : Shape {
    float side = 1.0f;
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        // Writes the base part and also registers the relation between the two classes, which
        // loading a Square into a Shape pointer depends on.
        ar& boost::serialization::base_object<Shape>(*this);
        ar& side;
    }
};

// Not exported below, so saving it through a Shape pointer is refused as an unregistered class.
struct Circle : Shape {
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<Shape>(*this);
    }
};

// Saved by value and named by pointers elsewhere.
struct Board {
    Square corner;
    std::vector<boost::shared_ptr<Shape>> shapes;
    boost::shared_ptr<Square> same;
    Square* cornerAgain = nullptr;
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        // The order matters: corner goes first by value, so that cornerAgain finds it already
        // recorded. A pointer written before the value would end in pointer_conflict.
        ar& corner& shapes& same& cornerAgain;
    }
};

}  // namespace SaveTablesShapes

// Ties the class to a name in the archive. It has to come after the archive headers, for whose
// types it creates the code.
BOOST_CLASS_EXPORT(SaveTablesShapes::Square)

namespace {

std::string U32(std::uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

TEST(SaveArchive, ItemsHaveTheSystemsWidths)
{
    const std::string text = "abc";
    const std::wstring wide = L"h\u00e9";
    const std::vector<std::int32_t> none;
    const std::string bytes = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << text << wide << none; }, true);
    // Strings carry a 32-bit length, counted in characters: 2 for the wide one, whose characters
    // take two bytes each. The explicit 4 keeps the zero bytes of that literal. The two zeros at
    // the end both belong to the empty vector, its count and a second 32-bit item.
    const std::string expected = U32(3) + "abc" + U32(2) + std::string("h\0\xe9\0", 4) + U32(0) + U32(0);
    EXPECT_EQ(bytes, expected);

    std::string textBack;
    std::wstring wideBack;
    std::vector<std::int32_t> noneBack{1, 2};
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> textBack >> wideBack >> noneBack; }, true);
    EXPECT_EQ(textBack, text);
    EXPECT_EQ(wideBack, wide);
    EXPECT_TRUE(noneBack.empty());
}

TEST(SaveArchive, BoolsAreOneByteAndAnyNonzeroByteReadsAsTrue)
{
    const std::string bytes = SaveTest::Save([](Tesmi::SaveOArchive& ar) { ar << true << false; }, true);
    EXPECT_EQ(bytes, std::string("\x01\x00", 2));

    // A damaged file: bytes that are no valid bool.
    bool values[3] = {false, true, false};
    // Copying 2 or 0xff straight into a bool would be undefined behaviour, so the byte has to be
    // compared with zero. The array starts with the opposite of the expected values, so a read
    // that stores nothing is noticed.
    SaveTest::Load(std::string("\x02\x00\xff", 3),
                   [&](Tesmi::SaveIArchive& ar) { ar >> values[0] >> values[1] >> values[2]; }, true);
    EXPECT_TRUE(values[0]);
    EXPECT_FALSE(values[1]);
    EXPECT_TRUE(values[2]);
}

TEST(SaveArchive, LengthsAndCountsBeyondTheInputAreStreamErrors)
{
    // "One byte short" promises 4 bytes and has 3. The wide length 0x80000000 doubles to 2^32
    // bytes, which wraps to 0 in 32 bits, so the length must be checked without that overflow.
    struct Case {
        const char* label;
        std::string bytes;
        int what;  // 0 string, 1 wide string, 2 vector
    } cases[] = {
        {"string longer than the input", U32(0xFFFFFFF0u) + "abc", 0},
        {"string one byte short", U32(4) + "abc", 0},
        {"wide string longer than the input", U32(0x80000000u) + "ab", 1},
        {"vector count beyond the input", U32(0xFFFFFFFFu) + U32(0) + "xxxx", 2},
        {"length cut short", std::string("\x03\x00", 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string text;
        std::wstring wide;
        std::vector<std::int32_t> values;
        EXPECT_THROW(SaveTest::Load(c.bytes,
                                    [&](Tesmi::SaveIArchive& ar) {
                                        if (c.what == 0)
                                            ar >> text;
                                        else if (c.what == 1)
                                            ar >> wide;
                                        else
                                            ar >> values;
                                    },
                                    true),
                     boost::archive::archive_exception);
    }
}

TEST(SaveArchive, HeaderIsCheckedAndACutHeaderIsRejected)
{
    const std::string bytes = SaveTest::Save([](Tesmi::SaveOArchive& ar) { ar << 7; });
    EXPECT_EQ(bytes.substr(4, 22), "serialization::archive");
    // Covers lengths from 0 to one byte less than the whole, so cuts in the header and in the
    // value after it.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        int value = 0;
        EXPECT_THROW(SaveTest::Load(bytes.substr(0, cut), [&](Tesmi::SaveIArchive& ar) { ar >> value; }),
                     boost::archive::archive_exception)
            << "cut at " << cut;
    }
    std::string foreign = bytes;
    foreign[6] = 'X';
    // Nothing is read here, so the exception has to come from opening the archive.
    EXPECT_THROW(SaveTest::Load(foreign, [](Tesmi::SaveIArchive&) {}), boost::archive::archive_exception);
}

// Saves the value, checks that its items end the archive as raw bytes in
// order and that it reads back bit for bit.
template <class T>
void ExpectValueLayout(const T& value, const std::string& items)
{
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << value; }, true);
    // Without this check the subtraction below could wrap. Only the tail is compared, as the
    // library may put class information before the items.
    ASSERT_GE(bytes.size(), items.size());
    EXPECT_EQ(bytes.substr(bytes.size() - items.size()), items);
    T back;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> back; }, true);
    // Compares padding too, so T must have none.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0);
}

// The type of an argument sets its width and form: 1 goes in as an int, 1.f as a float. The fold
// over the comma runs left to right, which keeps the order.
template <class... V>
std::string Raw(V... values)
{
    std::string bytes;
    (bytes.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
    return bytes;
}

TEST(SaveArchive, ValueTypesKeepTheirItemOrderAndBits)
{
    ExpectValueLayout(Tesmi::TesmiVector2(1.5f, -0.1f), Raw(1.5f, -0.1f));
    ExpectValueLayout(Tesmi::Color(1, 2, 3, 200), Raw(1, 2, 3, 200));
    ExpectValueLayout(Tesmi::TRect<float>(1, 2, 3.25f, 4), Raw(1.f, 2.f, 3.25f, 4.f));
    Tesmi::TesmiTransform2D t = Tesmi::TesmiTransform2D::MakeRotation(0.7f);
    // One third has no exact binary form, so rounding on the way would show.
    t.m20 = 1.0f / 3.0f;
    ExpectValueLayout(t, Raw(t.m00, t.m01, t.m02, t.m10, t.m11, t.m12, t.m20, t.m21, t.m22, t.mScaleX,
                             t.mScaleY, t.mRotRad));
}

TEST(SaveArchive, FileStreamsAreReadWithTheSameChecks)
{
    TestSupport::TempDir dir;
    const std::string path = dir.File("Profile_00.locsave");
    const std::string text(100, 'x');
    {
        std::ofstream out(path, std::ios::binary);
        // Declared after the stream, so it is destroyed first; the stream then closes and flushes
        // before the file is read back.
        Tesmi::SaveOArchive ar(out);
        ar << text;
    }
    const std::string bytes = TestSupport::ReadFile(path);
    {
        std::ifstream in(path, std::ios::binary);
        Tesmi::SaveIArchive ar(in);
        std::string back;
        ar >> back;
        EXPECT_EQ(back, text);
    }
    // The length still says 100 while 99 characters remain. The header is whole, so the archive
    // opens and only the string fails.
    TestSupport::WriteFile(path, bytes.substr(0, bytes.size() - 1));
    std::ifstream in(path, std::ios::binary);
    Tesmi::SaveIArchive ar(in);
    std::string back;
    EXPECT_THROW(ar >> back, boost::archive::archive_exception);
    EXPECT_TRUE(back.empty()) << "the length is refused before anything is allocated or read";
}

// The archive keeps its own tables of classes and objects; it must write
// exactly what the library's own tables write, and refuse what they refuse.
TEST(SaveArchive, OwnTablesWriteTheLibrarysBytesAndRefuseTheSame)
{
    using namespace SaveTablesShapes;
    // Switches a setting shared by all archives. The destructor puts it back even when a save
    // throws, but to false, not to an earlier value, so these guards must not be nested.
    struct LibraryTables {
        explicit LibraryTables(bool use) { Tesmi::SaveOArchive::UseLibraryTables(use); }
        ~LibraryTables() { Tesmi::SaveOArchive::UseLibraryTables(false); }
    };
    // Also written in place into a string, after what it held and from too
    // little room, so that the string grows on the way.
    const auto bothWays = [](const auto& write) {
        std::string bytes[2];
        for (int library = 0; library < 2; ++library) {
            const LibraryTables tables(library == 1);
            bytes[library] = SaveTest::Save(write);
        }
        EXPECT_EQ(bytes[0], bytes[1]);
        std::string inPlace = "held";
        inPlace.shrink_to_fit();
        {
            // The inner block ends the archive and its buffer before the string is compared.
            Tesmi::SaveBytes out(inPlace);
            Tesmi::SaveOArchive ar(out);
            write(ar);
        }
        EXPECT_EQ(inPlace, "held" + bytes[0]);
        return bytes[0];
    };

    Board board;
    board.corner.sides = 4;
    board.corner.side = 2.5f;
    board.cornerAgain = &board.corner;  // a pointer to an object written by value
    const auto square = boost::make_shared<Square>();
    square->sides = 4;
    board.same = square;  // through its own class after its base
    // The first and third entries share one object and must come back as one; the null has to
    // survive as well.
    board.shapes = {square, boost::make_shared<Square>(), square, nullptr};
    const std::string bytes = bothWays([&](Tesmi::SaveOArchive& ar) { ar << board; });

    Board back;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> back; });
    EXPECT_EQ(back.corner.side, 2.5f);
    ASSERT_EQ(back.shapes.size(), 4u);
    EXPECT_EQ(back.shapes[0], back.shapes[2]);
    EXPECT_NE(back.shapes[0], back.shapes[1]);
    EXPECT_EQ(back.shapes[3], nullptr);
    EXPECT_EQ(back.same.get(), back.shapes[0].get());
    // Points into the loaded board, not at the original's corner.
    EXPECT_EQ(back.cornerAgain, &back.corner);

    struct Refused {
        const char* label;
        std::function<void(Tesmi::SaveOArchive&)> write;
        int code;
    };
    const boost::shared_ptr<Shape> circle = boost::make_shared<Circle>();
    const Refused refused[] = {
        {"a class not registered, through its base", [&](Tesmi::SaveOArchive& ar) { ar << circle; },
         boost::archive::archive_exception::unregistered_class},
        {"an object written by value after a pointer wrote it",
         [&](Tesmi::SaveOArchive& ar) {
             const Square* first = square.get();
             // A pointer written first lets the loader create the object; a value of the same
             // object afterwards would need it at another address, hence the refusal.
             ar << first << *square;
         },
         boost::archive::archive_exception::pointer_conflict},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.label);
        for (int library = 0; library < 2; ++library) {
            const LibraryTables tables(library == 1);
            try {
                SaveTest::Save(r.write);
                ADD_FAILURE() << "written";
            } catch (const boost::archive::archive_exception& e) {
                EXPECT_EQ(e.code, r.code);
            }
        }
    }
}

}  // namespace
