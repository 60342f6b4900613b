#pragma once
// The application's localised texts, by narrow identifier (case-sensitive).
#include <map>
#include <string>

namespace Tesmi {

class TextTable {
public:
    // Adds the entry or replaces its text.
    void Set(const std::string& id, const std::wstring& text) { mTexts[id] = text; }
    // An empty id: false, `out` untouched. A known id: its text and true.
    // Any other: the id widened and false.
    bool TryGet(const std::string& id, std::wstring& out) const;
    // The text, or the id widened when unknown.
    std::wstring Get(const std::string& id) const;
    // The text, or `fallback` widened when unknown.
    std::wstring GetOr(const std::string& id, const std::string& fallback) const;
    bool Contains(const std::string& id) const { return mTexts.count(id) != 0; }

private:
    std::map<std::string, std::wstring> mTexts;
};

}  // namespace Tesmi
