/*
 * Forwards file calls to the installed interface, looked up afresh each time, or else to the C
 * library through the handle's own stream. An archive-entry handle carries no stream, so the
 * interface that opened it must stay installed until p_fclose.
 */
#include "resources/PakFileApi.h"

#include <cstdio>
#include <cwchar>

#include "resources/PakPath.h"

namespace Tesmi {

PFILE* p_fopen(const char* path, const char* mode) {
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->FOpen(path, mode);
    std::FILE* file = OpenPlainFile(path, mode);
    return file ? new PFILE{nullptr, 0, file} : nullptr;
}

int p_fclose(PFILE* file) {
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->FClose(file);
    const int result = std::fclose(file->file);
    delete file;
    return result;
}

int p_fseek(PFILE* file, int offset, int origin) {
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->FSeek(file, offset, origin);
    return std::fseek(file->file, offset, origin);
}

int p_ftell(PFILE* file) {
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->FTell(file);
    return static_cast<int>(std::ftell(file->file));
}

size_t p_fread(void* buffer, size_t elementSize, size_t count, PFILE* file) {
    // Only whole elements count: with 10 bytes left in an entry, asking for three of size 4
    // returns 2, yet the position moves by 10.
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->FRead(buffer, elementSize, count, file);
    return std::fread(buffer, elementSize, count, file->file);
}

size_t p_fwrite(const void* buffer, size_t elementSize, size_t count, PFILE* file) {
    if (!file->file) return 0;
    return std::fwrite(buffer, elementSize, count, file->file);
}

int p_fgetc(PFILE* file) {
    // Entry reads skip '\r', so CRLF arrives as a single '\n'.
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->FGetC(file);
    return std::fgetc(file->file);
}

int p_ungetc(int c, PFILE* file) {
    // For an entry this steps the position back one and ignores the value of c.
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->UnGetC(c, file);
    return std::ungetc(c, file->file);
}

char* p_fgets(char* buffer, int count, PFILE* file) {
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->FGets(buffer, count, file);
    return std::fgets(buffer, count, file->file);
}

wchar_t* p_fgetws(wchar_t* buffer, int count, PFILE* file) {
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->FGetWS(buffer, count, file);
    return std::fgetws(buffer, count, file->file);
}

int p_feof(PFILE* file) {
    // An entry is at its end once the position reaches its size; a plain stream only after a read
    // hits the end.
    if (PakInterfaceBase* pak = GetPakInterface()) return pak->FEof(file);
    return std::feof(file->file);
}

}  // namespace Tesmi
