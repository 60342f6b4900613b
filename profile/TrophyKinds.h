#pragma once
// The three ways a trophy counts: events up to a required number, timed
// completions whose summed time stays under a limit, and timed completions
// each under a limit.
#include "profile/TrophyBase.h"

namespace Tesmi {

class ProgressTrophy : public TrophyBase {
public:
    ProgressTrophy() = default;
    ProgressTrophy(int points, const char* nameKey, int required)
        : TrophyBase(points, nameKey), iRequired(required) {}

    // One counted event; reaching the required number awards the trophy.
    void Increment();
    void Reset() override;
    // Name with the counter, and a progress bar.
    void DrawRow(int row, int top, Graphics* g) override;

    int GetTotal() const { return iTotal; }
    int GetRequired() const { return iRequired; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int /*version*/) {
        using boost::serialization::make_nvp;
        ar& make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
        ar& make_nvp("iTotal", iTotal);
        ar& make_nvp("iRequired", iRequired);
    }

protected:
    int iTotal = 0;
    int iRequired = 0;
};

class TimeSumTrophy : public TrophyBase {
public:
    TimeSumTrophy() = default;
    TimeSumTrophy(int points, const char* nameKey, float limit, int required)
        : TrophyBase(points, nameKey), fRequired(limit), iRequired(required) {}

    // One timed completion. A sum reaching the limit resets the progress or
    // fails the trophy; otherwise enough completions award it.
    void AddTime(float seconds, bool resetInsteadOfFail);
    void Fail() override;
    void Reset() override;
    void DrawRow(int row, int top, Graphics* g) override;

    float GetTimeTotal() const { return fTotal; }
    float GetTimeLimit() const { return fRequired; }
    int GetTotal() const { return iTotal; }
    int GetRequired() const { return iRequired; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int /*version*/) {
        using boost::serialization::make_nvp;
        ar& make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
        ar& make_nvp("iTotal", iTotal);
        ar& make_nvp("iRequired", iRequired);
        ar& make_nvp("fTotal", fTotal);
        ar& make_nvp("fRequired", fRequired);
    }

protected:
    float fTotal = 0.0f;
    float fRequired = 0.0f;
    int iTotal = 0;
    int iRequired = 0;
};

class TimeEachTrophy : public TrophyBase {
public:
    TimeEachTrophy() = default;
    TimeEachTrophy(int points, const char* nameKey, float limit, int required)
        : TrophyBase(points, nameKey), fRequired(limit), iRequired(required) {}

    // One timed completion. One at or over the limit resets the progress or
    // fails the trophy; otherwise enough completions award it.
    void AddTime(float seconds, bool resetInsteadOfFail);
    void Fail() override;
    void Reset() override;
    void DrawRow(int row, int top, Graphics* g) override;

    float GetTimeLimit() const { return fRequired; }
    int GetTotal() const { return iTotal; }
    int GetRequired() const { return iRequired; }

    template <class Archive>
    void serialize(Archive& ar, unsigned int /*version*/) {
        using boost::serialization::make_nvp;
        ar& make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
        ar& make_nvp("iTotal", iTotal);
        ar& make_nvp("iRequired", iRequired);
        ar& make_nvp("fRequired", fRequired);
    }

protected:
    float fRequired = 0.0f;
    int iTotal = 0;
    int iRequired = 0;
};

}  // namespace Tesmi
