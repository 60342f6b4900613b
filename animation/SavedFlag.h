#pragma once
// A bool item of a saved record. Read as its byte, so that a damaged file
// cannot put a value other than 0 or 1 into a bool.
#include <cstdint>

#include <boost/serialization/nvp.hpp>

namespace Tesmi {

template <class Archive>
void SerializeFlag(Archive& ar, const char* name, bool& flag)
{
    if constexpr (Archive::is_loading::value) {
        std::uint8_t byte = 0;
        ar& boost::serialization::make_nvp(name, byte);
        flag = byte != 0;
    } else {
        ar& boost::serialization::make_nvp(name, flag);
    }
}

}  // namespace Tesmi
