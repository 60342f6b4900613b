#pragma once
// The settings store the registry hands out: named values kept in memory and
// written to the settings file by Save.
#include <string>

namespace Tesmi {

class IConfiguration {
public:
    // Writes the settings file; true when it was written completely.
    virtual bool Save() = 0;
    // Each getter stores the value under the key, or the default, in *out and
    // returns the same value.
    virtual std::string GetString(const char* key, std::string* out, const std::string& def) = 0;
    virtual int GetInt(const char* key, int* out, int def) = 0;
    virtual bool GetBool(const char* key, bool* out, bool def) = 0;
    // Setters change memory only.
    virtual void SetString(const char* key, const std::string& value) = 0;
    virtual void SetInt(const char* key, int value) = 0;
    virtual void SetBool(const char* key, bool value) = 0;

protected:
    // Owners delete the concrete class; never through this interface.
    ~IConfiguration() = default;
};

}  // namespace Tesmi
