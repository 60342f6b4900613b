/*
 * Looks up texts by identifier and falls back to a widened string when there is none.
 */
#include "core/TextTable.h"

#include "core/LookupLog.h"
#include "core/StringUtils.h"

namespace Tesmi {

bool TextTable::TryGet(const std::string& id, std::wstring& out) const {
    if (id.empty()) return false;
    const auto found = mTexts.find(id);
    if (found == mTexts.end()) {
        // Misses are noted only here, so Get reports them through TryGet while GetOr stays silent.
        LookupLog::NoteMiss(LookupLog::Kind::Text, id);
        out = StringToWString(id);
        return false;
    }
    out = found->second;
    return true;
}

std::wstring TextTable::Get(const std::string& id) const {
    std::wstring text;
    // The result can be ignored: a miss has already put the widened id into text, and an empty id
    // leaves it empty.
    TryGet(id, text);
    return text;
}

std::wstring TextTable::GetOr(const std::string& id, const std::string& fallback) const {
    const auto found = mTexts.find(id);
    return found != mTexts.end() ? found->second : StringToWString(fallback);
}

}  // namespace Tesmi
