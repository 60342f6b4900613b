// Stored forms of the math types in binary archives.
#include <gtest/gtest.h>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>

#include <cstring>
#include <sstream>
#include <vector>

#include "core/Color.h"
#include "core/TPoint.h"
#include "core/TRect.h"
#include "core/TesmiTransform2D.h"
#include "core/cMatrix4x4.h"

using namespace Tesmi;

namespace {

// Leaves out the archive signature and library version. Saving and loading must use the same flag,
// or the reader would look for a header that isn't there.
constexpr auto kNoHeader = boost::archive::no_header;

template <class T>
std::string SaveRaw(const T& value) {
    std::ostringstream out;
    {
        // The inner block destroys the archive before the stream is read, so that everything it
        // wrote has reached the stream.
        boost::archive::binary_oarchive ar(out, kNoHeader);
        ar << value;
    }
    return out.str();
}

template <class T>
T LoadRaw(const std::string& bytes) {
    std::istringstream in(bytes);
    boost::archive::binary_iarchive ar(in, kNoHeader);
    T value;
    ar >> value;
    return value;
}

// The bytes after the library's per-class preamble (written the first time a
// class is met) must be exactly the given values in order.
template <class T, class V>
void ExpectTail(const std::string& bytes, const std::vector<V>& values) {
    const std::size_t size = values.size() * sizeof(V);
    // Also protects the pointer arithmetic below, which would start before the buffer if fewer
    // bytes had been written than expected.
    ASSERT_GE(bytes.size(), size);
    EXPECT_EQ(0, std::memcmp(bytes.data() + bytes.size() - size, values.data(), size));
}

}  // namespace

TEST(MathSerialization, BinaryRoundTripsInFieldOrder) {
    const Color color(1, 2, 3, 4);
    const std::string colorBytes = SaveRaw(color);
    // The element type must match the stored field type, since raw bytes are compared: four ints
    // here, floats in the checks below.
    ExpectTail<Color>(colorBytes, std::vector<int>{1, 2, 3, 4});
    EXPECT_EQ(LoadRaw<Color>(colorBytes), color);

    const TRect<float> rect(1.5f, 2.5f, 3.5f, 4.5f);
    const std::string rectBytes = SaveRaw(rect);
    ExpectTail<TRect<float>>(rectBytes, std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f});
    const TRect<float> rectBack = LoadRaw<TRect<float>>(rectBytes);
    EXPECT_EQ(rectBack.mX, 1.5f);
    EXPECT_EQ(rectBack.mHeight, 4.5f);

    // Rotation, scale and translation are combined so that the matrix cells and the separately
    // stored scale and angle differ from their defaults. A field that was skipped or swapped would
    // then show up.
    TesmiTransform2D t = TesmiTransform2D::MakeRotation(0.5f);
    t.Scale(2, 3);
    t.Translate(7, 8);
    const std::string tBytes = SaveRaw(t);
    ExpectTail<TesmiTransform2D>(tBytes, std::vector<float>{t.m00, t.m01, t.m02, t.m10, t.m11, t.m12,
                                                             t.m20, t.m21, t.m22, t.mScaleX,
                                                             t.mScaleY, t.mRotRad});
    const TesmiTransform2D tBack = LoadRaw<TesmiTransform2D>(tBytes);
    // Compares the whole object bit for bit, so the floats must come back exactly, not just
    // nearly.
    EXPECT_EQ(0, std::memcmp(&tBack, &t, sizeof t));

    const cMatrix4x4 m = cMatrix4x4::MakeYawPitchRoll(0.1f, 0.2f, 0.3f) * cMatrix4x4::MakeTranslation(4, 5, 6);
    const std::string mBytes = SaveRaw(m);
    // Reads the cells as one run of 16 floats, row after row, which is the stored order.
    ExpectTail<cMatrix4x4>(mBytes, std::vector<float>(&m.m[0][0], &m.m[0][0] + 16));
    const cMatrix4x4 mBack = LoadRaw<cMatrix4x4>(mBytes);
    EXPECT_EQ(0, std::memcmp(&mBack, &m, sizeof m));
}

TEST(MathSerialization, NamedItemsInXml) {
    std::wostringstream out;
    {
        boost::archive::xml_woarchive ar(out, kNoHeader);
        const TesmiTransform2D t(true);
        const TPoint<int> p(3, 4);
        // XML archives need a name for each item, hence the name-value pairs. The members must
        // supply their own names in the same way, and those names are what the search below looks
        // for.
        ar << boost::serialization::make_nvp("t", t) << boost::serialization::make_nvp("p", p);
    }
    const std::wstring xml = out.str();
    for (const wchar_t* name : {L"<m00>", L"<m22>", L"<mScaleX>", L"<mRotRad>", L"<mX>3</mX>", L"<mY>4</mY>"}) {
        EXPECT_NE(xml.find(name), std::wstring::npos) << name;
    }
}
