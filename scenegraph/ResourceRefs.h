#pragma once
// Images and fonts in a saved game are stored by reference: a presence byte
// and the path of the resource they came from. Loading asks the resource
// manager for them again.
#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

namespace Tesmi {

class Font;
class Image;

// The path of the image's resource record; false for a null image or one
// made without a record.
bool GetImageRefPath(const Image* image, std::string& path);
// The image the registry's resource manager gives for a resource id or a
// file path (loaded on demand); null when it cannot be had.
Image* FindResourceImage(const std::string& idOrPath);
// The loaded font whose resource has that path; null otherwise.
Font* FindFontByRefPath(const std::string& path);
// The path a font reference stores; false for a null font.
bool GetFontRefPath(const Font* font, std::string& path);

namespace detail {

template <class Archive, class T>
void SaveRef(Archive& ar, const T* object, bool (*getPath)(const T*, std::string&))
{
    std::string path;
    const std::uint8_t present = getPath(object, path) ? 1 : 0;
    ar << boost::serialization::make_nvp("present", present);
    if (present)
        ar << boost::serialization::make_nvp("path", path);
}

template <class Archive, class T>
void LoadRef(Archive& ar, T*& object, T* (*find)(const std::string&))
{
    std::uint8_t present = 0;
    ar >> boost::serialization::make_nvp("present", present);
    object = nullptr;
    if (!present)
        return;
    std::string path;
    ar >> boost::serialization::make_nvp("path", path);
    object = find(path);
}

}  // namespace detail

template <class Archive>
void SaveImageRef(Archive& ar, const Image* image)
{
    detail::SaveRef(ar, image, &GetImageRefPath);
}

template <class Archive>
void LoadImageRef(Archive& ar, Image*& image)
{
    detail::LoadRef(ar, image, &FindResourceImage);
}

template <class Archive>
void SaveFontRef(Archive& ar, const Font* font)
{
    detail::SaveRef(ar, font, &GetFontRefPath);
}

template <class Archive>
void LoadFontRef(Archive& ar, Font*& font)
{
    detail::LoadRef(ar, font, &FindFontByRefPath);
}

// One call for both directions, for serialize functions.
template <class Archive>
void SerializeImageRef(Archive& ar, Image*& image)
{
    if constexpr (Archive::is_loading::value)
        LoadImageRef(ar, image);
    else
        SaveImageRef(ar, image);
}

template <class Archive>
void SerializeFontRef(Archive& ar, Font*& font)
{
    if constexpr (Archive::is_loading::value)
        LoadFontRef(ar, font);
    else
        SaveFontRef(ar, font);
}

}  // namespace Tesmi
