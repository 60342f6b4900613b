/*
 * Applies the counting rules: each accepted event raises a total, and reaching the required number
 * calls the inherited Award, which closes the trophy. Closed trophies ignore further events,
 * failures and resets.
 */
#include "profile/TrophyKinds.h"

#include "core/StringUtils.h"

namespace Tesmi {

void ProgressTrophy::Increment() {
    if (!IsOpen()) return;
    ++iTotal;
    if (iTotal >= iRequired) Award();
}

void ProgressTrophy::Reset() {
    if (IsOpen()) iTotal = 0;
}

void ProgressTrophy::DrawRow(int row, int top, Graphics* g) {
    const std::wstring line =
        GetName() + L" : " + StringToWString(std::to_string(iTotal) + "/" + std::to_string(iRequired));
    DrawRowParts(row, top, g, line, true, iTotal, iRequired);
}

void TimeSumTrophy::AddTime(float seconds, bool resetInsteadOfFail) {
    if (!IsOpen()) return;
    ++iTotal;
    fTotal = fTotal + seconds;
    // The limit is tested before the count. With a limit of 300 and 5 required, a fifth completion
    // that brings the sum to 300 resets or fails; at 299 it awards.
    if (fTotal >= fRequired) {
        if (resetInsteadOfFail) Reset();
        else Fail();
    } else if (iTotal >= iRequired) {
        Award();
    }
}

void TimeSumTrophy::Fail() {
    if (!IsOpen()) return;
    fTotal = fRequired;
    bFailed = true;
    iTotal = 0;
}

void TimeSumTrophy::Reset() {
    if (!IsOpen()) return;
    iTotal = 0;
    fTotal = 0.0f;
}

void TimeSumTrophy::DrawRow(int row, int top, Graphics* g) {
    DrawRowParts(row, top, g, GetLocalizedName(), false, 0, 0);
}

void TimeEachTrophy::AddTime(float seconds, bool resetInsteadOfFail) {
    if (!IsOpen()) return;
    ++iTotal;
    // A reset here also discards the earlier completions that were under the limit.
    if (seconds >= fRequired) {
        if (resetInsteadOfFail) Reset();
        else Fail();
    } else if (iTotal >= iRequired) {
        Award();
    }
}

void TimeEachTrophy::Fail() {
    if (!IsOpen()) return;
    bFailed = true;
    // Cleared directly, because Reset does nothing once bFailed is set.
    iTotal = 0;
}

void TimeEachTrophy::Reset() {
    if (IsOpen()) iTotal = 0;
}

void TimeEachTrophy::DrawRow(int row, int top, Graphics* g) {
    DrawRowParts(row, top, g, GetLocalizedName(), false, 0, 0);
}

}  // namespace Tesmi
