/*
 * Holds an x and a y, zero by default for number types, compares them exactly and stores them
 * through Boost serialization.
 */
#pragma once
// A point of two coordinates (used with int).
#include <boost/serialization/nvp.hpp>

namespace Tesmi {

template <class T>
struct TPoint {
    T mX = T();
    T mY = T();

    TPoint() = default;
    TPoint(T x, T y) : mX(x), mY(y) {}

    bool operator==(const TPoint& o) const { return mX == o.mX && mY == o.mY; }
    bool operator!=(const TPoint& o) const { return !(*this == o); }

    template <class Archive>
    void serialize(Archive& ar, unsigned /*version*/) {
        // One function both saves and loads, so mX precedes mY in either direction.
        ar & boost::serialization::make_nvp("mX", mX);
        ar & boost::serialization::make_nvp("mY", mY);
    }
};

}  // namespace Tesmi
